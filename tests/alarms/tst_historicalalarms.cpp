// The historical alarm window against the simulated controller and a real database: the fetch
// storing each record once, the reload from the table, the subsystem filter, closing, table
// failures, the installation tree with and without a connection, geometry and printing.

#include "AlarmFixture.h"

#include "alarms/HisAlrm.h"
#include "alarms/HisAlrmFrm.h"
#include "alarms/HisAlrmKz.h"
#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "simulator/HistoricalAlarmList.h"

#include <QFile>
#include <QHeaderView>
#include <QPointer>
#include <QProcess>
#include <QSplitter>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

using Record = sim::HistoricalAlarmList::Record;
using Rows = QList<QStringList>;

namespace {

// Text colours the tests expect by edge: red for a rising alarm, dark green for a falling one.
// Grey is the background of rows that were loaded from the table instead of fetched.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kDarkGreen = RGB(0, 128, 0);
constexpr COLORREF kGrey = RGB(220, 220, 220);
// Tests wait for this exact text. The box list is compared by whole strings, so a change of
// wording or of the line break would show up as a timeout, not as a text mismatch.
const QString kEndOfList = QStringLiteral("Einde van historische alarmlijst bereikt.\nHet ophalen is gestopt.");

// Time, date and priority go in as plain text with no check, so a test can give the controller an
// impossible date such as 31-13-2024 or a priority of one blank.
Record rec(int subsystem, const char* address, const char* description, const char* time, const char* date,
           bool rising, const char* priority = "1")
{
    Record r;
    r.subsystem = subsystem;
    r.address = QString::fromLatin1(address);
    r.description = QString::fromLatin1(description);
    r.time = QString::fromLatin1(time);
    r.date = QString::fromLatin1(date);
    r.rising = rising;
    r.priority = QString::fromLatin1(priority);
    return r;
}

} // namespace

// A test calls start() first, fills m_list, then opens the window with open() or openAndFetch()
// and reads the grid, the table and the frames. The helpers use m_rig, m_view and m_tree without a
// null check, so their results must be verified in that order.
class TestHistoricalAlarms : public QObject
{
    Q_OBJECT

    DatabaseFixture m_fixture;
    // Declared after the database fixture and so destroyed before it, which keeps the database
    // fixture alive for as long as the rig exists.
    std::unique_ptr<AlarmFixture> m_rig;
    // Shared with the simulated controller from start() on, so records can be added both before
    // the window opens and while it is open.
    std::shared_ptr<sim::HistoricalAlarmList> m_list;
    // A QPointer turns null when the view is deleted. That is how close() and the tests see that
    // the window is really gone.
    QPointer<HisAlrm> m_view;
    QPointer<HisAlrmKz> m_tree;

    // Builds a new database, application rig and alarm list for one test. Returns false, with a
    // warning for a database or rig that fails, so callers wrap it in QVERIFY.
    bool start(const QString& backend, int highestLan = 1, const QString& model = QStringLiteral("QM8A"))
    {
        // No warning here: the test that runs on both backends checks the same condition
        // beforehand and skips, so that a PostgreSQL nobody asked for is not counted as a failure.
        if (backend == QLatin1String(DatabaseFixture::kPostgres) && !DatabaseFixture::postgresRequested())
            return false;
        auto db = m_fixture.fresh(backend);
        if (!db) {
            qWarning("%s", qPrintable(m_fixture.error()));
            return false;
        }
        m_rig = std::make_unique<AlarmFixture>(db);
        AlarmFixture::Options o;
        o.model = model;
        o.highestLan = highestLan;
        if (!m_rig->start(o)) {
            qWarning("%s", qPrintable(m_rig->error()));
            return false;
        }
        m_list = std::make_shared<sim::HistoricalAlarmList>();
        // Done before any window opens, so the first request for historical alarms already finds
        // the list.
        m_rig->simulator().withController([this](sim::ControllerSim& c) { c.addHandler(m_list); });
        return true;
    }

    // Sets the link state the frame shares to 0. Called before open() it gives the offline tree;
    // called during a fetch it makes the window close itself. In this class the name hides
    // QObject::disconnect.
    void disconnect() { *m_rig->frame()->GetLinkState() = 0; }

    // Opens the window by the frame's command routing, then finds its two panes through the
    // document template. Returns false unless both the list and the tree are there.
    bool open()
    {
        m_rig->frame()->RouteCommand(32802);
        platform::CMultiDocTemplate* screen = GetApp()->m_pAlarmHistoryTemplate;
        if (!screen || screen->documents().isEmpty())
            return false;
        // Emptied first, so that a view left from an earlier window cannot pass for one of the new
        // window.
        m_view = nullptr;
        m_tree = nullptr;
        // The last document of the template is taken as the one just opened; the casts tell the
        // list pane from the tree pane whatever their order.
        for (platform::CView* v : screen->documents().last()->views()) {
            if (auto* list = dynamic_cast<HisAlrm*>(v))
                m_view = list;
            if (auto* tree = dynamic_cast<HisAlrmKz*>(v))
                m_tree = tree;
        }
        return m_view && m_tree;
    }

    // The window open and its first fetch at the end of the list.
    bool openAndFetch()
    {
        // Counted before opening because the box of an earlier fetch stays in the list. When a
        // test opens the window a second time the count starts at 1, and only a second message
        // ends the wait.
        const qsizetype before = m_rig->boxes().texts().count(kEndOfList);
        if (!open())
            return false;
        return QTest::qWaitFor([&] { return m_rig->boxes().texts().count(kEndOfList) > before; }, 20000);
    }

    // Destroys the frame and then runs the event loop for up to five seconds until the view is
    // deleted. With no view left it returns true at once.
    bool close()
    {
        if (m_view && m_view->GetParentFrame())
            m_view->GetParentFrame()->DestroyWindow();
        return QTest::qWaitFor([&] { return m_view.isNull(); }, 5000);
    }

    // Grid row 0 holds the headings, so element 0 of the result is grid row 1. The zero-width Unix
    // time column is read too, which puts the address at index 2, the description at 3, the edge
    // at 4 and the priority at 5.
    Rows rows() const
    {
        Rows out;
        CGridCtrl* grid = m_view->grid();
        for (int row = 1; row < grid->GetRowCount(); ++row) {
            QStringList texts;
            for (int col = 0; col < HisAlrm::kColumnCount; ++col)
                texts << grid->GetItemText(row, col);
            out << texts;
        }
        return out;
    }

    // Counts the whole table, without regard to installation or subsystem, so records that are
    // stored but not shown are included.
    int stored() const
    {
        return DatabaseFixture::value(m_rig->db(), "SELECT COUNT(*) FROM [Historische Alarmen]").toInt();
    }

    // Keeps the frames whose first byte is 10 or 11 and cuts them to two bytes. The tests expect
    // 11 for the request that starts at the first record, 10 for those that follow, and the
    // subsystem mask as second byte.
    QList<QByteArray> listFrames()
    {
        QList<QByteArray> out;
        for (const QByteArray& f : m_rig->frames())
            if (!f.isEmpty() && (quint8(f.at(0)) == 10 || quint8(f.at(0)) == 11))
                out << f.left(2);
        return out;
    }

    // Finds an installation by its label, or one of its subsystems when a child label is given.
    // Labels must match exactly, padding included, as in "Ketel   3". Returns null when nothing
    // matches.
    QTreeWidgetItem* item(const QString& installation, const QString& child = QString()) const
    {
        QTreeWidget* t = m_tree->tree();
        for (int i = 0; i < t->topLevelItemCount(); ++i) {
            QTreeWidgetItem* top = t->topLevelItem(i);
            if (top->text(0) != installation)
                continue;
            if (child.isEmpty())
                return top;
            for (int k = 0; k < top->childCount(); ++k)
                if (top->child(k)->text(0) == child)
                    return top->child(k);
        }
        return nullptr;
    }

    // Labels of the direct children in display order. Given the tree's invisible root it lists the
    // installations. The parent must not be null.
    static QStringList texts(const QTreeWidgetItem* parent)
    {
        QStringList out;
        for (int i = 0; i < parent->childCount(); ++i)
            out << parent->child(i)->text(0);
        return out;
    }

private slots:
    // Qt Test runs this after every test function, also after a failed one. The window has to go
    // first, because its views belong to the application frame that m_rig holds.
    void cleanup()
    {
        if (m_view)
            QVERIFY(close());
        m_rig.reset();
        m_list.reset();
    }

    // Each record stored once, shown newest first with its edge colour; the list ends with the
    // message; a second fetch stores nothing more and shows the stored rows grey. A rise and a
    // fall in one second, and one address on two subsystems in one second, are separate alarms;
    // an invalid date is skipped and the next record fetched; a blank priority shows blank when
    // fetched and 0 once reloaded.
    void fetchStoresEachRecordOnce_data() { DatabaseFixture::backendsOnly(); }
    void fetchStoresEachRecordOnce()
    {
        QFETCH(QString, backend);
        if (backend == QLatin1String(DatabaseFixture::kPostgres) && !DatabaseFixture::postgresRequested())
            QSKIP("no test PostgreSQL");
        // Highest subsystem 2, since one record comes from subsystem 2. The addresses then carry a
        // two-digit prefix, as in 01KL:00:01; the tests with a single subsystem expect KL:00:01.
        QVERIFY(start(backend, 2));
        m_list->add(rec(1, "KL:00:01", "Storing brander", "08:15:00", "01-03-2024", true));
        m_list->add(rec(1, "KL:00:01", "Storing brander", "08:15:00", "01-03-2024", false));
        m_list->add(rec(1, "KL:00:02", "Ongeldig", "08:16:00", "31-13-2024", true));
        m_list->add(rec(2, "KL:00:01", "Storing ketel 2", "08:15:00", "01-03-2024", true));
        m_list->add(rec(1, "AL:00:01", "Hoge druk", "09:00:05", "02-03-2024", true, " "));

        QVERIFY(openAndFetch());
        // Five records went in and the one with month 13 is dropped, which leaves four.
        QCOMPARE(stored(), 4);
        const Rows fetched = rows();
        QCOMPARE(fetched.size(), 4);
        // The Unix time is compared with itself, so its value is not checked here. A fetched
        // description keeps its padding: "Hoge druk" is 9 characters and is followed by 11 blanks.
        QCOMPARE(fetched[0], QStringList({"02-03-2024 09:00:05", fetched[0][1], "01AL:00:01", "Hoge druk           ",
                                          "Opkomend", " "}));
        QCOMPARE(fetched[1][0], QString("01-03-2024 08:15:00"));
        QStringList addresses;
        for (const QStringList& r : fetched.mid(1))
            addresses << r[2] + " " + r[4];
        // These three alarms fall in the same second, so newest first does not settle their order.
        // Sorting makes the comparison independent of it.
        addresses.sort();
        QCOMPARE(addresses, QStringList({"01KL:00:01 Afvallend", "01KL:00:01 Opkomend", "02KL:00:01 Opkomend"}));
        CGridCtrl* grid = m_view->grid();
        for (int row = 1; row < grid->GetRowCount(); ++row) {
            const bool rising = grid->GetItemText(row, HisAlrm::ColFlank) == "Opkomend";
            QCOMPARE(grid->GetItemFgColour(row, 0), rising ? kRed : kDarkGreen);
            QVERIFY(grid->GetItemBkColour(row, 0) != kGrey);
        }
        const QList<QByteArray> requests = listFrames();
        // One request for the first record, four for the records after it and one that meets the
        // end make six. More are allowed.
        QVERIFY(requests.size() >= 6);
        // The length is given because the mask byte is zero: without it the literal would end
        // after one byte.
        QCOMPARE(requests.first(), QByteArray("\x0b\x00", 2));
        for (const QByteArray& f : requests.mid(1))
            QCOMPARE(f, QByteArray("\x0a\x00", 2));

        QVERIFY(close());
        QVERIFY(openAndFetch());
        // The second window fetches the same records again, so an unchanged count shows that known
        // records are recognised and not added twice.
        QCOMPARE(stored(), 4);
        const Rows reloaded = rows();
        QCOMPARE(reloaded.size(), 4);
        // The blank priority of the newest alarm has passed through the table and comes back as 0.
        QCOMPARE(reloaded[0][5], QString("0"));
        QCOMPARE(reloaded[0][0], QString("02-03-2024 09:00:05"));
        for (int row = 1; row < m_view->grid()->GetRowCount(); ++row)
            QCOMPARE(m_view->grid()->GetItemBkColour(row, 3), kGrey);
    }

    // An invalid first record still moves the fetch on to the next record: asking for the
    // first one again would return the same record for good.
    void invalidFirstRecordMovesOn()
    {
        QVERIFY(start(QString::fromLatin1(DatabaseFixture::kSqlite)));
        m_list->add(rec(1, "KL:00:02", "Ongeldig", "08:16:00", "31-13-2024", true));
        m_list->add(rec(1, "KL:00:01", "Storing brander", "08:15:00", "01-03-2024", true));
        QVERIFY(open());
        QTRY_VERIFY_WITH_TIMEOUT(m_rig->boxes().texts().contains(kEndOfList), 10000);
        QCOMPARE(stored(), 1);
        QCOMPARE(rows().size(), 1);
        QCOMPARE(rows()[0][2], QString("KL:00:01"));
        const QList<QByteArray> requests = listFrames();
        // Exactly one request for the first record: a fetch stuck on the invalid record would send
        // this request again and again.
        QCOMPARE(requests.count(QByteArray("\x0b\x00", 2)), 1);
        QCOMPARE(requests.first(), QByteArray("\x0b\x00", 2));
    }

    // Subsystem 3 chosen: the fetch asks with mask 3 from the first record again; what the
    // controller still returns of other subsystems is stored, not shown.
    void subsystemFilterStoresButHidesOthers()
    {
        QVERIFY(start(DatabaseFixture::kSqlite, 4));
        for (int n = 1; n <= 4; ++n)
            QVERIFY(DatabaseFixture::addSubsystem(m_rig->db(), AlarmFixture::kInstalNr, n, QString("Ketel")) > 0);
        // The simulated controller now ignores the mask and returns records of other subsystems
        // too, which makes the window do the filtering itself.
        m_list->setMaskIgnored(true);
        // The list is still empty, so this first fetch ends at once and cannot pick up the records
        // added below.
        QVERIFY(openAndFetch());
        QCOMPARE(rows().size(), 0);
        m_list->add(rec(3, "KL:00:01", "Ketel 3", "10:00:00", "05-05-2024", true));
        m_list->add(rec(2, "KL:00:01", "Ketel 2", "10:00:01", "05-05-2024", true));

        // The number is right-aligned in four places after the name: three blanks before 3, two
        // before 12.
        QTreeWidgetItem* three = item("Ketelhuis", "Ketel   3");
        QVERIFY(three);
        // Position of the first list frame that the selection below will cause.
        const int before = int(listFrames().size());
        // The end message of the opening fetch would otherwise satisfy the wait below at once.
        m_rig->boxes().clear();
        m_tree->tree()->setCurrentItem(three);
        QVERIFY(QTest::qWaitFor([&] { return m_rig->boxes().texts().contains(kEndOfList); }, 20000));
        QCOMPARE(m_view->subsystemFilter(), 3);
        QCOMPARE(listFrames().at(before), QByteArray("\x0b\x03", 2));
        const Rows shown = rows();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0][2], QString("03KL:00:01"));
        QCOMPARE(stored(), 2);
    }

    // The connection gone: the next step closes the window and lowers the flag.
    void stateZeroClosesTheWindow()
    {
        QVERIFY(start(DatabaseFixture::kSqlite));
        // 300 records one second apart, from 10:00:00 to 10:04:59, so that the fetch is still
        // under way when the connection drops.
        for (int i = 0; i < 300; ++i)
            m_list->add(rec(1, "KL:00:01", "Storing", qPrintable(QString::asprintf("10:%02d:%02d", i / 60, i % 60)),
                            "05-05-2024", i % 2 == 0));
        QVERIFY(open());
        QVERIFY(*m_rig->frame()->GetAlarmHistoryOpen() == 1);
        // Three rows show that the fetch is running. The view is tested first because rows() would
        // dereference a null pointer if the window had gone.
        QVERIFY(QTest::qWaitFor([&] { return m_view && rows().size() >= 3; }, 20000));
        disconnect();
        QVERIFY(QTest::qWaitFor([&] { return m_view.isNull(); }, 20000));
        QCOMPARE(*m_rig->frame()->GetAlarmHistoryOpen(), 0);
        // Without the end message it is certain that the window closed in the middle of the fetch
        // and not after it.
        QVERIFY(!m_rig->boxes().texts().contains(kEndOfList));
    }

    // A table that refuses the new row ends the fetch with one report in the log and a box.
    void addFailureReportedOnce()
    {
        QVERIFY(start(DatabaseFixture::kSqlite));
        // The trigger makes every insert fail while reading still works. RAISE(ABORT) is SQLite
        // syntax, so this test is tied to that backend.
        QVERIFY(DatabaseFixture::exec(m_rig->db(), "CREATE TRIGGER refuse BEFORE INSERT ON [Historische Alarmen] "
                                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        m_list->add(rec(1, "KL:00:01", "Storing", "10:00:00", "05-05-2024", true));
        // A second record gives a fetch that wrongly went on after the first failure something to
        // fail on again.
        m_list->add(rec(1, "KL:00:02", "Storing", "10:00:01", "05-05-2024", true));
        QVERIFY(open());
        const QString report = QStringLiteral("Kan geen record toevoegen aan Historische Alarmen.");
        QVERIFY(QTest::qWaitFor([&] { return !m_rig->boxes().texts().isEmpty(); }, 20000));
        // Leaves time for a second box to appear before the boxes are counted.
        QTest::qWait(300);
        const QStringList boxes = m_rig->boxes().texts();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].startsWith(report), qPrintable(boxes[0]));
        QCOMPARE(m_rig->log().count(report), 1);
        QCOMPARE(rows().size(), 0);
        QVERIFY(!m_view->fetching());
    }

    // Without a connection: the large and QM5 installations with their subsystems in
    // alphabetical order, the others absent; the labels send their subsystem numbers, an
    // installation named with a number sends the whole installation; the stored rows load grey,
    // newest first, with the long address by rule; nothing is fetched.
    void offlineTree()
    {
        QVERIFY(start(DatabaseFixture::kSqlite));
        const auto& db = m_rig->db();
        // 12 is added before 3, so the expected order cannot come from the order of insertion. The
        // padding makes 3 sort before 12; unpadded, "Ketel 12" would come first.
        QVERIFY(DatabaseFixture::addSubsystem(db, AlarmFixture::kInstalNr, 12, "Ketel") > 0);
        QVERIFY(DatabaseFixture::addSubsystem(db, AlarmFixture::kInstalNr, 3, "Ketel") > 0);
        QVERIFY(DatabaseFixture::addInstallation(db, 8, "Gebouw 2", "QM5A"));
        QVERIFY(DatabaseFixture::addInstallation(db, 9, "Klein", "QM7B"));
        // Even with a subsystem of its own, the QM7B installation stays out of the tree.
        QVERIFY(DatabaseFixture::addSubsystem(db, 9, 1, "Regelaar") > 0);
        QVERIFY(DatabaseFixture::addInstallation(db, 10, "Acht D", "QM8D"));
        QVERIFY(DatabaseFixture::addInstallation(db, 11, "Bellen", "Seralo"));
        QVERIFY(DatabaseFixture::addInstallation(db, 12, "Achterhuis", "QM9B"));
        const QString insert = "INSERT INTO [Historische Alarmen] (InstalNr, HisAlDatumTijd, HisAlUnixTijd, "
                               "HisAlFunctie, HisAlOmschijving, HisAlFlank, HisAlPrio, HisAlSubsysNr) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
        // 1709277300 is 07:15 UTC, one hour behind the local time in the text. The next row is
        // 86400 seconds, one day, later.
        QVERIFY(DatabaseFixture::exec(db, insert, {7, "01-03-2024 08:15:00", 1709277300, "KL:00:01", "Oud", "Opkomend", 2, 1}));
        QVERIFY(DatabaseFixture::exec(db, insert, {7, "02-03-2024 08:15:00", 1709363700, "KL:00:02", "Nieuw", "Afvallend", 1, 3}));
        QVERIFY(DatabaseFixture::exec(db, insert, {8, "02-03-2024 08:15:00", 1709363700, "DI:01:01", "Deur", "Opkomend", 1, 1}));
        disconnect();

        QVERIFY(open());
        QTreeWidget* t = m_tree->tree();
        QCOMPARE(texts(t->invisibleRootItem()), QStringList({"Achterhuis", "Gebouw 2", "Ketelhuis"}));
        QCOMPARE(texts(item("Ketelhuis")), QStringList({"Ketel   3", "Ketel  12"}));
        // The selection is waited for because it may be made only after the window has opened. It
        // must be an installation, not a subsystem.
        QVERIFY(QTest::qWaitFor([&] { return t->currentItem() != nullptr; }, 5000));
        QVERIFY(!t->currentItem()->parent());

        t->setCurrentItem(item("Ketelhuis"));
        QCOMPARE(m_view->subsystemFilter(), 0);
        Rows shown = rows();
        QCOMPARE(shown.size(), 2);
        // Subsystem 3 is put in front of the address, while the row of subsystem 1 below keeps the
        // short form.
        QCOMPARE(shown[0][2], QString("03KL:00:02"));
        QCOMPARE(shown[0][3], QString("Nieuw"));
        QCOMPARE(shown[1][2], QString("KL:00:01"));
        QCOMPARE(m_view->grid()->GetItemFgColour(1, 0), kDarkGreen);
        QCOMPARE(m_view->grid()->GetItemFgColour(2, 0), kRed);
        QCOMPARE(m_view->grid()->GetItemBkColour(2, 4), kGrey);
        // Filled undrawn, the list is drawn again with every row in the view.
        QVERIFY(m_view->grid()->updatesEnabled());
        QCOMPARE(m_view->grid()->model()->rowCount(), 2);

        // A click on a heading sorts by it; on the date heading again, the other way round.
        QHeaderView* header = m_view->grid()->horizontalHeader();
        // Clicks five pixels inside the left edge of the heading, at half its height. The position
        // is in viewport coordinates, so the click goes to the viewport and not to the header
        // itself.
        const auto clickHeading = [&](int column) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        };
        // The list starts newest first, so the first click on the date already turns it to oldest
        // first.
        clickHeading(HisAlrm::ColDatumTijd);
        shown = rows();
        QCOMPARE(shown[0][3], QString("Oud"));
        QCOMPARE(shown[1][3], QString("Nieuw"));
        // The colours must move with their rows when the list is sorted.
        QCOMPARE(m_view->grid()->GetItemFgColour(1, 0), kRed);
        QCOMPARE(m_view->grid()->GetItemFgColour(2, 0), kDarkGreen);
        clickHeading(HisAlrm::ColOmschrijving);
        QCOMPARE(rows()[0][3], QString("Nieuw"));
        // After sorting by another column the date starts again with the oldest; the next click
        // turns it round.
        clickHeading(HisAlrm::ColDatumTijd);
        QCOMPARE(rows()[0][3], QString("Oud"));
        clickHeading(HisAlrm::ColDatumTijd);
        QCOMPARE(rows()[0][3], QString("Nieuw"));

        t->setCurrentItem(item("Ketelhuis", "Ketel   3"));
        QCOMPARE(m_view->subsystemFilter(), 3);
        QCOMPARE(rows().size(), 1);
        t->setCurrentItem(item("Ketelhuis", "Ketel  12"));
        QCOMPARE(m_view->subsystemFilter(), 12);
        QCOMPARE(rows().size(), 0);
        // The name ends in a 2, yet the filter must be 0: the digit belongs to the installation
        // name and is no subsystem number.
        t->setCurrentItem(item("Gebouw 2"));
        QCOMPARE(m_view->subsystemFilter(), 0);
        shown = rows();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0][2], QString("DI:01:01"));
        QVERIFY(!m_view->fetching());
        QVERIFY(listFrames().isEmpty());
    }

    // The installation chosen in the installation window is selected on opening.
    void installationWindowChoiceWins()
    {
        QVERIFY(start(DatabaseFixture::kSqlite));
        // First neither by number nor by name.
        QVERIFY(DatabaseFixture::addInstallation(m_rig->db(), 12, "Achterhuis", "QM9B"));
        QVERIFY(DatabaseFixture::addInstallation(m_rig->db(), 8, "Gebouw 2", "QM5A"));
        disconnect();
        *m_rig->frame()->GetSelectedInstallationName() = "Gebouw 2";
        QVERIFY(open());
        QTreeWidget* t = m_tree->tree();
        QVERIFY(QTest::qWaitFor([&] { return t->currentItem() != nullptr; }, 5000));
        QCOMPARE(t->currentItem()->text(0), QString("Gebouw 2"));
    }

    // Connected: the connected installation only, its subsystems up to the first one missing
    // from the subsystem table.
    void connectedTreeStopsAtMissingSubsystem()
    {
        QVERIFY(start(DatabaseFixture::kSqlite, 4));
        // Subsystem 2 is left out. The tree goes up from 1 and stops at that gap, so 3 and 4 stay
        // away although they are in the table.
        for (int n : {1, 3, 4})
            QVERIFY(DatabaseFixture::addSubsystem(m_rig->db(), AlarmFixture::kInstalNr, n, "Ketel") > 0);
        QVERIFY(DatabaseFixture::addInstallation(m_rig->db(), 12, "Achterhuis", "QM9B"));
        QVERIFY(openAndFetch());
        QTreeWidget* t = m_tree->tree();
        QCOMPARE(texts(t->invisibleRootItem()), QStringList({"Ketelhuis"}));
        QCOMPARE(texts(item("Ketelhuis")), QStringList({"Ketel   1"}));
        QCOMPARE(t->currentItem()->text(0), QString("Ketelhuis"));
    }

    void frameAndPaneGeometry()
    {
        QVERIFY(start(DatabaseFixture::kSqlite));
        *m_rig->frame()->GetClientWidth() = 1004;
        *m_rig->frame()->GetClientHeight() = 754;
        QVERIFY(openAndFetch());
        platform::CMDIChildWnd* frame = m_view->GetParentFrame();
        QVERIFY(dynamic_cast<HisAlrmFrm*>(frame));
        // Expected from the client size set above: 4 less in width (1004 to 1000) and 54 less in
        // height (754 to 700).
        QCOMPARE(frame->geometry(), QRect(0, 0, 1000, 700));
        QSplitter* panes = static_cast<HisAlrmFrm*>(frame)->splitter();
        QCOMPARE(panes->count(), 2);
        QVERIFY(panes->widget(0) == m_tree.data());
        QVERIFY(panes->widget(1) == m_view.data());
        QCOMPARE(*m_rig->frame()->GetAlarmHistoryOpen(), 1);
        QCOMPARE(m_view->grid()->GetItemText(0, 0), QString("Datum/Tijd"));
        // Width 0 hides the Unix time from the user, but its cells stay filled and readable.
        QCOMPARE(m_view->grid()->GetColumnWidth(HisAlrm::ColUnixTijd), 0);
        QCOMPARE(frame->windowTitle(), QString("Historische alarmen"));
    }

    void columnWidths_data()
    {
        QTest::addColumn<int>("cx");
        QTest::addColumn<QList<int>>("widths");
        // The widths add up to 27 less than the total: 723 of 750, and 973 of 1000.
        QTest::newRow("750") << 750 << QList<int>{147, 0, 83, 247, 148, 98};
        // The third width drops by 33 from 1000 to 750; carried on to 75 it would fall below zero,
        // and 0 is expected instead.
        QTest::newRow("75") << 75 << QList<int>{12, 0, 0, 22, 13, 8};
        QTest::newRow("1000") << 1000 << QList<int>{197, 0, 116, 331, 198, 131};
    }
    void columnWidths()
    {
        QFETCH(int, cx);
        QFETCH(QList<int>, widths);
        const auto got = HisAlrm::ColumnWidths(cx);
        QCOMPARE(QList<int>(got.begin(), got.end()), widths);
    }

    void printsTheList()
    {
        QVERIFY(start(DatabaseFixture::kSqlite));
        // The print settings must be on disk before the print command below. Truncating replaces
        // whatever the file held.
        QFile site(m_rig->site().path() + "/Site.ini");
        QVERIFY(site.open(QIODevice::WriteOnly | QIODevice::Truncate));
        site.write("[Printer]\r\nPdfFile=history.pdf\r\n");
        site.close();
        m_list->add(rec(1, "KL:00:01", "Storing brander", "08:15:00", "01-03-2024", true));
        QVERIFY(openAndFetch());
        // Removes the end message of the fetch, so that the later check for no boxes concerns
        // printing alone.
        m_rig->boxes().clear();
        // The command is given to the tree pane, although what gets printed is the content of the
        // list pane.
        QVERIFY(m_tree->OnCmdMsg(HisAlrmKz::ID_PRINT));
        const QString pdf = m_rig->site().path() + "/history.pdf";
        QVERIFY(QFile::exists(pdf));
        QVERIFY(m_rig->boxes().shown().isEmpty());
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        // The text check is an extra that needs this tool; without it the test passes on the
        // existence of the PDF.
        if (pdftotext.isEmpty())
            return;
        QProcess p;
        p.start(pdftotext, {pdf, "-"});
        QVERIFY(p.waitForFinished(10000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        for (const char* expected : {"Datum/Tijd", "Flank", "01-03-2024 08:15:00", "KL:00:01", "Storing brander", "Opkomend"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
    }
};

// The windows under test are widgets and need a full application object, so the main without a GUI
// will not do here.
QTEST_MAIN(TestHistoricalAlarms)
#include "tst_historicalalarms.moc"
