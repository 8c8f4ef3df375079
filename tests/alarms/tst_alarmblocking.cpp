// Blocking and unblocking from the current-alarm view: the context menus, the enable rules of
// the two commands, the address sent, the log lines and the shadow file.
#include "AlarmFixture.h"

#include "alarms/Act_alrm.h"
#include "alarms/AlarmBlocking.h"
#include "alarms/AlarmPassSet.h"
#include "common/CGridCtrl.h"
#include "platform/CMDIChildWnd.h"
#include "datastore/DatabaseFixture.h"
#include "datastore/Orvelix_db.h"
#include "shell/CMainFrame.h"
#include "simulator/SimAddress.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

using Transport = sim::Simulator::Transport;

namespace {

// What rightClick() read from a context menu. Both fields stay empty when no menu came up, so the
// comparison in the test fails on them.
struct MenuSeen
{
    // The menu's object name and its title with a blank between, such as "289 Actuele alarmen".
    QString name;
    QStringList items; // text, with " (grey)" for a disabled item
};

} // namespace

// Tests that need the program call start(), raise alarms in the simulated controller, wait with
// openWithRows() until the view lists them, and act on a cell with runOnCell(), enabled() or
// rightClick(). The outcome is then checked where it should show: the frames received, the program
// log, the stored function and the grid. addressSent() and shadowTexts() call the rules of
// AlarmBlocking directly and need no rig.
class TestAlarmBlocking : public QObject
{
    Q_OBJECT

    DatabaseFixture m_fixture;
    std::unique_ptr<AlarmFixture> m_rig;
    // Id of the KL:00 subgroup that start() stores; shadowValues() finds its row by it.
    long m_subgroup = 0;

    bool start(const QString& model, const QString& firmware, int highestLan = 1)
    {
        auto db = m_fixture.fresh(DatabaseFixture::kSqlite);
        if (!db)
            return false;
        m_rig = std::make_unique<AlarmFixture>(db);
        AlarmFixture::Options o;
        o.model = model;
        o.firmware = firmware;
        o.transport = Transport::Tcp;
        o.highestLan = highestLan;
        if (!m_rig->start(o)) {
            qWarning("%s", qPrintable(m_rig->error()));
            return false;
        }
        const long subsystem = DatabaseFixture::addSubsystem(db, AlarmFixture::kInstalNr, 1);
        m_subgroup = DatabaseFixture::addSubgroup(db, subsystem, "KL:00", "Ketel", QString(), 9);
        return m_subgroup > 0
               && DatabaseFixture::addFunction(db, m_subgroup, 1, {"", "", "Aanvoer", "Alarm", "21.5", "", ""}) > 0;
    }

    // The view fills through polling, so this waits up to 20 seconds; the heading row is taken off
    // the count. The tests here ask for one row more than the alarms they raise: contextMenus()
    // raises four and waits for five.
    Act_alrm* openWithRows(int rows)
    {
        Act_alrm* view = m_rig->open();
        if (!view || !QTest::qWaitFor([&] { return view->grid()->GetRowCount() - 1 >= rows; }, 20000))
            return nullptr;
        return view;
    }

    // Invoer_3 and Invoer_4 of the stored KL:00:01.
    QStringList shadowValues() const
    {
        // Veranderd comes along as the third text, and the expectations in this class have it at
        // "0", also after a block has been stored. A missing row gives an empty list, which fails
        // the comparison.
        const auto rows = DatabaseFixture::rows(m_rig->db(),
                                                "SELECT Invoer_3, Invoer_4, Veranderd FROM Functies WHERE SubGroepID = ? "
                                                "AND FunctieNr = 1",
                                                {qlonglong(m_subgroup)});
        if (rows.isEmpty())
            return {};
        return {rows[0][0].toString(), rows[0][1].toString(), rows[0][2].toString()};
    }

    // Runs a command on a cell as the main menu does: the enable pass stores the focus cell.
    static bool runOnCell(Act_alrm* view, int row, int col, unsigned id)
    {
        view->grid()->SetFocusCell(row, col);
        platform::CCmdUI ui(id);
        // A command that is greyed is not sent, just as a user could not choose it. The enable
        // pass cannot be skipped, because the command works on the cell stored there.
        if (!view->OnUpdateCmdMsg(ui) || !ui.m_enabled)
            return false;
        return view->OnCmdMsg(id);
    }

    // Runs the enable pass alone, so nothing goes to the controller. The focus cell is set first
    // because the rules look at it.
    static bool enabled(Act_alrm* view, int row, int col, unsigned id)
    {
        view->grid()->SetFocusCell(row, col);
        platform::CCmdUI ui(id);
        view->OnUpdateCmdMsg(ui);
        return ui.m_enabled;
    }

    // The context menu a right-click on a cell opens, closed again unused.
    static MenuSeen rightClick(Act_alrm* view, int row, int col)
    {
        MenuSeen seen;
        CGridCtrl* grid = view->grid();
        // Grid rows count the heading and model rows do not: with one fixed row, grid row 1 is
        // model row 0. Columns need no such shift.
        const QPoint at = grid->visualRect(grid->model()->index(row - grid->GetFixedRowCount(), col)).center();
        // The timer is set before the signal goes out, because the open menu runs an event loop of
        // its own and the emit does not return until it closes. The lambda runs inside that loop,
        // reads the menu and closes it.
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                seen.name = menu->objectName() + " " + menu->title();
                for (QAction* a : menu->actions())
                    seen.items << a->text() + (a->isEnabled() ? "" : " (grey)");
                // Closing the menu lets the emit below return; without this the test would hang in
                // the menu.
                menu->close();
            }
        });
        emit grid->customContextMenuRequested(at);
        return seen;
    }

    // The block frames the controller received, each as its address and line mask.
    QStringList blockFrames(const QString& model)
    {
        QStringList out;
        for (const QByteArray& f : m_rig->frames())
            if (quint8(f.at(0)) == 4)
                out << sim::SimAddress::text(f.mid(2, 4), model) + "/" + QString::number(quint8(f.at(1)));
        return out;
    }

private slots:
    // The keys are static and outlive a rig, so they are cleared to keep one test from passing
    // them on to the next.
    void init() { AlarmPassSet::Keys().clear(); }
    // Runs after a failed test too, so the program and simulator are gone before the next start()
    // asks for a fresh database.
    void cleanup() { m_rig.reset(); }

    void addressSent_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<int>("connectedTo");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sent");
        // SE:00:03 begins with one of the four prefixes that addressSent() passes and gets 00 in
        // front. KL:01:05 in the next row begins with none of them, KL:00: being the nearest, and
        // is sent as shown.
        QTest::newRow("group prefix below 5.00") << "QM8A" << "4.40" << 1 << "SE:00:03" << "00SE:00:03";
        QTest::newRow("no prefix below 5.00") << "QM8A" << "4.40" << 1 << "KL:01:05" << "KL:01:05";
        QTest::newRow("AL prefix") << "QM9A" << "4.40" << 1 << "AL:00:02" << "00AL:00:02";
        QTest::newRow("AI prefix") << "QM8C" << "4.40" << 1 << "AI:00:07" << "00AI:00:07";
        QTest::newRow("bare address from 5.00") << "QM8A" << "5.00" << 1 << "KL:01:05" << "00KL:01:05";
        // DI:00: is not among the prefixes, so on this model the 00 does not come from that list.
        QTest::newRow("QM5 below 5.00") << "QM5A" << "4.40" << 1 << "DI:00:01" << "00DI:00:01";
        // An address that already names a subsystem keeps it, whether that is the connected one,
        // as here, or another one, as in the next row.
        QTest::newRow("connected subsystem") << "QM8A" << "4.40" << 2 << "02SE:00:03" << "02SE:00:03";
        QTest::newRow("other subsystem, prefix") << "QM8A" << "4.40" << 1 << "03SE:00:01" << "03SE:00:01";
        // Subsystem 99 does not exist, so its two digits are replaced by 00 and the rest of the
        // address is kept.
        QTest::newRow("subsystem out of range") << "QM8A" << "5.00" << 1 << "99KL:00:01" << "00KL:00:01";
        // The same address and firmware as in the first row, where a QM8A gets the 00; a QM7A
        // sends the text unchanged.
        QTest::newRow("small family keeps the text") << "QM7A" << "4.40" << 1 << "SE:00:03" << "SE:00:03";
    }

    void addressSent()
    {
        QFETCH(QString, model);
        QFETCH(QString, firmware);
        QFETCH(int, connectedTo);
        QFETCH(QString, shown);
        // The record is filled in memory with the three fields that this test varies, so no
        // database has to be opened.
        datastore::Orvelix_db installation;
        installation.m_Brix_type = model;
        installation.m_Versie = firmware;
        installation.m_Connect_to_sys_nr = connectedTo;
        const QString prefixes[4] = {"AL:00:", "SE:00:", "KL:00:", "AI:00:"};
        QTEST(AlarmBlocking::AddressToSend(shown, installation, prefixes), "sent");
    }

    void shadowTexts_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<bool>("block");
        QTest::addColumn<QString>("stored");
        // Blocking puts a B straight behind the text, without a blank.
        QTest::newRow("block") << "21.5" << true << "21.5B";
        QTest::newRow("block an alarm") << "Alarm" << true << "AlarmB";
        // The controller's texts can have a blank before the B. Unblocking takes off the B and the
        // blanks around the text, so "21.5 B" becomes "21.5", and the last row shows that the
        // blanks go even when there is no B.
        QTest::newRow("unblock blank and B") << "21.5 B" << false << "21.5";
        QTest::newRow("unblock B") << "AlarmB" << false << "Alarm";
        QTest::newRow("unblock without B") << " Aan " << false << "Aan";
    }

    void shadowTexts()
    {
        QFETCH(QString, old);
        QFETCH(bool, block);
        QTEST(AlarmBlocking::ShadowValue(old, block), "stored");
    }

    // The menus by column and class; on a QM5 only line 3 of inputs and outputs can be blocked.
    void contextMenus_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        const QStringList plain = {"Opnieuw ophalen", "Afdrukken lijst", "Afsluiten"};
        const QStringList block = {"Opnieuw ophalen", "Blokkeren", "Afdrukken lijst", "Afsluiten"};
        const QStringList greyBlock = {"Opnieuw ophalen", "Blokkeren (grey)", "Afdrukken lijst", "Afsluiten"};
        const QStringList unblock = {"Opnieuw ophalen", "Deblokkeren", "Afdrukken lijst", "Afsluiten"};
        const QStringList greyUnblock = {"Opnieuw ophalen", "Deblokkeren (grey)", "Afdrukken lijst", "Afsluiten"};
        QTest::newRow("address") << "QM8A" << "KL:00:01" << 0 << "288" << plain;
        QTest::newRow("description") << "QM8A" << "KL:00:01" << 1 << "288" << plain;
        QTest::newRow("priority") << "QM8A" << "KL:00:01" << 4 << "288" << plain;
        QTest::newRow("empty value") << "QM8A" << "SE:00:03" << 3 << "288" << plain;
        QTest::newRow("alarm") << "QM8A" << "KL:00:01" << 2 << "289" << block;
        QTest::newRow("blocked") << "QM8A" << "KL:00:01" << 3 << "290" << unblock;
        QTest::newRow("no class") << "QM8A" << "SE:00:03" << 2 << "289" << block;
        // The text is "AlarmB", which is an alarm and blocked at once; being blocked decides the
        // menu.
        QTest::newRow("alarm and blocked") << "QM8A" << "ZO:00:02" << 2 << "290" << unblock;
        QTest::newRow("QM5 input, line 3") << "QM5A" << "DI:00:01" << 2 << "289" << block;
        QTest::newRow("QM5 input, line 4") << "QM5A" << "DI:00:01" << 3 << "290" << greyUnblock;
        QTest::newRow("QM5 other group, line 3") << "QM5A" << "KL:00:01" << 2 << "289" << greyBlock;
    }

    void contextMenus()
    {
        QFETCH(QString, model);
        QFETCH(QString, function);
        QFETCH(int, col);
        QVERIFY(start(model, "5.00"));
        // These four alarms supply the texts the rows need: an alarm beside a blocked value, a
        // plain value beside an empty text, a blocked alarm, and an input for the QM5 rows.
        m_rig->raise("KL:00:01", "Aanvoer", "Alarm", "21.5B", 1);
        m_rig->raise("SE:00:03", "Storing", "20.0", "", 2);
        m_rig->raise("ZO:00:02", "Zone", "AlarmB", "", 1);
        m_rig->raise("DI:00:01", "Deur", "Alarm", "Aan B", 1);
        Act_alrm* view = openWithRows(5);
        QVERIFY(view);
        const int row = AlarmFixture::rowOf(view, function);
        // Row 0 is the heading, so a listed function is at row 1 or below it.
        QVERIFY(row >= 1);
        const MenuSeen seen = rightClick(view, row, col);
        QFETCH(QString, menu);
        QCOMPARE(seen.name, menu + " Actuele alarmen");
        QTEST(seen.items, "items");
        // The right-click has to store the clicked cell, in grid rows with the heading counted,
        // because a command chosen from the menu works on that cell.
        QCOMPARE(view->storedCell(), CCellID(row, col));
    }

    // The connection ends while a context menu is open: the menu goes, then the window.
    void disconnectWhileTheMenuIsOpen()
    {
        QVERIFY(start("QM8A", "5.00"));
        m_rig->raise("KL:00:01", "Aanvoer", "Alarm", "21.5", 1);
        Act_alrm* view = openWithRows(2);
        QVERIFY(view);
        // The window is to be destroyed during the test, so it is watched through a pointer that
        // then turns null.
        QPointer<platform::CMDIChildWnd> window = view->GetParentFrame();
        CGridCtrl* grid = view->grid();
        const QPoint at = grid->visualRect(grid->model()->index(0, Act_alrm::ColLine3)).center();
        bool menuSeen = false;
        // Runs while the menu is open: it notes that a popup is there and then sets the link state
        // to 0, which is how the program learns that the connection has ended.
        QTimer::singleShot(0, [&] {
            menuSeen = QApplication::activePopupWidget() != nullptr;
            *m_rig->frame()->GetLinkState() = 0;
        });
        // Should the view leave its menu open, the test does not hang on it.
        QTimer fallback;
        fallback.setSingleShot(true);
        connect(&fallback, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        fallback.start(15000);
        emit grid->customContextMenuRequested(at);
        // A timer that is still running means the emit returned within 15 seconds, so the view
        // closed the menu itself and the fallback did not do it.
        QVERIFY(fallback.isActive());
        QVERIFY(menuSeen);
        QTRY_VERIFY_WITH_TIMEOUT(!window, 10000);
        // The counter of open alarm windows must be back at 0 as well.
        QCOMPARE(*m_rig->frame()->GetCurrentAlarmsOpen(), 0);
    }

    // The enable rules of the main menu's commands follow the focus cell, with no QM5 greying.
    void enableRules_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("blockOn");
        QTest::addColumn<bool>("unblockOn");
        QTest::newRow("alarm") << "QM8A" << "KL:00:01" << 2 << true << false;
        QTest::newRow("blocked") << "QM8A" << "KL:00:01" << 3 << false << true;
        QTest::newRow("no class") << "QM8A" << "SE:00:03" << 2 << true << false;
        // Without a text there is nothing to block or unblock, so both commands are off; the
        // description column in the next row has the same result.
        QTest::newRow("empty") << "QM8A" << "SE:00:03" << 3 << false << false;
        QTest::newRow("description") << "QM8A" << "KL:00:01" << 1 << false << false;
        // contextMenus_data() has this same cell with a grey block item, while the command itself
        // stays enabled here.
        QTest::newRow("QM5 other group") << "QM5A" << "KL:00:01" << 2 << true << false;
    }

    void enableRules()
    {
        QFETCH(QString, model);
        QFETCH(QString, function);
        QFETCH(int, col);
        QVERIFY(start(model, "5.00"));
        m_rig->raise("KL:00:01", "Aanvoer", "Alarm", "21.5B", 1);
        m_rig->raise("SE:00:03", "Storing", "20.0", "", 2);
        Act_alrm* view = openWithRows(3);
        QVERIFY(view);
        const int row = AlarmFixture::rowOf(view, function);
        // Both commands are asked about the same cell, so a row also shows that they are not
        // enabled together.
        QTEST(enabled(view, row, col, Act_alrm::ID_BLOCK), "blockOn");
        QTEST(enabled(view, row, col, Act_alrm::ID_UNBLOCK), "unblockOn");
        // The enable pass has stored the cell, which is what the command itself would go by
        // afterwards.
        QCOMPARE(view->storedCell(), CCellID(row, col));
    }

    // Block and unblock of line 4, then line 3, with the shadow file kept current: the address
    // the controller receives, the log lines and the stored texts.
    void blockAndUnblock()
    {
        QVERIFY(start("QM8A", "4.40"));
        // The setting is made before the first block; shadowSettingOff() covers the case without
        // it.
        m_rig->frame()->GetSetup()->m_KeepShadowCurrent = 1;
        // The texts equal those that start() stored, so the controller and the shadow file begin
        // alike.
        m_rig->raise("KL:00:01", "Aanvoer", "Alarm", "21.5", 1);
        Act_alrm* view = openWithRows(2);
        QVERIFY(view);
        CGridCtrl* grid = view->grid();
        const int row = AlarmFixture::rowOf(view, "KL:00:01");

        QVERIFY(runOnCell(view, row, Act_alrm::ColLine4, Act_alrm::ID_BLOCK));
        QCOMPARE(blockFrames("QM8A"), QStringList({"00KL:00:01/8"}));
        QVERIFY(m_rig->log().contains("In installatie 7 Ketelhuis functie KL:00-01 geblokkeerd.   "));
        QCOMPARE(shadowValues(), QStringList({"Alarm", "21.5B", "0"}));
        QCOMPARE(m_rig->simulator().store().get("KL:00:01")->shown4(), QString("21.5B"));
        // The following ticks show the blocked value.
        QTRY_COMPARE_WITH_TIMEOUT(grid->GetItemText(row, Act_alrm::ColLine4), QString("21.5B"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(grid->GetItemBkColour(row, Act_alrm::ColLine4), RGB(255, 255, 0), 20000);

        // Unblocking is enabled only on a text shown as blocked, so the waits above must have
        // finished before this command can run.
        QVERIFY(runOnCell(view, row, Act_alrm::ColLine4, Act_alrm::ID_UNBLOCK));
        QVERIFY(m_rig->log().contains("In installatie 7 Ketelhuis functie KL:00-01 gedeblokkeerd.   "));
        QCOMPARE(shadowValues(), QStringList({"Alarm", "21.5", "0"}));
        QTRY_COMPARE_WITH_TIMEOUT(grid->GetItemText(row, Act_alrm::ColLine4), QString("21.5"), 20000);

        QVERIFY(runOnCell(view, row, Act_alrm::ColLine3, Act_alrm::ID_BLOCK));
        QCOMPARE(blockFrames("QM8A").last(), QString("00KL:00:01/4"));
        QVERIFY(m_rig->log().contains("In installatie 7 Ketelhuis functie KL:00:01 geblokkeerd.   "));
        QCOMPARE(shadowValues(), QStringList({"AlarmB", "21.5", "0"}));
        QTRY_COMPARE_WITH_TIMEOUT(grid->GetItemBkColour(row, Act_alrm::ColLine3), RGB(0, 255, 0), 20000);
    }

    // From 5.00 a bare address goes out with 00 in front; the shadow row is the installation's
    // own subsystem.
    void blockFromFirmware500()
    {
        QVERIFY(start("QM8A", "5.00"));
        m_rig->frame()->GetSetup()->m_KeepShadowCurrent = 1;
        m_rig->raise("KL:00:01", "Aanvoer", "Alarm", "21.5", 1);
        Act_alrm* view = openWithRows(2);
        QVERIFY(view);
        const int row = AlarmFixture::rowOf(view, "KL:00:01");
        QVERIFY(runOnCell(view, row, Act_alrm::ColLine3, Act_alrm::ID_BLOCK));
        QCOMPARE(blockFrames("QM8A"), QStringList({"00KL:00:01/4"}));
        // From 5.00 the log shows the address with its 00, where blockAndUnblock() logs KL:00:01
        // for the same line.
        QVERIFY(m_rig->log().contains("In installatie 7 Ketelhuis functie 00KL:00:01 geblokkeerd.   "));
        QCOMPARE(shadowValues(), QStringList({"AlarmB", "21.5", "0"}));
    }

    // What the controller receives for a block of line 3: the subsystem it selected first (0
    // for none) and the address in the frame.
    void blockReceived_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<int>("highestLan");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("received");
        QTest::newRow("group prefix below 5.00") << "QM8A" << "4.40" << 1 << "SE:00:03" << QList<int>{4}
                                                 << "00SE:00:03/4";
        // Below 5.00 the frame does not name the other subsystem: 03SE:00:03 arrives as
        // 00SE:00:03, between a frame with code 15 and one with code 16.
        QTest::newRow("another subsystem below 5.00") << "QM8A" << "4.40" << 4 << "03SE:00:03"
                                                      << QList<int>{15, 4, 16} << "00SE:00:03/4";
        // From 5.00 the address keeps its 03, so a single frame is enough and no subsystem is
        // selected around it.
        QTest::newRow("another subsystem from 5.00") << "QM8A" << "5.00" << 4 << "03SE:00:03" << QList<int>{4}
                                                     << "03SE:00:03/4";
        QTest::newRow("QM5 below 5.00") << "QM5A" << "4.40" << 1 << "DI:00:01" << QList<int>{4} << "00DI:00:01/4";
    }

    void blockReceived()
    {
        QFETCH(QString, model);
        QFETCH(QString, firmware);
        QFETCH(int, highestLan);
        QFETCH(QString, shown);
        QVERIFY(start(model, firmware, highestLan));
        m_rig->raise(shown, "Storing", "Alarm", "", 1);
        Act_alrm* view = openWithRows(2);
        QVERIFY(view);
        const int row = AlarmFixture::rowOf(view, shown);
        QVERIFY(row >= 1);
        // Opening the view has already produced frames; counting them here lets the check look at
        // those that follow the command.
        const int before = int(m_rig->frames().size());
        QVERIFY(runOnCell(view, row, Act_alrm::ColLine3, Act_alrm::ID_BLOCK));
        QList<int> codes;
        for (const QByteArray& f : m_rig->frames().mid(before))
            if (quint8(f.at(0)) != 12)
                codes << quint8(f.at(0));
        QTEST(codes, "codes");
        // value(0) gives an empty text when no block frame arrived, so the comparison fails
        // without reading past the end of the list.
        QTEST(blockFrames(model).value(0), "received");
        // The grid changes with a later poll, not with the command, hence the wait. It also shows
        // that the block reached the function in the intended subsystem.
        QTRY_COMPARE_WITH_TIMEOUT(view->grid()->GetItemText(row, Act_alrm::ColLine3), QString("AlarmB"), 20000);
    }

    // Without the setting the shadow file stays as it is.
    void shadowSettingOff()
    {
        QVERIFY(start("QM8A", "4.40"));
        m_rig->frame()->GetSetup()->m_KeepShadowCurrent = 0;
        m_rig->raise("KL:00:01", "Aanvoer", "Alarm", "21.5", 1);
        Act_alrm* view = openWithRows(2);
        QVERIFY(view);
        const int row = AlarmFixture::rowOf(view, "KL:00:01");
        QVERIFY(runOnCell(view, row, Act_alrm::ColLine4, Act_alrm::ID_BLOCK));
        QVERIFY(m_rig->log().contains("functie KL:00-01 geblokkeerd."));
        QCOMPARE(shadowValues(), QStringList({"Alarm", "21.5", "0"}));
        // The controller did carry out the block, so its text and the stored one now differ:
        // "21.5B" against "21.5".
        QCOMPARE(m_rig->simulator().store().get("KL:00:01")->shown4(), QString("21.5B"));
    }

    // A block the controller refuses logs and stores nothing; the list is polled again.
    void failedBlock()
    {
        QVERIFY(start("QM8A", "4.40"));
        m_rig->frame()->GetSetup()->m_KeepShadowCurrent = 1;
        m_rig->raise("KL:00:01", "Aanvoer", "Alarm", "21.5", 1);
        Act_alrm* view = openWithRows(2);
        QVERIFY(view);
        const int row = AlarmFixture::rowOf(view, "KL:00:01");
        // Taken after the view has opened, so lines logged up to then do not disturb the
        // comparison.
        const QString logBefore = m_rig->log();
        // With the function gone the controller has nothing to block and refuses. The view still
        // shows the row, so the command stays enabled and is really sent.
        m_rig->simulator().store().remove("KL:00:01");
        // True means that the command was handled, not that the controller accepted the block.
        QVERIFY(runOnCell(view, row, Act_alrm::ColLine3, Act_alrm::ID_BLOCK));
        // One frame shows that the block was sent and that a refusal does not make the program
        // repeat it.
        QCOMPARE(blockFrames("QM8A").size(), 1);
        QCOMPARE(m_rig->log(), logBefore);
        QCOMPARE(shadowValues(), QStringList({"Alarm", "21.5", "0"}));
        // The refusal is not reported in a message box either.
        QVERIFY(m_rig->boxes().shown().isEmpty());
        QVERIFY(m_rig->waitForListRequests(2));
    }
};

// QTEST_MAIN creates the application object that the menus, windows and timers of these tests
// need. The .moc file is included after it because the Q_OBJECT class is defined in a source file
// and not in a header.
QTEST_MAIN(TestAlarmBlocking)
#include "tst_alarmblocking.moc"
