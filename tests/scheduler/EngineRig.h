/*
 * Builds and drives a complete scheduler run for a test. A test constructs a Rig on a database,
 * calls start, adds pages and agenda items, calls open and then waits in runItem; afterwards it
 * reads the log, the agenda row and the plots. The simulator exists only after start and the view
 * only after open, so methods that use them must come later. The rig's database is the current one
 * for the whole process, so two rigs must not live at the same time.
 */
#pragma once

// The scheduler's engine against the controller simulator: a folder of its own with Site.ini
// (ports, access codes, printer), a database with one installation and its agenda items, the
// simulator (TCP, or a pseudo-terminal with or without a modem) and the scheduler's view with
// its engine, on a scaled clock.
#include "datastore/AgendaTabel.h"
#include "datastore/DataSource.h"
#include "datastore/DatabaseFixture.h"
#include "datastore/Orvelix_db.h"
#include "datastore/SqlDialect.h"
#include "datastore/VrijeFunNaam.h"
#include "datastore/VrijeFuncties.h"
#include "platform/CStatusBar.h"
#include "platform/Clock.h"
#include "scheduler/AgdSetup.h"
#include "scheduler/CAgendaDoc.h"
#include "scheduler/CAgendaView.h"
#include "scheduler/SchedulerEngine.h"
#include "shell/TempDirFiles.h"
#include "simulator/ClockScale.h"
#include "simulator/ConnectController.h"
#include "simulator/FunctionStore.h"
#include "simulator/Simulator.h"
#include "simulator/TrendLoggers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QFile>
#include <QMap>
#include <QTest>
#include <functional>
#include <memory>

namespace engine_rig {

// The access code of key level L in the rig's Site.ini.
inline QString codeOf(int level)
{
    // Level 3 gives 4003. Site.ini and the simulated controller both take their codes from here,
    // so they agree.
    return QString::number(4000 + level);
}

// Sixteen input function names of a logger; "?" where none is given.
inline QStringList inputs(const QMap<int, QString>& names)
{
    QStringList out;
    // Keys count from 0 to 15; a name under another key is ignored.
    for (int k = 0; k < 16; ++k)
        out << names.value(k, QStringLiteral("?"));
    return out;
}

// 1 March 2026 10:00:00 in the controller's seconds; records ten minutes apart.
constexpr quint32 kStart = 1772359200;
constexpr int kStep = 600;

// Value k of record i is 10 * i + k / 10.
inline QList<sim::SimTrendRecord> records(int count, quint32 start = kStart, int step = kStep)
{
    QList<sim::SimTrendRecord> out;
    for (int i = 0; i < count; ++i) {
        sim::SimTrendRecord r;
        r.seconds = start + quint32(step * i);
        // For example, value 5 of record 2 is 20.5, at start + 1200 seconds with the default step.
        for (int k = 0; k < 16; ++k)
            r.values[std::size_t(k)] = float(10 * i) + float(k) / 10.0f;
        out << r;
    }
    return out;
}

// The choices for Rig::start. For the installation row, modem counts only when the transport is
// not Tcp.
struct Options
{
    sim::Simulator::Transport transport = sim::Simulator::Transport::Tcp;
    bool modem = false;
    QString model = QStringLiteral("QM8A");
    QString firmware = QStringLiteral("5.00");
    QString storedVersion; // empty: the firmware
    // Site.ini without the code of level 10.
    bool withoutConnectCode = false;
    int coordination = 0; // polling: no links
    // With levelOfCode left empty, start fills in the codes of codeOf; for a QM7 model it also
    // replaces keyLevelFunction.
    sim::ConnectController::Options controller;
    // Called just before the installation row is saved, so it can override the fields start has
    // filled in.
    std::function<void(datastore::Orvelix_db&)> fill;
    // Called after the handlers are added, but before start sets the key level and the clock
    // functions.
    std::function<void(sim::ControllerSim&)> setup;
    double scale = 0.02;
};

// Puts the PC's clock (the programs' clock offset) at midday of today for a test's length,
// minutes and seconds kept: times a test sets an hour or minutes off then fall on the same day.
class MiddayClock
{
public:
    MiddayClock() : m_offset(platform::Clock::offsetSeconds())
    {
        // Shifts by whole hours on top of the offset in force: at 15:20 it adds -10800 seconds and
        // the clock reads 12:20.
        platform::Clock::setOffsetSeconds(m_offset + (12 - platform::Clock::now().time().hour()) * 3600);
    }
    ~MiddayClock() { platform::Clock::setOffsetSeconds(m_offset); }
    // A copy would put the old offset back when it ended, while the original still counts on
    // midday.
    MiddayClock(const MiddayClock&) = delete;
    MiddayClock& operator=(const MiddayClock&) = delete;

private:
    qint64 m_offset;
};

class Rig
{
public:
    static constexpr int kInstalNr = 7;

    // The rig's own tables use m_db; code that asks for the current data source gets the same
    // database.
    explicit Rig(std::shared_ptr<datastore::DataSource> db) : m_db(std::move(db))
    {
        datastore::DataSource::setCurrent(m_db);
    }
    // The view is closed and deleted while the database is still current. Without a call to open
    // there is no view to close.
    ~Rig()
    {
        if (view) {
            view->OnDestroy();
            view.reset();
        }
        datastore::DataSource::setCurrent(nullptr);
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // Brings up the simulator first, because its TCP port or device path is needed for the
    // installation row and Site.ini. On false, error tells which step failed, and the rig is not
    // ready for use.
    bool start(const Options& o)
    {
        m_scale = std::make_unique<sim::ClockScale>(o.scale);
        sim::Simulator::Options so;
        so.transport = o.transport;
        so.modem = o.modem;
        so.model = o.model;
        so.firmware = o.firmware;
        so.answerFunctions = true;
        simulator = std::make_unique<sim::Simulator>(so);
        if (!simulator->start(&m_error))
            return false;
        sim::ConnectController::Options c = o.controller;
        // Codes a test supplies itself are kept; otherwise 4000 to 4015 stand for levels 0 to 15.
        if (c.levelOfCode.isEmpty()) {
            for (int level = 0; level < 16; ++level)
                c.levelOfCode.insert(codeOf(level), level);
        }
        if (o.model.startsWith(QLatin1String("QM7")))
            c.keyLevelFunction = QStringLiteral("I0:00:00");
        // The rig and the simulator share the two handlers, so a test can still reach them while
        // the simulator runs.
        controller = std::make_shared<sim::ConnectController>(c);
        loggers = std::make_shared<sim::TrendLoggers>();
        simulator->withController([&](sim::ControllerSim& sc) {
            sc.addHandler(controller);
            sc.addHandler(loggers);
            if (o.setup)
                o.setup(sc);
        });
        set(c.keyLevelFunction, QString(), QStringLiteral("3"));
        // The controller starts at the programs' time, including an offset set by MiddayClock.
        setClock(platform::Clock::now());
        set(QStringLiteral("KL:00:34"), QString(), QStringLiteral("0"));
        set(QStringLiteral("KL:00:04"), QString(), QStringLiteral("0"));

        QByteArray site = "[Ports]\r\n";
        // All four port names lead to the simulator's one device, so an engine on any of them
        // reaches it. For TCP the section stays empty, as the port number is in the installation
        // row.
        if (o.transport == sim::Simulator::Transport::Pty) {
            for (const char* port : {"COM1", "COM2", "COM3", "COM12"})
                site += QByteArray(port) + '=' + simulator->devicePath().toUtf8() + "\r\n";
        }
        site += "[AccessCodes]\r\n";
        for (int level = 0; level < 16; ++level) {
            // Only the programs lose the code of level 10; the simulated controller still knows
            // it.
            if (level != 10 || !o.withoutConnectCode)
                site += "Level" + QByteArray::number(level) + '=' + codeOf(level).toUtf8() + "\r\n";
        }
        site += "[Printer]\r\nPdfFile=" + dir.file(QStringLiteral("pages.pdf")).toUtf8() + "\r\n";
        if (!writeFile(dir.file(QStringLiteral("Site.ini")), site)) {
            m_error = QStringLiteral("Site.ini");
            return false;
        }

        datastore::Orvelix_db row(m_db);
        row.m_strFilter = QStringLiteral("InstalNr = ?");
        // No installation of the rig has number -1; the record set is opened only to add a row to
        // it.
        row.m_InstalNrParam = -1;
        if (!row.Open() || !row.AddNew()) {
            m_error = QStringLiteral("Installaties");
            return false;
        }
        row.m_InstalNr = kInstalNr;
        row.m_Naam = QStringLiteral("Gemaal Oost");
        row.m_Baudrate = 9600;
        row.m_Stopbits = 1;
        row.m_Lengtebits = 8;
        row.m_Pariteit = QStringLiteral("Even");
        row.m_Brix_type = o.model;
        // A test can store another version than the simulator runs, so that database and
        // controller differ.
        row.m_Versie = o.storedVersion.isEmpty() ? o.firmware : o.storedVersion;
        row.m_Hoogste_lan_adress = 1;
        row.m_Cnf_opgehaald = 1;
        // The same two columns serve each kind of connection: host and port number for TCP,
        // telephone number and initialisation string for a modem. A direct serial line sets
        // neither.
        if (o.transport == sim::Simulator::Transport::Tcp) {
            row.m_SoortVerbinding = 2;
            row.m_Modemnummer = QStringLiteral("127.0.0.1");
            row.m_Initialisatiestring = QString::number(simulator->tcpPort());
        } else if (o.modem) {
            row.m_SoortVerbinding = 1;
            row.m_Modemnummer = QStringLiteral("0201234567");
            row.m_Initialisatiestring = QStringLiteral("X4");
        } else {
            row.m_SoortVerbinding = 0;
        }
        if (o.fill)
            o.fill(row);
        if (!row.Update()) {
            m_error = QStringLiteral("Installaties update");
            return false;
        }
        // The view gets a pointer to this object in open, so a test can still change these values
        // between start and open.
        setup.m_Coordination = o.coordination;
        setup.m_Retries = 3;
        setup.m_RetryMinutes = 15;
        setup.m_MaxRetries = 3;
        setup.m_TimeOut = 2;
        return true;
    }

    QString error() const { return m_error; }

    // Stores a function in the simulator, with its address also serving as description. A value4
    // that is not given is stored as an empty text.
    void set(const QString& address, const QString& value3, const QString& value4 = QString())
    {
        sim::SimFunction f;
        f.address = address;
        f.description = address;
        f.value3 = value3;
        f.value4 = value4;
        simulator->store().set(f);
    }
    // The address must already be in the store, since the result of get is dereferenced directly.
    QString value3(const QString& address) { return simulator->store().get(address)->value3; }
    QString value4(const QString& address) { return simulator->store().get(address)->value4; }
    // Spreads the time over two functions: 1 March 2026 10:00 becomes 10:00 in the first, and
    // 01:03 with year 2026 in the second. Seconds are not passed on.
    void setClock(const QDateTime& time)
    {
        set(QStringLiteral("KL:00:00"), time.toString(QStringLiteral("HH:mm")));
        set(QStringLiteral("KL:00:01"), time.toString(QStringLiteral("dd:MM")), time.toString(QStringLiteral("yyyy")));
    }

    // An item due a minute ago (or at `due`); its AgendaID.
    long addItem(const QString& loggerList = QStringLiteral("01RP:01"), const QString& pages = QString(), int kind = 4,
                 int period = 1, QDateTime due = QDateTime(), bool active = true)
    {
        if (!due.isValid())
            due = platform::Clock::now().addSecs(-60);
        // Drops the milliseconds, so 11:59:07.350 becomes 11:59:07 and the item is due on a whole
        // second.
        due = QDateTime(due.date(), QTime(due.time().hour(), due.time().minute(), due.time().second()));
        datastore::AgendaTabel table(m_db);
        long id = 0;
        int msgId = 0;
        if (!table.WriteAgendaItem(datastore::AgendaTabel::kAdd, id, kInstalNr, due, period, kind, loggerList, pages,
                                   active, QString(), msgId))
            return -1;
        return id;
    }

    // An overview page of `count` functions "<group>:01" ..., each with its number as value; its
    // VrijeFunNaamID, or -1.
    long addPage(const QString& name, int count, const QString& group = QStringLiteral("AI:00"))
    {
        datastore::VrijeFunNaam names(m_db);
        datastore::VrijeFuncties functions(m_db);
        long pageId = 0;
        int msgId = 0;
        if (!names.AddName(kInstalNr, name, pageId, msgId))
            return -1;
        // Each address goes into both the page in the database and the simulator's store, so what
        // the page asks for has a value. A count of 3 gives AI:00:01 to AI:00:03 with the values
        // 1, 2 and 3.
        for (int n = 1; n <= count; ++n) {
            const QString address = group + QString::asprintf(":%02d", n);
            if (!functions.AddFunction(pageId, address, n, msgId))
                return -1;
            set(address, QString::number(n));
        }
        return pageId;
    }

    // The view with its engine, as the main window builds it.
    void open(bool engine = true)
    {
        statusBar.SetIndicators({63432, 63430, 63052});
        view = std::make_unique<scheduler::CAgendaView>(&setup, &document, &statusBar, &itemRunning,
                                                        scheduler::LinkPorts{0, 0});
        // Has to be set before OnInitialUpdate, which brings up the view with or without its
        // engine.
        view->m_bEngineEnabled = engine;
        view->resize(760, 480);
        view->show();
        view->OnInitialUpdate();
    }
    scheduler::SchedulerEngine& engine() { return view->Engine(); }

    // Runs the event loop until the engine has finished an item (after Reschedule), calling
    // `during` in between; false after `ms` of real time.
    bool runItem(int ms = 60000, const std::function<void()>& during = {})
    {
        QElapsedTimer t;
        t.start();
        // Items that ended before this call do not count. If the item is already finished on
        // entry, the loop waits for another one or for the time limit.
        const int ended = engine().ItemsEnded();
        // Waits for the engine's events instead of spinning, so the thread's time is the
        // program's own; the timer wakes the loop for the checks below.
        QTimer wake;
        // Without this timer processEvents could block for as long as no event arrives, and the
        // time limit would not be checked.
        wake.start(5);
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (engine().ItemsEnded() > ended)
                return true;
            // Comes after the check for an ended item, so it is not called again once the item is
            // done. It runs at least every 5 ms or so, and more often when other events arrive.
            if (during)
                during();
        }
        return false;
    }

    // The log's messages without their time stamps.
    QStringList logLines() const
    {
        QStringList out;
        const QString text = QString::fromLatin1(readFile(dir.file(QStringLiteral("Vorozi.log"))));
        // Each line starts with a time stamp and separator of 21 characters, which are cut off;
        // empty lines are skipped.
        for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            out << line.mid(21);
        return out;
    }

    struct Item
    {
        bool exists = false;
        QDateTime datum;
        int herhalingen = 0;
        bool actief = false;
        QString reden;
    };
    // Reads the row straight from the table, so a test sees what was stored and not what the view
    // shows. For an unknown id, exists stays false and the other fields keep their defaults.
    Item item(long id) const
    {
        Item out;
        const QList<QVariantList> rows = DatabaseFixture::rows(
            m_db, QStringLiteral("SELECT Datum, Herhalingen, Actief, RedenInactief FROM [Vorozi] WHERE AgendaID = ?"),
            {qlonglong(id)});
        if (rows.isEmpty())
            return out;
        out.exists = true;
        out.datum = datastore::SqlDialect::dateFromStorage(rows[0][0]);
        out.herhalingen = rows[0][1].toInt();
        out.actief = rows[0][2].toBool();
        out.reden = rows[0][3].toString();
        return out;
    }

    // The stored measurements in a form that tests can compare directly: subsystem as int, time as
    // text, and a fixed order by time and then function.
    QList<QVariantList> plots() const
    {
        QList<QVariantList> rows = DatabaseFixture::rows(
            m_db, QStringLiteral("SELECT SubSysNr, Functie, Tijdstip, Waarde FROM Plots ORDER BY Tijdstip, Functie"));
        for (QVariantList& row : rows) {
            row[0] = row[0].toInt();
            row[2] = datastore::SqlDialect::dateFromStorage(row[2]).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // Rounds to one decimal, so a float kept as 20.4999 compares equal to 20.5.
            row[3] = qRound(row[3].toDouble() * 10) / 10.0;
        }
        return rows;
    }

    // Members are destroyed in reverse order, so the folder goes last and the clock scale outlives
    // the simulator. The view comes after the setup, document, status bar and itemRunning because
    // it holds pointers to them.
    InTempDir dir;
    std::shared_ptr<datastore::DataSource> m_db;
    std::unique_ptr<sim::ClockScale> m_scale;
    std::unique_ptr<sim::Simulator> simulator;
    std::shared_ptr<sim::ConnectController> controller;
    std::shared_ptr<sim::TrendLoggers> loggers;
    scheduler::AgdSetup setup;
    scheduler::CAgendaDoc document;
    platform::CStatusBar statusBar;
    int itemRunning = 0;
    std::unique_ptr<scheduler::CAgendaView> view;

private:
    QString m_error;
};

} // namespace engine_rig
