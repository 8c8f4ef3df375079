#include "datastore/DatabaseFixture.h"

#include "common/CGridCtrl.h"
#include "common/GridDate.h"
#include "datastore/AgendaTabel.h"
#include "datastore/DataSource.h"
#include "datastore/SqlDialect.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "shell/AgendaDetails.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/ReloadLinkClient.h"
#include "shell/TempDirFiles.h"
#include "shell/Vorozi.h"
#include "shell/database.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <functional>

using datastore::AgendaTabel;
using namespace platform;

namespace {

const QDateTime kDue(QDate(2024, 5, 6), QTime(7, 30, 15));

// The scheduler's side of the reload link, as far as the list needs one: a loopback server on a
// free port that takes one peer at a time and keeps what it receives.
class SchedulerStub : public QObject
{
public:
    // Port 0 lets the system pick a free port, which is known once listening has started and is
    // then passed to the link client. A given port lets a second stub take the address of one that
    // has stopped. A false result leaves the client's port as it was.
    bool listen(quint16 port = 0)
    {
        if (!m_server.listen(QHostAddress::LocalHost, port))
            return false;
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so they are taken until none
            // is left. A newer peer pushes out the older one.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                if (m_peer)
                    m_peer->abort();
                m_peer = socket;
                ++connections;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { received += socket->readAll(); });
            }
        });
        ReloadLinkClient::setPort(m_server.serverPort());
        return true;
    }
    quint16 port() const { return m_server.serverPort(); }
    // Closing the server just ends the listening; a connection already accepted lives on until it
    // is aborted here.
    void stop()
    {
        m_server.close();
        if (m_peer)
            m_peer->abort();
    }
    bool send(const QByteArray& bytes)
    {
        if (!m_peer || m_peer->write(bytes) != bytes.size())
            return false;
        // waitForBytesWritten is also false when nothing was left to write, so an empty buffer
        // counts as sent.
        return m_peer->waitForBytesWritten(1000) || m_peer->bytesToWrite() == 0;
    }
    // The server goes on listening, so a client that tries again is accepted. After stop() it
    // would be refused.
    void closePeer()
    {
        if (m_peer)
            m_peer->disconnectFromHost();
    }
    bool peerGone() const { return !m_peer || m_peer->state() == QAbstractSocket::UnconnectedState; }

    // Both totals run over all peers of this stub, so a reconnect raises the count and adds to the
    // same bytes.
    int connections = 0;
    QByteArray received;

private:
    QTcpServer m_server;
    // The server owns its sockets. QPointer turns null when one is deleted, which the tests on
    // m_peer depend on.
    QPointer<QTcpSocket> m_peer;
};

// Runs one step on the next entry dialog that opens. A dialog that the step leaves open (a
// refusal) is cancelled a little later, so that a failing test cannot hang.
class DialogScript : public QObject
{
public:
    using Step = std::function<void(AgendaDetails&)>;
    // The timer goes on ticking in the event loop that the modal dialog runs, which is how the
    // step gets its turn while the test itself is blocked. A step in which a check fails returns
    // early and leaves the dialog open; the tick count then closes it.
    explicit DialogScript(Step step) : m_step(std::move(step))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<AgendaDetails*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            if (!m_step) {
                // At 5 ms a tick, the dialog is rejected about half a second after the step, and
                // stuck tells the test that the step did not close it.
                if (++m_ticksLeftOpen > 100) {
                    stuck = true;
                    dialog->reject();
                }
                return;
            }
            // The step is moved out and cleared before it runs, so that it runs once; from then on
            // a tick just counts. The explicit null is needed because a moved-from function has no
            // defined content.
            Step step = std::move(m_step);
            m_step = nullptr;
            ++seen;
            step(*dialog);
        });
        m_timer.start();
    }
    // Lets a test prove that the dialog really opened; the checks inside a step would otherwise be
    // skipped without notice.
    int seen = 0;
    bool stuck = false;

    static void ok(AgendaDetails& d) { d.findChild<QPushButton*>("1")->click(); }
    static void cancel(AgendaDetails& d) { d.findChild<QPushButton*>("2")->click(); }

private:
    Step m_step;
    QTimer m_timer;
    int m_ticksLeftOpen = 0;
};

// Formats with the same function as the grid, so an expectation built with it follows the default
// locale. The exact texts are pinned down in dateCell().
QString shown(const QDateTime& date)
{
    return GridDate::text(date);
}

QDateTime dateOf(const QVariant& v)
{
    return datastore::SqlDialect::dateFromStorage(v);
}

} // namespace

// The agenda list: what it shows, its add, change, delete and print, and how it stays in step
// with the scheduler program over the reload link or by polling.
class TestAgendaList : public QObject
{
    Q_OBJECT

    DatabaseFixture m_fixture;
    // A shared pointer, because the database is also held as the process-wide current data source.
    // cleanup() lets go of both.
    std::shared_ptr<datastore::DataSource> m_db;
    std::unique_ptr<InTempDir> m_dir;
    std::unique_ptr<MessageBoxScript> m_boxes;
    std::unique_ptr<COrvelixApp> m_app;
    std::unique_ptr<SchedulerStub> m_scheduler;
    // The items of the standard agenda.
    long m_once = 0, m_hours = 0, m_weeks = 0, m_learning = 0;

    CMainFrame* frame() { return m_app->GetMainFrame(); }
    // Two installations, the first with a trend logger.
    bool useDatabase(const std::shared_ptr<datastore::DataSource>& db)
    {
        // Can be called again after init() to move a test to another backend. It must then run
        // before the list is opened, since the view reads its items on opening.
        m_db = db;
        datastore::DataSource::setCurrent(m_db);
        if (!DatabaseFixture::addInstallation(m_db, 1, "Bakkerij") || !DatabaseFixture::addInstallation(m_db, 2, "Zwembad"))
            return false;
        // This is the one trend logger of installation 1, so it is row 0 in the entry dialog and
        // 01RP:01 in stored text.
        const long subsys = DatabaseFixture::addSubsystem(m_db, 1, 1);
        return subsys > 0 && DatabaseFixture::addSubgroup(m_db, subsys, "RP:01", "Buitentemperatuur") > 0;
    }
    bool isEnabled(unsigned id)
    {
        QAction* action = frame()->commandAction(id);
        // The update pass sets the enabled state of the commands. Without it the action could
        // still show the state from before the last change.
        frame()->RunUpdatePass();
        return action->isEnabled();
    }

    // Stores an item without using the view, so nothing is logged and the scheduler is not told.
    // Gives the new id, or 0 when the write is refused.
    long addItem(int instalNr, const QDateTime& due, int kind, int period, bool active,
                 const QString& loggers = QStringLiteral("01RP:01"), const QString& pages = QString(),
                 const QString& reason = QString())
    {
        AgendaTabel table(m_db);
        long id = 0;
        int msgId = 0;
        // The period comes before the kind here, the other way round than in the parameters of
        // addItem().
        if (!table.WriteAgendaItem(AgendaTabel::kAdd, id, instalNr, due, period, kind, loggers, pages, active,
                                   reason, msgId))
            return 0;
        return id;
    }
    // Four items, stored out of kind order; the weekly one has an id above 32767.
    bool addStandardAgenda()
    {
        // The kinds go in as 8, 0, 3, 5, so the kind order of the list cannot come from the order
        // of insertion.
        m_learning = addItem(1, kDue.addDays(3), 8, 1, true, "01RP:01");
        m_once = addItem(2, kDue.addDays(1), 0, 1, true, "", "7,");
        // The inactive item. Its second logger, 01RP:02, does not exist in the database, which
        // changeUsesTheStoredDate() makes use of.
        m_hours = addItem(1, kDue, 3, 15, false, "01RP:0101RP:02", "", "Ramplotter bestaat niet");
        const long weeks = addItem(2, kDue.addSecs(60), 5, 2, true, "01RP:03");
        // Held in 16 bits with a sign, 40000 would become -25536. The item keeps its own generated
        // id until the UPDATE below.
        m_weeks = 40000;
        return m_learning && m_once && m_hours && weeks
               && DatabaseFixture::exec(m_db, "UPDATE Vorozi SET AgendaID = ? WHERE AgendaID = ?",
                                        {qlonglong(m_weeks), qlonglong(weeks)});
    }
    // Opens the list through its document template, as the application does, and gives null when
    // no document, view or view of the right class results.
    Vorozi* openList()
    {
        CDocument* doc = m_app->m_pAgendaTemplate->OpenDocumentFile();
        if (!doc || doc->views().isEmpty())
            return nullptr;
        return dynamic_cast<Vorozi*>(doc->views().first());
    }
    static CGridCtrl* gridOf(Vorozi* view) { return view->findChild<CGridCtrl*>("1473"); }
    static ReloadLinkClient* linkOf(Vorozi* view) { return view->findChild<ReloadLinkClient*>(); }
    // Finds an item by its id, since sorting and reading again move the rows. Gives -1 when the
    // item is not listed.
    static int rowOf(Vorozi* view, long id)
    {
        CCellID cell;
        return gridOf(view)->FindInColumn(Vorozi::ColAgendaID, QString::number(id), &cell) ? cell.row : -1;
    }
    static QStringList column(Vorozi* view, int col)
    {
        QStringList out;
        CGridCtrl* grid = gridOf(view);
        // Row 0 holds the headings, so the items start at 1 and a grid of n items has n + 1 rows.
        for (int row = 1; row < grid->GetRowCount(); ++row)
            out << grid->GetItemText(row, col);
        return out;
    }
    QStringList logLines() const
    {
        // The file is read anew on each call, so it shows what has been logged up to that moment.
        return QString::fromLatin1(readFile(m_dir->file("Ovelt.log"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    bool logged(const QString& text) const
    {
        for (const QString& line : logLines()) {
            // Just the end is compared, so whatever precedes the message on its line does not
            // matter.
            if (line.endsWith(text))
                return true;
        }
        return false;
    }
    QVariantMap storedItem(long id) const
    {
        // The columns must stay in the order of the names below, because the values are matched to
        // them by position.
        const auto rows = DatabaseFixture::rows(
            m_db, "SELECT InstalNr, Datum, SoortPeriode, Periode, RamplottersOphalen, VrijeFunctiePaginaOphalen, "
                  "Actief, RedenInactief FROM Vorozi WHERE AgendaID = ?",
            {qlonglong(id)});
        QVariantMap out;
        // An item that is gone gives an empty map, which deleteAsksFirst() uses as proof of the
        // delete.
        if (rows.isEmpty())
            return out;
        const QStringList names{"InstalNr",           "Datum",  "SoortPeriode", "Periode", "RamplottersOphalen",
                                "VrijeFunctiePagina", "Actief", "RedenInactief"};
        for (int i = 0; i < names.size(); ++i)
            out[names[i]] = rows[0][i];
        // Converted here so that tests can compare a QDateTime on any backend.
        out["Datum"] = dateOf(out["Datum"]);
        return out;
    }
    qlonglong itemCount() const { return DatabaseFixture::value(m_db, "SELECT COUNT(*) FROM Vorozi").toLongLong(); }
    // A wait for what must not come.
    static void settle() { QTest::qWait(60); }
    bool connected(Vorozi* view)
    {
        // Both ends are waited for. The client can be connected before the stub has accepted the
        // peer, and send() would then have nobody to write to.
        return QTest::qWaitFor([&] { return linkOf(view)->State() == ReloadLinkClient::Connected; }, 3000)
               && QTest::qWaitFor([&] { return m_scheduler->connections > 0; }, 3000);
    }
    void chooseNewItem(AgendaDetails& d, int kind, const QString& period)
    {
        auto* installation = d.findChild<QComboBox*>("1476");
        // The installation comes first, because choosing one fills the logger list anew and would
        // clear a check made earlier.
        installation->setCurrentIndex(installation->findText("Bakkerij"));
        d.findChild<CGridCtrl*>("1480")->SetItemCheck(0, 0, true);
        d.findChild<QComboBox*>("1478")->setCurrentIndex(kind);
        auto* edit = d.findChild<QLineEdit*>("1481");
        // The text is set even for a kind that hides the field, so the tests can show that such a
        // period is not stored.
        edit->setText(period);
        d.findChild<QDateEdit*>("1474")->setDate(QDate(2024, 6, 1));
        d.findChild<QTimeEdit*>("1475")->setTime(QTime(8, 0, 5));
    }

private Q_SLOTS:
    void init()
    {
        // Clock settings outlast an application object, so each test starts from normal speed and
        // the real time.
        Clock::setScale(1);
        Clock::setOffsetSeconds(0);
        // The folder must be current before the application starts, because the log and Site.ini
        // are looked for there.
        m_dir = std::make_unique<InTempDir>();
        m_boxes = std::make_unique<MessageBoxScript>();
        m_db = m_fixture.fresh(QString::fromLatin1(DatabaseFixture::kSqlite));
        QVERIFY2(m_db, qPrintable(m_fixture.error()));
        QVERIFY(useDatabase(m_db));

        m_scheduler = std::make_unique<SchedulerStub>();
        // Listening also sets the port that the link client will use, so it must come before a
        // list is opened.
        QVERIFY(m_scheduler->listen());
        m_app = std::make_unique<COrvelixApp>();
        QVERIFY(m_app->InitInstance());
        // Registers the list view with its document and frame classes under id 342. openList()
        // opens it through this template.
        m_app->m_pAgendaTemplate = m_app->AddDocTemplate(std::make_unique<CMultiDocTemplate>(
            342, QString(), [] { return new database; }, [] { return new CMDIChildWnd; },
            [] { return new Vorozi; }));
        // Drops whatever the start of the application reported, so that tests count their own
        // messages.
        m_boxes->clear();
    }
    void cleanup()
    {
        // The application goes first, while the database, scheduler and message script that its
        // views use still exist.
        m_app.reset();
        m_scheduler.reset();
        m_boxes.reset();
        datastore::DataSource::setCurrent(nullptr);
        m_db.reset();
        m_dir.reset();
        Clock::setScale(1);
        Clock::setOffsetSeconds(0);
        // The next stub sets its own port; until then nothing should point to the one just closed.
        ReloadLinkClient::setPort(ReloadLinkClient::kDefaultPort);
        QLocale::setDefault(QLocale::system());
    }

    void showsItemsInKindOrder_data()
    {
        DatabaseFixture::addBackendColumn();
        DatabaseFixture::addBackendRows();
    }
    void showsItemsInKindOrder()
    {
        QFETCH(QString, backend);
        // init() has already prepared SQLite, so a new database is needed just for the other
        // backends.
        if (backend != QLatin1String(DatabaseFixture::kSqlite)) {
            FRESH_DATABASE(db, m_fixture, backend);
            QVERIFY(useDatabase(db));
        }
        QVERIFY(addStandardAgenda());
        Vorozi* view = openList();
        QVERIFY(view);
        CGridCtrl* grid = gridOf(view);
        QVERIFY(grid);
        // The heading row and four items.
        QCOMPARE(grid->GetRowCount(), 5);
        // Kinds 0, 3, 5, 8 from top to bottom, with the id above 32767 read back whole.
        QCOMPARE(column(view, Vorozi::ColAgendaID),
                 QStringList({QString::number(m_once), QString::number(m_hours), "40000", QString::number(m_learning)}));
        QCOMPARE(column(view, Vorozi::ColInstalNr), QStringList({"2", "1", "2", "1"}));
        QCOMPARE(column(view, Vorozi::ColDatum), QStringList({shown(kDue.addDays(1)), shown(kDue),
                                                              shown(kDue.addSecs(60)), shown(kDue.addDays(3))}));
        QCOMPARE(column(view, Vorozi::ColNaam), QStringList({"Zwembad", "Bakkerij", "Zwembad", "Bakkerij"}));
        QCOMPARE(column(view, Vorozi::ColSoortPeriode), QStringList({"0", "3", "5", "8"}));
        QCOMPARE(column(view, Vorozi::ColSoortPeriodeTekst), QStringList({"Eenmalig", "Uren", "Weken", "Zelflerend"}));
        // One-off and self-learning items have no period.
        QCOMPARE(column(view, Vorozi::ColPeriode), QStringList({"", "15", "2", ""}));
        QCOMPARE(column(view, Vorozi::ColRamplottersOphalen), QStringList({"", "01RP:0101RP:02", "01RP:03", "01RP:01"}));
        QCOMPARE(column(view, Vorozi::ColActief), QStringList({"1", "0", "1", "1"}));
        QCOMPARE(column(view, Vorozi::ColRedenInactief), QStringList({"", "Ramplotter bestaat niet", "", ""}));
        QCOMPARE(column(view, Vorozi::ColVrijeFunctiePaginaOphalen), QStringList({"7,", "", "", ""}));
        for (int col : {7, 11, 12, 14, 25})
            QCOMPARE(column(view, col), QStringList({"", "", "", ""}));
        // The inactive item's kind is red; the others keep the grid's own background.
        for (int row = 1; row <= 4; ++row) {
            // Row 2 is the hourly item, the one stored as inactive.
            const COLORREF expected = row == 2 ? RGB(255, 0, 0) : grid->GetTextBkColor();
            QCOMPARE(grid->GetItemBkColour(row, Vorozi::ColSoortPeriodeTekst), expected);
        }
        QCOMPARE(grid->GetItemText(0, Vorozi::ColDatum), QStringLiteral("Datum"));
        QCOMPARE(grid->GetItemText(0, Vorozi::ColNaam), QStringLiteral("Installatienaam"));
        QCOMPARE(grid->GetItemText(0, Vorozi::ColSoortPeriodeTekst), QStringLiteral("Herhaling"));
        QCOMPARE(grid->GetItemText(0, Vorozi::ColPeriode), QStringLiteral("Periode"));
        for (int col = 0; col < Vorozi::kColumnCount; ++col) {
            // Date, name, repeat and period are shown. The other columns have zero width but still
            // hold their data, which the tests read through them.
            const bool visible = col == 2 || col == 3 || col == 5 || col == 6;
            QVERIFY2((grid->GetColumnWidth(col) > 0) == visible, qPrintable(QString::number(col)));
        }
        QCOMPARE(grid->GetColumnSortMode(Vorozi::ColDatum), int(CGridCtrl::SortDate));
        QVERIFY(!grid->IsEditable());

        QCOMPARE(*frame()->GetAgendaOpen(), 1);
        QCOMPARE(*frame()->GetIdleCountdown(), 30 * 60);
        QCOMPARE(view->GetDocument()->GetTitle(), QStringLiteral("Agendaoverzicht"));
        QCOMPARE(view->GetParentFrame()->geometry(), QRect(22, 15, 770, 400));
        // No cell has been clicked, so these commands depend on the list having items and not on
        // one being chosen.
        QVERIFY(isEnabled(Vorozi::ID_AGENDA_CHANGE));
        QVERIFY(isEnabled(Vorozi::ID_AGENDA_DELETE));
        QVERIFY(isEnabled(Vorozi::ID_AGENDA_ADD));
    }

    void emptyAgenda_data()
    {
        QTest::addColumn<int>("linkState");
        QTest::addColumn<QString>("title");
        QTest::newRow("not connected") << 0 << "Agendaoverzicht";
        // Of the three states, just 1 puts the installation name in the title.
        QTest::newRow("outdated configuration") << 1 << "Agendaoverzicht - Verbinding met Bakkerij";
        QTest::newRow("connected") << 2 << "Agendaoverzicht";
    }
    void emptyAgenda()
    {
        QFETCH(int, linkState);
        QFETCH(QString, title);
        *frame()->GetLinkState() = linkState;
        // The name is set for every row, so the titles without it show that the state decides and
        // not an empty name. State and name must be in place before the list opens.
        frame()->GetInstallation()->m_Naam = QStringLiteral("Bakkerij");
        Vorozi* view = openList();
        QVERIFY(view);
        // The heading row alone.
        QCOMPARE(gridOf(view)->GetRowCount(), 1);
        QCOMPARE(view->GetDocument()->GetTitle(), title);
        QCOMPARE(view->GetParentFrame()->windowTitle(), title);
        QVERIFY(!isEnabled(Vorozi::ID_AGENDA_CHANGE));
        QVERIFY(!isEnabled(Vorozi::ID_AGENDA_DELETE));
        QVERIFY(isEnabled(Vorozi::ID_AGENDA_ADD));
        // Printing an empty list prints nothing.
        QVERIFY(writeFile(m_dir->file("Site.ini"), "[Printer]\r\nPdfFile=list.pdf\r\n"));
        // The command counts as handled even though it makes no file.
        QVERIFY(frame()->RouteCommand(Vorozi::ID_PRINT_LIST));
        QVERIFY(!QFile::exists(m_dir->file("list.pdf")));
    }

    void addStoresAndTellsTheScheduler_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("storedPeriod");
        QTest::addColumn<QString>("shownPeriod");
        QTest::newRow("hours") << 3 << "6" << 6 << "6";
        // A one-off item stores period 1 whatever was typed, here 6, and its cell stays empty. The
        // self-learning row does the same with a 0, a value that kinds with a period refuse.
        QTest::newRow("once") << 0 << "6" << 1 << "";
        QTest::newRow("self-learning") << 8 << "0" << 1 << "";
    }
    void addStoresAndTellsTheScheduler()
    {
        QFETCH(int, kind);
        QFETCH(QString, period);
        QFETCH(int, storedPeriod);
        QFETCH(QString, shownPeriod);
        Vorozi* view = openList();
        QVERIFY(view);
        // The list must be connected before the add, because a notice is not kept for a scheduler
        // that comes later.
        QVERIFY(connected(view));

        QDateTime offered;
        DialogScript script([&](AgendaDetails& d) {
            // Taken before the step changes anything, so this is the date that the list itself
            // proposes.
            offered = d.GetDate();
            QCOMPARE(d.findChild<QPushButton*>("1")->text(), QStringLiteral("&Toevoegen"));
            chooseNewItem(d, kind, period);
            DialogScript::ok(d);
        });
        // One second of slack, in case the proposed date has no fraction of a second.
        const QDateTime before = Clock::now().addSecs(-1);
        // Comes back after the dialog has closed, so the results can be read right away.
        QVERIFY(frame()->RouteCommand(Vorozi::ID_AGENDA_ADD));
        QCOMPARE(script.seen, 1);
        QVERIFY(offered >= before && offered <= Clock::now());
        QCOMPARE(m_boxes->texts(), QStringList());

        // The table was empty, so the highest id is that of the new item.
        const long id = DatabaseFixture::value(m_db, "SELECT MAX(AgendaID) FROM Vorozi").toLongLong();
        const QVariantMap item = storedItem(id);
        QCOMPARE(item["InstalNr"].toInt(), 1);
        QCOMPARE(item["Datum"].toDateTime(), QDateTime(QDate(2024, 6, 1), QTime(8, 0, 5)));
        QCOMPARE(item["SoortPeriode"].toInt(), kind);
        QCOMPARE(item["Periode"].toInt(), storedPeriod);
        QCOMPARE(item["RamplottersOphalen"].toString(), QStringLiteral("01RP:01"));
        QVERIFY(item["Actief"].toBool());
        const QString reason = item["RedenInactief"].toString();
        // This column also holds the note of the last change, so an active item has text in it
        // too.
        QVERIFY2(QRegularExpression("^Op \\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d is agendapunt toegevoegd door "
                                    "gebruiker\\.$")
                     .match(reason)
                     .hasMatch(),
                 qPrintable(reason));
        QVERIFY(logged(QStringLiteral("Agendapunt \"01-06-2024 08:00:05 Bakkerij\" toegevoegd.")));

        CGridCtrl* grid = gridOf(view);
        QCOMPARE(grid->GetRowCount(), 2);
        QCOMPARE(grid->GetItemText(1, Vorozi::ColAgendaID), QString::number(id));
        QCOMPARE(grid->GetItemText(1, Vorozi::ColNaam), QStringLiteral("Bakkerij"));
        QCOMPARE(grid->GetItemText(1, Vorozi::ColPeriode), shownPeriod);
        QCOMPARE(grid->GetItemText(1, Vorozi::ColRedenInactief), reason);
        // The new row is selected over its full width, columns 0 to 25.
        QCOMPARE(grid->GetSelectedCellRange(), CCellRange(1, 0, 1, 25));

        // Waits for the word, then waits longer and compares again: one add must give one notice
        // and not two.
        QTRY_COMPARE(m_scheduler->received, QByteArray("Ovelt"));
        settle();
        QCOMPARE(m_scheduler->received, QByteArray("Ovelt"));
    }

    void cancelledAddStoresNothing()
    {
        Vorozi* view = openList();
        QVERIFY(connected(view));
        DialogScript script(DialogScript::cancel);
        // Calls the view directly, without the command routing that the test above covers.
        view->OnAddItem();
        QCOMPARE(script.seen, 1);
        QCOMPARE(itemCount(), 0);
        QCOMPARE(gridOf(view)->GetRowCount(), 1);
        settle();
        QCOMPARE(m_scheduler->received, QByteArray());
    }

    void changeUsesTheStoredDate()
    {
        QVERIFY(addStandardAgenda());
        Vorozi* view = openList();
        QVERIFY(connected(view));
        CGridCtrl* grid = gridOf(view);
        const int row = rowOf(view, m_hours);
        // What the cell shows is not read back.
        grid->SetItemText(row, Vorozi::ColDatum, QStringLiteral("morgenvroeg"));
        // Change and delete work on the clicked cell. Its column does not matter to them, but its
        // row must be that of the item.
        view->setClickedCell(CCellID(row, 3));

        DialogScript script([&](AgendaDetails& d) {
            QCOMPARE(d.findChild<QPushButton*>("1")->text(), QStringLiteral("&Opslaan"));
            QCOMPARE(d.findChild<QTimeEdit*>("1475")->time(), kDue.time());
            QCOMPARE(d.findChild<QDateEdit*>("1474")->date(), kDue.date());
            QCOMPARE(d.findChild<QLineEdit*>("1481")->text(), QStringLiteral("15"));
            // The item starts inactive, so this click switches it on.
            d.findChild<QCheckBox*>("1570")->click();
            d.findChild<QLineEdit*>("1481")->setText("20");
            DialogScript::ok(d);
        });
        QVERIFY(frame()->RouteCommand(Vorozi::ID_AGENDA_CHANGE));
        QCOMPARE(script.seen, 1);
        QCOMPARE(m_boxes->texts(), QStringList());

        const QVariantMap item = storedItem(m_hours);
        // Neither the date nor the time was touched, so they must come back unchanged, seconds
        // included, although the cell held unusable text.
        QCOMPARE(item["Datum"].toDateTime(), kDue);
        QCOMPARE(item["Periode"].toInt(), 20);
        QVERIFY(item["Actief"].toBool());
        // Stored was 01RP:0101RP:02. The installation has no logger 01RP:02, so the dialog had no
        // row to check for it, and saving leaves it out.
        QCOMPARE(item["RamplottersOphalen"].toString(), QStringLiteral("01RP:01"));
        QVERIFY(item["RedenInactief"].toString().endsWith(" is agendapunt gewijzigd door gebruiker."));
        QVERIFY(logged(QStringLiteral("Agendapunt \"06-05-2024 07:30:15 Bakkerij\" gewijzigd.")));

        QCOMPARE(grid->GetItemText(row, Vorozi::ColAgendaID), QString::number(m_hours));
        QCOMPARE(grid->GetItemText(row, Vorozi::ColDatum), shown(kDue));
        QCOMPARE(grid->GetItemText(row, Vorozi::ColPeriode), QStringLiteral("20"));
        QCOMPARE(grid->GetItemText(row, Vorozi::ColActief), QStringLiteral("1"));
        QCOMPARE(grid->GetItemText(row, Vorozi::ColRamplottersOphalen), QStringLiteral("01RP:01"));
        QCOMPARE(grid->GetItemText(row, Vorozi::ColRedenInactief), item["RedenInactief"].toString());
        // Being active again takes away the red.
        QCOMPARE(grid->GetItemBkColour(row, Vorozi::ColSoortPeriodeTekst), grid->GetTextBkColor());
        QTRY_COMPARE(m_scheduler->received, QByteArray("Ovelt"));
        settle();
        QCOMPARE(m_scheduler->received, QByteArray("Ovelt"));
    }

    void doubleClickOpensTheItem()
    {
        QVERIFY(addStandardAgenda());
        Vorozi* view = openList();
        QVERIFY(connected(view));
        CGridCtrl* grid = gridOf(view);
        const int row = rowOf(view, m_weeks);
        QString name;
        DialogScript script([&](AgendaDetails& d) {
            name = d.findChild<QComboBox*>("1476")->currentText();
            DialogScript::cancel(d);
        });
        // The point is in the middle of the cell in viewport coordinates, so the event must go to
        // the viewport and not to the grid.
        const QRect cell = grid->CellRect(row, Vorozi::ColNaam);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_COMPARE(script.seen, 1);
        QCOMPARE(name, QStringLiteral("Zwembad"));
        // The double click itself set the clicked cell; the test did not.
        QCOMPARE(view->clickedCell(), CCellID(row, Vorozi::ColNaam));
        // Cancelled: nothing stored, nothing said.
        QCOMPARE(storedItem(m_weeks)["Periode"].toInt(), 2);
        // Gives a wrongly sent notice time to arrive before its absence is tested.
        settle();
        QCOMPARE(m_scheduler->received, QByteArray());
        QVERIFY(!logged(QStringLiteral("gewijzigd.")));
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(IDYES);
        QTest::newRow("no") << int(IDNO);
    }
    void deleteAsksFirst()
    {
        QFETCH(int, answer);
        QVERIFY(addStandardAgenda());
        Vorozi* view = openList();
        QVERIFY(connected(view));
        CGridCtrl* grid = gridOf(view);
        const int row = rowOf(view, m_weeks);
        // The question below must still name the full date, so it cannot have been built from this
        // cell.
        grid->SetItemText(row, Vorozi::ColDatum, QStringLiteral("?"));
        view->setClickedCell(CCellID(row, 0));
        // The answer is laid ready first, because the question is asked and answered inside the
        // command.
        m_boxes->answer(answer);
        QVERIFY(frame()->RouteCommand(Vorozi::ID_AGENDA_DELETE));
        QCOMPARE(m_boxes->texts(),
                 QStringList({"Weet U zeker, dat U agendapunt \"06-05-2024 07:31:15 Zwembad\" wilt verwijderen ?"}));
        QCOMPARE(m_boxes->shown().first().type, unsigned(MB_YESNO | MB_ICONQUESTION));
        if (answer == IDNO) {
            // After No, the table still has its four items and the grid its five rows.
            QCOMPARE(itemCount(), 4);
            QCOMPARE(grid->GetRowCount(), 5);
            settle();
            QCOMPARE(m_scheduler->received, QByteArray());
            return;
        }
        QVERIFY(storedItem(m_weeks).isEmpty());
        QCOMPARE(itemCount(), 3);
        QVERIFY(logged(QStringLiteral("Agendapunt \"06-05-2024 07:31:15 Zwembad\" verwijderd.")));
        QCOMPARE(grid->GetRowCount(), 4);
        QCOMPARE(rowOf(view, m_weeks), -1);
        QTRY_COMPARE(m_scheduler->received, QByteArray("Ovelt"));
        settle();
        QCOMPARE(m_scheduler->received, QByteArray("Ovelt"));
    }

    void changeOfAnItemTheSchedulerDeleted()
    {
        QVERIFY(addStandardAgenda());
        Vorozi* view = openList();
        QVERIFY(connected(view));
        view->setClickedCell(CCellID(rowOf(view, m_learning), 3));
        // The scheduler deleted the item while the dialog was open.
        DialogScript script([&](AgendaDetails& d) {
            // Deletes behind the back of the list, which has sent its item to the dialog and still
            // shows the row.
            QVERIFY(DatabaseFixture::exec(m_db, "DELETE FROM Vorozi WHERE AgendaID = ?", {qlonglong(m_learning)}));
            // Two clicks change nothing but enable OK, without which the save would not be tried.
            d.findChild<QCheckBox*>("1570")->click();
            d.findChild<QCheckBox*>("1570")->click();
            DialogScript::ok(d);
        });
        view->OnChangeItem();
        QCOMPARE(script.seen, 1);
        // The dialog was closed by OK and not by the time limit of the script.
        QVERIFY(!script.stuck);
        QCOMPARE(m_boxes->texts(), QStringList({"Er zijn geen record aanwezig (agenda tabel)."}));
        QCOMPARE(m_boxes->shown().first().type, unsigned(MB_OK | MB_ICONEXCLAMATION));
        QVERIFY(logged(QStringLiteral("Er zijn geen record aanwezig (agenda tabel).")));
        QVERIFY(!logged(QStringLiteral("gewijzigd.")));
        QCOMPARE(itemCount(), 3);
        // The vanished item is taken out of the grid as well, which leaves the headings and three
        // items.
        QCOMPARE(gridOf(view)->GetRowCount(), 4);
        QCOMPARE(rowOf(view, m_learning), -1);
        // The clicked cell is cleared, so that a next command does not act on whichever item moved
        // into that row.
        QCOMPARE(view->clickedCell(), CCellID());
        settle();
        QCOMPARE(m_scheduler->received, QByteArray());
    }

    void changeWhileTheListIsReadAgain()
    {
        QVERIFY(addStandardAgenda());
        Vorozi* view = openList();
        QVERIFY(connected(view));
        CGridCtrl* grid = gridOf(view);
        view->setClickedCell(CCellID(rowOf(view, m_hours), 3));
        // While the dialog is open the scheduler runs the one-off item above it and says so.
        DialogScript script([&](AgendaDetails& d) {
            QVERIFY(DatabaseFixture::exec(m_db, "DELETE FROM Vorozi WHERE AgendaID = ?", {qlonglong(m_once)}));
            // The notice arrives while the dialog is open, as the link goes on working in the
            // dialog's event loop.
            QVERIFY(m_scheduler->send("Ovelt"));
            // The list must have been read again before OK. The hourly item has then moved from
            // row 2 to row 1, and row 2 holds the weekly item.
            QTRY_COMPARE(grid->GetRowCount(), 4);
            d.findChild<QLineEdit*>("1481")->setText("9");
            DialogScript::ok(d);
        });
        view->OnChangeItem();
        QVERIFY(!script.stuck);
        QCOMPARE(column(view, Vorozi::ColAgendaID),
                 QStringList({QString::number(m_hours), "40000", QString::number(m_learning)}));
        // The 9 belongs to the hourly item. Had the view written to the row it started from, the
        // weekly item would show it.
        QCOMPARE(column(view, Vorozi::ColPeriode), QStringList({"9", "2", ""}));
        QCOMPARE(column(view, Vorozi::ColNaam), QStringList({"Bakkerij", "Zwembad", "Bakkerij"}));
        QCOMPARE(storedItem(m_hours)["Periode"].toInt(), 9);
        // The database is checked as well, since the write too must go by id and not by row.
        QCOMPARE(storedItem(m_weeks)["Periode"].toInt(), 2);
    }

    void refusedWriteChangesNothing()
    {
        // The trigger makes SQLite refuse the insert while the table stays readable, so the list
        // opens as usual. It is SQLite syntax, which fits because init() chooses that backend.
        QVERIFY(DatabaseFixture::exec(
            m_db, "CREATE TRIGGER refuse BEFORE INSERT ON Vorozi BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
        Vorozi* view = openList();
        QVERIFY(connected(view));
        DialogScript script([&](AgendaDetails& d) {
            chooseNewItem(d, 3, "4");
            DialogScript::ok(d);
        });
        view->OnAddItem();
        QCOMPARE(m_boxes->texts(), QStringList({"Kan geen record toevoegen aan agenda tabel."}));
        // One message with the same text in the log; the success line, the new row and the notice
        // must all stay away.
        QCOMPARE(m_boxes->shown().first().type, unsigned(MB_OK | MB_ICONEXCLAMATION));
        QVERIFY(logged(QStringLiteral("Kan geen record toevoegen aan agenda tabel.")));
        QVERIFY(!logged(QStringLiteral("toegevoegd.")));
        QCOMPARE(gridOf(view)->GetRowCount(), 1);
        settle();
        QCOMPARE(m_scheduler->received, QByteArray());
    }

    void withoutSchedulerNothingIsSent()
    {
        // Read before stopping, because a closed server reports port 0.
        const quint16 port = m_scheduler->port();
        m_scheduler->stop();
        Vorozi* view = openList();
        // Nobody is listening when the list opens, so its attempt to connect is refused.
        QTRY_COMPARE(linkOf(view)->State(), int(ReloadLinkClient::Failed));

        DialogScript script([&](AgendaDetails& d) {
            chooseNewItem(d, 2, "30");
            DialogScript::ok(d);
        });
        view->OnAddItem();
        QCOMPARE(m_boxes->texts(), QStringList());
        // A missing scheduler does not hold up the add: the item is stored, logged and shown
        // without a message.
        QCOMPARE(itemCount(), 1);
        QVERIFY(logged(QStringLiteral("Agendapunt \"01-06-2024 08:00:05 Bakkerij\" toegevoegd.")));
        QCOMPARE(gridOf(view)->GetRowCount(), 2);

        // A scheduler started afterwards is not sought out again, and hears nothing.
        SchedulerStub late;
        // The same port, so that a new attempt by the list would arrive here and be counted.
        QVERIFY(late.listen(port));
        // The first script still exists and counts its ticks during this dialog too. That does no
        // harm as long as the step closes the dialog well within a hundred of them.
        DialogScript again([&](AgendaDetails& d) {
            chooseNewItem(d, 4, "1");
            DialogScript::ok(d);
        });
        view->OnAddItem();
        QCOMPARE(itemCount(), 2);
        settle();
        // No connection at all, which is stronger than having received nothing.
        QCOMPARE(late.connections, 0);
        QCOMPARE(late.received, QByteArray());
    }

    void schedulerChangesAreShown_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("the word") << QList<QByteArray>{"Ovelt"} << true;
        QTest::newRow("two words in one read") << QList<QByteArray>{"OveltOvelt"} << true;
        // The first part must be kept until the rest arrives; neither half is the word by itself.
        QTest::newRow("a word in two reads") << QList<QByteArray>{"Ov", "elt"} << true;
        QTest::newRow("other text") << QList<QByteArray>{"Hallo"} << false;
    }
    void schedulerChangesAreShown()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(bool, reloads);
        QVERIFY(addStandardAgenda());
        Vorozi* view = openList();
        QVERIFY(connected(view));
        CGridCtrl* grid = gridOf(view);
        // By date the order is hourly, weekly, one-off, self-learning, which differs from the kind
        // order. It shows later whether the sorting outlives a reload.
        grid->SortItems(Vorozi::ColDatum, true);
        QCOMPARE(column(view, Vorozi::ColAgendaID), QStringList({QString::number(m_hours), "40000",
                                                                 QString::number(m_once), QString::number(m_learning)}));
        // The selected item and the clicked one differ on purpose, so that each has to be found
        // again by itself.
        grid->SetSelectedRange(rowOf(view, m_weeks), 0, rowOf(view, m_weeks), 25);
        view->setClickedCell(CCellID(rowOf(view, m_learning), 3));

        // The scheduler ran the one-off item, moved the hourly one on and stopped the weekly one.
        const QDateTime moved(QDate(2024, 7, 1), QTime(6, 0, 0));
        QVERIFY(DatabaseFixture::exec(m_db, "DELETE FROM Vorozi WHERE AgendaID = ?", {qlonglong(m_once)}));
        QVERIFY(DatabaseFixture::exec(m_db, "UPDATE Vorozi SET Datum = ?, Actief = ? WHERE AgendaID = ?",
                                      {moved, true, qlonglong(m_hours)}));
        QVERIFY(DatabaseFixture::exec(m_db, "UPDATE Vorozi SET Actief = ?, RedenInactief = ? WHERE AgendaID = ?",
                                      {false, QStringLiteral("Geen verbinding"), qlonglong(m_weeks)}));
        for (const QByteArray& chunk : chunks) {
            QVERIFY(m_scheduler->send(chunk));
            // The pause lets the two halves of a split word arrive as separate reads.
            QTest::qWait(20);
        }
        if (!reloads) {
            settle();
            // The database has changed, but the list must not look at it for other text, so it
            // still shows the old state.
            QCOMPARE(grid->GetRowCount(), 5);
            QCOMPARE(grid->GetItemText(rowOf(view, m_hours), Vorozi::ColDatum), shown(kDue));
            return;
        }
        // One item is gone, which makes this the sign that the reload has been done; the checks
        // below can then read the grid without waiting.
        QTRY_COMPARE(grid->GetRowCount(), 4);
        QCOMPARE(rowOf(view, m_once), -1);
        // Still in date order, the moved item now last.
        QCOMPARE(column(view, Vorozi::ColAgendaID),
                 QStringList({"40000", QString::number(m_learning), QString::number(m_hours)}));
        const int hours = rowOf(view, m_hours);
        QCOMPARE(grid->GetItemText(hours, Vorozi::ColDatum), shown(moved));
        // Active again, so no longer red, while the weekly item below has become red.
        QCOMPARE(grid->GetItemBkColour(hours, Vorozi::ColSoortPeriodeTekst), grid->GetTextBkColor());
        const int weeks = rowOf(view, m_weeks);
        QCOMPARE(grid->GetItemText(weeks, Vorozi::ColRedenInactief), QStringLiteral("Geen verbinding"));
        QCOMPARE(grid->GetItemBkColour(weeks, Vorozi::ColSoortPeriodeTekst), RGB(255, 0, 0));
        // The chosen items are still chosen, wherever they are now.
        QCOMPARE(grid->GetSelectedCellRange(), CCellRange(weeks, 0, weeks, 25));
        // The clicked item went from row 4 to row 2.
        QCOMPARE(view->clickedCell(), CCellID(rowOf(view, m_learning), 3));

        // The moved date is what a change starts from.
        view->setClickedCell(CCellID(hours, 2));
        QDateTime offered;
        DialogScript script([&](AgendaDetails& d) {
            offered = d.GetDate();
            DialogScript::cancel(d);
        });
        view->OnChangeItem();
        // The list keeps the due times beside the texts, so a reload has to renew those as well.
        QCOMPARE(offered, moved);
    }

    void listThatCannotBeReadAgainStays()
    {
        QVERIFY(addStandardAgenda());
        Vorozi* view = openList();
        QVERIFY(connected(view));
        // The list reads through this view, so reading again fails although the table and its
        // items are still there.
        QVERIFY(DatabaseFixture::exec(m_db, "DROP VIEW AgendaQuery"));
        QVERIFY(m_scheduler->send("Ovelt"));
        settle();
        // A failed reload keeps the old rows and raises no message; emptying the grid first would
        // lose them.
        QCOMPARE(gridOf(view)->GetRowCount(), 5);
        QCOMPARE(m_boxes->texts(), QStringList());
    }

    void reconnectsWhenTheSchedulerCloses()
    {
        Vorozi* view = openList();
        QVERIFY(connected(view));
        m_scheduler->closePeer();
        // The stub still listens, so the new attempt of the list comes in as a second connection.
        QTRY_COMPARE(m_scheduler->connections, 2);
        QTRY_COMPARE(linkOf(view)->State(), int(ReloadLinkClient::Connected));
        DialogScript script([&](AgendaDetails& d) {
            chooseNewItem(d, 3, "1");
            DialogScript::ok(d);
        });
        view->OnAddItem();
        // The notice arrives over the new connection, so it serves fully in place of the first.
        QTRY_COMPARE(m_scheduler->received, QByteArray("Ovelt"));

        // A scheduler that has gone altogether leaves the link down.
        m_scheduler->stop();
        // The attempt after the loss is refused now that the port is closed, and the link ends as
        // failed.
        QTRY_COMPARE(linkOf(view)->State(), int(ReloadLinkClient::Failed));
    }

    void pollingRefreshes()
    {
        // Selects polling. It has to be set before the list opens, since the link is chosen then.
        frame()->GetSetup()->m_AgendaLink = 1;
        // Shortens the timer waits a thousandfold, so that poll ticks fall within the short waits
        // below. The 30 seconds between refreshes are passed with the clock offset instead.
        Clock::setScale(0.001);
        QVERIFY(addStandardAgenda());
        Vorozi* view = openList();
        QVERIFY(view);
        CGridCtrl* grid = gridOf(view);
        QCOMPARE(grid->GetRowCount(), 5);
        // The first tick refreshes: the last refresh is long ago.
        QVERIFY(DatabaseFixture::exec(m_db, "DELETE FROM Vorozi WHERE AgendaID = ?", {qlonglong(m_once)}));
        QTRY_COMPARE(grid->GetRowCount(), 4);

        // Ticks within 30 seconds of it do nothing.
        QVERIFY(DatabaseFixture::exec(m_db, "UPDATE Vorozi SET Actief = ? WHERE AgendaID = ?",
                                      {false, qlonglong(m_learning)}));
        QTest::qWait(80);
        // Still the old value after a number of ticks, because the last refresh was a moment ago.
        QCOMPARE(grid->GetItemText(rowOf(view, m_learning), Vorozi::ColActief), QStringLiteral("1"));
        // 29 seconds plus the short waits is still under 30.
        Clock::setOffsetSeconds(29);
        QTest::qWait(50);
        QCOMPARE(grid->GetItemText(rowOf(view, m_learning), Vorozi::ColActief), QStringLiteral("1"));
        // The offset counts from the real time and not from the previous offset, so this puts the
        // clock 31 seconds ahead, past the limit.
        Clock::setOffsetSeconds(31);
        QTRY_COMPARE(grid->GetItemText(rowOf(view, m_learning), Vorozi::ColActief), QStringLiteral("0"));
        QCOMPARE(grid->GetItemBkColour(rowOf(view, m_learning), Vorozi::ColSoortPeriodeTekst), RGB(255, 0, 0));

        // Coming to the front refreshes at once.
        QVERIFY(DatabaseFixture::exec(m_db, "DELETE FROM Vorozi WHERE AgendaID = ?", {qlonglong(m_hours)}));
        QMdiArea* area = frame()->mdiArea();
        QMdiSubWindow* other = area->addSubWindow(new QWidget);
        other->show();
        // Another window must be active first, because activating the window that already is would
        // change nothing.
        area->setActiveSubWindow(other);
        area->setActiveSubWindow(view->GetParentFrame());
        // Compared without waiting, so the refresh has to happen during the activation. A poll
        // tick could not have done it, as the last refresh is again less than 30 seconds old.
        QCOMPARE(grid->GetRowCount(), 3);

        // No link in this mode, and nothing to tell.
        QCOMPARE(linkOf(view)->State(), int(ReloadLinkClient::Closed));
        QCOMPARE(m_scheduler->connections, 0);
    }

    // Date and time with seconds and the full year in the user's locale; the date alone at
    // midnight. The due time itself is kept beside the text.
    void dateCell_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<QString>("text");
        const QDate day(2026, 12, 26);
        QTest::newRow("Dutch") << "nl_NL" << QDateTime(day, QTime(7, 30, 15)) << "26-12-2026 07:30:15";
        QTest::newRow("Dutch, midnight") << "nl_NL" << QDateTime(day, QTime(0, 0)) << "26-12-2026";
        // Just an exact midnight drops the time; one second later it is written in full.
        QTest::newRow("Dutch, a second past midnight") << "nl_NL" << QDateTime(day, QTime(0, 0, 1))
                                                       << "26-12-2026 00:00:01";
        // The year must have four digits even where the short date of the locale has two.
        QTest::newRow("German, two-digit year of its own") << "de_DE" << QDateTime(day, QTime(19, 5, 0))
                                                           << "26.12.2026 19:05:00";
        QTest::newRow("American, month first") << "en_US" << QDateTime(day, QTime(19, 5, 9)) << "12/26/2026 7:05:09 PM";
    }
    void dateCell()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, due);
        QFETCH(QString, text);
        // Set before the list opens, because the cell text is made when the list is filled.
        // cleanup() restores the system locale.
        QLocale::setDefault(QLocale(locale));
        const long id = addItem(1, due, 0, 1, true);
        QVERIFY(id);
        Vorozi* view = openList();
        QVERIFY(view);
        CGridCtrl* grid = gridOf(view);
        const int row = rowOf(view, id);
        QCOMPARE(grid->GetItemText(row, Vorozi::ColDatum), text);

        // A delete asks with the stored time, whatever the cell says.
        grid->SetItemText(row, Vorozi::ColDatum, QStringLiteral("onleesbaar"));
        view->setClickedCell(CCellID(row, Vorozi::ColNaam));
        // No leaves the item in place; the test is about the text of the question.
        m_boxes->answer(IDNO);
        QVERIFY(frame()->RouteCommand(Vorozi::ID_AGENDA_DELETE));
        // The question has a fixed day-first format whatever the locale, and shows 00:00:00 at
        // midnight where the cell leaves it out.
        QCOMPARE(m_boxes->texts(), QStringList({QStringLiteral("Weet U zeker, dat U agendapunt \"%1 Bakkerij\" wilt "
                                                               "verwijderen ?")
                                                    .arg(due.toString("dd-MM-yyyy HH:mm:ss"))}));
    }

    // The month-first dates of such a locale sort by date.
    void sortsMonthFirstDates()
    {
        QLocale::setDefault(QLocale("en_US"));
        const QDateTime first(QDate(2026, 2, 1), QTime(8, 0));
        const QDateTime second(QDate(2026, 12, 26), QTime(0, 0));
        const QDateTime third(QDate(2027, 1, 2), QTime(7, 0, 30));
        // Stored third, first, second. As plain text the three dates would sort exactly the wrong
        // way round, since "1/2/2027" comes before "12/26/2026" and that before "2/1/2026".
        const long c = addItem(1, third, 0, 1, true);
        const long a = addItem(1, first, 0, 1, true);
        const long b = addItem(1, second, 0, 1, true);
        Vorozi* view = openList();
        QVERIFY(view);
        CGridCtrl* grid = gridOf(view);
        // The midnight date has no time in its text and must still sort between the two that have
        // one.
        QVERIFY(grid->SortItems(Vorozi::ColDatum, true));
        QCOMPARE(column(view, Vorozi::ColAgendaID),
                 QStringList({QString::number(a), QString::number(b), QString::number(c)}));
        QCOMPARE(column(view, Vorozi::ColDatum), QStringList({"2/1/2026 8:00:00 AM", "12/26/2026", "1/2/2027 7:00:30 AM"}));
    }

    // The main menu's "&Vorozi" names the print command "Afdrukken lijst", the file menu
    // "&Afdrukken..."; both print the list.
    void voroziMenu()
    {
        QVERIFY(addStandardAgenda());
        QVERIFY(writeFile(m_dir->file("Site.ini"), "[Printer]\r\nPdfFile=list.pdf\r\n"));
        // Gives the entries of a main menu by its title, or an empty list when there is no such
        // menu. A separator has no text and shows up as an empty string.
        const auto menuTexts = [&](const QString& title) {
            QStringList texts;
            for (QAction* menu : frame()->menuBar()->actions()) {
                if (menu->text() != title || !menu->menu())
                    continue;
                for (QAction* item : menu->menu()->actions())
                    texts << item->text();
            }
            return texts;
        };
        QCOMPARE(menuTexts("&Vorozi"), QStringList({"Agendapunt &toevoegen", "Agendapunt wij&zigen",
                                                    "Agendapunt ver&wijderen", "", "Afdrukken lijst", "Afsluiten"}));
        QVERIFY(menuTexts("&Bestand").contains("&Afdrukken..."));
        QVERIFY(openList());
        // Opening the list makes its commands available, but the actions learn of that in an
        // update pass.
        frame()->RunUpdatePass();
        QAction* print = nullptr;
        for (QAction* menu : frame()->menuBar()->actions()) {
            if (menu->text() == "&Vorozi")
                print = menu->menu()->actions().at(4);
        }
        QVERIFY(print);
        QVERIFY(print->isEnabled());
        print->trigger();
        // A missing file has size 0, so this also proves that the file exists.
        QVERIFY(QFileInfo(m_dir->file("list.pdf")).size() > 0);
    }

    void contextMenu()
    {
        QVERIFY(addStandardAgenda());
        Vorozi* view = openList();
        QVERIFY(connected(view));
        CGridCtrl* grid = gridOf(view);
        const int row = rowOf(view, m_hours);
        const QPoint at = grid->CellRect(row, Vorozi::ColSoortPeriodeTekst).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        // Sent to the viewport, because the position is in viewport coordinates.
        QApplication::sendEvent(grid->viewport(), &event);
        // The right click also chooses the item, so the commands of the menu act on the row under
        // the mouse.
        QCOMPARE(view->clickedCell(), CCellID(row, Vorozi::ColSoortPeriodeTekst));
        auto* menu = view->findChild<QMenu*>("301");
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QStringList texts;
        for (QAction* action : menu->actions()) {
            texts << action->text();
            QVERIFY(action->isEnabled());
        }
        // This menu has no separator, so delete is at index 2 here as well.
        QCOMPARE(texts, QStringList({"Agendapunt &toevoegen", "Agendapunt wij&zigen", "Agendapunt ver&wijderen",
                                     "Afdrukken lijst", "Afsluiten"}));
        menu->hide();
        m_boxes->answer(IDNO);
        // Triggered directly, so the menu need not be open. The question names the hourly item,
        // the one that was right-clicked.
        menu->actions().at(2)->trigger();
        QCOMPARE(m_boxes->texts(),
                 QStringList({"Weet U zeker, dat U agendapunt \"06-05-2024 07:30:15 Bakkerij\" wilt verwijderen ?"}));

        // Beside the rows: no item, and a change or delete does nothing.
        const QPoint corner(grid->viewport()->width() - 2, grid->viewport()->height() - 2);
        QContextMenuEvent beside(QContextMenuEvent::Mouse, corner, grid->viewport()->mapToGlobal(corner));
        QApplication::sendEvent(grid->viewport(), &beside);
        // Below 1 covers both the heading row and no row at all.
        QVERIFY(view->clickedCell().row < 1);
        menu->hide();
        menu->actions().at(2)->trigger();
        // Still the single question from before: without an item, delete does not even ask.
        QCOMPARE(m_boxes->texts().size(), 1);
    }

    void contextMenuOfAnEmptyList()
    {
        Vorozi* view = openList();
        CGridCtrl* grid = gridOf(view);
        // Near the top left corner, where the heading row is the sole thing to hit.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), grid->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(grid->viewport(), &event);
        auto* menu = view->findChild<QMenu*>("301");
        // The menu is looked up first and may be null, so the pointer is tested along with its
        // visibility.
        QTRY_VERIFY(menu && menu->isVisible());
        QList<bool> enabled;
        for (QAction* action : menu->actions())
            enabled << action->isEnabled();
        // In menu order: add, change, delete, print, close. Print stays available although an
        // empty list makes no file.
        QCOMPARE(enabled, QList<bool>({true, false, false, true, true}));
        menu->hide();
    }

    void printsTheList()
    {
        QVERIFY(addStandardAgenda());
        QVERIFY(writeFile(m_dir->file("Site.ini"), "[Printer]\r\nPdfFile=list.pdf\r\n"));
        Vorozi* view = openList();
        QVERIFY(view);
        *frame()->GetIdleCountdown() = 5;
        // Site.ini was written after the application had started, so the printer setting must be
        // read no earlier than this.
        QVERIFY(frame()->RouteCommand(Vorozi::ID_PRINT_LIST));
        // The countdown was set to 5, so printing has restarted it at its full 1800 seconds.
        QCOMPARE(*frame()->GetIdleCountdown(), 30 * 60);
        QVERIFY(QFileInfo(m_dir->file("list.pdf")).size() > 0);
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        // The text can be checked only where this tool is installed; elsewhere the test ends after
        // the size check.
        if (pdftotext.isEmpty())
            return;
        QProcess p;
        // The dash sends the text to standard output, from which it is read below.
        p.start(pdftotext, {m_dir->file("list.pdf"), "-"});
        QVERIFY(p.waitForFinished(10000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        for (const char* expected : {"Installatienaam", "Herhaling", "Zwembad", "Bakkerij", "Weken"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
    }

    void closeCommandEndsTheList()
    {
        Vorozi* view = openList();
        QVERIFY(connected(view));
        // Turns null when the frame is deleted, which may be some time after the command returns,
        // hence the wait.
        QPointer<CMDIChildWnd> window = view->GetParentFrame();
        QVERIFY(frame()->RouteCommand(Vorozi::ID_AGENDA_CLOSE));
        QTRY_VERIFY(!window);
        QCOMPARE(*frame()->GetAgendaOpen(), 0);
        // The link closes together with the view, so the scheduler is not left with a dead peer.
        QTRY_VERIFY(m_scheduler->peerGone());
    }

    void columnsShareTheWidth_data()
    {
        QTest::addColumn<int>("width");
        // 0 keeps the size that the window opened with.
        QTest::newRow("as opened") << 0;
        QTest::newRow("wider") << 1100;
        QTest::newRow("narrow") << 200;
    }
    void columnsShareTheWidth()
    {
        QFETCH(int, width);
        Vorozi* view = openList();
        QVERIFY(view);
        if (width > 0)
            view->GetParentFrame()->resize(width, 400);
        // Taken after the resize, so the columns are compared with the width that the view really
        // got.
        const int cx = view->width();
        CGridCtrl* grid = gridOf(view);
        QList<int> widths;
        int sum = 0;
        for (int col : {2, 3, 5, 6}) {
            widths << grid->GetColumnWidth(col);
            sum += widths.last();
        }
        // About 17 pixels are left over; the four columns are equal to a pixel.
        QVERIFY2(sum >= cx - 20 && sum <= cx - 12, qPrintable(QStringLiteral("%1 of %2").arg(sum).arg(cx)));
        // A remainder of the division may make some columns one pixel wider, but not more.
        QVERIFY(*std::max_element(widths.begin(), widths.end()) - *std::min_element(widths.begin(), widths.end()) <= 1);
        QCOMPARE(grid->geometry(), QRect(0, 0, cx, view->height()));
    }
};

QTEST_MAIN(TestAgendaList)
#include "tst_agendalist.moc"
