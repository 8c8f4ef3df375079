/*
 * Runs the program on a seeded database and checks what the installation tree shows, sends and
 * lets through. Apart from entryTexts and databaseThatCannotBeOpened, the tests take one path:
 * fresh database, seed, WindowFixture start, then selections, hints or commands, and a look at the
 * entries, the recorded hints and the form controls. Seeding has to come before start, because the
 * tree is filled from the database there. Link and page state is written through pointers from the
 * main frame, so a connection is only imitated. Entries are looked up by their exact texts, so a
 * change in the text format breaks those lookups.
 */
#include "WindowFixture.h"
#include "datastore/DatabaseFixture.h"

#include "datastore/Orvelix_db.h"
#include "installations/Inst_kz.h"
#include "platform/StringTable.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/setup.h"
#include "shell/Update_param.h"
#include "shell/database.h"

#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>

using platform::MessageBoxScript;

// The installation tree: its shape from the database, what a selection sends, the connected
// installation, and the form's rename, add and delete hints.
class TestInstallationTree : public QObject
{
    Q_OBJECT

    DatabaseFixture m_fixture;

    // Ketelhuis (12): subsystems 1 to 3, subsystem 1 with two subgroups, 2 without any,
    // 0 with an unnamed subgroup; Leeg gebouw (20) without subsystems; Zwembad (30) with one.
    static void seed(const std::shared_ptr<datastore::DataSource>& db)
    {
        QVERIFY(DatabaseFixture::addInstallation(db, 12, "Ketelhuis"));
        QVERIFY(DatabaseFixture::addInstallation(db, 20, "Leeg gebouw"));
        QVERIFY(DatabaseFixture::addInstallation(db, 30, "Zwembad", "QM7B"));
        // The ids of subsystems 0 and 1 are kept as parents for subgroups; 2 and 3 get none, which
        // gives the tree its two blank entries.
        const long s0 = DatabaseFixture::addSubsystem(db, 12, 0, "Centrale");
        const long s1 = DatabaseFixture::addSubsystem(db, 12, 1, "Ketel");
        DatabaseFixture::addSubsystem(db, 12, 2, "Pomp");
        DatabaseFixture::addSubsystem(db, 12, 3, "Lucht");
        // RP:01 is stored before KL:00 while shape expects KL:00 first, so the test can tell the
        // shown order from the order of insertion.
        QVERIFY(DatabaseFixture::addSubgroup(db, s1, "RP:01", "Pompen") > 0);
        QVERIFY(DatabaseFixture::addSubgroup(db, s1, "KL:00", "Ketel") > 0);
        QVERIFY(DatabaseFixture::addSubgroup(db, s0, "IN:00", "") > 0);
        const long z = DatabaseFixture::addSubsystem(db, 30, 1, "Bad");
        QVERIFY(DatabaseFixture::addSubgroup(db, z, "VE:00", "Ventilatie") > 0);
    }

private Q_SLOTS:
    void shape_data()
    {
        // QtTest calls shape once for each row made here, so every backend has to give the same
        // tree.
        DatabaseFixture::addBackendColumn();
        DatabaseFixture::addBackendRows();
    }
    void shape()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        seed(db);
        WindowFixture w(db);
        // In the expected lines two spaces stand for one level, so the line of five blanks is a
        // third-level entry whose text is a single blank.
        QVERIFY(w.start());
        // Subsystems and subgroups in row order; a subsystem without subgroups gets an entry
        // of a blank; subsystem 0's unnamed subgroup gets none.
        QCOMPARE(w.treeLines(), QStringList({
                                    "Ketelhuis",
                                    "  Centrale   0",
                                    "  Ketel   1",
                                    "    KL:00 Ketel",
                                    "    RP:01 Pompen",
                                    "  Pomp   2",
                                    "     ",
                                    "  Lucht   3",
                                    "     ",
                                    "Leeg gebouw",
                                    "Zwembad",
                                    "  Bad   1",
                                    "    VE:00 Ventilatie",
                                }));
        QCOMPARE(*w.frame()->GetInstallationCount(), 3);
        // The first installation is selected and shown.
        QCOMPARE(w.tree()->tree()->currentItem(), w.entry({"Ketelhuis"}));
        QCOMPARE(*w.frame()->GetSelectedInstallationName(), QString("Ketelhuis"));
        QCOMPARE(w.control<QLineEdit>(1024)->text(), QString("Ketelhuis"));
        QCOMPARE(w.window()->windowTitle(), QString("Vlm Ovelt"));
        QCOMPARE(w.document()->GetTitle(), QString("Vlm Ovelt"));
        // Both globals have to point at the tree and document of this window, not at those of a
        // fixture from an earlier test.
        QVERIFY(theInstallationTree == w.tree()->tree());
        QVERIFY(theTreeDocument == w.document());
        QCOMPARE(w.startBoxes(), QStringList());
    }

    // The number is set to two places after two blanks: 1 gives three blanks, 12 gives two, and
    // 100 keeps two blanks and makes the text one longer.
    void entryTexts()
    {
        QCOMPARE(Inst_kz::SubsystemText("Ketel", 1), QString("Ketel   1"));
        QCOMPARE(Inst_kz::SubsystemText("Ketel", 12), QString("Ketel  12"));
        QCOMPARE(Inst_kz::SubsystemText("Ketel", 100), QString("Ketel  100"));
        QCOMPARE(Inst_kz::SubgroupText("KL:00", "Ketel"), QString("KL:00 Ketel"));
        // The limit holds for the whole entry text, not for the name alone.
        QCOMPARE(Inst_kz::SubsystemText(QString(300, 'x'), 1).size(), Inst_kz::kMaxEntryText);
    }

    void selectionSendsHint1_data()
    {
        DatabaseFixture::addBackendColumn();
        DatabaseFixture::addBackendRows();
    }
    void selectionSendsHint1()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());

        // Start has already selected the first installation, so the record is emptied to leave
        // just the hints of the next selection.
        w.clearHints();
        w.select({"Ketelhuis", "Ketel   1", "KL:00 Ketel"});
        // Going down three levels sends one hint, not one for each level passed.
        QCOMPARE(w.hints(), QList<long>{Hint::InstallationSelected});
        Update_param p = w.hintParams().first();
        QCOMPARE(p.a, QString("Ketelhuis"));
        QCOMPARE(p.b, QString("Ketel   1"));
        QCOMPARE(p.c, QString("KL:00 Ketel"));
        QCOMPARE(p.flag, 1);
        // The form loaded all three.
        QCOMPARE(w.control<QLabel>(1013)->text(), QString("1"));
        // The form takes the entry texts apart: "Ketel   1" becomes a number and a name, "KL:00
        // Ketel" a code and a name.
        QCOMPARE(w.control<QLineEdit>(1027)->text(), QString("Ketel"));
        QCOMPARE(w.control<QLineEdit>(1047)->text(), QString("Ketel"));
        QCOMPARE(w.control<QLabel>(1052)->text(), QString("KL:00"));
        QVERIFY(w.shown(1027));
        QVERIFY(w.shown(1047));

        w.clearHints();
        w.select({"Zwembad", "Bad   1"});
        p = w.hintParams().first();
        QCOMPARE(p.a, QString("Zwembad"));
        QCOMPARE(p.b, QString("Bad   1"));
        // Bad has the subgroup VE:00, but a subgroup text goes along only when a subgroup entry is
        // selected.
        QCOMPARE(p.c, QString());
        QCOMPARE(p.flag, 0);
        QCOMPARE(*w.frame()->GetSelectedInstallationName(), QString("Zwembad"));
        QCOMPARE(w.control<QLineEdit>(1024)->text(), QString("Zwembad"));
        QVERIFY(w.shown(1027));
        QVERIFY(!w.shown(1047));

        // An installation entry: both lower groups go.
        w.select({"Leeg gebouw"});
        QCOMPARE(w.control<QLineEdit>(1024)->text(), QString("Leeg gebouw"));
        QVERIFY(!w.shown(1027));
        QVERIFY(!w.shown(1047));
        QVERIFY(!w.shown(InstFormControls::kSubsystemGroup));

        // A subsystem entry with children sends no subgroup text.
        w.clearHints();
        w.select({"Ketelhuis", "Ketel   1"});
        QCOMPARE(w.hintParams().first().c, QString());
    }

    // Imitates a connection: link state, name and number are written into the frame first and the
    // hint follows, so whatever reacts to the hint finds them in place. Ending the session keeps
    // the same order.
    void connectedInstallationIsBold()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        QVERIFY(!w.entry({"Zwembad"})->font(0).bold());

        // The connect command: hint 1 reaches the tree as well.
        w.select({"Zwembad", "Bad   1", "VE:00 Ventilatie"});
        *w.frame()->GetLinkState() = 2;
        w.frame()->GetInstallation()->m_Naam = "Zwembad";
        w.frame()->GetInstallation()->m_InstalNr = 30;
        w.sendHint(Hint::InstallationSelected, "Zwembad");
        // The selection sits on a subgroup, but the bold mark goes to the top-level entry of the
        // connected installation.
        QVERIFY(w.entry({"Zwembad"})->font(0).bold());
        QCOMPARE(theConnectedItem, w.entry({"Zwembad"}));
        QCOMPARE(w.window()->windowTitle(), QString("Verbinding met Zwembad"));
        QCOMPARE(w.document()->GetTitle(), QString("Verbinding met Zwembad"));

        // Configuration read again: the connected entry takes the text.
        w.sendHint(Hint::ConfigurationRead, "Zwembad 2");
        // The entry is renamed in place: the lookup by the new text has to give the pointer that
        // theConnectedItem already holds.
        QCOMPARE(w.entry({"Zwembad 2"}), theConnectedItem);
        w.sendHint(Hint::ConfigurationRead, "");
        QCOMPARE(theConnectedItem->text(0), QString("Zwembad 2"));

        // The session ended.
        *w.frame()->GetLinkState() = 0;
        w.frame()->GetInstallation()->m_Naam.clear();
        w.sendHint(Hint::SessionEnded, "Zwembad 2");
        QCOMPARE(w.window()->windowTitle(), QString("Vlm Ovelt"));
    }

    // No link state is set and no hint is sent here: the installation number alone marks the entry
    // while a tree is being filled. The tree from start was filled before the number was set and
    // shows Zwembad plain.
    void connectedInstallationIsBoldFromTheStart()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        QVERIFY(!w.entry({"Zwembad"})->font(0).bold());
        // A tree built while installation 30 is the current one shows it in bold.
        w.frame()->GetInstallation()->m_InstalNr = 30;
        platform::CDocument* second = w.app().m_pInstallationTemplate->OpenDocumentFile();
        QVERIFY(second);
        Inst_kz* kz = nullptr;
        // The first view that casts to Inst_kz is kept; without one kz stays null and the next
        // check fails.
        for (platform::CView* view : second->views())
            kz = kz ? kz : dynamic_cast<Inst_kz*>(view);
        QVERIFY(kz);
        QCOMPARE(kz->tree()->topLevelItem(2)->text(0), QString("Zwembad"));
        QVERIFY(kz->tree()->topLevelItem(2)->font(0).bold());
        QVERIFY(!kz->tree()->topLevelItem(0)->font(0).bold());
    }

    // The blocks build on each other: Ketelhuis becomes Ketelhuis Noord, Zwembad becomes Zwembad
    // Oost, and later lookups use the new names, so they can't be reordered.
    void formHintsChangeEntries()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        Inst_kz* kz = w.tree();
        // The new text of an entry travels in the text of its level.
        auto send = [&](long hint, const QString& text) {
            // For the lower levels the installation text is the filler "Installatie", so a handler
            // that took the text of the wrong level would fail the lookups.
            Update_param p;
            p.a = QStringLiteral("Installatie");
            if (hint == Hint::SubsystemRenamedImplicitly || hint == Hint::SubsystemSaved)
                p.b = text;
            else if (hint == Hint::SubgroupRenamedImplicitly || hint == Hint::SubgroupSaved)
                p.c = text;
            else
                p.a = text;
            // The call goes straight to the tree with the form as sender, so the form itself does
            // not react to these hints.
            kz->OnUpdate(w.form(), hint, &p);
        };

        // Implicit renames act on the entry selected before the last change.
        w.select({"Ketelhuis", "Ketel   1", "KL:00 Ketel"});
        // This second selection turns the Ketelhuis subgroup into the entry selected before, which
        // the implicit renames need.
        w.select({"Zwembad"});
        send(Hint::SubgroupRenamedImplicitly, "KL:00 Ketel A");
        send(Hint::SubsystemRenamedImplicitly, "Ketels   1");
        send(Hint::InstallationRenamedImplicitly, "Ketelhuis Noord");
        // One remembered subgroup is enough for all three renames, as the subsystem and the
        // installation are its parents.
        QVERIFY(w.entry({"Ketelhuis Noord", "Ketels   1", "KL:00 Ketel A"}));
        QCOMPARE(w.entry({"Zwembad"})->text(0), QString("Zwembad"));

        // Saved renames act on the current selection.
        w.select({"Zwembad", "Bad   1", "VE:00 Ventilatie"});
        send(Hint::SubgroupSaved, "VE:00 Lucht");
        send(Hint::SubsystemSaved, "Baden   1");
        send(Hint::InstallationSaved, "Zwembad Oost");
        QVERIFY(w.entry({"Zwembad Oost", "Baden   1", "VE:00 Lucht"}));
        // ... and forget the entry selected before.
        send(Hint::InstallationRenamedImplicitly, "Niet");
        // A path that is not in the tree gives null, so the rename found nothing to act on.
        QVERIFY(!w.entry({"Niet"}));

        // Empty texts change nothing.
        send(Hint::InstallationSaved, "");
        send(Hint::InstallationAdded, "");
        send(Hint::InstallationDeleted, "");
        QCOMPARE(w.tree()->tree()->topLevelItemCount(), 3);
        kz->OnUpdate(w.form(), Hint::InstallationSaved, nullptr);
        QVERIFY(w.entry({"Zwembad Oost"}));

        // Added: a top-level entry at the end, selected (the form shows it).
        w.clearHints();
        send(Hint::InstallationAdded, "Nieuw");
        QCOMPARE(w.tree()->tree()->topLevelItem(3)->text(0), QString("Nieuw"));
        QCOMPARE(w.tree()->tree()->currentItem(), w.entry({"Nieuw"}));
        QCOMPARE(w.hints(), QList<long>{Hint::InstallationSelected});

        // Deleted: the installation of the current selection goes with its children.
        w.select({"Ketelhuis Noord", "Ketels   1", "KL:00 Ketel A"});
        // A subgroup is selected, yet the whole installation above it goes: four top-level entries
        // become three.
        send(Hint::InstallationDeleted, "Ketelhuis Noord");
        QVERIFY(!w.entry({"Ketelhuis Noord"}));
        QCOMPARE(w.tree()->tree()->topLevelItemCount(), 3);
        QVERIFY(w.tree()->tree()->currentItem());
    }

    void paneCommandsGoToTheFormOnly()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        w.clearHints();
        // 32863 comes before 32864, so the installation page is the last one asked for when the
        // page value is compared with 0.
        for (unsigned id : {32863u, 32864u, 32869u, 32916u})
            QVERIFY(w.tree()->OnCmdMsg(id));
        QCOMPARE(w.hints(), QList<long>({Hint::ShowShadowPage, Hint::ShowInstallationPage,
                                         Hint::PrintPane, Hint::ExportFunctions}));
        QCOMPARE(*w.frame()->GetInstallationPage(), 0);

        // The pane's own enable rules.
        auto enabled = [&](unsigned id) {
            platform::CCmdUI ui(id);
            w.tree()->OnUpdateCmdMsg(ui);
            return ui.m_enabled;
        };
        QVERIFY(enabled(32797) && enabled(32798) && enabled(32863) && !enabled(32864) && !enabled(32916));
        *w.frame()->GetLinkState() = 2;
        // Link state 2 switches off 32797 and 32798 and leaves 32863 on.
        QVERIFY(!enabled(32797) && !enabled(32798) && enabled(32863));
        *w.frame()->GetInstallationPage() = 1;
        // Page value 1 swaps the page commands: 32864 and the export 32916 come on, 32863 goes
        // off.
        QVERIFY(enabled(32864) && enabled(32916) && !enabled(32863) && enabled(32869));

        // The context menu of the pane.
        *w.frame()->GetInstallationPage() = 0;
        *w.frame()->GetLinkState() = 0;
        std::unique_ptr<QMenu> menu = w.tree()->ContextMenu();
        QCOMPARE(menu->title(), QString("Installatie"));
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << a->text();
        QCOMPARE(texts, QStringList({"Installatie toevoegen", "Installatie verwijderen", "Schaduwbestand"}));
        w.clearHints();
        // QAction::trigger does nothing on a disabled action, so the hint also proves that the
        // entry was enabled.
        menu->actions().at(2)->trigger();
        QCOMPARE(w.hints(), QList<long>{Hint::ShowShadowPage});
    }

    // The operator's actions in the panes give the automatic disconnect its full time again.
    void actionsRestartTheIdleCountdown()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        setup* settings = w.frame()->GetSetup();
        // Seven minutes give the 420 expected below, 7 x 60 seconds; the 5 written before each
        // action makes a restart visible.
        settings->m_AutoDisconnectMinutes = 7;
        int* countdown = w.frame()->GetIdleCountdown();
        // A tree widget takes its mouse events on the viewport, so they have to be sent there.
        QWidget* viewport = w.tree()->tree()->viewport();

        *countdown = 5;
        // Clicks and keys restart the countdown even without a link and with automatic
        // disconnection still off.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(*countdown, 420);
        *countdown = 5;
        QTest::keyClick(w.control<QLineEdit>(1097), Qt::Key_A);
        QCOMPARE(*countdown, 420);

        // Moving the mouse counts only while connected with automatic disconnection on.
        auto move = [viewport] {
            QMouseEvent event(QEvent::MouseMove, QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)),
                              Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &event);
        };
        *countdown = 5;
        move();
        QCOMPARE(*countdown, 5);
        *w.frame()->GetLinkState() = 2;
        move();
        // A link alone is not enough while m_AutoDisconnect is unset.
        QCOMPARE(*countdown, 5);
        settings->m_AutoDisconnect = 1;
        move();
        QCOMPARE(*countdown, 420);
    }

    // The document shows the driver's reason; the hint on the ODBC link only comes for ODBC.
    void databaseThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("odbcHint");
        QTest::newRow("sqlite file in a missing folder") << "sqlite" << "Kan database SQLite-bestand" << false;
        QTest::newRow("odbc source that does not exist") << "odbc" << "Kan database ODBC-gegevensbron" << true;
    }
    void databaseThatCannotBeOpened()
    {
        QFETCH(QString, driver);
        QFETCH(QString, reason);
        QFETCH(bool, odbcHint);
        QTemporaryDir dir;
        platform::DatabaseSettings settings;
        settings.driver = driver;
        // SQLite creates a missing file but no missing folders, so opening this path has to fail.
        settings.file = dir.filePath("missing/folder/Brixor.sqlite");
        settings.dsn = QStringLiteral("OveltTestSourceThatIsNotThere");
        WindowFixture w(datastore::DataSource::fromSettings(settings, dir.path()));
        // The program starts even so; the failure comes out in the message boxes and an empty
        // tree.
        QVERIFY(w.start());
        const QString hint = "Kan database niet openen.\n\rControleer in de ODBC-koppeling of koppeling bestaat.";
        // contains wants a box with exactly this text, while filter below accepts the reason
        // anywhere in a box.
        QCOMPARE(w.startBoxes().contains(hint), odbcHint);
        QVERIFY(!w.startBoxes().filter(reason).isEmpty());
        QCOMPARE(w.tree()->tree()->topLevelItemCount(), 0);
        QCOMPARE(*w.frame()->GetInstallationCount(), 0);
    }
};

// Q_OBJECT stands in a .cpp, so the moc output has to be included here, after the class.
QTEST_MAIN(TestInstallationTree)
#include "tst_installationtree.moc"
