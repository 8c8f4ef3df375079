/*
 * Drives the real installation window over a fresh database and checks what a save leaves behind
 * in the rows, the tree, the form, the message boxes and the schematic folders. A test seeds the
 * database and places its files first, then starts the window, types into fields by their control
 * number and saves by command, by selecting something else or by a connect hint. The modified
 * marks in the main frame link the parts: typing sets them, a save that worked clears them, and a
 * refused explicit save usually leaves them set so it can be tried again. Hints and boxes pile up
 * in the fixture, so they are cleared just before the step under test.
 */
#include "DependantRows.h"
#include "WindowFixture.h"
#include "datastore/DatabaseFixture.h"
#include "datastore/WriteLockHolder.h"

#include "installations/Inst_kz.h"
#include "platform/Clock.h"
#include "shell/CMainFrame.h"
#include "shell/Update_param.h"
#include "shell/database.h"

#include <QDir>
#include <QTreeWidget>

// Saving the installation form: explicitly through the save command and implicitly before
// another selection or a connect; name cleaning, renames in the tree, the schematic folder
// and the rows that name an installation when its number changes.
class TestInstallationSave : public QObject
{
    Q_OBJECT

    DatabaseFixture m_fixture;

    // Installation 12 gets a second subsystem with a subgroup of its own, so that tests can move
    // between two subsystems and tell their rows apart. The subgroup needs the id that
    // addSubsystem returns, so the order of these lines is fixed.
    static void seed(const std::shared_ptr<datastore::DataSource>& db)
    {
        QVERIFY(DatabaseFixture::addInstallation(db, 12, "Ketelhuis"));
        QVERIFY(DatabaseFixture::addInstallation(db, 30, "Zwembad"));
        QVERIFY(DependantRows::add(db, 12, 1));
        const long s2 = DatabaseFixture::addSubsystem(db, 12, 2, "Pomp");
        QVERIFY(DatabaseFixture::addSubgroup(db, s2, "RP:01", "Pompen") > 0);
        QVERIFY(DependantRows::add(db, 30, 1));
    }
    // Looks the name up by number, so after a number change the old number gives an empty string.
    static QString name(const std::shared_ptr<datastore::DataSource>& db, int nr)
    {
        return DatabaseFixture::value(db, "SELECT Naam FROM Installaties WHERE InstalNr = ?", {nr}).toString();
    }
    // setText() emits textChanged() but not textEdited(). The form has to notice the change
    // through the former, or the modified marks would stay 0 and nothing would be saved.
    static void type(WindowFixture& w, int id, const QString& text)
    {
        w.control<QLineEdit>(id)->setText(text);
    }
    // One command saves every changed part; there is no separate one for a subsystem or a
    // subgroup.
    static void save(WindowFixture& w) { w.frame()->RouteCommand(32884); }

private Q_SLOTS:
    // Runs after every data row, also when a check has failed and the test returned early. Without
    // it the clock scale set in anotherWriter() would carry over to later tests.
    void cleanup() { platform::Clock::setScale(1); }

    void explicitSave_data()
    {
        DatabaseFixture::addBackendColumn();
        DatabaseFixture::addBackendRows();
    }
    // All three parts renamed: 26 and 27, 28 and 29, 30 and 31 within the one command.
    void explicitSave()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        // The path follows the texts in the tree: a subsystem is its name, three spaces and its
        // number, a subgroup is its id, a space and its name.
        w.select({"Ketelhuis", "Ketel   1", "KL:00 Ketelgroep"});
        type(w, 1024, "De Linde-Oost");
        type(w, 1027, "Ketel-A");
        type(w, 1047, "Groep/1");
        type(w, 1101, "J. de Vries");
        // Three separate marks, one per part, so each can be saved or refused on its own.
        QCOMPARE(*w.frame()->GetInstallationModified(), 1);
        QCOMPARE(*w.frame()->GetSubsystemModified(), 1);
        QCOMPARE(*w.frame()->GetSubgroupModified(), 1);
        // Starting and selecting send hints too; the exact list below holds only if those are
        // gone.
        w.clearHints();
        save(w);
        // The form answers each save hint before the next view has it.
        QCOMPARE(w.hints(), QList<long>({Hint::InstallationSaved, Hint::SaveInstallation, Hint::SubsystemSaved,
                                         Hint::SaveSubsystem, Hint::SubgroupSaved, Hint::SaveSubgroup}));
        // The hyphen has become a space on its way to the database. The subsystem and the subgroup
        // names go through the same cleaning.
        QCOMPARE(name(db, 12), QString("De Linde Oost"));
        QCOMPARE(DatabaseFixture::value(db, "SELECT Contactpersoon FROM Installaties WHERE InstalNr = 12").toString(),
                 QString("J. de Vries"));
        QCOMPARE(DatabaseFixture::value(db, "SELECT SubsysNaam FROM Subsystems WHERE InstalNr = 12 AND SubsysNr = 1")
                     .toString(),
                 QString("Ketel A"));
        // The subgroup is reached through the SubsysID of its subsystem, as the same id KL:00 also
        // exists under installation 30.
        QCOMPARE(DatabaseFixture::value(db, "SELECT SubGroepNaam FROM Subgroepen WHERE SubGroepVlmID = 'KL:00' AND "
                                            "SubsysID IN (SELECT SubsysID FROM Subsystems WHERE InstalNr = 12)")
                     .toString(),
                 QString("Groep 1"));
        // The tree follows; the form keeps the installation under its new name.
        QVERIFY(w.entry({"De Linde Oost", "Ketel A   1", "KL:00 Groep 1"}));
        // The form shows the cleaned names as well. If the typed text stayed, form and database
        // would differ while the marks say that nothing has changed.
        QCOMPARE(w.control<QLineEdit>(1024)->text(), QString("De Linde Oost"));
        QCOMPARE(w.control<QLineEdit>(1027)->text(), QString("Ketel A"));
        QCOMPARE(w.control<QLineEdit>(1047)->text(), QString("Groep 1"));
        QCOMPARE(*w.frame()->GetInstallationModified(), 0);
        QCOMPARE(*w.frame()->GetSubsystemModified(), 0);
        QCOMPARE(*w.frame()->GetSubgroupModified(), 0);
        QCOMPARE(w.boxes().texts(), QStringList());
    }

    void names_data()
    {
        // A name may be cleaned or refused. "Café Noord" loses its é to a space, while "A.B" and
        // an empty text are too short, so the old name stays without an error.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("hyphen") << "De Linde-Oost" << "De Linde Oost";
        QTest::newRow("accent") << "Café Noord" << "Caf  Noord";
        QTest::newRow("punctuation") << "Hal 3, west!" << "Hal 3  west ";
        QTest::newRow("brackets") << "Sporthal (oud)" << "Sporthal (oud)";
        QTest::newRow("three characters keep the name") << "A.B" << "Ketelhuis";
        QTest::newRow("empty keeps the name") << "" << "Ketelhuis";
    }
    void names()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        type(w, 1024, typed);
        w.clearHints();
        save(w);
        QCOMPARE(name(db, 12), stored);
        // Installation 12 is the first item before and after the save: each of the stored names
        // sorts before Zwembad.
        QCOMPARE(w.tree()->tree()->topLevelItem(0)->text(0), stored);
        // Only a name that really changed is announced. In the last two rows the stored name is
        // still Ketelhuis, so no hint is expected.
        QCOMPARE(w.hints().contains(Hint::InstallationSaved), stored != "Ketelhuis");
        QCOMPARE(w.control<QLineEdit>(1024)->text(), stored);
    }

    void duplicateName_data()
    {
        DatabaseFixture::addBackendColumn();
        DatabaseFixture::addBackendRows();
    }
    void duplicateName()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        type(w, 1024, "Zwembad");
        // A second, valid edit in the same row: it shows that a refused name holds back the whole
        // row and not just the name.
        type(w, 1091, "Almere");
        w.clearHints();
        save(w);
        QCOMPARE(w.boxes().texts(), QStringList({"Wijziging kan niet opgeslagen worden.\nWaarschijnlijk is de "
                                                 "installatienaam reeds aanwezig."}));
        QCOMPARE(name(db, 12), QString("Ketelhuis"));
        // Still one row with this name, that of installation 30.
        QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM Installaties WHERE Naam = 'Zwembad'").toInt(), 1);
        QVERIFY(DatabaseFixture::value(db, "SELECT PlaatsNaam FROM Installaties WHERE InstalNr = 12").isNull());
        QVERIFY(!w.hints().contains(Hint::InstallationSaved));
        // What was typed stays, to be put right.
        QCOMPARE(w.control<QLineEdit>(1024)->text(), QString("Zwembad"));
        QCOMPARE(w.control<QLineEdit>(1091)->text(), QString("Almere"));
        QCOMPARE(w.control<QLineEdit>(1023)->text(), QString("12"));
        QCOMPARE(*w.frame()->GetInstallationModified(), 1);
        QVERIFY(w.entry({"Ketelhuis"}));

        // Showing another installation lets the edits go, after saying once more why.
        w.boxes().clear();
        w.select({"Zwembad"});
        // Selecting another entry first tries to save, which fails for the same reason and gives
        // one box. The selection then goes through all the same.
        QCOMPARE(w.boxes().texts().size(), 1);
        QCOMPARE(name(db, 12), QString("Ketelhuis"));
        QCOMPARE(w.control<QLineEdit>(1024)->text(), QString("Zwembad"));
        // The name field already read Zwembad because it was typed there; only the number 30
        // proves that another installation is now shown.
        QCOMPARE(w.control<QLineEdit>(1023)->text(), QString("30"));
        QCOMPARE(*w.frame()->GetInstallationModified(), 0);
        w.select({"Ketelhuis"});
        QCOMPARE(w.control<QLineEdit>(1024)->text(), QString("Ketelhuis"));
        // The place name typed earlier is gone: it was neither stored nor kept for the return to
        // this installation.
        QCOMPARE(w.control<QLineEdit>(1091)->text(), QString());
    }

    // Selecting another entry saves what was changed first, without asking.
    void implicitSave()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        w.select({"Ketelhuis", "Ketel   1"});
        type(w, 1024, "Ketelhuis-Noord");
        type(w, 1027, "Ketels");
        w.clearHints();
        // Both changed parts belong to installation 12, while the target lies in 30. They must be
        // written under the old selection before the form is filled with the new one.
        w.select({"Zwembad", "Ketel   1", "KL:00 Ketelgroep"});
        QCOMPARE(w.boxes().texts(), QStringList());
        QCOMPARE(name(db, 12), QString("Ketelhuis Noord"));
        // A rename made on the way to another entry has hints of its own, apart from those of the
        // save command.
        QVERIFY(w.hints().contains(Hint::InstallationRenamedImplicitly));
        QVERIFY(w.hints().contains(Hint::SubsystemRenamedImplicitly));
        QVERIFY2(w.entry({"Ketelhuis Noord", "Ketels   1"}), qPrintable(w.treeLines().join("|")));
        QCOMPARE(w.control<QLineEdit>(1024)->text(), QString("Zwembad"));
        QCOMPARE(w.control<QLineEdit>(1047)->text(), QString("Ketelgroep"));

        // Within one installation the next subsystem is shown, not the renamed one.
        w.select({"Ketelhuis Noord", "Ketels   1"});
        type(w, 1027, "Ketels oud");
        // The renamed subsystem and the target share a parent, so updating the tree for the rename
        // happens close to the new selection and must not pull the form back to subsystem 1.
        w.select({"Ketelhuis Noord", "Pomp   2", "RP:01 Pompen"});
        QVERIFY(w.entry({"Ketelhuis Noord", "Ketels oud   1"}));
        QCOMPARE(w.control<QLineEdit>(1027)->text(), QString("Pomp"));
        // The number tells the two subsystems apart for certain: 2 is Pomp, 1 is the renamed one.
        QCOMPARE(w.control<QLabel>(1013)->text(), QString("2"));
        QCOMPARE(w.control<QLineEdit>(1047)->text(), QString("Pompen"));
    }

    void connectSavesButNeverTheName()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        // Three edits at once: a new name that must be dropped, an emptied contact that was empty
        // before, and a place name that must be stored.
        type(w, 1024, "Andere naam");
        type(w, 1101, "");
        type(w, 1091, "Lelystad");
        w.clearHints();
        // The hint carries the name of the installation to connect to. The form has to save before
        // that goes on, but under the name the connection was asked for.
        w.sendHint(Hint::AboutToConnect, "Ketelhuis");
        QCOMPARE(name(db, 12), QString("Ketelhuis"));
        QCOMPARE(DatabaseFixture::value(db, "SELECT PlaatsNaam FROM Installaties WHERE InstalNr = 12").toString(),
                 QString("Lelystad"));
        QVERIFY(!w.hints().contains(Hint::InstallationRenamedImplicitly));
        // The form falls back to the stored name, so the dropped edit cannot slip in with a later
        // save.
        QCOMPARE(w.control<QLineEdit>(1024)->text(), QString("Ketelhuis"));

        // An emptied field is stored as NULL.
        QVERIFY(DatabaseFixture::exec(db, "UPDATE Installaties SET Contactpersoon = 'X' WHERE InstalNr = 12"));
        // The contact was written behind the form's back. Going to another installation and back
        // reads the row again, so that the field holds X and emptying it counts as a change.
        w.select({"Zwembad"});
        w.select({"Ketelhuis"});
        type(w, 1101, "");
        save(w);
        QVERIFY(DatabaseFixture::value(db, "SELECT Contactpersoon FROM Installaties WHERE InstalNr = 12").isNull());
    }

    void numberChange_data()
    {
        DatabaseFixture::addBackendColumn();
        DatabaseFixture::addBackendRows();
    }
    // The number moves with the schematic folder and with every row that names it.
    void numberChange()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        seed(db);
        WindowFixture w(db);
        QVERIFY(QDir(w.path(".")).mkpath("InstallSchema/Ketelhuis_00012"));
        // A file inside the folder shows that the contents move along, and that no new empty
        // folder was made instead.
        w.writeFile("InstallSchema/Ketelhuis_00012/pagina1.mdp", "page");
        QVERIFY(w.start());
        // Expected is one row in each table, but two in Subsystems and Subgroepen because of the
        // seed. Checking this before the save makes sure that the same map can serve afterwards
        // for number 13.
        QMap<QString, int> rows = DependantRows::all(1);
        rows["Subsystems"] = 2; // subsystem 2 of the seed
        rows["Subgroepen"] = 2;
        QCOMPARE(DependantRows::count(db, 12), rows);
        type(w, 1023, "13");
        save(w);
        QCOMPARE(w.boxes().texts(), QStringList());
        QCOMPARE(DatabaseFixture::value(db, "SELECT InstalNr FROM Installaties WHERE Naam = 'Ketelhuis'").toInt(), 13);
        QVERIFY(QFile::exists(w.path("InstallSchema/Ketelhuis_00013/pagina1.mdp")));
        QVERIFY(!QFile::exists(w.path("InstallSchema/Ketelhuis_00012")));
        QCOMPARE(DependantRows::count(db, 13), rows);
        QCOMPARE(DependantRows::count(db, 12), DependantRows::all(0));
        // The neighbour keeps its rows, so the move was limited to the number that changed.
        QCOMPARE(DependantRows::count(db, 30), DependantRows::all(1));
        QCOMPARE(w.control<QLineEdit>(1023)->text(), QString("13"));

        // A long name gives its first twelve characters; name and number change together.
        QVERIFY(QDir(w.path(".")).mkpath("InstallSchema/Ketelhuis_00013"));
        // "Ketelhuis De Linde Oost" is cut after twelve characters: nine of Ketelhuis, a space and
        // De. With number 14 that makes "Ketelhuis De_00014", one rename from the folder of 13.
        type(w, 1024, "Ketelhuis De Linde Oost");
        type(w, 1023, "14");
        save(w);
        QVERIFY(QFileInfo(w.path("InstallSchema/Ketelhuis De_00014")).isDir());
        // One table serves as a sample here, since the first half has already compared them all.
        QCOMPARE(DependantRows::count(db, 14)["Plots"], 1);
    }

    void numberRefused_data()
    {
        // The values lie just outside the range, 0 below 1 and 32001 above 32000, and an empty
        // field counts as out of range. A taken number gets past that check, fails in the save and
        // shares its message with a duplicate name.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero") << "0" << "Installatienummer moet tussen 1 t/m 32000 liggen.";
        QTest::newRow("above 32000") << "32001" << "Installatienummer moet tussen 1 t/m 32000 liggen.";
        QTest::newRow("empty") << "" << "Installatienummer moet tussen 1 t/m 32000 liggen.";
        QTest::newRow("taken") << "30"
                               << "Wijziging kan niet opgeslagen worden.\nWaarschijnlijk is de installatienaam "
                                  "reeds aanwezig.";
    }
    void numberRefused()
    {
        QFETCH(QString, number);
        QFETCH(QString, message);
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        type(w, 1023, number);
        type(w, 1091, "Almere");
        save(w);
        QCOMPARE(w.boxes().texts(), QStringList{message});
        // NULL becomes an empty string here, so this says that the place name was not written. The
        // valid field waits along with the refused number.
        QCOMPARE(DatabaseFixture::value(db, "SELECT PlaatsNaam FROM Installaties WHERE InstalNr = 12").toString(),
                 QString());
        QCOMPARE(DependantRows::count(db, 12)["Plots"], 1);
        // The field keeps the refused number, so that the user can see what was wrong with it.
        QCOMPARE(w.control<QLineEdit>(1023)->text(), number);
        QCOMPARE(w.control<QLineEdit>(1091)->text(), QString("Almere"));
        QCOMPARE(*w.frame()->GetInstallationModified(), 1);

        // Put right, the same edits are saved.
        w.boxes().clear();
        // Only the number is typed again. The place name below comes from the first attempt, which
        // shows that the edit was still pending.
        type(w, 1023, "13");
        save(w);
        QCOMPARE(w.boxes().texts(), QStringList());
        QCOMPARE(DatabaseFixture::value(db, "SELECT PlaatsNaam FROM Installaties WHERE InstalNr = 13").toString(),
                 QString("Almere"));
        QCOMPARE(DependantRows::count(db, 13)["Plots"], 1);
        QCOMPARE(*w.frame()->GetInstallationModified(), 0);
    }

    // Another program writing the file: the save waits for it as long as the busy time-out
    // lasts (2 s at this clock scale); past that it says what the data source said and the
    // form keeps what was typed.
    void anotherWriter_data()
    {
        // heldMs is how long the other writer keeps the file locked. One second is within the
        // time-out of two, so the save waits and succeeds; four seconds is past it, so the save
        // gives up.
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<bool>("saved");
        QTest::newRow("held for a second") << 1000 << true;
        QTest::newRow("held past the time-out") << 4000 << false;
    }
    void anotherWriter()
    {
        QFETCH(int, heldMs);
        QFETCH(bool, saved);
        // Set before the database is made, so that the whole test runs at this scale; cleanup()
        // puts it back to 1.
        platform::Clock::setScale(0.4);
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        type(w, 1024, "Ketelhuis Noord");
        type(w, 1091, "Almere");
        WriteLockHolder other;
        // The lock is taken after the form has loaded and the text is typed, so that only the save
        // meets it and the time counts from just before it.
        QVERIFY2(other.hold(db->sqliteFile(), heldMs), qPrintable(other.error()));
        save(w);
        // The lock must be gone before the checks go on: the second save below would otherwise run
        // into it again.
        QVERIFY(other.released());
        QCOMPARE(name(db, 12), saved ? QString("Ketelhuis Noord") : QString("Ketelhuis"));
        // The same in both cases: either the text was stored or it is still waiting. Only the mark
        // and the database tell the difference.
        QCOMPARE(w.control<QLineEdit>(1024)->text(), QString("Ketelhuis Noord"));
        QCOMPARE(w.control<QLineEdit>(1091)->text(), QString("Almere"));
        QCOMPARE(*w.frame()->GetInstallationModified(), saved ? 0 : 1);
        if (saved) {
            QCOMPARE(w.boxes().texts(), QStringList());
            return;
        }
        QCOMPARE(w.boxes().texts().size(), 1);
        const QString text = w.boxes().texts().first();
        // The window's own sentence comes first, then an empty line and the text of the data
        // source. "database is locked" is SQLite's own wording for a file that stayed busy.
        QVERIFY2(text.startsWith("Kan Installaties niet wijzigen.\n\nSQLite-bestand") &&
                     text.contains("database is locked"),
                 qPrintable(text));
        QVERIFY(DatabaseFixture::value(db, "SELECT PlaatsNaam FROM Installaties WHERE InstalNr = 12").isNull());
        // Once the other program is done, the same save goes through.
        w.boxes().clear();
        // Nothing is typed again; the edits and their mark survived the failure, so the command
        // alone is enough.
        save(w);
        QCOMPARE(w.boxes().texts(), QStringList());
        QCOMPARE(name(db, 12), QString("Ketelhuis Noord"));
    }

    // A save that cannot be made says so.
    void rowGoneBehindTheForm()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        w.select({"Ketelhuis", "Ketel   1"});
        // The row disappears while the form still shows it, so the update finds nothing to change.
        // That must count as a failure and not as a save that worked.
        QVERIFY(DatabaseFixture::exec(db, "DELETE FROM Subsystems WHERE InstalNr = 12 AND SubsysNr = 1"));
        type(w, 1027, "Weg");
        save(w);
        QCOMPARE(w.boxes().texts().size(), 1);
        QVERIFY(w.boxes().texts().first().startsWith("Kan Subsystems niet wijzigen."));
        // The mark stays set, so the edit still counts as unsaved.
        QCOMPARE(*w.frame()->GetSubsystemModified(), 1);

        QVERIFY(DatabaseFixture::exec(db, "DELETE FROM Installaties WHERE InstalNr = 12"));
        // The mark of the subsystem is set back by hand as well. Left at 1, the next save would
        // try the vanished subsystem again, and its message would mix with that of the
        // installation.
        w.boxes().clear();
        *w.frame()->GetSubsystemModified() = 0;
        type(w, 1091, "Almere");
        save(w);
        // Not a name that exists: the data source's own text.
        QCOMPARE(w.boxes().texts().size(), 1);
        QVERIFY2(w.boxes().texts().first().startsWith("Kan Installaties niet wijzigen.\n\n"),
                 qPrintable(w.boxes().texts().first()));
        // The reason comes after the general sentence and names the table, so this case can be
        // told from a duplicate name or a locked file.
        QVERIFY(w.boxes().texts().first().endsWith("Het record bestaat niet meer (Installaties)."));
        // Unlike after a refused number or a locked file, the mark is cleared here: the row that
        // the edits belonged to no longer exists.
        QCOMPARE(*w.frame()->GetInstallationModified(), 0);
    }

    void folderRenameFails()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(QDir(w.path(".")).mkpath("InstallSchema/Ketelhuis_00012"));
        // The target already exists and has a subfolder, so the rename is refused; a folder of the
        // new name is never replaced or merged.
        QVERIFY(QDir(w.path(".")).mkpath("InstallSchema/Ketelhuis_00015/bezet"));
        QVERIFY(w.start());
        type(w, 1023, "15");
        save(w);
        // The box names both folders relative to the base, so the user can find them and move the
        // contents by hand.
        QCOMPARE(w.boxes().texts(), QStringList({"Het hernoemen van map InstallSchema/Ketelhuis_00012 naar map "
                                                 "InstallSchema/Ketelhuis_00015 is mislukt."}));
        // The database holds the new number all the same.
        QCOMPARE(DatabaseFixture::value(db, "SELECT InstalNr FROM Installaties WHERE Naam = 'Ketelhuis'").toInt(), 15);
        // Both folders stay as they were. After this the number in the database and that in the
        // folder name differ: 15 against 00012.
        QVERIFY(QFileInfo(w.path("InstallSchema/Ketelhuis_00012")).isDir());
        QVERIFY(QFileInfo(w.path("InstallSchema/Ketelhuis_00015/bezet")).isDir());
    }

    // What the lists cannot show is kept as stored, but for a modem the file no longer lists.
    void valuesTheListsDoNotHold()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        // Written before the window starts, so that the form loads these values from the row like
        // any others.
        QVERIFY(DatabaseFixture::exec(db, "UPDATE Installaties SET Brix_type = 'QM8D', Baudrate = '115200', "
                                          "ModemType = 'Oud modem', SoortVerbinding = 1 WHERE InstalNr = 12"));
        WindowFixture w(db);
        // The modem list comes from this file, and it lists Hayes but not "Oud modem". It has to
        // be there before start().
        w.writeFile("Modem.ini", "[Modems]\nHayes=ATZ\n");
        QVERIFY(w.start());
        // An index of -1 means that nothing is selected. A save that simply took over the shown
        // text would therefore wipe what is stored.
        QCOMPARE(w.control<QComboBox>(1025)->currentIndex(), -1);
        QCOMPARE(w.control<QComboBox>(1014)->currentIndex(), -1);
        QCOMPARE(w.control<QComboBox>(1581)->currentIndex(), -1);
        // An edit elsewhere in the row is needed, because without a change there would be nothing
        // to save.
        type(w, 1091, "Almere");
        save(w);
        const QList<QVariantList> row = DatabaseFixture::rows(
            db, "SELECT Brix_type, Baudrate, ModemType FROM Installaties WHERE InstalNr = 12");
        QCOMPARE(row.first().at(0).toString(), QString("QM8D"));
        QCOMPARE(row.first().at(1).toString(), QString("115200"));
        // The modem is the exception: its name is not in the file, so the save clears it to NULL,
        // while the other two columns keep their stored text.
        QVERIFY(row.first().at(2).isNull());
    }
};

QTEST_MAIN(TestInstallationSave)
#include "tst_installationsave.moc"
