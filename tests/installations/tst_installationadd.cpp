/*
 * Tests adding and deleting installations, some on the add dialog alone and the rest through the
 * running program. The latter seed a fresh database, start a WindowFixture, clear the start-up
 * hints where they count them, and then send a command or a hint. The result is checked in several
 * places that have to agree: the database rows, the main window's installation count, the hints
 * sent to the views, and the tree and form. DependantRows supplies the rows that must go with a
 * deleted installation and stay with the others.
 */
#include "DependantRows.h"
#include "WindowFixture.h"
#include "datastore/DatabaseFixture.h"
#include "datastore/WriteLockHolder.h"

#include "installations/Inst_add.h"
#include "installations/Inst_kz.h"
#include "platform/Clock.h"
#include "shell/CMainFrame.h"
#include "shell/Update_param.h"
#include "shell/database.h"

#include <QTreeWidget>

using platform::IDNO;
using platform::IDYES;
using platform::MB_ICONEXCLAMATION;
using platform::MB_ICONQUESTION;
using platform::MB_OK;
using platform::MB_YESNO;

// The type of a column in proposal_data(); QTest needs it as a meta type to store and fetch the
// values.
Q_DECLARE_METATYPE(QList<int>)

// Adding installations with the add dialog and deleting them with every row that names them.
class TestInstallationAdd : public QObject
{
    Q_OBJECT

    DatabaseFixture m_fixture;

    // Leaves installations 12 and 30 with one row of each kind, so their counts equal all(1) and
    // the next number proposed is 31. A QVERIFY that fails here marks the test as failed but
    // returns from seed() only.
    static void seed(const std::shared_ptr<datastore::DataSource>& db)
    {
        QVERIFY(DatabaseFixture::addInstallation(db, 12, "Ketelhuis"));
        QVERIFY(DatabaseFixture::addInstallation(db, 30, "Zwembad"));
        QVERIFY(DependantRows::add(db, 12));
        QVERIFY(DependantRows::add(db, 30));
    }
    static int rows(const std::shared_ptr<datastore::DataSource>& db)
    {
        return DatabaseFixture::value(db, "SELECT COUNT(*) FROM Installaties").toInt();
    }
    // Opens the add dialog through the document's command and answers it.
    static void add(WindowFixture& w, const QString& number, const QString& name)
    {
        // The command returns with the dialog still open, so it can be filled in from here.
        w.frame()->RouteCommand(32797);
        Inst_add* dialog = w.form()->addDialog();
        QVERIFY(dialog);
        // A null number keeps the one the dialog proposes; an empty but non-null string would
        // clear the field.
        if (!number.isNull())
            dialog->numberEdit()->setText(number);
        dialog->nameEdit()->setText(name);
        // Controls are named after their numbers; "1" is the OK button.
        dialog->findChild<QPushButton*>("1")->click();
        // The dialog is gone whether the database took the installation or refused it. Input the
        // dialog itself rejects would keep it open, so this helper is for valid input only.
        QVERIFY(!w.form()->addDialog());
    }

private Q_SLOTS:
    // Runs after a failed test too, so the clock scale of anotherWriter() does not reach the next
    // test.
    void cleanup() { platform::Clock::setScale(1); }

    // The add dialog opens at start only when there is no installation yet.
    void addDialogAtStart_data()
    {
        QTest::addColumn<bool>("installations");
        QTest::newRow("empty database") << false;
        QTest::newRow("with installations") << true;
    }
    void addDialogAtStart()
    {
        QFETCH(bool, installations);
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        if (installations)
            seed(db);
        // The seeding comes before this, because start-up decides on the dialog from what it finds
        // in the database.
        WindowFixture w(db);
        QVERIFY(w.start());
        QCOMPARE(w.form()->addDialog() != nullptr, !installations);
        QCOMPARE(*w.frame()->GetInstallationCount(), installations ? 2 : 0);
    }

    // The proposal is one more than the highest number up to 32000. Gaps are not filled: 1, 2, 7
    // gives 8 and not 3. With 32000 taken the next would be 32001, outside the range, so the field
    // stays empty; 32500 is passed over, so 3 leads to 4.
    void proposal_data()
    {
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("empty database") << QList<int>{} << "1";
        QTest::newRow("after the highest") << QList<int>{1, 2, 7} << "8";
        QTest::newRow("32000 taken") << QList<int>{5, 32000} << "";
        QTest::newRow("above 32000 not counted") << QList<int>{3, 32500} << "4";
    }
    void proposal()
    {
        QFETCH(QList<int>, numbers);
        QFETCH(QString, proposed);
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        for (int n : numbers)
            QVERIFY(DatabaseFixture::addInstallation(db, n, QStringLiteral("Installatie %1").arg(n)));
        // The dialog is made without a main window; it needs only the database.
        Inst_add dialog(nullptr, db);
        QCOMPARE(dialog.numberEdit()->text(), proposed);
        // Five positions hold the highest number, 32000.
        QCOMPARE(dialog.numberEdit()->maxLength(), 5);
        QCOMPARE(dialog.nameEdit()->maxLength(), 50);
        // The cursor starts in the first field that still needs input: the name when a number is
        // proposed, otherwise the number.
        QCOMPARE(dialog.focusWidget(), proposed.isEmpty() ? dialog.numberEdit() : dialog.nameEdit());
    }

    // Covers both ends of the range and a missing number. The length counts after cleaning: in
    // "Ab/c" the slash becomes a blank, and "Ab c" has just the four characters needed, while
    // "A-B" has three. The brackets in "Sporthal (oud)" are kept.
    void validation_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("accepted");
        QTest::newRow("zero") << "0" << "Gebouw" << "Installatienummer moet tussen 1 t/m 32000 liggen." << "";
        QTest::newRow("32001") << "32001" << "Gebouw" << "Installatienummer moet tussen 1 t/m 32000 liggen." << "";
        QTest::newRow("no number") << "" << "Gebouw" << "Installatienummer moet tussen 1 t/m 32000 liggen." << "";
        QTest::newRow("cleaned to four") << "12" << "Ab/c" << "" << "Ab c";
        QTest::newRow("three characters") << "12" << "A-B"
                                          << "Installatienaam moet minstens vier karakters lang zijn." << "";
        QTest::newRow("32000") << "32000" << "Sporthal (oud)" << "" << "Sporthal (oud)";
    }
    void validation()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, accepted);
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        // Has to exist before the click, so that a message box is recorded instead of waiting for
        // an operator.
        platform::MessageBoxScript boxes;
        Inst_add dialog(nullptr, db);
        dialog.show();
        dialog.numberEdit()->setText(number);
        dialog.nameEdit()->setText(name);
        dialog.findChild<QPushButton*>("1")->click();
        // An empty message in the row means that the input is accepted.
        if (message.isEmpty()) {
            QCOMPARE(boxes.texts(), QStringList());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.m_Name, accepted);
            QCOMPARE(dialog.m_Number, number.toInt());
        } else {
            QCOMPARE(boxes.texts(), QStringList{message});
            QCOMPARE(boxes.shown().first().type, unsigned(MB_OK | MB_ICONEXCLAMATION));
            // A refusal leaves the dialog open with the cursor in the field concerned.
            // "Installatienummer" contains "nummer" and "Installatienaam" does not, which tells
            // the two messages apart.
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.focusWidget(), message.contains("nummer") ? dialog.numberEdit() : dialog.nameEdit());
        }
    }

    // The new installation gets the first entry of [Modems]: Hayes with ATZ, not USR. An empty
    // section must not run on into the next one, so X=Y is not taken.
    void newInstallation_data()
    {
        QTest::addColumn<QByteArray>("modemIni");
        QTest::addColumn<QString>("modem");
        QTest::addColumn<QString>("init");
        QTest::newRow("first modem of the file") << QByteArray("[Modems]\nHayes=ATZ\nUSR=AT&F1\n") << "Hayes" << "ATZ";
        QTest::newRow("empty section") << QByteArray("[Modems]\n[Andere]\nX=Y\n") << "" << "";
        QTest::newRow("no file") << QByteArray() << "" << "";
    }
    void newInstallation()
    {
        QFETCH(QByteArray, modemIni);
        QFETCH(QString, modem);
        QFETCH(QString, init);
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        // The file has to be there before start(). Empty bytes stand for no file at all.
        if (!modemIni.isEmpty())
            w.writeFile("Modem.ini", modemIni);
        QVERIFY(w.start());
        w.clearHints();
        // The null number keeps the proposal, 31, which follows the seeded 12 and 30.
        add(w, QString(), "Nieuw gebouw");
        QCOMPARE(w.boxes().texts(), QStringList());
        QCOMPARE(w.hints().count(Hint::InstallationAdded), 1);
        QCOMPARE(w.paramOf(Hint::InstallationAdded).a, QString("Nieuw gebouw"));
        QCOMPARE(*w.frame()->GetInstallationCount(), 3);
        // The new entry becomes the current one in the tree, and the form shows its name and
        // number.
        QCOMPARE(w.tree()->tree()->currentItem()->text(0), QString("Nieuw gebouw"));
        QCOMPARE(w.control<QLineEdit>(1024)->text(), QString("Nieuw gebouw"));
        QCOMPARE(w.control<QLineEdit>(1023)->text(), QString("31"));

        // The checks below go by position, so the order of these columns matters: 0 to 10 have an
        // expected value, 11 to 20 have to be NULL.
        const QList<QVariantList> row = DatabaseFixture::rows(
            db, "SELECT Brix_type, Baudrate, Pariteit, Lengtebits, Stopbits, SoortVerbinding, ModemType, "
                "Initialisatiestring, SorvanePoort, TypeModemKiezer, Cnf_opgehaald, Modemnummer, Wachtwoord, "
                "SorvaneWachtwoord, SorvaneVersie, UserModemConnect, UserModemBaudrate, UserModemToCommandMode, "
                "UserModemHangUp, UserModemSetInTextMode, PlaatsNaam FROM Installaties WHERE InstalNr = 31");
        // Checked first, because first() may not be called on an empty list.
        QCOMPARE(row.size(), 1);
        const QVariantList& r = row.first();
        QCOMPARE(r[0].toString(), QString("QM5B"));
        QCOMPARE(r[1].toString(), QString("9600"));
        QCOMPARE(r[2].toString(), QString("Geen"));
        QCOMPARE(r[3].toInt(), 8);
        QCOMPARE(r[4].toInt(), 1);
        QCOMPARE(r[5].toInt(), 1);
        // Tells NULL from an empty text, which toString() alone would not: without a modem both
        // fields are stored as NULL.
        QCOMPARE(r[6].isNull(), modem.isEmpty());
        QCOMPARE(r[6].toString(), modem);
        QCOMPARE(r[7].isNull(), init.isEmpty());
        QCOMPARE(r[7].toString(), init);
        QCOMPARE(r[8].toString(), QString("rs1"));
        QCOMPARE(r[9].toString(), QString("Geen"));
        QCOMPARE(r[10].toInt(), 0);
        // The position is the failure message, so a wrong column can be found.
        for (int i = 11; i < r.size(); ++i)
            QVERIFY2(r[i].isNull(), qPrintable(QString::number(i)));
        // Shown as a modem installation; the dialler fields are off.
        QCOMPARE(w.control<QComboBox>(1026)->currentText(), QString("Modem"));
        QVERIFY(!w.enabled(1058) && !w.enabled(1051) && !w.enabled(1060));
    }

    // Each row clashes in one field only: 40 is free while "Zwembad" exists, and 12 is taken while
    // the name is new. Both lead to the same message.
    void refusedNewInstallation_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("name exists") << "40" << "Zwembad";
        QTest::newRow("number exists") << "12" << "Nieuw gebouw";
    }
    void refusedNewInstallation()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        w.clearHints();
        add(w, number, name);
        QCOMPARE(w.boxes().texts(), QStringList({"Nieuwe installatie kan niet toegevoegd worden.\nWaarschijnlijk is "
                                                 "de installatienaam of -nummer reeds aanwezig."}));
        // A refusal changes neither the table nor the count, and sends no hint.
        QCOMPARE(rows(db), 2);
        QCOMPARE(*w.frame()->GetInstallationCount(), 2);
        QVERIFY(!w.hints().contains(Hint::InstallationAdded));
        // The rows of the installation that has the number are untouched.
        QCOMPARE(DependantRows::count(db, 12), DependantRows::all(1));
    }

    // Another program writing the file: the add waits for it as long as the busy time-out
    // lasts (2 s at this clock scale), and past that says what the data source said.
    void anotherWriter_data()
    {
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<bool>("added");
        // One second stays inside the two-second time-out and four seconds go past it, both by a
        // wide margin.
        QTest::newRow("held for a second") << 1000 << true;
        QTest::newRow("held past the time-out") << 4000 << false;
    }
    void anotherWriter()
    {
        QFETCH(int, heldMs);
        QFETCH(bool, added);
        // Set before the database is made and the program starts, so that both run on the
        // shortened clock.
        platform::Clock::setScale(0.4);
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        w.clearHints();
        WriteLockHolder other;
        // The lock is taken before the add begins, so the add is sure to meet it. It is a lock on
        // the SQLite file, which is why this test has no rows for other backends.
        QVERIFY2(other.hold(db->sqliteFile(), heldMs), qPrintable(other.error()));
        add(w, "40", "Nieuw gebouw");
        QVERIFY(other.released());
        QCOMPARE(rows(db), added ? 3 : 2);
        QCOMPARE(w.hints().count(Hint::InstallationAdded), added ? 1 : 0);
        QCOMPARE(*w.frame()->GetInstallationCount(), added ? 3 : 2);
        if (added) {
            QCOMPARE(w.boxes().texts(), QStringList());
            return;
        }
        QCOMPARE(w.boxes().texts().size(), 1);
        const QString text = w.boxes().texts().first();
        // The message holds the program's own sentence, the data source's text and, inside that,
        // SQLite's own error.
        QVERIFY2(text.startsWith("Kan geen nieuwe installatie toevoegen.\n\nSQLite-bestand") &&
                     text.contains("database is locked"),
                 qPrintable(text));
        QCOMPARE(DependantRows::count(db, 12), DependantRows::all(1));
    }

    // Rows an installation deleted by an older program left behind are not taken over.
    void leftoverRowsAreNotInherited()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        // This fills the dependent tables but not Installaties, so the rows of 50 belong to no
        // installation.
        QVERIFY(DependantRows::add(db, 50));
        WindowFixture w(db);
        QVERIFY(w.start());
        add(w, "50", "Opvolger");
        QCOMPARE(rows(db), 3);
        // Adding 50 must have removed the rows that stood under that number.
        QCOMPARE(DependantRows::count(db, 50), DependantRows::all(0));
        // Children follow their parent in these lines, so a subsystem under the new entry would
        // have come last instead.
        QCOMPARE(w.treeLines().last(), QString("Opvolger"));
    }

    void deleteAsksAndTakesEveryRow_data()
    {
        DatabaseFixture::addBackendColumn();
        DatabaseFixture::addBackendRows();
    }
    void deleteAsksAndTakesEveryRow()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        // The selection is on a subsystem; what is deleted is the installation above it.
        w.select({"Ketelhuis", "Ketel   1"});

        // The answer is prepared first, because the question is asked while sendHint() runs.
        w.boxes().answer(IDNO);
        w.sendHint(Hint::DeleteInstallation);
        QCOMPARE(w.boxes().texts(), QStringList{"Weet U zeker dat U installatie 12 Ketelhuis wilt verwijderen ?"});
        QCOMPARE(w.boxes().shown().first().type, unsigned(MB_YESNO | MB_ICONQUESTION));
        QCOMPARE(rows(db), 2);

        // Empties the script, so that the single box counted below is the second question.
        w.boxes().clear();
        w.boxes().answer(IDYES);
        w.clearHints();
        // This time through the menu command instead of the hint, so both ways to the delete are
        // covered.
        w.frame()->RouteCommand(32798);
        QCOMPARE(w.boxes().texts().size(), 1);
        QCOMPARE(rows(db), 1);
        QCOMPARE(DependantRows::count(db, 12), DependantRows::all(0));
        // The other installation keeps its rows, which shows that the deletes are limited to
        // number 12.
        QCOMPARE(DependantRows::count(db, 30), DependantRows::all(1));
        QCOMPARE(w.hints().count(Hint::InstallationDeleted), 1);
        QCOMPARE(w.paramOf(Hint::InstallationDeleted).a, QString("Ketelhuis"));
        QCOMPARE(*w.frame()->GetInstallationCount(), 1);
        // The remaining installation moves up in the tree and is loaded into the form.
        QCOMPARE(w.treeLines().first(), QString("Zwembad"));
        QCOMPARE(w.control<QLineEdit>(1024)->text(), QString("Zwembad"));

        // A later installation with the same number starts empty.
        add(w, "12", "Nieuw ketelhuis");
        // Neither the delete nor the new installation leaves old rows to be found under 12.
        QCOMPARE(DependantRows::count(db, 12), DependantRows::all(0));
    }

    void connectedInstallationIsNotDeleted()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        // The connection is matched to the entry by name, so the name and the link state are both
        // set.
        w.frame()->GetInstallation()->m_Naam = "Ketelhuis";
        *w.frame()->GetLinkState() = 2;
        w.sendHint(Hint::DeleteInstallation);
        // The only box is the refusal: the question is not asked, so no answer is prepared.
        QCOMPARE(w.boxes().texts(), QStringList({"Installatie 12 Ketelhuis kan niet verwijderd worden omdat er nog "
                                                 "verbinding is met deze installatie."}));
        QCOMPARE(w.boxes().shown().first().type, unsigned(MB_OK | MB_ICONEXCLAMATION));
        QCOMPARE(rows(db), 2);
        QCOMPARE(DependantRows::count(db, 12), DependantRows::all(1));
    }

    void deletingTheLastEmptiesTheForm()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        QVERIFY(DatabaseFixture::addInstallation(db, 12, "Ketelhuis"));
        QVERIFY(DependantRows::add(db, 12));
        // Gives the form a place name and a connection type other than that of a new installation,
        // so the checks below show that the fields were really reset.
        QVERIFY(DatabaseFixture::exec(db, "UPDATE Installaties SET PlaatsNaam = 'Almere', SoortVerbinding = 0"));
        WindowFixture w(db);
        QVERIFY(w.start());
        // A subgroup is selected, so that the subsystem and subgroup groups have something to show
        // before the delete hides them.
        w.select({"Ketelhuis", "Ketel   1", "KL:00 Ketelgroep"});
        w.boxes().answer(IDYES);
        w.sendHint(Hint::DeleteInstallation);
        QCOMPARE(rows(db), 0);
        QCOMPARE(*w.frame()->GetInstallationCount(), 0);
        QCOMPARE(w.treeLines(), QStringList());
        for (int id : {1024, 1023, 1091})
            QCOMPARE(w.control<QLineEdit>(id)->text(), QString());
        // The connection type goes back to "Modem", the one a new installation gets.
        QCOMPARE(w.control<QComboBox>(1026)->currentText(), QString("Modem"));
        for (int id : {1023, 1024, 1025, 1026, 1020, 1014})
            QVERIFY2(!w.enabled(id), qPrintable(QString::number(id)));
        QVERIFY(!w.shown(InstFormControls::kSubsystemGroup));
        QVERIFY(!w.shown(InstFormControls::kSubgroupGroup));
        // With nothing left, delete does nothing.
        w.boxes().clear();
        // No answer is prepared, since no question may appear.
        w.sendHint(Hint::DeleteInstallation);
        QCOMPARE(w.boxes().texts(), QStringList());
    }
};

QTEST_MAIN(TestInstallationAdd)
#include "tst_installationadd.moc"
