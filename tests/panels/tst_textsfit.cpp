// Every dialog and form of Ovelt holds its whole texts at the font it is shown in: labels,
// buttons, check boxes, group titles and column headings measured with the font's metrics.
#include "support/ConnectedProgram.h"
#include "support/TextFit.h"

#include "datastore/DatabaseFixture.h"
#include "shell/TempDirFiles.h"
#include "alarms/PlotExportForm.h"
#include "alarms/PlotsOphlForm.h"
#include "installations/FuncsExport.h"
#include "installations/InstFormControls.h"
#include "installations/Inst_add.h"
#include "installations/shadow/ShadowForm.h"
#include "link/Invoer_sleutel.h"
#include "link/Invoer_wachtwoord.h"
#include "link/OmschakToSeralo.h"
#include "link/TheLinks.h"
#include "link/UserModemInstell.h"
#include "monitoring/schematics/SchemaBib.h"
#include "monitoring/schematics/SchemaInstallKz.h"
#include "monitoring/schematics/Setpoint.h"
#include "panels/UlvoBellen.h"
#include "panels/UlvoCommInstel.h"
#include "panels/UlvoCommInstelAv.h"
#include "shell/AgendaDetails.h"
#include "shell/CAboutDlg.h"
#include "shell/CMainFrame.h"
#include "shell/HerbenoemLogfile.h"
#include "shell/Logfile.h"
#include "shell/setup.h"

#include <QDir>
#include <QLayout>
#include <QTest>
#include <functional>

namespace {

// The installation form's controls on a page of their own.
struct InstallationPage : QWidget
{
    // The braces pass the page itself to the controls, so they are built on this widget rather
    // than floating free of it.
    InstFormControls controls{this};
};

// One row of the table: the name labels the test row and a failure, and the function builds the
// widget to be measured. Adding a form to the check means adding one such row to the table below.
struct Form
{
    const char* name;
    // The maker gets the running main window and the open database, and uses only what its form's
    // constructor asks for. It returns a plain pointer that the caller must take ownership of.
    std::function<QWidget*(CMainFrame*, const std::shared_ptr<datastore::DataSource>&)> make;
};

// The data function and the test itself both read the table through here, so an index handed from
// one to the other means the same form in both.
const std::vector<Form>& forms()
{
    using Db = std::shared_ptr<datastore::DataSource>;
    // Built at the first call and kept for the rest of the run. The makers capture nothing, so the
    // table can outlive each program it is used with; frame and database arrive anew with each
    // call.
    static const std::vector<Form> all = {
        {"setup", [](CMainFrame* f, const Db&) { return new setup(f); }},
        {"Logfile", [](CMainFrame* f, const Db&) { return new Logfile(f); }},
        {"HerbenoemLogfile",
         [](CMainFrame* f, const Db&) { return new HerbenoemLogfile(f->GetSetup(), f->GetIdleCountdown(), f); }},
        {"CAboutDlg", [](CMainFrame* f, const Db&) { return new CAboutDlg(f->GetSetup(), f->GetIdleCountdown(), f); }},
        {"AgendaDetails", [](CMainFrame* f, const Db&) { return new AgendaDetails(f); }},
        {"UlvoCommInstel",
         [](CMainFrame* f, const Db&) { return new UlvoCommInstel(f->GetTerminalSettings(), f->GetLogfile(), f); }},
        {"UlvoCommInstelAv", [](CMainFrame* f, const Db&) { return new UlvoCommInstelAv(f->GetTerminalSettings(), f); }},
        {"UlvoBellen", [](CMainFrame* f, const Db&) { return new UlvoBellen(f->GetTerminalSettings(), f); }},
        {"Inst_add", [](CMainFrame* f, const Db& db) { return new Inst_add(f, db); }},
        {"FuncsExport", [](CMainFrame* f, const Db& db) { return new FuncsExport(f, db); }},
        {"Invoer_wachtwoord", [](CMainFrame* f, const Db&) { return new Invoer_wachtwoord(f->LinkMembers(), f); }},
        {"Invoer_sleutel", [](CMainFrame* f, const Db&) { return new Invoer_sleutel(f->LinkMembers(), theLink, f); }},
        {"OmschakToSeralo", [](CMainFrame* f, const Db&) { return new OmschakToSeralo(f->LinkMembers(), theLink, f); }},
        {"UserModemInstell", [](CMainFrame* f, const Db&) { return new UserModemInstell(f); }},
        {"Setpoint", [](CMainFrame* f, const Db&) { return new Setpoint(f); }},
        {"SchemaInstallKz", [](CMainFrame* f, const Db&) { return new SchemaInstallKz(QDir::current(), f); }},
        {"SchemaBib", [](CMainFrame* f, const Db&) { return new SchemaBib(QDir::current(), f); }},
        {"Schaduw_oph",
         [](CMainFrame*, const Db&) {
             // The lists come from a separate call after construction, so it has to happen before
             // the form is handed out, or the form would be measured without them. The write-back
             // variant and the two plot forms further down follow the same two steps.
             auto* form = new ShadowForm(ShadowForm::kFetch);
             form->CreateLists();
             return form;
         }},
        {"Schaduw_wegsch",
         [](CMainFrame*, const Db&) {
             auto* form = new ShadowForm(ShadowForm::kWriteBack);
             form->CreateLists();
             return form;
         }},
        // The form views the templates open.
        {"Inst_geg", [](CMainFrame*, const Db&) { return new InstallationPage; }},
        {"PlotsOphl",
         [](CMainFrame*, const Db&) {
             auto* form = new PlotsOphlForm;
             form->CreateGrids();
             return form;
         }},
        {"PlotExport",
         [](CMainFrame*, const Db&) {
             auto* form = new PlotExportForm;
             form->CreateGrids();
             return form;
         }},
    };
    return all;
}

} // namespace

class TestTextsFit : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

private Q_SLOTS:
    void everyTextIsWhole_data()
    {
        // The row carries the position in the table, since a plain int needs no metatype
        // registration as a form or function column would.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(forms().size()); ++i)
            QTest::newRow(forms()[i].name) << i;
    }

    void everyTextIsWhole()
    {
        QFETCH(int, index);
        // Declared before the database and the program, so it is destroyed after both and the
        // folder outlasts whatever they still do while closing.
        InTempDir folder;
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        {
            // The inner block ends the program before the database handle goes out of scope. A
            // failing check returns early from the test, and the same order of destruction then
            // still applies.
            ConnectedProgram program(db);
            QString error;
            QVERIFY2(program.startProgram(&error), qPrintable(error));
            // Many makers pass the frame as parent, yet the smart pointer owns the form. That
            // works because it is declared after the program: the form is deleted first and leaves
            // its parent's child list, so the frame does not delete it again.
            std::unique_ptr<QWidget> form(forms()[index].make(program.frame(), db));
            QVERIFY(form);
            // The helper returns one text per misfit, so a single run reports all misfits found in
            // the form, each on its own line, instead of stopping at the first.
            const QStringList misfits = textfit::misfitsShown(form.get());
            QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QLatin1Char('\n'))));
        }
    }
};

QTEST_MAIN(TestTextsFit)
#include "tst_textsfit.moc"
