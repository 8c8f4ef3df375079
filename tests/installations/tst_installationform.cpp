/*
 * Drives the installation form through a complete window on an SQLite database and checks both the
 * widgets and the stored rows. A test first obtains its database, fills it where needed and writes
 * a modem file if it wants one, and only then constructs and starts the window, because the form
 * already shows an installation at start. After that it selects tree entries, sends hints or
 * commands, or operates the controls, and reads the result back by control number. Frame state
 * such as the link state, the page and the modified flags is reached through pointers, so a test
 * can both read and set it without a real connection.
 */
#include "WindowFixture.h"
#include "datastore/DatabaseFixture.h"

#include "common/CGridCtrl.h"
#include "datastore/Orvelix_db.h"
#include "installations/Inst_kz.h"
#include "link/UserModemInstell.h"
#include "shell/CMainFrame.h"
#include "shell/Update_param.h"
#include "shell/database.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QMenu>
#include <QTreeWidget>

using platform::IDNO;
using platform::IDYES;

// The installation form: what it shows for a selection, its field sets per controller type,
// the lock while connected, the pages, the first start without installations, and the
// connection settings with the modem list.
class TestInstallationForm : public QObject
{
    Q_OBJECT

    DatabaseFixture m_fixture;

    // Sets columns of one installation row. The assignments go into the SQL text as they are, with
    // one placeholder per value, and the values bind by position. A failing QVERIFY leaves only
    // this helper, not the test that called it.
    static void setColumns(const std::shared_ptr<datastore::DataSource>& db, int nr,
                           const QString& assignments, const QVariantList& values)
    {
        // The number goes last because the placeholder of the WHERE clause comes after those of
        // the assignments. With {"Seralo"} and nr 40 the bound list is {"Seralo", 40}.
        QVariantList all = values;
        all << nr;
        QVERIFY(DatabaseFixture::exec(db, "UPDATE Installaties SET " + assignments + " WHERE InstalNr = ?", all));
    }

    // Ketelhuis (QM8A, 12) with subsystem 1 and subgroup KL:00; Zwembad (QM7B, 30) likewise;
    // Seralo (QM8A with a Seralo dialler, 40) with subsystems 0 and 1.
    static void seed(const std::shared_ptr<datastore::DataSource>& db)
    {
        QVERIFY(DatabaseFixture::addInstallation(db, 12, "Ketelhuis", "QM8A"));
        QVERIFY(DatabaseFixture::addInstallation(db, 30, "Zwembad", "QM7B"));
        QVERIFY(DatabaseFixture::addInstallation(db, 40, "Seralo gebouw", "QM8A"));
        // Seventeen columns and seventeen values in the same order; a column added in the middle
        // needs its value at the same position. The values differ from each other, so a field that
        // loads the wrong column shows up in loadsTheSelection.
        setColumns(db, 12,
                   "PlaatsNaam = ?, StraatNaam = ?, Postcode = ?, Versie = ?, SoortVerbinding = ?, "
                   "Modemnummer = ?, Initialisatiestring = ?, ModemType = ?, Baudrate = ?, "
                   "Pariteit = ?, Stopbits = ?, Lengtebits = ?, Wachtwoord = ?, TypeModemKiezer = ?, "
                   "SorvanePoort = ?, SorvaneVersie = ?, SorvaneWachtwoord = ?",
                   {"Almere", "Dorpsstraat 1", "1234 AB", "5.00", 1, "0365551234", "ATZ", "Hayes",
                    "57600", "Even", 2, 7, "geheim", "Sorvane", "rs2", "1.2", "sv"});
        setColumns(db, 40, "TypeModemKiezer = ?", {"Seralo"});
        // Both installations get the same subsystem and subgroup, so differences in the visible
        // fields between them come from the controller type and not from the tree below it.
        for (int nr : {12, 30}) {
            const long s = DatabaseFixture::addSubsystem(db, nr, 1, "Ketel");
            QVERIFY(DatabaseFixture::addSubgroup(db, s, "KL:00", "Ketelgroep", "Ketel", 9) > 0);
        }
        // The key of subsystem 0 is kept because the update below goes by SubsysID. Subsystem 1
        // gets no such values, which seraloSubsystem uses to see that labels are emptied again.
        const long s0 = DatabaseFixture::addSubsystem(db, 40, 0, "Seralo");
        DatabaseFixture::addSubsystem(db, 40, 1, "Regelaar");
        // The cast to qlonglong is needed because QVariant has no constructor for long and the
        // call would be ambiguous.
        QVERIFY(DatabaseFixture::exec(db,
                                      "UPDATE Subsystems SET Projectnr = ?, Subsys_versie = ?, Brix_type = ?, "
                                      "Iden_nr = ?, Configuratie_status = ?, Lan_type = ?, Modem_aanwezig = ? "
                                      "WHERE SubsysID = ?",
                                      {"P-77", "3.10", "Seralo", 4711, 2, "Master", true, qlonglong(s0)}));
    }

    // Two modems in a fixed order: modemList expects Hayes at index 0 and USR at index 1. Each key
    // is the name in the list, and its value is the string that ends up in field 1019.
    static QByteArray modemIni()
    {
        return "[Modems]\r\nHayes=ATZ\r\nUSR=AT&F1\r\n";
    }

private Q_SLOTS:
    void loadsTheSelection()
    {
        // The macro supplies db. The rows must be in it before start(), since the first checks
        // read the form without any selection by the test.
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        w.writeFile("Modem.ini", modemIni());
        QVERIFY(w.start());

        // The first installation, shown at start.
        QCOMPARE(w.control<QLineEdit>(1024)->text(), QString("Ketelhuis"));
        QCOMPARE(w.control<QLineEdit>(1023)->text(), QString("12"));
        QCOMPARE(w.control<QLineEdit>(1091)->text(), QString("Almere"));
        QCOMPARE(w.control<QLineEdit>(1097)->text(), QString("Dorpsstraat 1"));
        QCOMPARE(w.control<QLineEdit>(1092)->text(), QString("1234 AB"));
        // The database holds "5.00"; the form puts the V in front.
        QCOMPARE(w.control<QLabel>(1030)->text(), QString("V5.00"));
        QCOMPARE(w.control<QComboBox>(1025)->currentText(), QString("QM8A"));
        QCOMPARE(w.control<QComboBox>(1026)->currentText(), QString("Modem"));
        QCOMPARE(w.control<QLineEdit>(1022)->text(), QString("0365551234"));
        QCOMPARE(w.control<QComboBox>(1581)->currentText(), QString("Hayes"));
        QCOMPARE(w.control<QLineEdit>(1019)->text(), QString("ATZ"));
        QCOMPARE(w.control<QComboBox>(1014)->currentText(), QString("57600"));
        QCOMPARE(w.control<QComboBox>(1016)->currentText(), QString("Even"));
        QCOMPARE(w.control<QComboBox>(1015)->currentText(), QString("2"));
        QCOMPARE(w.control<QComboBox>(1017)->currentText(), QString("7"));
        QCOMPARE(w.control<QComboBox>(1084)->currentText(), QString("Sorvane"));
        QCOMPARE(w.control<QComboBox>(1051)->currentText(), QString("rs2"));
        QCOMPARE(w.control<QLabel>(1060)->text(), QString("1.2"));
        // The passwords show as dots.
        QCOMPARE(w.control<QLineEdit>(1020)->text(), QString("geheim"));
        // text() returns the real text in password mode too, so the dots can only be checked
        // through the echo mode.
        QCOMPARE(w.control<QLineEdit>(1020)->echoMode(), QLineEdit::Password);
        QCOMPARE(w.control<QLineEdit>(1058)->echoMode(), QLineEdit::Password);
        // Loading marks nothing as changed.
        QCOMPARE(*w.frame()->GetInstallationModified(), 0);
        // Filling the form changes the same widgets a user changes, and a change by the user sets
        // these flags, as connectionKinds shows. Loading therefore has to leave both at 0.
        QCOMPARE(*w.frame()->GetSubsystemModified(), 0);
        // With only an installation selected, the groups for the levels below it stay hidden.
        QVERIFY(!w.shown(InstFormControls::kSubsystemGroup));
        QVERIFY(!w.shown(InstFormControls::kSubgroupGroup));
        QVERIFY(!w.shown(1488));
        QCOMPARE(w.startBoxes(), QStringList());

        // The subgroup of a QM8A: every detail.
        w.select({"Ketelhuis", "Ketel   1", "KL:00 Ketelgroep"});
        // The full set for a subgroup. Field 1107 is not part of it; it belongs to subsystem 0 of
        // a Seralo installation.
        for (int id : {1027, 1013, 1061, 1028, 1029, 1034, 1035, 1031, 1039, 1037, 1085, 1043, 1041,
                       1047, 1055, 1052, 1057, 1053})
            QVERIFY2(w.shown(id), qPrintable(QString::number(id)));
        QVERIFY(!w.shown(1107));
        QCOMPARE(w.control<QLabel>(1057)->text(), QString("10"));
        QCOMPARE(w.control<QLabel>(1053)->text(), QString("Ketel"));
        QCOMPARE(w.control<QLabel>(1041)->text(), QString("Nee"));
        // The unit is a separate label next to value 1034 and has to be shown and hidden together
        // with it. The null check comes first so that a missing label fails the test instead of
        // crashing it.
        QVERIFY(w.child<QLabel>("1034.unit") && !w.child<QLabel>("1034.unit")->isHidden());

        // A hint without a name changes nothing.
        w.sendHint(Hint::InstallationSelected, "");
        QCOMPARE(w.control<QLineEdit>(1024)->text(), QString("Ketelhuis"));
        // The same hint straight to the form with a null parameter: it must cope with both an
        // empty name and no parameter at all, and keep the current installation.
        w.form()->OnUpdate(nullptr, Hint::InstallationSelected, nullptr);
        QCOMPARE(w.control<QLineEdit>(1024)->text(), QString("Ketelhuis"));
    }

    void smallControllerShowsNamesOnly()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        // The same path as in loadsTheSelection, but on a QM7B: of the details only 1027 and 1047
        // remain.
        w.select({"Zwembad", "Ketel   1", "KL:00 Ketelgroep"});
        QVERIFY(w.shown(1027));
        QVERIFY(w.shown(1047));
        for (int id : {1013, 1061, 1028, 1029, 1034, 1035, 1031, 1039, 1037, 1085, 1043, 1041, 1107,
                       1055, 1052, 1057, 1053})
            QVERIFY2(!w.shown(id), qPrintable(QString::number(id)));
        // isVisibleTo also counts a hidden parent between the label and the form, while isHidden
        // looks only at the label itself.
        QVERIFY(!w.child<QLabel>("1034.unit")->isVisibleTo(w.form()));
    }

    void seraloSubsystem()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        w.select({"Seralo gebouw", "Seralo   0"});
        // Subsystem 0 behind a Seralo dialler has its own field set: 1107 appears, while fields
        // such as 1013 and 1041 disappear.
        for (int id : {1031, 1085, 1107, 1061, 1028, 1029})
            QVERIFY2(w.shown(id), qPrintable(QString::number(id)));
        QVERIFY(!w.child<QLabel>("1029.label")->isHidden());
        for (int id : {1013, 1041, 1034, 1035, 1037, 1039, 1043})
            QVERIFY2(!w.shown(id), qPrintable(QString::number(id)));
        QCOMPARE(w.control<QLabel>(1107)->text(), QString("P-77"));
        QCOMPARE(w.control<QLabel>(1061)->text(), QString("V3.10"));
        QCOMPARE(w.control<QLabel>(1028)->text(), QString("Seralo"));
        QCOMPARE(w.control<QLabel>(1029)->text(), QString("4711"));
        QCOMPARE(w.control<QLabel>(1031)->text(), QString("FAM"));
        QCOMPARE(w.control<QLabel>(1085)->text(), QString("Master"));
        // Subsystem 1 of the same installation has the full set again.
        w.select({"Seralo gebouw", "Regelaar   1"});
        QVERIFY(w.shown(1013));
        QVERIFY(!w.shown(1107));
        // The label showed "FAM" for subsystem 0. Subsystem 1 has no value for it, so the old text
        // must be cleared and not left standing.
        QCOMPARE(w.control<QLabel>(1031)->text(), QString());
    }

    void lockedWhileConnected()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        // Connection kind 1 is needed for the unlock check at the end: with kind 0 the fields 1022
        // and 1581 are off even without a lock.
        setColumns(db, 30, "SoortVerbinding = ?", {1});
        WindowFixture w(db);
        QVERIFY(w.start());
        const QList<int> lockSet = {1023, 1024, 1025, 1101, 1103, 1091, 1097, 1094, 1092, 1026, 1022,
                                    1019, 1581, 1488, 1020, 1014, 1016, 1015, 1017, 1058, 1051, 1084, 1060};
        *w.frame()->GetLinkState() = 2;
        // The lock needs both the link state 2 and the name of the connected installation. Both
        // are set before the selection, because selecting is what applies the lock here.
        w.frame()->GetInstallation()->m_Naam = "Zwembad";
        w.select({"Zwembad"});
        for (int id : lockSet)
            QVERIFY2(!w.enabled(id), qPrintable(QString::number(id)));
        QVERIFY(!w.child<QLabel>("1581.label")->isEnabled());
        // Another installation is not locked.
        w.select({"Ketelhuis"});
        QVERIFY(w.enabled(1024));
        w.select({"Zwembad"});
        // Going away and back must lock again; the lock follows the selected name each time and is
        // not a one-time action.
        QVERIFY(!w.enabled(1024));

        // The session ended: hint 4 unlocks, by the document or through the published form.
        *w.frame()->GetLinkState() = 0;
        Update_param p;
        p.a = "Zwembad";
        QVERIFY(theInstallationForm == w.form());
        // The link state is already back at 0 when the hint arrives, and the parameter carries the
        // installation name. The fields must come back without a new selection.
        theInstallationForm->UpdateForm(Hint::SessionEnded, &p);
        for (int id : {1023, 1024, 1091, 1094, 1097, 1092, 1101, 1103, 1025, 1026, 1020, 1022, 1581})
            QVERIFY2(w.enabled(id), qPrintable(QString::number(id)));
        // Modem kind with dialler "Geen": the dialler fields stay off.
        QVERIFY(!w.enabled(1058));
        // The dialler choice itself is on, because the kind is modem; only the fields that depend
        // on a chosen dialler stay off.
        QVERIFY(w.enabled(1084));
    }

    void pages()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        w.select({"Ketelhuis", "Ketel   1", "KL:00 Ketelgroep"});
        w.sendHint(Hint::ShowShadowPage);
        // Page 1 is the shadow page with the grid, page 0 the installation page with the fields.
        // The frame keeps the number, and the two sets are never visible together here.
        QCOMPARE(*w.frame()->GetInstallationPage(), 1);
        QVERIFY(!w.form()->grid()->isHidden());
        for (int group : w.form()->controls().groups())
            QVERIFY(!w.shown(group));
        // On the shadow page a selection without a subgroup empties the grid.
        w.form()->grid()->SetRowCount(3);
        w.select({"Ketelhuis"});
        // The three rows were put in by hand so that emptying the grid can be seen; an already
        // empty grid would pass without any work by the form.
        QCOMPARE(w.form()->grid()->GetRowCount(), 0);

        // This selection is made while the shadow page is still up. Switching back must show the
        // fields for it: those of the installation and the subsystem, but not the subgroup group.
        w.select({"Ketelhuis", "Ketel   1"});
        w.sendHint(Hint::ShowInstallationPage);
        QCOMPARE(*w.frame()->GetInstallationPage(), 0);
        QVERIFY(w.form()->grid()->isHidden());
        QVERIFY(w.shown(1024));
        QVERIFY(w.shown(1026));
        QVERIFY(w.shown(1084));
        // Showing the groups again must not bring up this button, which is hidden on the
        // installation page as well.
        QVERIFY(!w.shown(1488));
        QVERIFY(w.shown(1027));
        QVERIFY(w.shown(1029));
        QVERIFY(!w.shown(InstFormControls::kSubgroupGroup));

        // The form's commands and menus follow the page.
        auto enabled = [&](unsigned id) {
            // A new CCmdUI for every question, so the answer for one command cannot carry over to
            // the next.
            platform::CCmdUI ui(id);
            w.form()->OnUpdateCmdMsg(ui);
            return ui.m_enabled;
        };
        // On the installation page 32863 is available and its counterpart 32864 is not. Running
        // 32863 swaps the two and also turns 32797 off.
        QVERIFY(enabled(32797) && enabled(32798) && enabled(32863) && !enabled(32864));
        QVERIFY(w.form()->OnCmdMsg(32863));
        QVERIFY(!enabled(32863) && enabled(32864) && !enabled(32797));
        // The caller owns the menu. It is built while the shadow page is up, so its first entry is
        // enabled, and triggering it leads back to page 0.
        std::unique_ptr<QMenu> menu = w.form()->ContextMenu();
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(0)->text(), QString("Installatiegegevens"));
        QVERIFY(menu->actions().at(0)->isEnabled());
        menu->actions().at(0)->trigger();
        QCOMPARE(*w.frame()->GetInstallationPage(), 0);
    }

    void firstStartAsksForAnInstallation()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        // No seed here: the missing installations are what makes start() open the dialog for
        // adding one.
        WindowFixture w(db);
        w.writeFile("Modem.ini", modemIni());
        QVERIFY(w.start());
        QCOMPARE(*w.frame()->GetInstallationCount(), 0);
        Inst_add* dialog = w.form()->addDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        // The dialog is application modal, yet start() has already returned, so the test can
        // operate it directly without a timer as in extraModemStrings.
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        // With an empty table the proposed number is 1.
        QCOMPARE(dialog->numberEdit()->text(), QString("1"));
        dialog->nameEdit()->setText("Eerste gebouw");
        // The buttons are found by object name: "1" confirms, "2" cancels.
        dialog->findChild<QPushButton*>("1")->click();

        // The click does all the work before it returns: the count, the tree, the form and the row
        // in the database are checked at once, without a save command.
        QCOMPARE(*w.frame()->GetInstallationCount(), 1);
        QCOMPARE(w.treeLines(), QStringList{"Eerste gebouw"});
        QCOMPARE(w.control<QLineEdit>(1024)->text(), QString("Eerste gebouw"));
        // The new installation starts with the first modem of the file, which is why this test
        // writes Modem.ini.
        QCOMPARE(w.control<QComboBox>(1581)->currentText(), QString("Hayes"));
        QVERIFY(w.enabled(1024));
        QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM Installaties").toInt(), 1);
    }

    void firstStartCancelledLeavesTheFormDisabled()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        WindowFixture w(db);
        QVERIFY(w.start());
        QVERIFY(w.form()->addDialog());
        w.form()->addDialog()->findChild<QPushButton*>("2")->click();
        // After closing, addDialog() returns null, so its result must not be kept across the
        // click.
        QVERIFY(!w.form()->addDialog());
        // Without an installation there is nothing to edit, so the fields stay off;
        // firstStartAsksForAnInstallation shows that adding one turns 1024 on.
        for (int id : {1023, 1024, 1025, 1026, 1022, 1019, 1581, 1020, 1014, 1084})
            QVERIFY2(!w.enabled(id), qPrintable(QString::number(id)));
        QCOMPARE(*w.frame()->GetInstallationCount(), 0);
    }

    void connectionKinds()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        w.writeFile("Modem.ini", modemIni());
        QVERIFY(w.start());
        auto* kind = w.control<QComboBox>(1026);
        auto* numberLabel = w.child<QLabel>("1021");
        auto* initLabel = w.child<QLabel>("1018");

        // Modem, a modem of the list, dialler Sorvane.
        QCOMPARE(numberLabel->text(), QString("Modemnr."));
        // Field 1019 is off because Hayes comes from the file and brings its own string; only
        // "Anders" opens it, see modemList.
        QVERIFY(w.enabled(1022) && w.enabled(1581) && !w.enabled(1019));
        QVERIFY(w.enabled(1014) && w.enabled(1084) && w.enabled(1058) && w.enabled(1051) && w.enabled(1060));

        // setCurrentIndex sends the same signal as a choice by the user, so this counts as a
        // change and sets the modified flag.
        kind->setCurrentIndex(2);
        QCOMPARE(*w.frame()->GetInstallationModified(), 1);
        QCOMPARE(numberLabel->text(), QString("IP-adres"));
        QCOMPARE(initLabel->text(), QString("Poortnummer"));
        QVERIFY(w.enabled(1022) && w.enabled(1581) && !w.enabled(1019));
        // For an IP connection the serial settings and everything about the dialler are off, while
        // the number field stays on for the address.
        for (int id : {1014, 1016, 1015, 1017, 1084, 1058, 1051, 1060})
            QVERIFY2(!w.enabled(id), qPrintable(QString::number(id)));
        QVERIFY(w.enabled(1020));

        kind->setCurrentIndex(0);
        QCOMPARE(numberLabel->text(), QString("Modemnr."));
        QCOMPARE(initLabel->text(), QString("Initialisatie"));
        // Index 0 is the reverse of index 2: number, modem and dialler go off and the serial
        // settings come on. Password field 1020 stays on in both.
        for (int id : {1022, 1581, 1019, 1488, 1084, 1058, 1051, 1060})
            QVERIFY2(!w.enabled(id), qPrintable(QString::number(id)));
        QVERIFY(!numberLabel->isEnabled());
        for (int id : {1014, 1016, 1015, 1017, 1020})
            QVERIFY2(w.enabled(id), qPrintable(QString::number(id)));

        // Back to modem; the dialler rule per type.
        kind->setCurrentIndex(1);
        // The rule per dialler for 1058, 1051 and 1060: Seralo gives on, off, on; Geen turns all
        // three off; Sorvane turns all three on. The order ends with Sorvane to see that the
        // fields also come back after Geen.
        auto* dialler = w.control<QComboBox>(1084);
        dialler->setCurrentIndex(dialler->findText("Seralo"));
        QVERIFY(w.enabled(1058) && !w.enabled(1051) && w.enabled(1060));
        QVERIFY(!w.child<QLabel>("1054")->isEnabled());
        dialler->setCurrentIndex(dialler->findText("Geen"));
        QVERIFY(!w.enabled(1058) && !w.enabled(1051) && !w.enabled(1060));
        dialler->setCurrentIndex(dialler->findText("Sorvane"));
        QVERIFY(w.enabled(1058) && w.enabled(1051) && w.enabled(1060));
    }

    void modemList()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        w.writeFile("Modem.ini", modemIni());
        QVERIFY(w.start());
        auto* list = w.control<QComboBox>(1581);
        // Two modems from the file plus the fixed entry "Anders" at the end.
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(0), QString("Hayes"));
        QCOMPARE(list->itemText(1), QString("USR"));
        QCOMPARE(list->itemText(2), QString("Anders"));
        // The item data is the position in the list of modems from the file. "Anders" has no such
        // position and carries -1.
        QCOMPARE(list->itemData(0).toInt(), 0);
        QCOMPARE(list->itemData(1).toInt(), 1);
        QCOMPARE(list->itemData(2).toInt(), -1);

        // A modem of the file: its string, locked.
        list->setCurrentIndex(1);
        QCOMPARE(w.control<QLineEdit>(1019)->text(), QString("AT&F1"));
        QVERIFY(!w.enabled(1019));
        QCOMPARE(*w.frame()->GetInstallationModified(), 1);
        // "Anders": the field unlocks and keeps the text.
        list->setCurrentIndex(2);
        QVERIFY(w.enabled(1019));
        QCOMPARE(w.control<QLineEdit>(1019)->text(), QString("AT&F1"));

        // A modem the file no longer lists: none selected, the field locked.
        QVERIFY(DatabaseFixture::exec(db, "UPDATE Installaties SET ModemType = ? WHERE InstalNr = 30", {"Oud modem"}));
        // Kind 1 matters here: with kind 0 field 1019 would be off anyway, and the check below
        // would say nothing about the unknown modem.
        QVERIFY(DatabaseFixture::exec(db, "UPDATE Installaties SET SoortVerbinding = 1 WHERE InstalNr = 30"));
        *w.frame()->GetInstallationModified() = 0;
        w.select({"Zwembad"});
        // Index -1 means no entry is selected. That differs from "Anders", which is entry 2 with
        // item data -1 and would unlock the string.
        QCOMPARE(list->currentIndex(), -1);
        QVERIFY(!w.enabled(1019));
        // An installation without a modem shows "Anders" and its own string.
        w.select({"Seralo gebouw"});
        QCOMPARE(list->currentText(), QString("Anders"));
    }

    // The extra modem strings ride along with every save; the hidden button edits them.
    void extraModemStrings()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        setColumns(db, 12, "UserModemConnect = ?, UserModemHangUp = ?", {"CONNECT 9600", "ATH0"});
        WindowFixture w(db);
        QVERIFY(w.start());
        // An unrelated field is changed so that the save writes the row; the two modem strings
        // must come through it unchanged.
        w.control<QLineEdit>(1091)->setText("Lelystad");
        w.frame()->RouteCommand(32884);
        QCOMPARE(DatabaseFixture::value(db, "SELECT UserModemConnect FROM Installaties WHERE InstalNr = 12").toString(),
                 QString("CONNECT 9600"));
        QCOMPARE(DatabaseFixture::value(db, "SELECT UserModemHangUp FROM Installaties WHERE InstalNr = 12").toString(),
                 QString("ATH0"));

        QString shown;
        // The timer has to be set before the click: click() does not return while the modal dialog
        // is open, and the zero timer fires inside the event loop of that dialog. If another
        // window is active, shown stays empty and the comparison after the click fails.
        QTimer::singleShot(0, [&shown] {
            auto* dialog = qobject_cast<UserModemInstell*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // 1489 holds the connect string and 1137 the hang-up string. Only the second is
            // changed, so the last check can see that the first survives.
            shown = dialog->findChild<QLineEdit*>("1489")->text();
            dialog->findChild<QLineEdit*>("1137")->setText("+++ATH");
            // Accepting closes the dialog, which lets the click below return.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        w.control<QPushButton>(1488)->click();
        QCOMPARE(shown, QString("CONNECT 9600"));
        QCOMPARE(*w.frame()->GetInstallationModified(), 1);
        // The dialog only marks the installation as changed; the new string is looked up in the
        // database after this save.
        w.frame()->RouteCommand(32884);
        QCOMPARE(DatabaseFixture::value(db, "SELECT UserModemHangUp FROM Installaties WHERE InstalNr = 12").toString(),
                 QString("+++ATH"));
        QCOMPARE(DatabaseFixture::value(db, "SELECT UserModemConnect FROM Installaties WHERE InstalNr = 12").toString(),
                 QString("CONNECT 9600"));
    }

    void noModemFile()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        // No Modem.ini is written before this start. The form must still come up, with a usable
        // list.
        QVERIFY(w.start());
        auto* list = w.control<QComboBox>(1581);
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->itemText(0), QString("Anders"));
        // modemList() holds only modems from the file, so it is empty although the combo box still
        // has its "Anders" entry.
        QVERIFY(w.form()->modemList().empty());
    }
};

// Creates the QApplication that the widgets need and runs the private slots as tests. The moc file
// is included after the class because Q_OBJECT is used in a source file here and the generated
// code needs the full class.
QTEST_MAIN(TestInstallationForm)
#include "tst_installationform.moc"
