/*
 * Builds a complete connect scenario and lets a test run the connect dialog against it. makeRig
 * starts the simulator, installs the scripted controller, fills its function store, writes
 * Site.ini and stores an installation row that matches, all from one RigOptions. Rig::run then
 * opens the dialog on the bench's members and the two links, and afterwards the test reads back
 * the requests, codes, console lines and store values the simulator holds. Controller state is
 * reached through withController, while function values go through the simulator's store.
 */
#pragma once

// A connect test's rig: the bench, a TCP simulator of a controller with the connect
// procedure's exchanges, and the two link objects.
#include "ConnectBench.h"

#include "link/Maak_verbinding.h"
#include "link/comm.h"
#include "platform/Clock.h"
#include "simulator/ConnectController.h"
#include "simulator/RateGate.h"
#include "simulator/SimAddress.h"

#include <QPushButton>
#include <QTimer>
#include "simulator/Simulator.h"

namespace connect_rig {

using sim::ConnectController;
using sim::SimFunction;
using sim::Simulator;


// The system identity (request 27): model and version from column 4, the primary and the
// highest LAN address from column 44, all one column later from firmware 5.00.
QString identityText(int offset, const QString& typeAndVersion, int primary, int highest)
{
    // Each replacement swaps as many characters as it inserts, so later columns don't shift. With
    // offset 1, "QM8A-5.00-01" fills columns 5 to 16, primary 1 gives "01" at 45 and highest 3
    // gives "03" at 47.
    QString t(60, QLatin1Char(' '));
    t.replace(4 + offset, typeAndVersion.size(), typeAndVersion);
    t.replace(44 + offset, 2, QString::asprintf("%02d", primary));
    t.replace(46 + offset, 2, QString::asprintf("%02d", highest));
    return t;
}

// Members are destroyed in reverse order: the two links go before the simulator, and the bench
// with its database records goes before the fixture that made the database.
struct Rig
{
    DatabaseFixture fixture;
    ConnectBench bench;
    std::unique_ptr<Simulator> simulator;
    std::shared_ptr<ConnectController> controller;
    std::shared_ptr<sim::RateGate> gate;
    comm link;
    comm alarmLink;

    void set(const QString& address, const QString& value3, const QString& value4 = QString())
    {
        // The address doubles as the description; a value4 left out is stored as a null string.
        SimFunction f;
        f.address = address;
        f.description = address;
        f.value3 = value3;
        f.value4 = value4;
        simulator->store().set(f);
    }
    // The result of get is dereferenced directly, so the address must already be in the store.
    QString value3(const QString& address) { return simulator->store().get(address)->value3; }
    QString value4(const QString& address) { return simulator->store().get(address)->value4; }
    QList<QByteArray> requests()
    {
        // The list is copied out inside the callback, so the test keeps its own snapshot that
        // later traffic doesn't change.
        QList<QByteArray> out;
        simulator->withController([&](sim::ControllerSim& c) { out = c.requests(); });
        return out;
    }
    // The request codes of the frames, in order.
    QList<int> codes()
    {
        QList<int> out;
        // The cast to quint8 keeps codes from 128 upward positive where char is signed: byte 0xFF
        // reads as 255, not -1.
        for (const auto& r : requests())
            out << static_cast<quint8>(r.at(0));
        return out;
    }
    QStringList codesTaken()
    {
        QStringList out;
        simulator->withController([&](sim::ControllerSim&) { out = controller->codesTaken(); });
        return out;
    }

    int run(const std::function<void(Maak_verbinding&)>& during = {})
    {
        // The members point into the bench, so what the procedure changes can be checked there
        // after the dialog is gone. `during` runs before DoModal, which makes it the place to
        // install timers such as stopWhen's; they fire once the modal loop runs.
        Maak_verbinding dialog(bench.members(), link, alarmLink);
        if (during)
            during(dialog);
        return dialog.DoModal();
    }
};

// Empty summary, identity, subsystem texts and code table in `controller` are filled in by
// makeRig; a value set by the test is kept. `setup` runs right after the controller's handler is
// added, before the store gets its values, so makeRig's own addresses overwrite any that it sets.
struct RigOptions
{
    // TCP, a direct cable on a pseudo-terminal, or a modem on one (COM1, COM2 and COM3 all
    // name the simulator's device).
    Simulator::Transport transport = Simulator::Transport::Tcp;
    bool modem = false;
    // A direct cable that the controller understands only at this rate (0: any).
    quint32 onlyRate = 0;
    QString model = QStringLiteral("QM8A");
    QString firmware = QStringLiteral("5.00");
    QString storedVersion; // empty: the firmware
    int primary = 1;
    int highest = 3;
    ConnectController::Options controller;
    std::function<void(datastore::Orvelix_db&)> fill;
    // The controller's console habits and anything else of it.
    std::function<void(sim::ControllerSim&)> setup;
};

// Never returns null: a simulator or database that can't be set up ends the test program through
// qFatal.
std::unique_ptr<Rig> makeRig(const RigOptions& o)
{
    auto r = std::make_unique<Rig>();
    Simulator::Options options;
    options.transport = o.transport;
    options.modem = o.modem;
    options.model = o.model;
    options.firmware = o.firmware;
    options.answerFunctions = true;
    r->simulator = std::make_unique<Simulator>(options);
    QString error;
    if (!r->simulator->start(&error))
        qFatal("simulator: %s", qPrintable(error));

    ConnectController::Options c = o.controller;
    if (c.levelOfCode.isEmpty())
        c.levelOfCode = ConnectBench::levelOfCodes();
    const bool qm5 = o.model.startsWith(QLatin1String("QM5"));
    // Text order decides here: QM8A with "4.40" gets offset 0 and with "5.00" offset 1, while a
    // QM5 model gets 1 at any firmware.
    const int offset = o.firmware < QLatin1String("5.00") && !qm5 ? 0 : 1;
    if (c.summary.isEmpty())
        c.summary = QStringLiteral("KL04ZO02BO01AL01SE01");
    if (c.identity.isEmpty())
        c.identity = identityText(offset, o.model + QLatin1Char('-') + o.firmware + QStringLiteral("-01"),
                                  o.primary, o.highest);
    if (c.subsystemTexts.isEmpty()) {
        // One text per subsystem, alternating the CF number: 1 gives "CF01KL01X", 2 gives
        // "CF00KL02X", 3 gives "CF01KL03X".
        for (int s = 1; s <= o.highest; ++s)
            c.subsystemTexts.insert(s, QString::asprintf("CF%02dKL%02dX", s % 2, s));
    }
    r->controller = std::make_shared<ConnectController>(c);
    r->simulator->withController([&](sim::ControllerSim& sc) {
        sc.addHandler(r->controller);
        if (o.setup)
            o.setup(sc);
    });

    r->set(c.keyLevelFunction, QString(), QStringLiteral("3"));
    // One clock reading serves both the time and the date, so the two can't fall on different
    // sides of midnight. On 9 March KL:00:01 holds "09:03", with the year in value4.
    const QDateTime now = platform::Clock::now();
    r->set(QStringLiteral("KL:00:00"), now.toString(QStringLiteral("HH:mm")));
    r->set(QStringLiteral("KL:00:01"), now.toString(QStringLiteral("dd:MM")),
           now.toString(QStringLiteral("yyyy")));
    r->set(QStringLiteral("KL:00:34"), QString(), QStringLiteral("0"));
    r->set(QStringLiteral("KL:00:04"), QString(), QStringLiteral("0"));
    r->set(QStringLiteral("AL:00:00"), QStringLiteral("Geen"));
    r->set(QStringLiteral("SE:00:16"), QString::number(o.primary));
    r->set(QStringLiteral("SE:00:17"), QStringLiteral("Hoogste"), QString::number(o.highest));

    if (o.transport == Simulator::Transport::Pty) {
        const QString device = r->simulator->devicePath();
        r->bench.writeSite({{"COM1", device}, {"COM2", device}, {"COM3", device}});
    } else {
        // No port entries are needed over TCP, but the access codes are still written.
        r->bench.writeSite({});
    }
    // The gate is built on the simulator's device path, so a rate limit belongs with the
    // pseudo-terminal transport.
    if (o.onlyRate > 0) {
        r->gate = std::make_shared<sim::RateGate>(r->simulator->devicePath(), o.onlyRate);
        r->simulator->withController([&](sim::ControllerSim& sc) { sc.addHandler(r->gate); });
    }
    const QString summary = c.summary;
    const quint16 port = r->simulator->tcpPort();
    const QString stored = o.storedVersion.isEmpty() ? o.firmware : o.storedVersion;
    const auto fill = o.fill;
    // This callback runs between the bench's defaults and the Update that stores the row. For TCP
    // the host goes into the modem number and the port into the initialisation string; the port is
    // known only because the simulator was started earlier.
    if (!r->bench.addInstallation(r->fixture, [&](datastore::Orvelix_db& i) {
            if (o.transport == Simulator::Transport::Tcp) {
                i.m_SoortVerbinding = 2;
                i.m_Modemnummer = QStringLiteral("127.0.0.1");
                i.m_Initialisatiestring = QString::number(port);
            } else if (o.modem) {
                i.m_SoortVerbinding = 1;
                i.m_Modemnummer = QStringLiteral("0201234567");
                i.m_Initialisatiestring = QStringLiteral("V1X4");
            } else {
                i.m_SoortVerbinding = 0;
            }
            i.m_Brix_type = o.model;
            i.m_Versie = stored;
            // The same summary the controller reports, so stored and reported configuration agree
            // unless `fill` makes them differ.
            i.m_Tot_cnf = summary;
            i.m_Connect_to_sys_nr = o.primary;
            i.m_Hoogste_lan_adress = o.highest;
            i.m_Cnf_opgehaald = o.highest;
            // Runs last, so a test can override any field set above.
            if (fill)
                fill(i);
        }))
        qFatal("database: %s", qPrintable(r->fixture.error()));
    return r;
}

// Clicks Stop as soon as the procedure stands at a state that `when` accepts.
void stopWhen(Maak_verbinding& dialog, std::function<bool(int)> when)
{
    // Owned by the dialog and so destroyed with it. It polls every millisecond and needs a running
    // event loop, so a state that the procedure enters and leaves between two ticks goes unseen.
    auto* timer = new QTimer(&dialog);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, &dialog, [&dialog, timer, when] {
        if (!when(dialog.Context().m_State))
            return;
        // Stopped before the click, so that a handler that runs events can't cause a second click.
        timer->stop();
        dialog.findChild<QPushButton*>(QStringLiteral("1028"))->click();
    });
    timer->start();
}

QList<int> frameCodes(const QList<QByteArray>& requests)
{
    // Works like Rig::codes, but on a list the test already holds, such as part of an earlier
    // snapshot.
    QList<int> out;
    for (const auto& r : requests)
        out << static_cast<quint8>(r.at(0));
    return out;
}

// The addresses of the binary reads (request 2), as the wire names them.
QStringList reads(Rig& r, const QString& model)
{
    QStringList out;
    for (const auto& p : r.requests()) {
        // Byte 0 is the request code and bytes 2 to 5 the address. The first two characters of the
        // decoded text are cut off.
        if (static_cast<quint8>(p.at(0)) == 2)
            out << sim::SimAddress::text(p.mid(2, 4), model).mid(2);
    }
    return out;
}

QStringList consoleLines(Rig& r)
{
    QStringList out;
    r.simulator->withController([&](sim::ControllerSim& c) {
        // Latin-1 maps each byte to one character, so no byte of a console line is lost.
        for (const auto& l : c.consoleLines())
            out << QString::fromLatin1(l);
    });
    return out;
}

} // namespace connect_rig
