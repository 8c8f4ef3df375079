// brixor-sim: simulated Brixor controllers on pseudo-terminals or loopback TCP ports, from a
// site description or, without one, a single bare controller.
#include "platform/Clock.h"
#include "simulator/Simulator.h"
#include "simulator/SeraloDevice.h"
#include "simulator/SiteController.h"
#include "simulator/SiteFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A started simulator together with what has to be undone for it at the end.
struct Running
{
    std::unique_ptr<sim::Simulator> simulator;
    // Stays empty unless this run made the link, so the end removes only links made here.
    QString link;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brixor-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Simulated Brixor controllers for trying Ovelt without one."));
    parser.addHelpOption();
    const QCommandLineOption site(
        QStringLiteral("site"),
        QStringLiteral("Play the controllers of the site description <file>."),
        QStringLiteral("file"));
    const QCommandLineOption only(QStringLiteral("controller"),
                                  QStringLiteral("With --site: start only the controller <name>."),
                                  QStringLiteral("name"));
    const QCommandLineOption tcp(QStringLiteral("tcp"),
                                 QStringLiteral("Listen on 127.0.0.1:<port> (0 picks a free one)."),
                                 QStringLiteral("port"));
    const QCommandLineOption pty(QStringLiteral("pty"),
                                 QStringLiteral("Answer on a pseudo-terminal (the default)."));
    const QCommandLineOption link(
        QStringLiteral("link"),
        QStringLiteral("With --pty: also make <path> a symbolic link to the terminal."),
        QStringLiteral("path"));
    const QCommandLineOption modem(QStringLiteral("modem"),
                                   QStringLiteral("Put a Hayes modem in front of the controller."));
    const QCommandLineOption model(QStringLiteral("model"),
                                   QStringLiteral("Without --site: the model (default QM8A)."),
                                   QStringLiteral("model"), QStringLiteral("QM8A"));
    const QCommandLineOption firmware(
        QStringLiteral("firmware"),
        QStringLiteral("Without --site: the firmware version (default 4.40)."),
        QStringLiteral("version"), QStringLiteral("4.40"));
    parser.addOptions({site, only, tcp, pty, link, modem, model, firmware});
    parser.process(app);
    QTextStream err(stderr);
    QTextStream out(stdout);

    // Taken once and handed to the site reader and to each site controller, so that all of them
    // count from the same moment.
    const QDateTime start = platform::Clock::now();
    sim::SiteDescription description;
    if (parser.isSet(site)) {
        QString error;
        if (!sim::SiteFile::read(parser.value(site), &description, &error, start)) {
            err << "brixor-sim: " << error << Qt::endl;
            // Code 2 stands for a wrong site, choice or option; code 1 further down for a
            // simulator that does not start.
            return 2;
        }
        if (parser.isSet(only)) {
            const sim::SiteDescription::Controller* chosen =
                description.controller(parser.value(only));
            if (!chosen) {
                err << "brixor-sim: " << parser.value(site) << " has no controller \""
                    << parser.value(only) << "\"" << Qt::endl;
                return 2;
            }
            // chosen points into description.controllers, so the controller is copied out before
            // the assignment replaces that list.
            const sim::SiteDescription::Controller kept = *chosen;
            description.controllers = {kept};
        }
    } else {
        sim::SiteDescription::Controller bare;
        bare.name = QStringLiteral("brixor-sim");
        // Only the model is put in capitals, so "--model qm8a" gives QM8A; the firmware is taken
        // as typed.
        bare.model = parser.value(model).toUpper();
        bare.firmware = parser.value(firmware);
        bare.subsystems << sim::SiteDescription::Subsystem{};
        description.controllers << bare;
    }

    // A port or a link path can serve one controller only, so a site with several needs
    // --controller beside these options. --modem names no line and is applied to every controller
    // below.
    const bool lineGiven = parser.isSet(tcp) || parser.isSet(pty) || parser.isSet(link);
    if (lineGiven && description.controllers.size() > 1) {
        err << "brixor-sim: --tcp, --pty and --link name the line of one controller; choose it "
               "with --controller"
            << Qt::endl;
        return 2;
    }
    for (auto& c : description.controllers) {
        if (parser.isSet(tcp)) {
            bool ok = false;
            const uint port = parser.value(tcp).toUInt(&ok);
            // toUInt refuses words and negative numbers; the limit catches what a quint16 cannot
            // hold, as 70000 would be cut to 4464 by the cast.
            if (!ok || port > 65535) {
                err << "brixor-sim: not a port number: " << parser.value(tcp) << Qt::endl;
                return 2;
            }
            c.tcpPort = static_cast<quint16>(port);
            // With --tcp given, --pty and --link have no effect and a link path from the site is
            // dropped too.
            c.ptyLink.clear();
        } else if (parser.isSet(pty) || parser.isSet(link)) {
            // Takes away a port the site may have set, since a port would choose TCP below. With
            // --pty alone the value of --link is empty, which means a terminal without a link.
            c.tcpPort.reset();
            c.ptyLink = parser.value(link);
        }
        if (parser.isSet(modem))
            c.modem = true;
    }

    // Wait for the end with every signal of it blocked, so none interrupts the simulators.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    // Threads started from here on inherit this mask, and sigwait needs the signals blocked to
    // receive them. It must therefore stand before the first simulator is made; otherwise a signal
    // could end the process without the cleanup at the bottom.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::vector<Running> running;
    for (const auto& c : description.controllers) {
        sim::Simulator::Options options;
        // Tests whether a port is set, not its number: port 0 is a valid choice for TCP and asks
        // for a free one.
        options.transport =
            c.tcpPort ? sim::Simulator::Transport::Tcp : sim::Simulator::Transport::Pty;
        options.tcpPort = c.tcpPort.value_or(0);
        options.modem = c.modem;
        options.model = c.model;
        options.firmware = c.firmware;
        options.answerFunctions = true;
        options.modemLines = false; // another process cannot see this one's modem lines
        Running r;
        r.simulator = std::make_unique<sim::Simulator>(options);
        auto controller = std::make_shared<sim::SiteController>(c, start);
        // The store is filled and the handlers are added before start, so the first request
        // already meets the whole site.
        r.simulator->withController([&](sim::ControllerSim& sc) {
            controller->install(sc);
            sc.addHandler(controller);
            if (c.seralo.present)
                sc.addHandler(sim::SeraloDevice::fromSite(c.seralo));
        });
        QString error;
        if (!r.simulator->start(&error)) {
            err << "brixor-sim: " << c.name << ": " << error << Qt::endl;
            return 1;
        }
        if (!c.ptyLink.isEmpty() && !c.tcpPort) {
            // QFile::link does not replace an existing name, so one left by an earlier run has to
            // go first. A link that cannot be made is only reported; the simulator stays reachable
            // by its own device path.
            QFile::remove(c.ptyLink);
            if (QFile::link(r.simulator->devicePath(), c.ptyLink))
                r.link = c.ptyLink;
            else
                err << "brixor-sim: cannot link " << c.ptyLink << Qt::endl;
        }
        // Printed after start, when the address is settled even for port 0. Qt::endl flushes, so a
        // program reading this output through a pipe sees the line at once.
        out << "Brixor " << c.model << " " << c.firmware << " \"" << c.name << "\""
            << (c.modem ? " behind a Hayes modem" : "") << " on " << r.simulator->address()
            << (r.link.isEmpty() ? QString() : QStringLiteral(" (") + r.link + QLatin1Char(')'))
            << Qt::endl;
        if (!c.accessCodes.isEmpty()) {
            out << "  Site.ini [AccessCodes]:";
            for (auto it = c.accessCodes.cbegin(); it != c.accessCodes.cend(); ++it)
                out << " Level" << it.key() << '=' << it.value();
            out << Qt::endl;
        }
        // Running owns its simulator through a unique_ptr and can only be moved, so r must not be
        // used after this.
        running.push_back(std::move(r));
    }

    int signal = 0;
    // The main thread sleeps here until one of the three signals arrives; each of them leads to
    // the same orderly end with code 0.
    sigwait(&stopSignals, &signal);
    for (auto& r : running) {
        r.simulator->stop();
        if (!r.link.isEmpty())
            QFile::remove(r.link);
    }
    return 0;
}
