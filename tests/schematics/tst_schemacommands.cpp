// The schematic view's commands in the program, against the controller simulator: the menus and
// their enable rules, the keys, the page history, choosing another installation, printing, the
// e-mail through a stand-in mail program, the symbol library and reads that fail.
#include "SchemaViewFixture.h"

#include "common/CGridCtrl.h"
#include "drawing/DrawingMime.h"
#include "installations/SchemaFolder.h"
#include "monitoring/schematics/SchemaBib.h"
#include "monitoring/schematics/SchemaHistory.h"
#include "monitoring/schematics/SchemaInstallKz.h"
#include "platform/StringTable.h"
#include "support/FakeMailProgram.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using namespace schemafixture;

namespace {

// The expected commands in the form items() returns with its states off: the submenu's text, a
// slash, then the item's own text with tab and shortcut. The comparison covers order and number
// too, so adding, moving or renaming an item in either menu fails menus() until this list is
// changed with it.
const QStringList kMenuTexts = {
    "&Kies installatie",
    "&Wijzig-mode\tCtrl+W",
    "&Object/&Instellingen\tCtrl+I",
    "&Object/Toevoegen &symbool\tCtrl+T",
    "&Object/Toevoegen &figuur\tCtrl+G",
    "&Object/Zet op &voorgrond\tCtrl+F",
    "&Object/Zet naar &achtergrond\tCtrl+B",
    "&Object/Ver&wijderen\tDel",
    "&Object/-",
    "&Object/&Kopïeren\tCtrl+C",
    "&Object/&Plakken\tCtrl+V",
    "&Vorig scherm\tEsc",
    "&Exporteer schema naar/E&mail",
    "&Afsluiten",
};

// The items of a menu with their submenus as "sub/text", "+" after an enabled one and "*"
// after a checked one.
QStringList items(const QMenu* menu, const QString& prefix = QString(), bool states = true)
{
    // Walks the menu depth first. A submenu gets no line of its own: its text becomes the prefix
    // of its items, so an empty submenu leaves no trace in the result.
    QStringList out;
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            out << items(action->menu(), prefix + action->text() + '/', states);
            continue;
        }
        QString text = prefix + (action->isSeparator() ? QStringLiteral("-") : action->text());
        // An enabled, checked edit command reads "&Wijzig-mode\tCtrl+W+*", a greyed one just
        // "&Wijzig-mode\tCtrl+W". Separators stay a bare "-", which keeps them out of the result
        // of enabled().
        if (states && !action->isSeparator())
            text += QString(action->isEnabled() ? "+" : "") + (action->isChecked() ? "*" : "");
        out << text;
    }
    return out;
}

// Finds the submenu by its exact texts, ampersands included, and returns null when either level is
// not there. The menu stays the property of the frame.
QMenu* schemaMenu(CMainFrame* frame)
{
    for (QAction* top : frame->menuBar()->actions())
        if (top->text() == QStringLiteral("&Commando's") && top->menu())
            for (QAction* sub : top->menu()->actions())
                if (sub->text() == QStringLiteral("&Schema"))
                    return sub->menu();
    return nullptr;
}

// The enabled commands of the context menu, by the texts before the tab.
QStringList enabled(const QMenu* menu)
{
    // "&Object/&Instellingen\tCtrl+I+" becomes "&Instellingen": the cut at the tab drops the
    // shortcut together with its marks, the cut at the last slash drops the path. An item without
    // a shortcut, such as "&Afsluiten+", loses its mark through the remove() calls instead.
    QStringList out;
    for (const QString& item : items(menu))
        if (item.endsWith('+') || item.endsWith("+*"))
            out << item.section('\t', 0, 0).section('/', -1).remove('+').remove('*');
    return out;
}

// Call this before the step that opens the chooser. That step blocks in the dialog's own event
// loop, and the zero timer fires inside that loop, when the chooser is the active modal widget. If
// another widget or none is modal by then, nothing is chosen.
void chooseLater(int row)
{
    QTimer::singleShot(0, [row] {
        auto* chooser = qobject_cast<SchemaInstallKz*>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        // The selection spans both columns, 0 and 1, of the one row, and has to be set before
        // OnOK(), which takes the choice from the grid.
        chooser->grid()->SetSelectedRange(row, 0, row, 1);
        chooser->OnOK();
    });
}

// The counterpart of chooseLater() with the same rule: queue it first, then open the chooser.
void cancelLater()
{
    QTimer::singleShot(0, [] {
        if (auto* chooser = qobject_cast<SchemaInstallKz*>(QApplication::activeModalWidget()))
            chooser->reject();
    });
}

// Counts the page objects in the raw file. The lookahead leaves out "/Type /Pages", the node of
// the page tree, which would otherwise add one to the count. Latin-1 turns each byte into one
// character, so binary streams do no harm to the search.
int pdfPages(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(pdf).count(page));
}

} // namespace

// The tests that need the program call start() first and then open a page with openConnected(),
// openChosen() or open(). They hold the view in a QPointer, because the program owns it and may
// delete it; the pointer then reads as null.
class TestSchemaCommands : public QObject, public SchemaViewFixture
{
    Q_OBJECT

    // The connected installation's start page with one value, and two zoom pages.
    Schema* openConnected()
    {
        // Each page shows a different one of the three filled values, so the text on the control
        // tells which page is up: 11.0 on the start page, 13.0 on Lucht02ZO02.mdp. A page that
        // can't be written gives null, which the caller's QVERIFY(view) reports.
        m_monitor->fill(QStringLiteral("ZO:01"), 3);
        if (!writePage(path(kStart), {Lines{{6, "ZO:01:01"}, {11, "00"}}}) ||
            !writePage(path(kFolder + "/Rad01ZO01.mdp"), {Lines{{6, "ZO:01:02"}, {11, "00"}}}) ||
            !writePage(path(kFolder + "/Lucht02ZO02.mdp"), {Lines{{6, "ZO:01:03"}, {11, "00"}}}))
            return nullptr;
        return open();
    }

    // Opened without a connection through the chooser: installation 7 (row 0) or 12 (row 1).
    Schema* openChosen(int row)
    {
        // The second installation gives the chooser its second row. Its folder carries the first
        // twelve characters of the name, an underscore and the number in five digits: "Zwembad
        // Noordwijk" with 12 becomes "Zwembad Noor_00012".
        if (!DatabaseFixture::addInstallation(m_monitor->db(), 12, "Zwembad Noordwijk") ||
            !writePage(path(kStart), {Lines{{10, "Ketelhuis"}}}) ||
            !writePage(path("InstallSchema/Zwembad Noor_00012/Begin00012.mdp"), {Lines{{10, "Zwembad"}}}))
            return nullptr;
        *m_monitor->frame()->GetLinkState() = 0;
        // Queued before open(), because with the link state at 0 opening the view shows the modal
        // chooser and does not return until it is answered.
        chooseLater(row);
        return open();
    }

private slots:
    // Qt Test runs this after each test function and each data row, also after those that never
    // called start(), so stop() has to cope with a program that was not started.
    void cleanup() { stop(); }

    void historyEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("subgroup");
        QTest::addColumn<int>("subsystem");
        QTest::newRow("both") << "Rad01ZO01.mdp,1,2" << "Rad01ZO01.mdp" << 1 << 2;
        QTest::newRow("no comma") << "Rad01ZO01.mdp" << "Rad01ZO01.mdp" << -1 << -1;
        // A single number is not taken as the subgroup: unless both commas are there, the two
        // numbers stay -1 and the 3 is dropped.
        QTest::newRow("one comma") << "Rad01ZO01.mdp,3" << "Rad01ZO01.mdp" << -1 << -1;
        // The number ends at the first character that is not a digit, so "4x" gives 4, and the
        // fourth field, 6, is ignored.
        QTest::newRow("digits only") << "A.mdp,4x,5,6" << "A.mdp" << 4 << 5;
        // With both commas present, a field without digits counts as 0, not as -1. The value -1 is
        // kept for entries that lack the fields.
        QTest::newRow("no digits") << "A.mdp,,x" << "A.mdp" << 0 << 0;
    }
    void historyEntries()
    {
        QFETCH(QString, entry);
        const SchemaHistory::Page page = SchemaHistory::Parse(entry);
        QTEST(page.file, "file");
        QTEST(page.subgroup, "subgroup");
        QTEST(page.subsystem, "subsystem");
    }

    void historyKeepsFourPages()
    {
        SchemaHistory history;
        QVERIFY(!history.HasEntry());
        // Five pushes into a history of four: the oldest, P1, falls out. Entry(0) is then the
        // oldest page still kept and Entry(3) the newest.
        for (int n = 1; n <= 5; ++n)
            history.Push(QStringLiteral("P%1.mdp").arg(n), n, n);
        QCOMPARE(history.Entry(0), QStringLiteral("P2.mdp,2,2"));
        QCOMPARE(history.Entry(3), QStringLiteral("P5.mdp,5,5"));
        SchemaHistory::Page page;
        QStringList taken;
        // TakeNewest() removes the page it hands out and returns false once the history is empty,
        // which ends the loop.
        while (history.TakeNewest(&page))
            taken << page.file;
        QCOMPARE(taken, (QStringList{"P5.mdp", "P4.mdp", "P3.mdp", "P2.mdp"}));
        QVERIFY(!history.HasEntry());
    }

    void menus_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("history");
        QTest::addColumn<bool>("editMode");
        QTest::addColumn<bool>("deleteHandled"); // the test's own handler for 32900
        QTest::addColumn<QStringList>("enabled");
        // The commands enabled in run mode whatever else holds. The texts are those enabled()
        // leaves, so "E&mail" stands here without its submenu.
        const QStringList always{"&Wijzig-mode", "E&mail", "&Afsluiten"};
        const QStringList editing{"&Wijzig-mode", "&Instellingen", "Toevoegen &symbool", "Toevoegen &figuur",
                                  "Zet op &voorgrond", "Zet naar &achtergrond", "Ver&wijderen", "&Kopïeren",
                                  "&Plakken", "E&mail", "&Afsluiten"};
        QTest::newRow("connected") << true << false << false << false << always;
        QTest::newRow("connected, a page to go back to")
            << true << true << false << false
            << QStringList{"&Wijzig-mode", "&Vorig scherm", "E&mail", "&Afsluiten"};
        // Choosing an installation is offered only in this row: with a connection, the
        // installation shown is the connected one.
        QTest::newRow("without connection")
            << false << false << false << false
            << QStringList{"&Kies installatie", "&Wijzig-mode", "E&mail", "&Afsluiten"};
        // This row has a page in its history, yet "&Vorig scherm" is missing from the list: edit
        // mode greys it.
        QTest::newRow("edit mode") << true << true << true << false << editing;
        // The handler changes nothing in the enabled texts, here or in the row below. What it
        // changes is whether Del has something to run.
        QTest::newRow("edit mode, delete handled") << true << true << true << true << editing;
        QTest::newRow("run mode, delete handled") << true << false << false << true << always;
    }
    void menus()
    {
        QFETCH(bool, connected);
        QFETCH(bool, history);
        QFETCH(bool, editMode);
        QFETCH(bool, deleteHandled);
        QFETCH(QStringList, enabled);
        QVERIFY(start());
        QPointer<Schema> view = connected ? openConnected() : openChosen(0);
        QVERIFY(view);
        if (history)
            view->history().Push(QStringLiteral("Rad01ZO01.mdp"), 1, 1);
        if (editMode)
            view->control()->setMode(DrawingMode::Edit);
        int deletes = 0;
        // Counts the runs of the delete command, so that the key press at the end can be checked
        // without a real deletion.
        if (deleteHandled)
            view->OnCommand(32900, [&deletes] { ++deletes; });

        // Built after the mode and the history are set, since its items are compared with their
        // states. The caller owns this menu, unlike the main menu below, which belongs to the
        // frame.
        const std::unique_ptr<QMenu> context = view->ContextMenu();
        QCOMPARE(items(context.get(), QString(), false), kMenuTexts);
        // The "::" is needed because the fetched list "enabled" hides the function of the same
        // name.
        QCOMPARE(::enabled(context.get()), enabled);

        // The main menu's "&Commando's" > "&Schema" follows the same rules.
        CMainFrame* frame = m_monitor->frame();
        QMenu* main = schemaMenu(frame);
        QVERIFY(main);
        // The main menu keeps its states between updates. Without this pass the comparison would
        // see the states from before the mode and the history were set.
        frame->RunUpdatePass();
        QCOMPARE(items(main, QString(), false), kMenuTexts);
        QCOMPARE(::enabled(main), enabled);
        // The print command is not part of the schema menu; it has to be enabled in every row,
        // with or without a connection and in both modes.
        QCOMPARE(frame->commandAction(32869)->isEnabled(), true);

        // Del works where the menu offers it, and only there.
        QTest::keyRelease(view->control(), Qt::Key_Delete);
        // One run is expected only in the row "edit mode, delete handled". Without a handler the
        // counter can't move, and in run mode the key must not reach the handler although there is
        // one.
        QCOMPARE(deletes, deleteHandled && enabled.contains("Ver&wijderen") ? 1 : 0);
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("editMode");
        QTest::addColumn<unsigned>("command"); // 0: none
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Del") << int(Qt::Key_Delete) << 0 << true << 32900u;
        QTest::newRow("Del in run mode") << int(Qt::Key_Delete) << 0 << false << 0u;
        QTest::newRow("Ctrl+B") << int(Qt::Key_B) << ctrl << true << 32903u;
        QTest::newRow("Ctrl+F") << int(Qt::Key_F) << ctrl << true << 32904u;
        QTest::newRow("Ctrl+G") << int(Qt::Key_G) << ctrl << true << 32902u;
        QTest::newRow("Ctrl+I") << int(Qt::Key_I) << ctrl << true << 32913u;
        QTest::newRow("F3") << int(Qt::Key_F3) << 0 << true << 32913u;
        QTest::newRow("Ctrl+T") << int(Qt::Key_T) << ctrl << true << 32899u;
        QTest::newRow("Ctrl+T in run mode") << int(Qt::Key_T) << ctrl << false << 0u;
        QTest::newRow("T alone") << int(Qt::Key_T) << 0 << true << 0u;
        // The modifiers have to match exactly: an extra Shift turns the shortcut into no command,
        // just as leaving out Ctrl does in the row above.
        QTest::newRow("Ctrl+Shift+T") << int(Qt::Key_T) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                      << true << 0u;
        // Ctrl+W works in both modes, since it is the way into edit mode and out of it.
        QTest::newRow("Ctrl+W in run mode") << int(Qt::Key_W) << ctrl << false << 32896u;
        QTest::newRow("Ctrl+W in edit mode") << int(Qt::Key_W) << ctrl << true << 32896u;
        QTest::newRow("Ctrl+C has no key") << int(Qt::Key_C) << ctrl << true << 0u;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, editMode);
        QFETCH(unsigned, command);
        QVERIFY(start());
        QPointer<Schema> view = openConnected();
        QVERIFY(view);
        // Handlers as edit mode brings them.
        QList<unsigned> ran;
        // No row expects 32940 or 32941. They have handlers here so that a key which ran one of
        // them would show up in the list and fail the comparison.
        for (unsigned id : {32896u, 32899u, 32900u, 32902u, 32903u, 32904u, 32913u, 32940u, 32941u})
            view->OnCommand(id, [&ran, id] { ran << id; });
        if (editMode)
            view->control()->setMode(DrawingMode::Edit);
        // A release without a press before it: the view acts on the release of a key, and a test
        // that sent only the press would see nothing happen.
        QTest::keyRelease(view->control(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Comparing whole lists also catches a command that runs twice. Command 0 stands for an
        // empty list.
        QCOMPARE(ran, command ? QList<unsigned>{command} : QList<unsigned>{});
    }

    void contextMenuRunsTheChoice()
    {
        QVERIFY(start());
        QPointer<Schema> view = openConnected();
        QVERIFY(view);
        view->history().Push(QStringLiteral("Rad01ZO01.mdp"), 1, 1);
        bool stoppedWhileShown = false;
        // Queued first, because the context menu runs its own event loop and sendEvent() below
        // returns only after the menu has closed.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Refreshing pauses while the menu is open. The checks after the event show that it
            // goes on again once the choice has run.
            stoppedWhileShown = !view->refreshing();
            // The item is found by the start of its text, since a tab and the shortcut follow it.
            // Making it the active action lets Return trigger it as a user's choice would.
            for (QAction* action : menu->actions())
                if (action->text().startsWith(QStringLiteral("&Vorig scherm")))
                    menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // A right click on the page.
        QWidget* page = view->control()->viewport();
        // The event is made by hand and sent to the viewport, with the position given both within
        // the page and on the screen.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20), page->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(page, &click);
        QVERIFY(stoppedWhileShown);
        QCOMPARE(view->pageFile(), QStringLiteral("Rad01ZO01.mdp"));
        QVERIFY(view->refreshing());
    }

    void previousPage()
    {
        QVERIFY(start());
        QPointer<Schema> view = openConnected();
        QVERIFY(view);
        // Waits for the refresh timer to bring in the live value. Only then does the comparison of
        // the file further on prove that live values are not saved.
        QTRY_COMPARE(texts(view->control()), QStringList{"11.0"});
        const QByteArray startBytes = contents(path(kStart));
        view->history().Push(QStringLiteral("Rad01ZO01.mdp"), 1, 1);
        // The page pushed last is the first to come back, so Lucht02ZO02.mdp is expected before
        // Rad01ZO01.mdp.
        view->history().Push(QStringLiteral("Lucht02ZO02.mdp"), 2, 2);

        // In edit mode Esc does nothing.
        view->control()->setMode(DrawingMode::Edit);
        QTest::keyRelease(view->control(), Qt::Key_Escape);
        QCOMPARE(view->pageFile(), QStringLiteral("Begin00007.mdp"));
        view->control()->setMode(DrawingMode::Run);

        QTest::keyRelease(view->control(), Qt::Key_Escape);
        QCOMPARE(view->pageFile(), QStringLiteral("Lucht02ZO02.mdp"));
        // Going back restores the subgroup and subsystem stored with the page, here 2 and 2, along
        // with the file itself.
        QCOMPARE(view->refresh().subgroupParameter(), 2);
        QCOMPARE(view->refresh().subsystemParameter(), 2);
        // Of the two entries one is left, at index 0. The start page just left was not pushed in
        // its place, so going back can't swing between two pages.
        QVERIFY(view->history().Entry(1).isEmpty());
        QVERIFY(view->refreshing());
        QTRY_COMPARE(texts(view->control()), QStringList{"13.0"});
        // The page left held only live values: its file is as it was.
        QCOMPARE(contents(path(kStart)), startBytes);

        // A change of the program's own is kept when the page is left (Page Up goes back too).
        QVERIFY(view->control()->setCurrentObject(view->control()->firstObject()));
        QVERIFY(view->control()->setText(QStringLiteral("Gewijzigd")));
        // The modified mark is what makes the view save the page on leaving it. The test sets it
        // itself, because a live value also changes the text but must not lead to a save.
        view->control()->setModified(true);
        QTest::keyRelease(view->control(), Qt::Key_PageUp);
        QCOMPARE(view->pageFile(), QStringLiteral("Rad01ZO01.mdp"));
        QCOMPARE(view->refresh().subgroupParameter(), 1);
        // A second control reads the file from disk, so the check does not depend on what the view
        // still holds in memory.
        DrawingControl saved;
        QVERIFY(saved.load(path(kFolder + "/Lucht02ZO02.mdp")));
        QCOMPARE(texts(&saved), QStringList{"Gewijzigd"});

        // Nothing left: the timer goes on, the item is greyed.
        QTest::keyRelease(view->control(), Qt::Key_Escape);
        QCOMPARE(view->pageFile(), QStringLiteral("Rad01ZO01.mdp"));
        QVERIFY(view->refreshing());
        // The probe asks the update handler directly and needs no menu. With the history used up,
        // the command for the previous page is disabled.
        CCmdUIProbe probe(*view, 32897);
        QVERIFY(!probe.enabled);
        QVERIFY(m_monitor->boxes().texts().isEmpty());
    }

    void previousPageMissing()
    {
        QVERIFY(start());
        QPointer<Schema> view = openConnected();
        QVERIFY(view);
        // No file of this name was written. The entry is used up all the same: the view reports
        // the missing file, stays on its page and goes on refreshing.
        view->history().Push(QStringLiteral("Weg.mdp"), 1, 1);
        view->OnPreviousPage();
        QCOMPARE(m_monitor->boxes().texts(),
                 QStringList{QStringLiteral("Bestand Weg.mdp niet gevonden.")});
        QCOMPARE(view->pageFile(), QStringLiteral("Begin00007.mdp"));
        QVERIFY(!view->history().HasEntry());
        QVERIFY(view->refreshing());
    }

    void chooseInstallationAgain()
    {
        QVERIFY(start());
        QPointer<Schema> view = openChosen(0);
        QVERIFY(view);
        QCOMPARE(view->installationNumber(), 7);
        view->history().Push(QStringLiteral("Rad01ZO01.mdp"), 1, 1);

        // Cancelled: nothing changes.
        cancelLater();
        // The route through the frame is the one the menu takes. With the chooser cancelled, the
        // installation, the folder and the history have to stay as they were.
        m_monitor->frame()->RouteCommand(32901);
        QCOMPARE(view->installationNumber(), 7);
        QCOMPARE(view->pageFolder(), QStringLiteral("Ketelhuis_00007"));
        QVERIFY(view->history().HasEntry());

        chooseLater(1);
        m_monitor->frame()->RouteCommand(32901);
        QCOMPARE(view->installationNumber(), 12);
        QCOMPARE(view->pageFolder(), QStringLiteral("Zwembad Noor_00012"));
        QCOMPARE(view->pageFile(), QStringLiteral("Begin00012.mdp"));
        QCOMPARE(texts(view->control()), QStringList{"Waarde"});
        // The stored pages belong to the folder of the former installation, so the change empties
        // the history. The start page has no subgroup, hence the -1 below.
        QVERIFY(!view->history().HasEntry());
        QCOMPARE(view->refresh().subgroupParameter(), -1);
        // Without a connection there is nothing to read, so the refresh stays off on the new page
        // as well.
        QVERIFY(!view->refreshing());
        QVERIFY(m_monitor->boxes().texts().isEmpty());
    }

    // An installation renamed and renumbered in its data: the save moved its folder, and the
    // chooser lists it under its new name and number.
    void chooserListsAMovedFolder()
    {
        QVERIFY(start());
        QVERIFY(writePage(path("InstallSchema/Zwembad Noor_00012/Begin00012.mdp"), {}));
        // Number 12 is never added to the database, only 14 is. The entry can therefore be listed
        // only if the rename really moved the folder and its start page to the new name and
        // number.
        QVERIFY(DatabaseFixture::addInstallation(m_monitor->db(), 14, "Sporthal Oost"));
        QVERIFY(SchemaFolder::Rename("Zwembad Noordwijk", 12, "Sporthal Oost", 14, nullptr, nullptr,
                                     QDir(m_data->path())));
        QStringList listed;
        for (const auto& c : SchemaInstallKz::Candidates(QDir(m_data->path()), m_monitor->db()))
            listed << QString::number(c.number) + ' ' + c.name;
        // The exact list also shows that installation 7, for which no start page was written here,
        // is not offered.
        QCOMPARE(listed, QStringList{"14 Sporthal Oost"});
    }

    void chooseInstallationUnreadable()
    {
        QVERIFY(start());
        QPointer<Schema> view = openChosen(0);
        QVERIFY(view);
        view->history().Push(QStringLiteral("Rad01ZO01.mdp"), 1, 1);
        // Listed (the start page is there) but no page the control can read.
        QFile broken(path("InstallSchema/Zwembad Noor_00012/Begin00012.mdp"));
        // Overwritten after the view has opened, so that the first choice succeeds and the second
        // one meets the broken page.
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("geen tekening");
        broken.close();
        chooseLater(1);
        view->OnChooseInstallation();
        QCOMPARE(m_monitor->boxes().texts(),
                 QStringList{QStringLiteral("Bestand Begin00012.mdp niet gevonden.")});
        // The change takes effect as a whole or not at all: after the failed read the number,
        // folder, page and history are still those of installation 7.
        QCOMPARE(view->installationNumber(), 7);
        QCOMPARE(view->pageFolder(), QStringLiteral("Ketelhuis_00007"));
        QCOMPARE(view->pageFile(), QStringLiteral("Begin00007.mdp"));
        QVERIFY(view->history().HasEntry());
    }

    void chooseInstallationGreyedWhenConnected()
    {
        QVERIFY(start());
        QPointer<Schema> view = openConnected();
        QVERIFY(view);
        QVERIFY(!CCmdUIProbe(*view, 32901).enabled);
        // Not even run by hand: a chooser would wait here for an answer that never comes.
        view->OnChooseInstallation();
        QCOMPARE(view->pageFolder(), QStringLiteral("Ketelhuis_00007"));
    }

    void closeCommand()
    {
        QVERIFY(start());
        QPointer<Schema> view = openConnected();
        QVERIFY(view);
        const QByteArray before = contents(path(kStart));
        // The view may be deleted later than the command returns, so the next line waits for the
        // QPointer to become null. Don't use the view after this.
        m_monitor->frame()->RouteCommand(32875);
        QTRY_VERIFY(!view);
        QCOMPARE(*m_monitor->frame()->GetSchemaCount(), 0);
        // Closing a page without changes of its own leaves the file the same byte for byte.
        QCOMPARE(contents(path(kStart)), before);
    }

    void controlEvents()
    {
        QVERIFY(start());
        QPointer<Schema> view = openConnected();
        QVERIFY(view);
        CMainFrame* frame = m_monitor->frame();
        // The end of a drag forgets the function that was on its way to the page.
        frame->GetFunctionRecord()->FUNCTIE = QStringLiteral("01ZO:01:01");
        emit view->control()->dragEnded();
        QVERIFY(frame->GetFunctionRecord()->FUNCTIE.isEmpty());
        // A mouse press on the page is the operator at work: the idle countdown starts again.
        frame->GetSetup()->m_AutoDisconnectMinutes = 15;
        *frame->GetIdleCountdown() = 3;
        QTest::mousePress(view->control()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        // The setting is in minutes and the countdown in seconds: 15 minutes give 900, in place of
        // the 3 that were left.
        QCOMPARE(*frame->GetIdleCountdown(), 15 * 60);
    }

    void printsOnePageToPdf()
    {
        QVERIFY(start());
        {
            // Opened in append mode to keep the settings already in the file. The section goes in
            // after start(), and before the print command that needs it.
            QFile site(QDir::current().filePath(QStringLiteral("Site.ini")));
            QVERIFY(site.open(QIODevice::Append));
            site.write("[Printer]\r\nPdfFile=schema.pdf\r\n");
        }
        QPointer<Schema> view = openConnected();
        QVERIFY(view);
        m_monitor->frame()->RouteCommand(32869);
        const QByteArray pdf = contents(QDir::current().filePath(QStringLiteral("schema.pdf")));
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(pdfPages(pdf), 1);
        // Masks out the read rights of group and others and expects none of them: a printed page
        // is readable by its owner alone.
        QCOMPARE(QFileInfo(QDir::current().filePath(QStringLiteral("schema.pdf"))).permissions() &
                     (QFile::ReadOther | QFile::ReadGroup),
                 QFileDevice::Permissions());
        QVERIFY(m_monitor->boxes().texts().isEmpty());
    }

    void printDialogWithoutPdfSetting()
    {
        QVERIFY(start());
        QPointer<Schema> view = openConnected();
        QVERIFY(view);
        int minPage = 0;
        int maxPage = 0;
        bool shown = false;
        // Queued before the command, which blocks in the print dialog. Rejecting it there ends the
        // command without printing and lets the test go on.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = true;
            minPage = dialog->minPage();
            maxPage = dialog->maxPage();
            dialog->reject();
        });
        m_monitor->frame()->RouteCommand(32869);
        // Without this flag a dialog that never appeared would show up only as a puzzling page
        // range of 0.
        QVERIFY(shown);
        QCOMPARE(minPage, 1);
        QCOMPARE(maxPage, 1);
        QVERIFY(view->refreshing());
    }

    void email_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("status"); // of the mail program; -1: there is none
        QTest::addColumn<unsigned>("box"); // 0: none
        QTest::addColumn<bool>("ran");
        QTest::newRow("sent") << "beheer@ketelhuis.nl" << 0 << 0u << true;
        QTest::newRow("mail program refuses") << "beheer@ketelhuis.nl" << 1 << 63690u << true;
        QTest::newRow("no mail program") << "beheer@ketelhuis.nl" << -1 << 63690u << false;
        // The status is of no account here. The address is checked first, so the mail program must
        // not run.
        QTest::newRow("no address") << "" << 0 << 63684u << false;
        // The "?cc=" part would add a recipient if it were passed on, so the whole address is
        // refused with the same box as an empty one.
        QTest::newRow("address with a header") << "beheer@ketelhuis.nl?cc=x@y.nl" << 0 << 63684u << false;
    }
    void email()
    {
        QFETCH(QString, address);
        QFETCH(int, status);
        QFETCH(unsigned, box);
        QFETCH(bool, ran);
        QVERIFY(start());
        QPointer<Schema> view = openConnected();
        QVERIFY(view);
        // Quotes and ";" in the name go to the mail program as they stand.
        const QString name = QStringLiteral("Ketel \"Oost\"; hal");
        m_monitor->frame()->GetInstallation()->m_Naam = name;
        m_monitor->frame()->GetInstallation()->m_Email = address;
        const QString attachment = QDir::current().absoluteFilePath(QStringLiteral("EmailSchema.png"));
        {
            // An old file lies in the place of the attachment. The PNG checks at the end then
            // prove that the page was written anew and the old contents were not sent.
            QFile stale(attachment);
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.write("an old page");
        }
        // Set up before the command runs. A status of -1 is turned into 0 with the second argument
        // true, which stands for no mail program at all.
        FakeMailProgram mail(status < 0 ? 0 : status, status < 0);
        m_monitor->frame()->RouteCommand(32925);

        QStringList boxes;
        // The two boxes take different values: 63684 names the installation, 63690 the address and
        // the exit status. In the row "sent" the list stays empty, so no box is expected.
        if (box == 63684)
            boxes << platform::FormatString(box, {name});
        else if (box == 63690 && status >= 0)
            boxes << platform::FormatString(box, {address, QString::number(status)});
        if (box == 63690 && status < 0) {
            // The text names why xdg-email could not be run.
            QCOMPARE(m_monitor->boxes().texts().size(), 1);
            // The reason follows in brackets and depends on the system, so only the text before
            // the first "(" is compared.
            QVERIFY(m_monitor->boxes().texts().first().startsWith(
                platform::FormatString(box, {address, QString()}).section('(', 0, 0)));
        } else {
            QCOMPARE(m_monitor->boxes().texts(), boxes);
        }
        QCOMPARE(!mail.arguments().isEmpty(), ran);
        // The checks below read the arguments the mail program was given, and in these rows there
        // are none.
        if (!ran)
            return;
        QCOMPARE(mail.value("--subject"), QStringLiteral("Installatieschema van ") + name);
        QCOMPARE(mail.value("--to"), address);
        QCOMPARE(mail.value("--attach"), attachment);
        QVERIFY(mail.value("--body").startsWith(QStringLiteral("Installatieschema van installatie ") + name));
        QCOMPARE(QImageReader(attachment).format(), QByteArray("png"));
        // The picture holds the whole page at its pixel size, not just the part visible in the
        // window.
        QCOMPARE(QImageReader(attachment).size(), view->control()->pixelSize().toSize());
        // Only the rows with status 0 and 1 get this far. A refusal is logged with the same text
        // as its box; the log is searched for the first line of that text.
        const QString logged = status == 0 ? platform::FormatString(63692, {name, address})
                                           : platform::FormatString(63690, {address, QString::number(status)});
        QVERIFY2(m_monitor->log().contains(logged.section('\n', 0, 0)), qPrintable(m_monitor->log()));
    }

    void emailOfTheChosenInstallation()
    {
        QVERIFY(start());
        QPointer<Schema> view = openChosen(1);
        QVERIFY(view);
        // The address is stored after the view has opened, so finding it in the mail shows that
        // the command reads the database when it runs. Without a connection it is the chosen
        // installation, 12, that counts.
        QVERIFY(DatabaseFixture::exec(m_monitor->db(),
                                      QStringLiteral("UPDATE Installaties SET Email = ? WHERE InstalNr = 12"),
                                      {QStringLiteral("bad@zwembad.nl")}));
        FakeMailProgram mail;
        view->OnSendEmail();
        QCOMPARE(mail.value("--to"), QStringLiteral("bad@zwembad.nl"));
        QCOMPARE(mail.value("--subject"), QStringLiteral("Installatieschema van Zwembad Noordwijk"));
    }

    void symbolLibrary_data()
    {
        QTest::addColumn<QString>("library"); // the folder the library pages are in
        QTest::addColumn<bool>("symbols");
        QTest::newRow("Lib") << "InstallSchema/Lib" << true;
        // The folder has to be found whatever the case of its letters, also on a file system that
        // tells the cases apart.
        QTest::newRow("lib in other letters") << "installschema/LIB" << true;
        QTest::newRow("no library") << "InstallSchema/Elders" << false;
    }
    void symbolLibrary()
    {
        QFETCH(QString, library);
        QFETCH(bool, symbols);
        QTemporaryDir data;
        QVERIFY(copyLibrary(QDir(data.path()), library));
        SchemaBib dialog(QDir(data.path()));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Symbolen bibiliotheek"));
        // Called by hand, since the test uses show() and not a blocking run of the dialog. The
        // library page is loaded by this step, so the object count is read after it.
        dialog.OnInitDialog();
        dialog.show();
        DrawingControl* control = dialog.control();
        QCOMPARE(control->objectCount() > 0, symbols);
        // Emptied first, so that objects left by an earlier test can't pass for a copy made here.
        QApplication::clipboard()->clear();
        if (!symbols) {
            QTest::mouseDClick(control->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
            // Rejected is also the result a QDialog starts with. The check therefore says that the
            // double click did not accept the dialog, not that it closed it.
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            const QMimeData* data = QApplication::clipboard()->mimeData();
            QVERIFY(!data || !data->hasFormat(DrawingMime::kObjects));
            return;
        }
        // A double click on the first symbol copies it and ends the dialog.
        QVERIFY(control->setCurrentObject(control->firstObject()));
        const QString tag = control->tag();
        const QString text = control->text();
        // The bounds are in scene coordinates and the click needs those of the viewport. The
        // centre makes sure that the symbol itself is hit.
        const QPoint at = control->mapFromScene(control->objectBounds().center());
        QTest::mouseDClick(control->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(QApplication::clipboard()->mimeData()->hasFormat(DrawingMime::kObjects));

        // The symbol pastes into a page as it stood in the library.
        DrawingControl page;
        page.newPage();
        page.setMode(DrawingMode::Edit);
        QVERIFY(page.paste());
        // Exactly one object: the double click copies the symbol under the mouse, not the whole
        // library page.
        QCOMPARE(page.objectCount(), 1);
        QVERIFY(page.setCurrentObject(page.firstObject()));
        QCOMPARE(page.tag(), tag);
        QCOMPARE(page.text(), text);
    }

    void generationFindsLibraryInOtherLetters()
    {
        QVERIFY(start(QStringLiteral("QM8A"), sim::Simulator::Transport::Tcp,
                      QStringLiteral("installschema/lib")));
        const long sub = m_monitor->addSubsystem(1);
        // The subgroup gives the generation something to draw. Its page is named Rad01ZO01.mdp,
        // from the first three letters of "Radiatoren" and the code 01ZO01, which the start page
        // shows after the full name.
        QVERIFY(DatabaseFixture::addSubgroup(m_monitor->db(), sub, "ZO:01", "Radiatoren", "ZOW2") > 0);
        QPointer<Schema> view = open();
        QVERIFY(view);
        QVERIFY(!view->openFailed());
        // The new folder has to land inside the existing "installschema". A second folder spelled
        // "InstallSchema" beside it would part the pages from their library.
        QVERIFY(QFileInfo::exists(path("installschema/Ketelhuis_00007/Begin00007.mdp")));
        QVERIFY(QFileInfo::exists(path("installschema/Ketelhuis_00007/Rad01ZO01.mdp")));
        QVERIFY(texts(view->control()).contains(QStringLiteral("Radiatoren 01ZO01")));
    }

    void failingReads_data()
    {
        QTest::addColumn<int>("times");
        QTest::addColumn<QStringList>("passes"); // what the first value shows after each pass
        QTest::newRow("once") << 1 << QStringList{" ? ", "11.0", "11.0"};
        QTest::newRow("twice") << 2 << QStringList{" ? ", " ? ", "11.0"};
        // With -1 the reads never stop failing, so the value shows " ? " in each pass.
        QTest::newRow("every read") << -1 << QStringList{" ? ", " ? ", " ? "};
    }
    void failingReads()
    {
        QFETCH(int, times);
        QFETCH(QStringList, passes);
        QVERIFY(start());
        m_monitor->fill(QStringLiteral("ZO:01"), 3);
        // Only the first value fails. The second one must read 12.0 in every pass, which shows
        // that a failed read does not hold up the objects after it.
        m_monitor->simulator().store().failReads(QStringLiteral("ZO:01:01"), times);
        QVERIFY(writePage(path(kStart), {Lines{{6, "ZO:01:01"}, {11, "00"}}, Lines{{6, "ZO:01:02"}, {11, "00"}}}));
        QPointer<Schema> view = open();
        QVERIFY(view);
        // Passes stepped by hand, one object a tick, with no timer in between.
        for (const QString& expected : passes) {
            // The page has two objects and each call handles one, so two calls make one full pass.
            view->RefreshNextObject();
            view->RefreshNextObject();
            QCOMPARE(texts(view->control()), (QStringList{expected, "12.0"}));
        }
        // A failed read neither stops the refresh nor brings up a box; the operator sees it only
        // as " ? " on the page.
        QVERIFY(view->refreshing());
        QVERIFY(m_monitor->boxes().texts().isEmpty());
    }

private:
    // What the view's update handler says about one command.
    struct CCmdUIProbe
    {
        // The handler is asked once, in the constructor, and the answer is kept. After a change of
        // mode, history or connection a new probe is needed.
        CCmdUIProbe(const Schema& view, unsigned id)
        {
            platform::CCmdUI ui(id);
            view.UpdateCommand(ui);
            enabled = ui.m_enabled;
        }
        bool enabled = false;
    };
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestSchemaCommands)
#include "tst_schemacommands.moc"
