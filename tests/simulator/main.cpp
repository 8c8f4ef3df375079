// brixor-sim: a simulated Brixor controller on a pseudo-terminal or a loopback TCP port.
#include "simulator/Simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brixor-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A simulated Brixor controller for trying Ovelt without one."));
    parser.addHelpOption();
    const QCommandLineOption tcp(QStringLiteral("tcp"),
                                 QStringLiteral("Listen on 127.0.0.1:<port>."),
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
                                   QStringLiteral("The controller model (default QM8A)."),
                                   QStringLiteral("model"), QStringLiteral("QM8A"));
    const QCommandLineOption firmware(QStringLiteral("firmware"),
                                      QStringLiteral("The firmware version (default 4.40)."),
                                      QStringLiteral("version"), QStringLiteral("4.40"));
    parser.addOptions({tcp, pty, link, modem, model, firmware});
    parser.process(app);

    sim::Simulator::Options options;
    options.transport =
        parser.isSet(tcp) ? sim::Simulator::Transport::Tcp : sim::Simulator::Transport::Pty;
    bool portOk = true;
    options.tcpPort = parser.isSet(tcp) ? parser.value(tcp).toUShort(&portOk) : 0;
    options.modem = parser.isSet(modem);
    options.model = parser.value(model);
    options.firmware = parser.value(firmware);
    options.answerFunctions = true;
    options.modemLines = false; // another process cannot see this one's modem lines
    QTextStream err(stderr);
    if (!portOk) {
        err << "brixor-sim: not a port number: " << parser.value(tcp) << Qt::endl;
        return 2;
    }

    // Wait for the end with every signal of it blocked, so none interrupts the simulator.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    sim::Simulator simulator(options);
    QString error;
    if (!simulator.start(&error)) {
        err << "brixor-sim: " << error << Qt::endl;
        return 1;
    }
    const QString linkPath = parser.value(link);
    if (!linkPath.isEmpty() && options.transport == sim::Simulator::Transport::Pty) {
        QFile::remove(linkPath);
        if (!QFile::link(simulator.devicePath(), linkPath))
            err << "brixor-sim: cannot link " << linkPath << Qt::endl;
    }
    QTextStream out(stdout);
    out << "Brixor " << options.model << (options.modem ? " behind a Hayes modem" : "") << " on "
        << simulator.address() << Qt::endl;

    int signal = 0;
    sigwait(&stopSignals, &signal);
    simulator.stop();
    if (!linkPath.isEmpty())
        QFile::remove(linkPath);
    return 0;
}
