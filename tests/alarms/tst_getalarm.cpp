// The direct alarm reception: the real view offscreen, its own link on the controller simulator
// (TCP or a pseudo-terminal), a real SQLite database, time scaled down; the line coordination
// against the scheduler's own end of the link on the loopback address.
#include "alarms/DirectAlarmRecord.h"
#include "alarms/GetAlarm.h"
#include "alarms/LineLink.h"
#include "common/CLabel.h"
#include "datastore/DatabaseFixture.h"
#include "link/TheLinks.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "scheduler/CoordinationLink.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/Logfile.h"
#include "shell/setup.h"
#include "simulator/Simulator.h"
#include "support/LogMessages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using platform::Clock;
using sim::Simulator;

namespace {

// The literals in the checks ("installatie 7", "installatienummer 7") repeat this number. It also
// lies between the 3 and the 9 that startUpAndServedInstallation adds, so that test can tell the
// skipped modem row from the choice of the lowest number.
constexpr int kInstalNr = 7;
// Armed intervals are recorded unscaled, so tests compare with 5025 although that wait takes only
// about 100 ms of real time (5025 * 0.02).
constexpr double kScale = 0.02;

// Controls carry their numeric id as object name. A missing label gives a null string, so the
// caller's comparison fails and nothing is dereferenced.
QString text(const QWidget* view, int id)
{
    if (auto* label = view->findChild<QLabel*>(QString::number(id)))
        return label->text();
    return {};
}

// The texts of a PDF's pages.
QStringList pdfPages(const QString& path)
{
    QProcess p;
    // Needs pdftotext on the search path; the last "-" sends the text to standard output instead
    // of to a file beside the PDF.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Also false when the program could not be started. The empty list then shows up as a wrong
    // page count in the caller.
    if (!p.waitForFinished(20000))
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // Each page ends in a form feed, so three pages "A\fB\fC\f" split into four parts. Only that
    // last empty part goes; a blank page before it still counts as a page.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Compares with whole log messages, unlike the log().contains() checks in the tests, which also
// accept a part of a line.
bool hasLogLine(const QString& log, const QString& message)
{
    return logMessages(log).contains(message);
}

} // namespace

// Ovelt with its database, one served installation and a simulated controller on its line.
class Rig
{
public:
    // What start() needs to build the surroundings. The defaults give the plainest case: TCP, one
    // subsystem, a PDF as printer, no automatic print-out and no link to the scheduler.
    struct Options
    {
        Simulator::Transport transport = Simulator::Transport::Tcp;
        // start() makes subsystems 1 up to this number, and the installation row gets it too. With
        // 1 there is no choice of subsystem to make.
        int highestLan = 1;
        bool printer = true;
        bool autoPrint = false;
        int perPage = 1;
        int agendaLink = 1; // polling: no LineLink unless a test asks for it
        bool subsystemRows = true; // the fetched configuration's subsystems in the database
    };

    // Working directory, data source and clock belong to the whole process, so only one rig can be
    // active at a time. The old directory and source are kept here for the destructor to put back.
    explicit Rig(std::shared_ptr<datastore::DataSource> db) : m_db(std::move(db))
    {
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        m_previousSource = datastore::DataSource::current();
        datastore::DataSource::setCurrent(m_db);
        Clock::setScale(kScale);
    }
    ~Rig()
    {
        // The program goes first, so that no view or tick of it can still use the links, the
        // simulator or the data source while these are taken down below.
        m_app.reset();
        unsigned ignored = 0;
        for (comm* link : {&theLink, &theAlarmLink}) {
            // A test may end with a link serial, on TCP or not open at all, so both kinds are
            // closed on both links and the result codes are ignored. These links are global and
            // would otherwise carry a connection into the next test.
            link->ClosePort(&ignored);
            link->CloseTcp(&ignored);
        }
        m_simulator.reset();
        datastore::DataSource::setCurrent(m_previousSource);
        // Must happen before the members are destroyed: m_dir removes its directory, and some
        // platforms refuse to remove the current one.
        QDir::setCurrent(m_previousDir);
        Clock::setScale(1.0);
        // The print-out and scheduler pause tests move the clock by up to an hour or so; the next
        // test has to begin at zero again.
        Clock::setOffsetSeconds(0);
    }

    // The order matters. The simulator runs first because its port or device path goes into
    // Site.ini and the installation row; Site.ini must be there before InitInstance; the setup can
    // be filled only once the program has a main frame. The reception itself stays closed until
    // open().
    bool start(const Options& options, QString* error)
    {
        Simulator::Options so;
        so.transport = options.transport;
        so.model = QStringLiteral("QM8A");
        so.firmware = QStringLiteral("5.00");
        so.answerFunctions = true;
        m_simulator = std::make_unique<Simulator>(so);
        if (!m_simulator->start(error))
            return false;
        QFile site(m_dir.filePath(QStringLiteral("Site.ini")));
        if (!site.open(QIODevice::WriteOnly))
            return false;
        site.write("[Database]\r\nDriver=sqlite\r\n[Ports]\r\n");
        // Maps the name COM2, which m_DirectPort holds below, onto the simulator's
        // pseudo-terminal.
        if (options.transport == Simulator::Transport::Pty)
            site.write(("COM2=" + m_simulator->devicePath() + "\r\n").toUtf8());
        // This has to stay the last section: noPrinterSuspendsForAnHour appends a PdfFile line to
        // the file, and the line belongs to whichever section stands at the end.
        site.write("[Printer]\r\n");
        if (options.printer)
            site.write(("PdfFile=" + pdf() + "\r\n").toUtf8());
        site.close();

        m_app = std::make_unique<COrvelixApp>();
        if (!m_app->InitInstance()) {
            *error = QStringLiteral("the program did not start");
            return false;
        }
        const bool tcp = options.transport == Simulator::Transport::Tcp;
        // The kind of connection decides what the modem columns mean. For TCP (2) [Modemnummer]
        // holds the host and [Initialisatiestring] the port; for a serial line (0) both are left
        // empty and the baud rate and data bits count.
        if (!DatabaseFixture::addInstallation(m_db, kInstalNr, QStringLiteral("Ketelhuis"), QStringLiteral("QM8A"),
                                              options.highestLan)
            || !DatabaseFixture::exec(m_db,
                                      QStringLiteral("UPDATE [Installaties] SET [SoortVerbinding] = ?, [Modemnummer] = ?, "
                                                     "[Initialisatiestring] = ?, [Baudrate] = 9600, [Stopbits] = 1, "
                                                     "[Lengtebits] = 8, [Pariteit] = 'Geen' WHERE [InstalNr] = ?"),
                                      {tcp ? 2 : 0, tcp ? QStringLiteral("127.0.0.1") : QString(),
                                       tcp ? QString::number(m_simulator->tcpPort()) : QString(), kInstalNr})) {
            *error = QStringLiteral("no installation row");
            return false;
        }
        // Only subsystem 2 gets subgroup KL:00, the others AL:00. An address such as KL:00:00
        // without subsystem digits can therefore lead to one subsystem only.
        for (int n = 1; options.subsystemRows && n <= options.highestLan; ++n) {
            const long id = DatabaseFixture::addSubsystem(m_db, kInstalNr, n, QStringLiteral("Sub %1").arg(n));
            DatabaseFixture::addSubgroup(m_db, id, n == 2 ? QStringLiteral("KL:00") : QStringLiteral("AL:00"));
        }
        setup& s = *frame()->GetSetup();
        // Scan and confirm time are equal on purpose of the checks: both give a wait of 5025 ms,
        // so waitArmed(PollAlarms, 5025) holds after an idle poll as well as after an alarm.
        s.m_AlarmScanInterval = 5;
        s.m_AlarmConfirmTime = 5;
        s.m_AlarmReception = 1;
        s.m_AgendaLink = options.agendaLink;
        s.m_AutoPrintAlarms = options.autoPrint ? 1 : 0;
        s.m_AlarmsPerPage = options.perPage;
        s.m_AlarmSound = 1;
        s.m_DirectPort = QStringLiteral("COM2");
        s.m_Retries = 1;
        *frame()->GetLinkState() = 0;
        *frame()->GetLineOwner() = 0;
        // Drops whatever the start-up recorded, so that tests can count boxes and beeps from zero.
        m_boxes.clear();
        return true;
    }

    CMainFrame* frame() const { return m_app->GetMainFrame(); }
    Simulator& simulator() { return *m_simulator; }
    platform::MessageBoxScript& boxes() { return m_boxes; }
    QString pdf() const { return m_dir.filePath(QStringLiteral("print.pdf")); }
    // Tells who holds the line: 0 is nobody, a negative value the reception, a positive one the
    // operator. The tests meet -100 and 100 for TCP and -2 for COM2. It is a reference, so a test
    // can also play the operator by writing to it.
    int& owner() { return *frame()->GetLineOwner(); }

    // Opens the screen through its document template, as a new document, and returns its first
    // view, or null when that fails. Whatever the view reads at its start, such as setup values,
    // installation rows or queued alarms, must be in place before this call.
    GetAlarm* open()
    {
        platform::CMultiDocTemplate* screen = m_app->m_pAlarmReceptionTemplate;
        if (!screen || !screen->OpenDocumentFile())
            return nullptr;
        m_view = dynamic_cast<GetAlarm*>(screen->documents().last()->views().value(0));
        // The start-up arms the first tick before anyone can listen.
        if (m_view && m_view->armedInterval() > 0)
            armed << qMakePair(m_view->step(), m_view->armedInterval());
        // The lambda writes to the rig's own list. That works until the end because the destructor
        // drops the program, and with it the view, before the members go.
        if (m_view)
            QObject::connect(m_view, &GetAlarm::Armed, [this](int step, int ms) { armed << qMakePair(step, ms); });
        return m_view;
    }

    // Adds an alarm to the controller's list, where it stays until a request with mask 6 confirms
    // it. The installation is text so that a test can send a foreign number; the default time is
    // 14-11-2023 22:13:20.
    void queue(const QString& installation, const QString& address, const QString& description, bool rising = true,
               int priority = 2, bool withSubsystem = true, quint32 seconds = 1700000000)
    {
        sim::SimAlarm a;
        a.installation = installation;
        a.address = address;
        a.description = description;
        a.rising = rising;
        a.priority = priority;
        a.withSubsystem = withSubsystem;
        a.seconds = seconds;
        m_simulator->withController([&](sim::ControllerSim& c) { c.alarms().append(a); });
    }
    // Alarms the controller still holds. One that was offered but not confirmed is included.
    int waiting()
    {
        int n = 0;
        m_simulator->withController([&](sim::ControllerSim& c) { n = int(c.alarms().size()); });
        return n;
    }
    // Requests 24 the controller received with this mask.
    int polls(quint8 mask)
    {
        // The first byte is the function and the second the mask: 5 asks for an alarm, 6 confirms
        // one. Frames shorter than two bytes are passed over. The count runs from the start of the
        // simulator, so tests that look for new polls compare with an earlier value.
        int n = 0;
        m_simulator->withController([&](sim::ControllerSim& c) {
            for (const QByteArray& f : c.requests())
                n += f.size() > 1 && quint8(f.at(0)) == 24 && quint8(f.at(1)) == mask;
        });
        return n;
    }
    QString log() const
    {
        // Read from disk again at each call, so a retrying check sees lines added meanwhile. A
        // file that cannot be opened gives an empty text.
        QFile f(m_app->GetMainFrame()->GetLogfile()->FullPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    QList<QVariantList> stored() const
    {
        // Tests address these columns by position, row[0] to row[7], so a new column belongs at
        // the end. The order by id gives the alarms in the order in which they were stored.
        return DatabaseFixture::rows(m_db, QStringLiteral("SELECT [AlFunctie], [AlOmschijving], [AlFlank], [AlPrio], "
                                                          "[SubsysID], [AlBevestiging], [AlDirectGeprint], "
                                                          "[AlBrixorDatumTijd] FROM [Alarmen] ORDER BY [OntvangenAlarmID]"));
    }
    // Turns the subsystem number within the installation into the row id, which is what [Alarmen]
    // refers to.
    long subsysId(int n) const
    {
        return DatabaseFixture::value(m_db, QStringLiteral("SELECT [SubsysID] FROM [Subsystems] WHERE [InstalNr] = ? AND [SubsysNr] = ?"),
                                      {kInstalNr, n})
            .toLongLong();
    }
    // Waits for the next interval armed for that step.
    bool waitArmed(int step, int ms, int timeoutMs = 10000)
    {
        // The whole list is searched, so an interval recorded earlier ends the wait at once. A
        // test that needs a fresh one clears armed first. The timeout is real time, unlike ms.
        return QTest::qWaitFor(
            [&] {
                for (const auto& a : std::as_const(armed))
                    if (a.first == step && a.second == ms)
                        return true;
                return false;
            },
            timeoutMs);
    }

    // Every armed tick as a pair of step and unscaled milliseconds, in order of arming, with the
    // first tick added by open().
    QList<QPair<int, int>> armed;

private:
    // Declared first and so destroyed last: the files in it outlast the program and the simulator.
    QTemporaryDir m_dir;
    QString m_previousDir;
    std::shared_ptr<datastore::DataSource> m_db;
    std::shared_ptr<datastore::DataSource> m_previousSource;
    std::unique_ptr<COrvelixApp> m_app;
    std::unique_ptr<Simulator> m_simulator;
    platform::MessageBoxScript m_boxes;
    // The reception can destroy its own view when it is switched off; the pointer then becomes
    // null instead of dangling.
    QPointer<GetAlarm> m_view;
};

// A macro because QVERIFY2 returns from the function it stands in, which must be the test itself.
// It uses m_fixture, so it works only inside TestGetAlarm, and it leaves db_ behind for tests that
// query the database. The inner block keeps error_ out of the test's scope.
#define START_RIG(rig, options)                                                                   \
    FRESH_DATABASE(db_, m_fixture, QStringLiteral("sqlite"));                                    \
    Rig rig(db_);                                                                                 \
    {                                                                                             \
        QString error_;                                                                           \
        QVERIFY2(rig.start(options, &error_), qPrintable(error_));                                \
    }

// Each slot that needs the program builds its own rig, sets the stage, opens the reception and
// then follows it from outside: through the armed ticks, the controller's requests, the stored
// rows, the log and the controls. Slots ending in _data supply the rows for the slot of the same
// name.
class TestGetAlarm : public QObject
{
    Q_OBJECT

private slots:
    void recordColumns_data();
    void recordColumns();
    void startUpAndServedInstallation();
    void stepsAndTimings_data();
    void stepsAndTimings();
    void alarmStoredConfirmedAcknowledged();
    void addressAndSubsystemRules_data();
    void addressAndSubsystemRules();
    void otherInstallationRefused();
    void noReplyWaitsFiveScans();
    void openFailureRepeats();
    void takeOverOnlyTheSameLine();
    void switchedOffClosesItsLine();
    void switchedOffHandsTheLineOver();
    void printoutPages();
    void printoutClampsAndWaitsForQuietPoll();
    void noPrinterSuspendsForAnHour();
    void lineLinkWords();
    void lineLinkPauseInFirstStep();
    void lineLinkLostWhilePaused_data();
    void lineLinkLostWhilePaused();
    void pauseLongerThanAnItem();
    void lineLinkReconnectsAfterFiveSeconds();

private:
    // Shared by all slots; FRESH_DATABASE draws each test's database from it.
    DatabaseFixture m_fixture;
};

// ---- the record -----------------------------------------------------------------------------

void TestGetAlarm::recordColumns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lan");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("subsystem"); // 0: from the subgroup
    QTest::addColumn<QString>("subgroup");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("edge");
    QTest::addColumn<int>("priority");
    // Padded to 20 characters, since the record is read by column and the edge and priority behind
    // it would otherwise shift.
    const QString desc = QStringLiteral("Ketelstoring").leftJustified(20);
    // The digits 03 give the subsystem and are taken off the address, but the subgroup is the
    // first five characters as sent, hence "03KL:" and not "KL:00".
    QTest::newRow("with subsystem") << "01700000000 7          03KL:00:05 " + desc + " Opkomend  2" << 3 << "KL:00:05" << 3
                                    << "03KL:" << "Ketelstoring" << "Opkomend" << 2;
    QTest::newRow("01KL:00:00 on a LAN") << "01700000000 7          01KL:00:00 " + desc + " Afvallend 1" << 3 << "KL:00:00" << 1
                                         << "01KL:" << "Ketelstoring" << "Afvallend" << 1;
    // Without digits the record cannot name a subsystem when the LAN has three, so the answer is 0
    // and the subgroup must decide. The next row has the same text with one subsystem, where the
    // answer is simply 1.
    QTest::newRow("without subsystem") << "01700000000 7          KL:00:00   " + desc + " Opkomend  4" << 3 << "KL:00:00" << 0
                                       << "KL:00" << "Ketelstoring" << "Opkomend" << 4;
    QTest::newRow("single subsystem") << "01700000000 7          KL:00:00   " + desc + " Opkomend  4" << 1 << "KL:00:00" << 1
                                      << "KL:00" << "Ketelstoring" << "Opkomend" << 4;
    // With no colon after the digits nothing is taken off: the address is the first eight
    // characters, while 12 is still read as the subsystem.
    QTest::newRow("digits without colon") << "01700000000 7          12345678XY " + desc + " Opkomend  4" << 3 << "12345678" << 12
                                          << "12345" << "Ketelstoring" << "Opkomend" << 4;
}

void TestGetAlarm::recordColumns()
{
    QFETCH(QString, text);
    QFETCH(int, lan);
    const DirectAlarmRecord r = DirectAlarmRecord::Read(text);
    QCOMPARE(r.seconds, 1700000000LL);
    QCOMPARE(r.identification, 7);
    QTEST(r.address, "address");
    // The only value here that depends on more than the text: the number of subsystems decides
    // what an address without digits yields.
    QTEST(r.SubsystemFor(lan), "subsystem");
    QTEST(r.subgroup(), "subgroup");
    QTEST(r.description, "description");
    QTEST(r.edge, "edge");
    QTEST(r.priority, "priority");
    // The expected text is the UTC reading of 1700000000, so no local time zone may be applied on
    // the way.
    QCOMPARE(DirectAlarmRecord::FormatTime(r.ControllerTime()), QStringLiteral("14-11-2023  22:13:20"));
    // Length decides: three characters or fewer are a plain answer, such as the "21" for no alarm,
    // and four or more are taken for an alarm record.
    QVERIFY(!DirectAlarmRecord::IsAlarm(QStringLiteral("21")));
    QVERIFY(!DirectAlarmRecord::IsAlarm(QStringLiteral("abc")));
    QVERIFY(DirectAlarmRecord::IsAlarm(QStringLiteral("abcd")));
}

// ---- start-up and the steps -----------------------------------------------------------------

void TestGetAlarm::startUpAndServedInstallation()
{
    START_RIG(rig, Rig::Options{});
    // A modem installation is never served, and of the others the lowest number is.
    QVERIFY(DatabaseFixture::addInstallation(db_, 3, QStringLiteral("Modem")));
    // Kind 1 is the modem. Number 3 is lower than 7, so it would be chosen if the kind were not
    // looked at.
    QVERIFY(DatabaseFixture::exec(db_, QStringLiteral("UPDATE [Installaties] SET [SoortVerbinding] = 1 WHERE [InstalNr] = 3")));
    QVERIFY(DatabaseFixture::addInstallation(db_, 9, QStringLiteral("Later")));
    GetAlarm* view = rig.open();
    QVERIFY(view);
    QCOMPARE(view->installNr(), kInstalNr);
    QCOMPARE(view->GetDocument()->GetTitle(), QStringLiteral("Directe alarmontvangst"));
    platform::CMDIChildWnd* frame = view->GetParentFrame();
    QVERIFY(frame->isMinimized());
    QCOMPARE(frame->windowTitle(), QStringLiteral("Directe alarmontvangst"));
    // There is nothing to acknowledge yet, so the button has to be off until an alarm arrives.
    QVERIFY(!view->findChild<QPushButton*>(QStringLiteral("1288"))->isEnabled());
    QVERIFY(view->findChild<QLabel*>(QStringLiteral("1535"))->isHidden());
    QVERIFY(view->findChild<QLabel*>(QStringLiteral("1534"))->isHidden()); // printing is off
    // Scan 5 s: the first tick after 5 / 2 = 2 s.
    QCOMPARE(view->armedInterval(), 2000);
    // The operator cannot close it.
    QVERIFY(!frame->close());
    QVERIFY(frame->isVisible() || frame->isMinimized());
    // Refusing close() is not enough: the window's own menu must not carry the Close shortcut
    // either.
    for (QAction* action : frame->systemMenu()->actions())
        QVERIFY(action->shortcut() != QKeySequence(QKeySequence::Close));
    // A click on the dot shows the link state, a second hides it.
    QTest::mouseClick(view->findChild<QLabel*>(QStringLiteral("1536")), Qt::LeftButton);
    QVERIFY(!view->findChild<QLabel*>(QStringLiteral("1535"))->isHidden());
    QTest::mouseClick(view->findChild<QLabel*>(QStringLiteral("1536")), Qt::LeftButton);
    QVERIFY(view->findChild<QLabel*>(QStringLiteral("1535"))->isHidden());
}

void TestGetAlarm::stepsAndTimings_data()
{
    QTest::addColumn<Simulator::Transport>("transport");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("owner");
    // TCP goes straight from opening the line to polling; a serial line passes two steps more. The
    // last 4 appears twice because polling is armed once to begin and once more after the idle
    // poll. The full TCP list is (1, 2000), (4, 25), (4, 5025).
    QTest::newRow("tcp: 1 -> 4") << Simulator::Transport::Tcp << QList<int>{1, 4, 4} << -100;
    QTest::newRow("serial: 1 -> 2 -> 3 -> 4") << Simulator::Transport::Pty << QList<int>{1, 2, 3, 4, 4} << -2;
}

void TestGetAlarm::stepsAndTimings()
{
    QFETCH(Simulator::Transport, transport);
    QFETCH(QList<int>, steps);
    Rig::Options options;
    options.transport = transport;
    START_RIG(rig, options);
    GetAlarm* view = rig.open();
    QVERIFY(view);
    // The idle poll arms the scan wait: 5 s + 25 ms.
    QVERIFY(rig.waitArmed(PollAlarms, 5025));
    QList<int> seen;
    QList<int> intervals;
    for (const auto& a : std::as_const(rig.armed)) {
        seen << a.first;
        intervals << a.second;
    }
    // Only the beginning is compared, as further ticks may have been armed by now.
    QCOMPARE(seen.mid(0, steps.size()), steps);
    QCOMPARE(intervals.first(), 2000);
    // Skips the first tick and the final scan wait. For the serial row this checks indexes 1 to 3,
    // the moves to steps 2, 3 and 4, each after 25 ms.
    for (int i = 1; i + 1 < steps.size(); ++i)
        QCOMPARE(intervals[i], 25);
    QTEST(rig.owner(), "owner");
    QCOMPARE(rig.polls(5), 1);
    QCOMPARE(view->pollCount(), 1);
    QVERIFY(view->GetParentFrame()->isMinimized());
    if (transport == Simulator::Transport::Pty) {
        quint32 baud = 0;
        platform::SerialPort::Parity parity;
        int stop = 0, data = 0;
        // Read at the simulator's end of the pseudo-terminal, so it shows that the values from the
        // installation row really reached the device.
        QVERIFY(rig.simulator().lineSettings(&baud, &parity, &stop, &data));
        QCOMPARE(baud, 9600u);
        QCOMPARE(data, 8);
    }
    // The poll's "no alarm" answer is not logged.
    for (const QString& message : logMessages(rig.log()))
        QVERIFY2(!message.contains(QStringLiteral("21")), qPrintable(message));
}

void TestGetAlarm::alarmStoredConfirmedAcknowledged()
{
    START_RIG(rig, Rig::Options{});
    // Queued before the reception opens, so the very first poll brings it.
    rig.queue(QString::number(kInstalNr), QStringLiteral("01AL:00:01"), QStringLiteral("STORING BRANDER"));
    GetAlarm* view = rig.open();
    QVERIFY(view);
    // After an alarm the next poll follows the confirm wait.
    QVERIFY(rig.waitArmed(PollAlarms, 5025));
    QTRY_COMPARE(rig.stored().size(), 1);
    const QVariantList row = rig.stored().first();
    QCOMPARE(row[0].toString(), QStringLiteral("AL:00:01"));
    QCOMPARE(row[1].toString(), QStringLiteral("STORING BRANDER"));
    QCOMPARE(row[2].toString(), QStringLiteral("Opkomend"));
    QCOMPARE(row[3].toInt(), 2);
    // The digits 01 have become the row id of subsystem 1 and are gone from the address in row[0].
    QCOMPARE(row[4].toLongLong(), rig.subsysId(1));
    QCOMPARE(row[5].toBool(), false);
    QCOMPARE(row[6].toBool(), true); // printing is off: never printed
    QCOMPARE(row[7].toDateTime(), QDateTime(QDate(2023, 11, 14), QTime(22, 13, 20)));
    QCOMPARE(rig.polls(6), 1);
    // The one confirmation has made the controller drop the alarm; without it the same alarm would
    // come again at the next poll.
    QCOMPARE(rig.waiting(), 0);
    QVERIFY(view->lastStoredAlarmId() > 0);
    // The same line is expected on the screen and, behind the installation's number and name, in
    // the log.
    const QString shown = QStringLiteral("14-11-2023  22:13:20  AL:00:01  STORING BRANDER  Opkomend  Prioriteit 2");
    QCOMPARE(view->findChild<CLabel*>(QStringLiteral("1277"))->text(), shown);
    QCOMPARE(view->findChild<CLabel*>(QStringLiteral("1277"))->GetTextColor(), GetAlarm::kAlarmColour);
    QVERIFY(view->findChild<QPushButton*>(QStringLiteral("1288"))->isEnabled());
    // The window starts minimized, and an alarm has to bring it up.
    QVERIFY(!view->GetParentFrame()->isMinimized());
    QVERIFY(rig.log().contains(QStringLiteral("Alarm ontvangen: installatie 7 Ketelhuis ") + shown));
    QCOMPARE(rig.boxes().beeps(), 1);
    QCOMPARE(view->pendingCount(), 1);

    // Emptied so that the first entry afterwards is the one the click arms. If the click armed
    // nothing, value(0) gives a pair of zeros and the comparison fails.
    rig.armed.clear();
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("1288")), Qt::LeftButton);
    QCOMPARE(view->findChild<CLabel*>(QStringLiteral("1277"))->text(), QStringLiteral("Alarm is bevestigd"));
    QCOMPARE(view->findChild<CLabel*>(QStringLiteral("1277"))->GetTextColor(), GetAlarm::kAcknowledgedColour);
    QVERIFY(!view->findChild<QPushButton*>(QStringLiteral("1288"))->isEnabled());
    // Acknowledging replaces the running 5025 ms wait by a short one, so the next poll follows
    // after a second.
    QCOMPARE(rig.armed.value(0), qMakePair(int(PollAlarms), 1000));
    QCOMPARE(rig.stored().first()[5].toBool(), true);
}

void TestGetAlarm::addressAndSubsystemRules_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("withSubsystem");
    QTest::addColumn<bool>("subsystemRows");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("subsystem"); // 0: not stored
    QTest::addColumn<QString>("logged"); // what the log says of the subsystem
    // Digits go before the subgroup: KL:00 belongs to subsystem 2, yet 01 in front puts the alarm
    // with subsystem 1.
    QTest::newRow("01KL:00:00 by its digits") << "01KL:00:00" << true << true << "KL:00:00" << 1 << "";
    QTest::newRow("03AL:00:02 by its digits") << "03AL:00:02" << true << true << "AL:00:02" << 3 << "";
    QTest::newRow("KL:00:00 by its subgroup") << "KL:00:00" << false << true << "KL:00:00" << 2 << "";
    // ZO:00 or the like is in no subsystem, so the alarm is kept under subsystem 1 with a remark
    // in the log rather than lost. The row after it does the same for digits 05 when only 1 to 3
    // exist.
    QTest::newRow("ZO:01:01 no such subgroup: the connection's")
        << "ZO:01:01" << false << true << "ZO:01:01" << 1
        << "Alarm met onbekend subsysteem opgeslagen bij subsysteem 1: ZO:01:01";
    QTest::newRow("05AL:00:02 no such subsystem: the connection's")
        << "05AL:00:02" << true << true << "AL:00:02" << 1
        << "Alarm met onbekend subsysteem opgeslagen bij subsysteem 1: AL:00:02";
    // With no subsystem rows at all there is nothing to fall back on. The alarm is not stored, and
    // leaving it unconfirmed keeps it in the controller.
    QTest::newRow("no subsystem at all: kept by the controller")
        << "01AL:00:01" << true << false << "" << 0
        << "Alarm niet opgeslagen en daarom niet bevestigd; het Brixor biedt het opnieuw aan: AL:00:01";
}

void TestGetAlarm::addressAndSubsystemRules()
{
    QFETCH(QString, address);
    QFETCH(bool, withSubsystem);
    QFETCH(bool, subsystemRows);
    QFETCH(int, subsystem);
    QFETCH(QString, logged);
    Rig::Options options;
    options.highestLan = 3;
    options.subsystemRows = subsystemRows;
    START_RIG(rig, options);
    rig.queue(QString::number(kInstalNr), address, QStringLiteral("KORT"), false, 1, withSubsystem);
    GetAlarm* view = rig.open();
    QVERIFY(view);
    const auto loggedLine = [&] { return hasLogLine(rig.log(), logged); };
    if (subsystem == 0) {
        // Not stored, so not confirmed: the controller offers it again after the confirm wait.
        QTRY_COMPARE_WITH_TIMEOUT(rig.polls(5), 2, 10000);
        // Two polls and still no confirmation: the second offer was refused like the first.
        QCOMPARE(rig.polls(6), 0);
        QVERIFY(rig.stored().isEmpty());
        QCOMPARE(rig.waiting(), 1);
        QVERIFY(rig.log().contains(QStringLiteral("subgroepquery")));
        QVERIFY2(loggedLine(), qPrintable(rig.log()));
        QCOMPARE(view->pendingCount(), 0);
        // The alarm is on the screen although it has no row, so the button works; the
        // acknowledgement then leaves a line in the log instead of a mark in the database.
        QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("1288")), Qt::LeftButton);
        QVERIFY(rig.log().contains(QStringLiteral("alarm bevestiging")));
        return;
    }
    // Waits for the confirmation first and then looks for the row without retrying, so a row
    // written after the confirmation would fail the test.
    QTRY_COMPARE(rig.polls(6), 1);
    // Confirmed only once stored.
    QCOMPARE(rig.stored().size(), 1);
    QCOMPARE(rig.waiting(), 0);
    QTEST(rig.stored().first()[0].toString(), "stored");
    QCOMPARE(rig.stored().first()[1].toString(), QStringLiteral("KORT"));
    QCOMPARE(rig.stored().first()[2].toString(), QStringLiteral("Afvallend"));
    QCOMPARE(rig.stored().first()[4].toLongLong(), rig.subsysId(subsystem));
    if (!logged.isEmpty())
        QVERIFY2(loggedLine(), qPrintable(rig.log()));
    else
        QVERIFY(!rig.log().contains(QStringLiteral("onbekend subsysteem")));
}

void TestGetAlarm::otherInstallationRefused()
{
    START_RIG(rig, Rig::Options{});
    // Everything but the identification is in order, so that number alone causes the refusal.
    rig.queue(QStringLiteral("4711"), QStringLiteral("01AL:00:01"), QStringLiteral("STORING"));
    GetAlarm* view = rig.open();
    QVERIFY(view);
    QTRY_COMPARE(rig.boxes().shown().size(), 1);
    QCOMPARE(rig.boxes().texts().first(),
             QStringLiteral("Alarmen worden niet herkend, omdat het identificatienummer 4711 in het Brixor (SE:00:01) "
                            "ongelijk is aan het installatienummer 7 van Ovelt.\nMaak deze eerst aan elkaar gelijk."));
    QVERIFY(rig.waitArmed(PollAlarms, 5025));
    QVERIFY(rig.log().contains(
        QStringLiteral("Het identificatienummer 4711 in het Brixor (SE:00:01) is ongelijk aan het installatienummer 7.")));
    QVERIFY(rig.stored().isEmpty());
    // Unconfirmed, the alarm stays with the controller, which is why the message box appears a
    // second time below.
    QCOMPARE(rig.polls(6), 0);
    QCOMPARE(rig.waiting(), 1);
    // Offered again at the next poll, after the confirm wait.
    QTRY_COMPARE(rig.boxes().shown().size(), 2);
}

void TestGetAlarm::noReplyWaitsFiveScans()
{
    Rig::Options options;
    options.transport = Simulator::Transport::Pty;
    START_RIG(rig, options);
    // Set before the reception opens, so that even its first poll goes unanswered.
    rig.simulator().injectFault(sim::Fault::Silence, 1000);
    GetAlarm* view = rig.open();
    QVERIFY(view);
    // 5 * 5025 is 25125 ms as armed, about half a second of real time. The 30 seconds are real
    // time and leave room for the read timeouts before it.
    QVERIFY2(rig.waitArmed(PollAlarms, 5 * 5025, 30000), qPrintable(rig.log()));
    QCOMPARE(view->findChild<CLabel*>(QStringLiteral("1277"))->text(),
             QStringLiteral("Brixor reageert niet, controleer Brixor en com-poort instellingen."));
    QCOMPARE(view->findChild<CLabel*>(QStringLiteral("1277"))->GetTextColor(), GetAlarm::kAlarmColour);
    QCOMPARE(view->step(), int(PollAlarms)); // its own line: it polls on
    QVERIFY(rig.log().contains(QStringLiteral("Lezen van poort mislukt.")));
}

void TestGetAlarm::openFailureRepeats()
{
    Rig::Options options;
    options.transport = Simulator::Transport::Pty;
    START_RIG(rig, options);
    // Replaces the COM2 from start(); open() has not run yet, so the first attempt already uses
    // this path.
    rig.frame()->GetSetup()->m_DirectPort = QStringLiteral("/nonexistent/ttyNone");
    GetAlarm* view = rig.open();
    QVERIFY(view);
    QVERIFY(rig.waitArmed(OpenOrTakeOverLine, 5025));
    QCOMPARE(view->findChild<CLabel*>(QStringLiteral("1277"))->text(),
             QStringLiteral("Openen poort (/nonexistent/ttyNone) mislukt"));
    QCOMPARE(rig.owner(), 0);
    // Without this the interval found above would satisfy the second wait, and no repeat would be
    // proved.
    rig.armed.clear();
    QVERIFY(rig.waitArmed(OpenOrTakeOverLine, 5025));
}

void TestGetAlarm::takeOverOnlyTheSameLine()
{
    START_RIG(rig, Rig::Options{});
    // The operator holds another line: the reception leaves it alone and tries again later.
    Simulator other(Simulator::Options{Simulator::Transport::Tcp});
    // The second simulator listens on the same host, so the two lines differ only in their port
    // number.
    QVERIFY(other.start());
    unsigned code = 0;
    QVERIFY(theLink.ConnectTcp(QStringLiteral("127.0.0.1"), QString::number(other.tcpPort()), &code));
    // The test connected theLink itself, so it also has to record what a connected operator leaves
    // behind: owner 100 and link state 2.
    rig.owner() = 100;
    *rig.frame()->GetLinkState() = 2;
    GetAlarm* view = rig.open();
    QVERIFY(view);
    QVERIFY(rig.waitArmed(OpenOrTakeOverLine, 5025));
    QCOMPARE(rig.owner(), 100);
    QVERIFY(!theAlarmLink.HasSocket());
    QVERIFY(theLink.OwnsSocket());

    // The operator's line to the served installation is taken over.
    QVERIFY(theLink.ConnectTcp(QStringLiteral("127.0.0.1"), QString::number(rig.simulator().tcpPort()), &code));
    // The reception is still in its first step and compares the lines again at its next try, now
    // with the same host and port.
    QVERIFY(rig.waitArmed(PollAlarms, 5025, 20000));
    QCOMPARE(rig.owner(), -100);
    // The connection stays open and only its ownership moves: theAlarmLink now owns the socket,
    // while theLink still has a share in it.
    QVERIFY(theAlarmLink.OwnsSocket());
    QVERIFY(theLink.HasSocket());
    QCOMPARE(rig.polls(5), 1);
}

void TestGetAlarm::switchedOffClosesItsLine()
{
    START_RIG(rig, Rig::Options{});
    GetAlarm* view = rig.open();
    QVERIFY(view);
    QVERIFY(rig.waitArmed(PollAlarms, 5025));
    // Becomes null when the view is destroyed, which is how the test sees that the reception has
    // gone.
    QPointer<GetAlarm> watched = view;
    // Only the setting changes and nobody calls the view; it has to notice this by itself at a
    // later tick.
    rig.frame()->GetSetup()->m_AlarmReception = 0;
    QTRY_VERIFY_WITH_TIMEOUT(!watched, 10000);
    QCOMPARE(rig.owner(), 0);
    QVERIFY(!theAlarmLink.HasSocket());
}

void TestGetAlarm::switchedOffHandsTheLineOver()
{
    START_RIG(rig, Rig::Options{});
    GetAlarm* view = rig.open();
    QVERIFY(view);
    QVERIFY(rig.waitArmed(PollAlarms, 5025));
    QCOMPARE(rig.owner(), -100);
    // The operator connects on the same line, then the reception is switched off.
    QVERIFY(theLink.ShareSocketOf(theAlarmLink, false));
    *rig.frame()->GetLinkState() = 2;
    // theLink now shares the socket while the reception still owns the line, so closing the view
    // must not cut the operator off.
    QPointer<GetAlarm> watched = view;
    rig.frame()->GetSetup()->m_AlarmReception = 0;
    QTRY_VERIFY_WITH_TIMEOUT(!watched, 10000);
    // From -100 to 100: the line is the same and just the sign, the holder, changes.
    QCOMPARE(rig.owner(), 100);
    QVERIFY(theLink.OwnsSocket());
    QVERIFY(!theAlarmLink.HasSocket());
}

// ---- print-out ------------------------------------------------------------------------------

void TestGetAlarm::printoutPages()
{
    Rig::Options options;
    options.autoPrint = true;
    options.perPage = 3;
    START_RIG(rig, options);
    // Alarm 7 gets address AL:00:07, priority 7 % 3 = 1 and the time 22:13:20 plus 7 minutes,
    // 22:20:20, which the checks on the PDF look for.
    for (int i = 1; i <= 7; ++i)
        rig.queue(QString::number(kInstalNr), QStringLiteral("01AL:00:%1").arg(i, 2, 10, QLatin1Char('0')),
                  QStringLiteral("ALARM %1").arg(i), true, i % 3, true, 1700000000 + 60 * i);
    GetAlarm* view = rig.open();
    QVERIFY(view);
    QVERIFY(!view->findChild<QLabel*>(QStringLiteral("1534"))->isHidden());
    // While alarms keep coming no batch is printed.
    QTRY_COMPARE_WITH_TIMEOUT(rig.stored().size(), 7, 20000);
    // Each poll so far brought an alarm, so all seven are still waiting for the first quiet poll.
    QCOMPARE(view->pendingCount(), 7);
    QVERIFY(!QFile::exists(rig.pdf()));
    // Acknowledged before it is printed: its third line says so.
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("1288")), Qt::LeftButton);
    // The click above has to come before the quiet poll, since the page shows the acknowledgement
    // as it stands at printing.
    QTRY_COMPARE_WITH_TIMEOUT(view->pendingCount(), 0, 20000);
    QCOMPARE(text(view, 1534), QStringLiteral("0"));
    QTRY_VERIFY(QFile::exists(rig.pdf()));
    const QStringList pages = pdfPages(rig.pdf());
    // Seven alarms at three a page make 3 + 3 + 1. "Datum/tijd" is printed once for each alarm, so
    // counting it counts the alarms on a page.
    QCOMPARE(pages.size(), 3);
    QCOMPARE(pages[0].count(QStringLiteral("Datum/tijd")), 3);
    QCOMPARE(pages[1].count(QStringLiteral("Datum/tijd")), 3);
    QCOMPARE(pages[2].count(QStringLiteral("Datum/tijd")), 1);
    // pdftotext gives runs of blanks as one.
    const QString all = pages.join(QString()).simplified();
    QVERIFY2(all.contains(QStringLiteral("Alarm : AL:00:07 ALARM 7")), qPrintable(all));
    QVERIFY(all.contains(QStringLiteral("Datum/tijd : 14-11-2023 22:20:20")));
    QVERIFY(all.contains(QStringLiteral("Prioriteit : 1 Opkomend Bevestigd op ")));
    QVERIFY(all.contains(QStringLiteral("Prioriteit : 2 Opkomend")));
    // No row may be left marked as not printed.
    QCOMPARE(DatabaseFixture::value(db_, QStringLiteral("SELECT COUNT(*) FROM [Alarmen] WHERE [AlDirectGeprint] = ?"), {false})
                 .toInt(),
             0);
}

void TestGetAlarm::printoutClampsAndWaitsForQuietPoll()
{
    SetupRecord s;
    // The number per page is held between 1 and 18, so a setting of 0 cannot lead to a page
    // without alarms or a division by zero.
    s.m_AlarmsPerPage = 0;
    QCOMPARE(ReceptionTiming::AlarmsPerPage(s), 1);
    s.m_AlarmsPerPage = 20;
    QCOMPARE(ReceptionTiming::AlarmsPerPage(s), 18);
    s.m_AlarmScanInterval = 0;
    s.m_AlarmConfirmTime = 5000;
    // A scan time of 0 is raised to 5 seconds, and a confirm time of 5000 is cut to 180; 25 ms are
    // added to each, giving 5025 and 180025.
    QCOMPARE(ReceptionTiming::ScanWait(s), 5025);
    QCOMPARE(ReceptionTiming::ConfirmWait(s), 180025);

    // p = 0 prints each alarm on a page of its own.
    Rig::Options options;
    options.autoPrint = true;
    options.perPage = 0;
    START_RIG(rig, options);
    rig.queue(QString::number(kInstalNr), QStringLiteral("01AL:00:01"), QStringLiteral("EEN"));
    rig.queue(QString::number(kInstalNr), QStringLiteral("01AL:00:02"), QStringLiteral("TWEE"));
    GetAlarm* view = rig.open();
    QVERIFY(view);
    QTRY_COMPARE_WITH_TIMEOUT(rig.stored().size(), 2, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(view->pendingCount(), 0, 20000);
    // The PDF is read again at every try, as its pages may become readable only after the count
    // has reached zero.
    QTRY_COMPARE(pdfPages(rig.pdf()).size(), 2);
}

void TestGetAlarm::noPrinterSuspendsForAnHour()
{
    Rig::Options options;
    options.autoPrint = true;
    // Leaves the [Printer] section of Site.ini empty, so the first batch has nowhere to go.
    options.printer = false;
    START_RIG(rig, options);
    rig.queue(QString::number(kInstalNr), QStringLiteral("01AL:00:01"), QStringLiteral("EEN"));
    GetAlarm* view = rig.open();
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(view->printout().suspended(), 20000);
    QVERIFY(rig.log().contains(QStringLiteral("Afdrukken naar standaard printer mislukt.")));
    // The failed batch keeps its mark as not printed, so that it can be printed later.
    QCOMPARE(DatabaseFixture::value(db_, QStringLiteral("SELECT COUNT(*) FROM [Alarmen] WHERE [AlDirectGeprint] = ?"), {false})
                 .toInt(),
             1);
    // 60 minutes later still suspended; at 61 it counts anew and prints at the next quiet poll.
    Clock::setOffsetSeconds(60 * 60);
    const int polls = rig.polls(5);
    // Two more polls make sure that at least one whole quiet poll ran after the clock was moved,
    // giving the suspension its chance to end too early.
    QTRY_VERIFY(rig.polls(5) >= polls + 2);
    QVERIFY(view->printout().suspended());
    QVERIFY(QDir(QDir::currentPath()).exists(QStringLiteral("Site.ini")));
    QFile site(QDir::current().filePath(QStringLiteral("Site.ini")));
    // Appending puts the line in [Printer], the last section. The file must be closed before the
    // clock moves on, so that the next attempt finds a printer.
    QVERIFY(site.open(QIODevice::Append));
    site.write(("PdfFile=" + rig.pdf() + "\r\n").toUtf8());
    site.close();
    Clock::setOffsetSeconds(61 * 60);
    QTRY_VERIFY_WITH_TIMEOUT(!view->printout().suspended(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(rig.pdf()), 20000);
    // The alarm that failed an hour ago is printed after all, and no row stays open.
    QTRY_COMPARE(DatabaseFixture::value(db_, QStringLiteral("SELECT COUNT(*) FROM [Alarmen] WHERE [AlDirectGeprint] = ?"), {false})
                     .toInt(),
                 0);
}

// ---- line coordination ----------------------------------------------------------------------

namespace {

// The scheduler's end of the line link, as the scheduler runs it.
class SchedulerEnd
{
public:
    // Port 0 lets the system pick a free port, known only after Listen(). The constructor then
    // hands it to LineLink, so this object has to exist before the reception opens. The three
    // words given are the answers the reception can send.
    SchedulerEnd() : link({LineLink::kReady, LineLink::kBusy, LineLink::kOk})
    {
        link.SetLocalPort(0);
        QObject::connect(&link, &scheduler::CoordinationLink::ConnectionRequest, [this](int id) { link.Accept(id); });
        QObject::connect(&link, &scheduler::CoordinationLink::DataArrival,
                         [this](qint64 n) { words << link.GetData(n); });
        // Listens again after a lost link, so that the reception's next attempt finds a partner.
        QObject::connect(&link, &scheduler::CoordinationLink::LinkClosed, [this] {
            link.Close();
            link.Listen();
        });
        link.Listen();
        LineLink::setPort(link.ServerPort());
    }
    // The port is shared by the whole process, so the default is put back for tests without a
    // scheduler.
    ~SchedulerEnd() { LineLink::setPort(LineLink::kDefaultPort); }
    bool connected() const { return link.State() == scheduler::CoordinationLink::Connected; }
    scheduler::CoordinationLink link;
    // What the reception sent, one entry for each arrival, in order. Tests compare the whole list
    // to catch answers that should not have come.
    QList<QByteArray> words;
};

} // namespace

// The rig with the line coordination on, its reception open and connected to the scheduler.
#define START_COORDINATED_RIG(scheduler, rig, view)                                               \
    SchedulerEnd scheduler;                                                                       \
    Rig::Options coordinated_;                                                                    \
    coordinated_.agendaLink = 0;                                                                  \
    START_RIG(rig, coordinated_);                                                                 \
    GetAlarm* view = rig.open();                                                                  \
    QVERIFY(view);                                                                                \
    QTRY_VERIFY(scheduler.connected())

void TestGetAlarm::lineLinkWords()
{
    START_COORDINATED_RIG(scheduler, rig, view);
    QTRY_COMPARE(view->linkStatus(), QStringLiteral("Connected"));
    QVERIFY(rig.waitArmed(PollAlarms, 5025));

    // The operator is connected: declined.
    *rig.frame()->GetLinkState() = 2;
    // Link state 2 stands for a connected operator, who goes before the scheduler: the answer is
    // "Busy" and the reception does not pause.
    QVERIFY(scheduler.link.SendData("Start"));
    QTRY_COMPARE(scheduler.words, QList<QByteArray>{"Busy"});
    QVERIFY(!view->paused());
    *rig.frame()->GetLinkState() = 0;

    // Texts that are not the word are ignored.
    for (const QByteArray& noise : {QByteArray("StartX"), QByteArray("start"), QByteArray("KlaarStart"), QByteArray("Klaar")}) {
        QVERIFY(scheduler.link.SendData(noise));
        // Gives the word time to arrive, and keeps it from running together with the next one into
        // a single text.
        QTest::qWait(50);
        QVERIFY(!view->paused());
    }
    QCOMPARE(scheduler.words.size(), 1);

    // "Start": at the next poll the line is freed, then "Ready".
    rig.armed.clear();
    QVERIFY(scheduler.link.SendData("Start"));
    QTRY_VERIFY(view->paused());
    QCOMPARE(view->findChild<CLabel*>(QStringLiteral("1277"))->text(), QStringLiteral("Vorozi voert een agendapunt uit."));
    QVERIFY(view->findChild<QPushButton*>(QStringLiteral("1288"))->isHidden());
    // "Ready" follows the pause only after the line is free. The scheduler may dial as soon as it
    // reads it, so the owner and the socket are checked right after.
    QTRY_COMPARE_WITH_TIMEOUT(scheduler.words.size(), 2, 10000);
    QCOMPARE(scheduler.words.last(), QByteArray("Ready"));
    QCOMPARE(rig.owner(), 0);
    QVERIFY(!theAlarmLink.HasSocket());
    QCOMPARE(view->step(), int(OpenOrTakeOverLine));
    QVERIFY(rig.waitArmed(OpenOrTakeOverLine, 5025));
    // While paused the reception remains in its first step and ticks every second; these ticks are
    // what later lets it notice a pause that lasts too long.
    QVERIFY(rig.waitArmed(OpenOrTakeOverLine, 1000));
    // A further "Start" while paused without a line is answered at once.
    QVERIFY(scheduler.link.SendData("Start"));
    QTRY_COMPARE(scheduler.words.size(), 3);
    QCOMPARE(scheduler.words.last(), QByteArray("Ready"));

    // "Klaar": "OK", and the line is opened again.
    const int polls = rig.polls(5);
    // The earlier poll count is taken before this word, so that the one new poll shows the line is
    // really in use again and not merely opened.
    QVERIFY(scheduler.link.SendData("Klaar"));
    QTRY_COMPARE(scheduler.words.size(), 4);
    QCOMPARE(scheduler.words.last(), QByteArray("OK"));
    QVERIFY(!view->paused());
    QVERIFY(!view->findChild<QPushButton*>(QStringLiteral("1288"))->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(rig.polls(5), polls + 1, 10000);
    QCOMPARE(rig.owner(), -100);
}

void TestGetAlarm::lineLinkPauseInFirstStep()
{
    SchedulerEnd scheduler;
    Rig::Options options;
    options.agendaLink = 0;
    START_RIG(rig, options);
    // A first tick far off: the pause begins before the reception has a line.
    rig.frame()->GetSetup()->m_AlarmScanInterval = 1800;
    GetAlarm* view = rig.open();
    QVERIFY(view);
    QTRY_VERIFY(scheduler.connected());
    QCOMPARE(view->step(), int(OpenOrTakeOverLine));
    QVERIFY(scheduler.link.SendData("Start"));
    // No tick is needed here: there is no line to free, so the answer comes at once.
    QTRY_COMPARE(scheduler.words, QList<QByteArray>{"Ready"});
    QVERIFY(view->paused());
    QCOMPARE(rig.polls(5), 0);
    QCOMPARE(rig.owner(), 0);
    QVERIFY(!theAlarmLink.HasSocket());
}

void TestGetAlarm::lineLinkLostWhilePaused_data()
{
    QTest::addColumn<bool>("error");
    QTest::newRow("the scheduler closes the link") << false;
    QTest::newRow("the link fails") << true;
}

void TestGetAlarm::lineLinkLostWhilePaused()
{
    QFETCH(bool, error);
    START_COORDINATED_RIG(scheduler, rig, view);
    QVERIFY(scheduler.link.SendData("Start"));
    QTRY_VERIFY(view->paused());
    // Waits until the line has been given up; only then does losing the link leave the reception
    // with something to take back.
    QTRY_COMPARE_WITH_TIMEOUT(scheduler.words, QList<QByteArray>{"Ready"}, 10000);
    QCOMPARE(rig.owner(), 0);
    // The "Klaar" of this item can come no more: the reception takes the line back, without
    // an answer, and says so.
    const int polls = rig.polls(5);
    // Calls the view's error handler directly for the failing link; the other case closes the link
    // from the scheduler's end.
    if (error)
        view->OnErrorLineLink();
    else
        scheduler.link.Close();
    QTRY_VERIFY(!view->paused());
    QVERIFY(!view->findChild<QPushButton*>(QStringLiteral("1288"))->isHidden());
    QVERIFY(hasLogLine(rig.log(), QStringLiteral("Alarmontvangst hervat: de verbinding met Vorozi is weggevallen tijdens een agendapunt.")));
    QTRY_COMPARE_WITH_TIMEOUT(rig.polls(5), polls + 1, 10000);
    QCOMPARE(rig.owner(), -100);
    // Still just the "Ready": no "OK" goes out, since nobody is left who asked for one.
    QCOMPARE(int(scheduler.words.size()), 1);
}

// A pause whose "Klaar" never comes, its link still up, ends after the longest item.
void TestGetAlarm::pauseLongerThanAnItem()
{
    START_COORDINATED_RIG(scheduler, rig, view);
    QVERIFY(scheduler.link.SendData("Start"));
    QTRY_COMPARE_WITH_TIMEOUT(scheduler.words, QList<QByteArray>{"Ready"}, 10000);
    const int polls = rig.polls(5);
    // One minute short of the limit, which is 60 minutes according to the log line below, so the
    // pause has to hold.
    Clock::setOffsetSeconds((ReceptionTiming::kLongestSchedulerHoldMinutes - 1) * 60);
    QVERIFY(rig.waitArmed(OpenOrTakeOverLine, 1000));
    // The tick found above may date from before the clock was moved. Waiting for a new one proves
    // that the pause was looked at with the later time.
    rig.armed.clear();
    QVERIFY(rig.waitArmed(OpenOrTakeOverLine, 1000));
    QVERIFY(view->paused());
    QCOMPARE(rig.polls(5), polls);
    // Five seconds past the limit; the next tick ends the pause and the line is opened again.
    Clock::setOffsetSeconds(ReceptionTiming::kLongestSchedulerHoldMinutes * 60 + 5);
    QTRY_VERIFY(!view->paused());
    QTRY_COMPARE_WITH_TIMEOUT(rig.polls(5), polls + 1, 10000);
    QCOMPARE(rig.owner(), -100);
    QVERIFY(hasLogLine(rig.log(), QStringLiteral("Alarmontvangst hervat: Vorozi hield de lijn langer dan 60 minuten vast.")));
    // A late "Klaar" finds nothing to end.
    QVERIFY(scheduler.link.SendData("Klaar"));
    QTest::qWait(50);
    // Still one word: a "Klaar" without a pause gets no "OK".
    QCOMPARE(int(scheduler.words.size()), 1);
}

void TestGetAlarm::lineLinkReconnectsAfterFiveSeconds()
{
    // Nobody listens: each failed connect waits 5 s (scaled) before the next.
    QTcpServer probe;
    // Borrows a free port from the system and releases it again, so that connecting to it is
    // refused until the server below takes it.
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    LineLink::setPort(port);
    Rig::Options options;
    options.agendaLink = 0;
    START_RIG(rig, options);
    GetAlarm* view = rig.open();
    QVERIFY(view);
    QElapsedTimer since;
    QObject::connect(view->lineLink(), &LineLink::LinkError, [&] {
        // Keeps the time of the first failure; later errors must not restart the measurement.
        if (!since.isValid())
            since.start();
    });
    QTRY_VERIFY(since.isValid());
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, port));
    // Retrying lets the event loop run, which the reconnect timer needs. The 5 second wait is 100
    // ms at this scale, and the check that follows accepts 90 ms or more.
    QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections() || server.waitForNewConnection(10), 10000);
    // A timer may come a little early, never by much.
    QVERIFY2(since.elapsed() >= Clock::scaled(ReceptionTiming::kLinkRetryMs) * 9 / 10,
             qPrintable(QString::number(since.elapsed())));
    // There is no SchedulerEnd in this test to put the port back.
    LineLink::setPort(LineLink::kDefaultPort);
}

// The test class with its Q_OBJECT stands in this source file, so the generated meta-object code
// has to be included below it.
QTEST_MAIN(TestGetAlarm)
#include "tst_getalarm.moc"
