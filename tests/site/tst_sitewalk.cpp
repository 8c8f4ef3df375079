// The README's walk through Ovelt without a controller: the brixor-sim program plays the shipped
// example site over TCP, and the operator adds the installation, connects, lets the
// configuration come in, fetches the shadow file and writes it back, fetches the trend loggers,
// exports them and shows their graph, all through Ovelt's own main window and its menus.
#include "config/ConfigFetchFixture.h"
#include "installations/WindowFixture.h"
#include "shadow/ShadowFixture.h"

#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "installations/Inst_add.h"
#include "installations/Inst_kz.h"
#include "installations/config/Cnf_ophl.h"
#include "installations/shadow/Schaduw_oph.h"
#include "installations/shadow/Schaduw_wegsch.h"
#include "alarms/Grafiek.h"
#include "alarms/PlotExport.h"
#include "alarms/PlotExportForm.h"
#include "alarms/PlotsOphl.h"
#include "alarms/PlotsOphlForm.h"
#include "alarms/TrendGraph.h"
#include "link/ConnectBench.h"
#include "link/ControllerCommand.h"
#include "link/FieldMask.h"
#include "link/FunctionRecord.h"
#include "link/Invoer_sleutel.h"
#include "link/TheLinks.h"
#include "drawing/DrawingControl.h"
#include "monitoring/schematics/ObjectTag.h"
#include "monitoring/schematics/Schema.h"
#include "panels/UlvoStp.h"
#include "panels/UlvoView.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/FileDialog.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "simulator/ClockScale.h"
#include "support/RealInput.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <optional>

namespace {

// brixor-sim started as the README says, on a free port it reports.
class SimProcess
{
public:
    // Started once its output holds `ready` after the port.
    bool start(const QStringList& arguments, const QString& ready, QString* error)
    {
        // BRIXOR_SIM is a path set at build time, so the tests run the real program in a process
        // of its own and reach it through its options, its output and its socket.
        m_process.setProgram(QStringLiteral(BRIXOR_SIM));
        m_process.setArguments(arguments);
        // The port is searched for in standard output alone; standard error is kept apart and
        // joins the message when the start does not succeed.
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(10000)) {
            *error = m_process.errorString();
            return false;
        }
        // A read may bring part of a line, so the output is collected and the whole of it is
        // searched again after every read.
        QByteArray out;
        const QRegularExpression port(QStringLiteral("on 127\\.0\\.0\\.1:(\\d+)"));
        // The wait gives false after ten seconds without new output, and also when the process has
        // ended. Both leave the loop, and what was printed so far becomes the error text.
        while (m_process.waitForReadyRead(10000)) {
            out += m_process.readAllStandardOutput();
            const auto match = port.match(QString::fromUtf8(out));
            if (match.hasMatch() &&
                QString::fromUtf8(out).indexOf(ready, match.capturedEnd()) > 0) {
                m_port = match.captured(1);
                m_output = QString::fromUtf8(out);
                return true;
            }
        }
        *error = QString::fromUtf8(out + m_process.readAllStandardError());
        return false;
    }
    // The program serves until it is stopped, so a test that returns early on a failed check must
    // still end it. It is asked to stop first and is killed when it has not done so within five
    // seconds.
    ~SimProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
        }
    }
    QString port() const { return m_port; }
    QString output() const { return m_output; }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    // Kept as text, because both ConnectTcp and the port field on the installation page take it
    // that way.
    QString m_port;
    QString m_output;
};

// Finds the screen a menu command has just opened: the first view of the template's last document.
// The result is null without a template, document or view, and also when the view is of another
// class, so callers check it before use. Ask for it straight after the command, while that
// document is still the last.
template <class View> View* lastView(platform::CMultiDocTemplate* screen)
{
    if (!screen || screen->documents().isEmpty() || screen->documents().last()->views().isEmpty())
        return nullptr;
    return dynamic_cast<View*>(screen->documents().last()->views().first());
}

// Row 0, the heading, is part of the result. Callers expect it in front of the values, drop it
// with mid(1), or refuse index 0.
QStringList gridColumn(CGridCtrl* grid, int col)
{
    QStringList texts;
    for (int row = 0; row < grid->GetRowCount(); ++row)
        texts << grid->GetItemText(row, col);
    return texts;
}

// A click on the row whose first cell holds `text`, as the operator picks it.
bool clickRow(CGridCtrl* grid, const QString& text)
{
    // The whole cell text must be equal. An absent text gives -1 and the heading gives 0; the test
    // below refuses both, so a heading is not clicked as if it were a row.
    const int row = gridColumn(grid, 0).indexOf(text);
    if (row < 1)
        return false;
    // Mouse events of a scrolling widget go to its viewport, and the cell's rectangle is used in
    // the viewport's coordinates.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(row, 0).center());
    return true;
}

void clickButton(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// Each test starts its own brixor-sim process, so no controller state passes from one test to the
// next. What they do share is m_databases, the current data source and the global theLink, which
// is why a test that opens the link itself also closes it.
class TestSiteWalk : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

private Q_SLOTS:
    // Runs after the last test but before the test object and its m_databases are destroyed, so
    // the static current data source does not outlive the databases.
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }
    void badSiteFile();
    void bareController();
    void readmeWalk_data();
    void readmeWalk();
    void terminalFindsTheController_data();
    void terminalFindsTheController();

private:
    // Not a slot, so Qt Test does not run it as a test. A failed check inside it returns from this
    // method alone; readmeWalk has to ask currentTestFailed() afterwards to stop as well.
    void trendWalk(WindowFixture& w, const std::shared_ptr<datastore::DataSource>& db,
                   const QStringList& loggers);
};

// A fault in the file is told with its line, and nothing is started.
void TestSiteWalk::badSiteFile()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("bad.site")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The unknown group stands on the fourth line, which is the 4 in the message expected below.
    // Adding a line here moves that number.
    file.write("[controller A]\nmodel = QM8A\n[subsystem 1]\n[subgroup QQ:01]\n");
    file.close();
    QProcess p;
    p.start(QStringLiteral(BRIXOR_SIM), {QStringLiteral("--site"), file.fileName()});
    // The program has to end by itself here, so a plain QProcess is used instead of SimProcess,
    // which waits for a port.
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 2);
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()).trimmed(),
             QStringLiteral("brixor-sim: %1:4: a QM8A has no group QQ").arg(file.fileName()));

    // A period below what the simulator can count.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[controller A]\nmodel = QM8A\n[subsystem 1]\n[subgroup KE:01]\n"
               "01 | BRANDER | @cycle 1e-20 Aan Uit\n");
    file.close();
    QProcess c;
    c.start(QStringLiteral(BRIXOR_SIM), {QStringLiteral("--site"), file.fileName()});
    QVERIFY(c.waitForFinished(10000));
    // The exit code says something only after a normal exit, so a crash is ruled out before the
    // code is compared.
    QCOMPARE(c.exitStatus(), QProcess::NormalExit);
    QCOMPARE(c.exitCode(), 2);
    QCOMPARE(QString::fromUtf8(c.readAllStandardError()).trimmed(),
             QStringLiteral("brixor-sim: %1:5: the period must be at least 0.001 seconds")
                 .arg(file.fileName()));

    // The example site holds more than one controller, Ketelhuis and Woonhuis among them. One port
    // cannot stand for both, so leaving out the choice is an error that names the option.
    QProcess q;
    q.start(QStringLiteral(BRIXOR_SIM), {QStringLiteral("--site"), QStringLiteral(EXAMPLE_SITE),
                                         QStringLiteral("--tcp"), QStringLiteral("0")});
    QVERIFY(q.waitForFinished(10000));
    QCOMPARE(q.exitCode(), 2);
    QVERIFY(QString::fromUtf8(q.readAllStandardError()).contains(QLatin1String("--controller")));
}

// Without a site: one controller with the functions every controller has, answering the
// configuration requests and a missing function as a controller does.
void TestSiteWalk::bareController()
{
    // Any complete line with a port is enough here. The firmware is given on the command line and
    // is the same 5.00 that the requests below pass to Transact.
    SimProcess sim;
    QString error;
    QVERIFY2(sim.start({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--firmware"),
                        QStringLiteral("5.00")},
                       QStringLiteral("\n"), &error),
             qPrintable(error));
    unsigned id = 0;
    QVERIFY(theLink.ConnectTcp(QStringLiteral("127.0.0.1"), sim.port(), &id));
    // Sends one request over the open link and gives back the code Transact leaves in `id`: 1 for
    // an answer, another number for a refusal. An empty address, for requests about the controller
    // as a whole, also turns off the flag that says a function is addressed. Every request gets a
    // fresh record, so a field seen in it cannot stem from an earlier answer.
    const auto request = [&](quint8 command, quint8 mask, const QString& address,
                             FunctionRecord* r) {
        r->FUNCTIE = address;
        theLink.Transact(command, mask, r, QStringLiteral("5.00"), QStringLiteral("QM8A"), 0, 3,
                         !address.isEmpty(), &id);
        return id;
    };
    FunctionRecord level;
    QCOMPARE(request(OUTP_M_RET, FieldMask::Inv4, QStringLiteral("SE:00:03"), &level), 1u);
    QCOMPARE(level.INV_4, QStringLiteral("3"));
    FunctionRecord identity;
    QCOMPARE(request(SID_OUT_M_RET, 0, QString(), &identity), 1u);
    // The answer is one text with fixed positions: these are characters 5 to 14, counted from 0,
    // and the next check reads 45 to 48.
    QCOMPARE(identity.TEKST.mid(5, 10), QStringLiteral("QM8A-1234-"));
    QCOMPARE(identity.TEKST.mid(45, 4), QStringLiteral("0101")); // connected to 1, the highest 1
    FunctionRecord configuration;
    QCOMPARE(request(LEES_CNF_M_RET, 1, QString(), &configuration), 1u);
    QVERIFY(configuration.TEKST.startsWith(QLatin1String("0003")));
    FunctionRecord alarms;
    QCOMPARE(request(DISP_AL_M_RET, 0, QString(), &alarms), 1u);
    QVERIFY(alarms.TEKST.startsWith(QLatin1String("00AL:00:00")));
    FunctionRecord missing;
    QCOMPARE(request(OUTP_M_RET, FieldMask::Inv3, QStringLiteral("KL:05:01"), &missing), 60990u);
    // theLink is global and would stay connected to a program that is about to end; the next test
    // has to find it free.
    theLink.CloseTcp(&id);
}

// Each row is one controller of the example site with what the walk must find. The values are
// streamed in the order of the columns, so a new column needs its value at the same place in both
// rows.
void TestSiteWalk::readmeWalk_data()
{
    QTest::addColumn<QString>("controller");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("codes");          // what brixor-sim says Site.ini needs
    QTest::addColumn<QStringList>("subsystems"); // number, name, model
    QTest::addColumn<QStringList>("subgroups");  // subsystem, code, last function
    QTest::addColumn<int>("functions");          // shadow rows
    QTest::addColumn<QString>("missing");        // a function the controller lacks
    QTest::addColumn<QString>("changedFunction"); // the shadow function the operator changes
    QTest::addColumn<QString>("description");    // its description as fetched
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("newValue"); // the operator's change of it
    QTest::addColumn<QStringList>("pages");  // the schematic pages made from the library
    QTest::addColumn<QStringList>("zoomFields"); // the start page's buttons, "text > page"
    QTest::addColumn<QStringList>("loggers");    // "Ophalen grafieken" lists them

    // The shadow row count is written as a sum with one term for each of the twelve subgroups, 66
    // in all, so a change to one subgroup of the site changes one term. The subgroups are sorted
    // by subsystem and then by code, as the query that reads them back sorts them.
    QTest::newRow("large family, three subsystems")
        << "Ketelhuis"
        << "QM8A"
        << "5.00"
        << "1234"
        << "Level3=4003 Level10=4010"
        << QStringList(
               {"1 Ketelhuis QM8A QM8A", "2 Verwarming QM8A QM8A", "3 Warm water QM8A QM8A"})
        << QStringList({"1 AI:01 3", "1 AL:00 17", "1 KE:01 10", "1 KL:00 3", "1 RP:01 9",
                        "1 SE:00 4", "2 RP:01 9", "2 SE:00 2", "2 ZO:01 10", "2 ZO:02 10",
                        "3 BO:01 10", "3 SE:00 2"})
        << 4 + 3 + 6 + 4 + 7 + 6 + 5 + 10 + 10 + 5 + 3 + 3 << "02ZO:07:01"
        << "02ZO:01:06"
        << "NACHTVERLAGING"
        << "16.0"
        << "15.5"
        << QStringList{"Begin00001.mdp", "Bol03BO01.mdp", "Ket01KE01.mdp", "Lucht02ZO02.mdp",
                       "Rad02ZO01.mdp"}
        << QStringList{"Zone water 02ZO01 > Rad02ZO01.mdp",
                       "Zone airconditioning 02ZO02 > Lucht02ZO02.mdp",
                       "Ketel aan/uit 01KE01 > Ket01KE01.mdp", "Boiler 03BO01 > Bol03BO01.mdp"}
        << QStringList{"01RP:01", "02RP:01"};
    // This controller has no password, and its function addresses carry no subsystem number:
    // "CR:01:02" against "02ZO:01:06" above. The three empty lists at the end make the walk pass
    // over the schematics and the trend loggers.
    QTest::newRow("small family") << "Woonhuis"
                                  << "QM7B"
                                  << "1.25"
                                  << ""
                                  << "Level2=4002 Level10=4010" << QStringList({"1 Subsysteem 1 "})
                                  << QStringList({"1 AL:00 0", "1 CR:00 0", "1 CR:01 0",
                                                  "1 I0:00 0", "1 KE:00 0", "1 KL:00 0",
                                                  "1 SE:00 0"})
                                  << 2 + 2 + 4 + 1 + 3 + 2 + 1 << "ZO:07:01"
                                  << "CR:01:02"
                                  << "STOOKLIJN"
                                  << "1.40"
                                  << "1.60" << QStringList() << QStringList() << QStringList();
}

void TestSiteWalk::readmeWalk()
{
    QFETCH(QString, controller);
    QFETCH(QString, model);
    QFETCH(QString, firmware);
    QFETCH(QString, password);
    QFETCH(QString, codes);
    QFETCH(QStringList, subsystems);
    QFETCH(QStringList, subgroups);
    QFETCH(int, functions);
    QFETCH(QString, missing);
    QFETCH(QString, changedFunction);
    // Its subgroup, as the shadow views list it, and its number.
    const QString changed = changedFunction.chopped(3);
    // "02ZO:01:06" gives subgroup "02ZO:01" and number 6; "CR:01:02" gives "CR:01" and number 2.
    // Both cuts rely on the function number having two digits.
    const int changedNumber = changedFunction.right(2).toInt();
    QFETCH(QString, description);
    QFETCH(QString, value);
    QFETCH(QString, newValue);
    QFETCH(QStringList, pages);
    QFETCH(QStringList, zoomFields);
    QFETCH(QStringList, loggers);

    // Declared before the window, so it is destroyed after it: even when a check returns early,
    // the controller is still there while the window closes.
    SimProcess sim;
    QString error;
    // The text waited for is the line with the access codes. If the site's codes and those in the
    // data row differ, the walk stops here with the program's output as the message, and not later
    // at the key level.
    QVERIFY2(sim.start({QStringLiteral("--site"), QStringLiteral(EXAMPLE_SITE),
                        QStringLiteral("--controller"), controller, QStringLiteral("--tcp"),
                        QStringLiteral("0")},
                       codes + QLatin1Char('\n'), &error),
             qPrintable(error));

    // FRESH_DATABASE declares `db`. The window works on it and the checks below query it directly,
    // so they see what the window really stored.
    FRESH_DATABASE(db, m_databases, QString::fromLatin1(DatabaseFixture::kSqlite));
    // The variable `sim` does not get in the way of the namespace: a name before :: is looked up
    // among namespaces and types only.
    sim::ClockScale scale(0.2);
    // An optional, because the end of the walk destroys this window and builds a second one on the
    // same database.
    std::optional<WindowFixture> w(std::in_place, db);
    // The access codes the site's controller knows, in Site.ini as the README says.
    w->writeFile(QStringLiteral("Site.ini"),
                "[AccessCodes]\r\n" +
                    codes.replace(QLatin1Char(' '), QStringLiteral("\r\n")).toLatin1() + "\r\n");
    // Site.ini is on disk before the window starts. The replace above changed `codes` itself, from
    // "Level3=4003 Level10=4010" into two lines, so it no longer holds the text brixor-sim
    // printed.
    QVERIFY(w->start());

    // 1. Add the installation: the add dialog comes up by itself on an empty database.
    Inst_add* add = w->form()->addDialog();
    QVERIFY(add);
    // A widget gets the keyboard focus only in the active window, so the window is activated
    // before setFocus; the key presses would otherwise miss what the operator sees as the current
    // field.
    QVERIFY(realinput::activate(add->numberEdit()));
    add->numberEdit()->setFocus();
    // Selecting everything first makes the typed number replace what the dialog proposes instead
    // of being added to it.
    QTest::keyClick(add->numberEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(add->numberEdit(), QStringLiteral("1"));
    QTest::keyClick(add->numberEdit(), Qt::Key_Tab);
    // The name is typed only after Tab has brought the focus there, which also checks the tab
    // order.
    QCOMPARE(QApplication::focusWidget(), add->nameEdit());
    QTest::keyClick(add->nameEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(add->nameEdit(), controller);
    clickButton(add->findChild<QPushButton*>(QStringLiteral("1")));
    // The dialog is gone once its button has accepted the input; the fields filled next belong to
    // the main window.
    QVERIFY(!w->form()->addDialog());
    w->control<QComboBox>(1025)->setCurrentText(model);
    w->control<QComboBox>(1026)->setCurrentText(QStringLiteral("Internet/Ethernet"));
    // The address, the port and the password, each with the number of its field. All three texts
    // are QString, which the list needs to have one element type.
    for (const auto& [id, text] : {std::pair{1022, QStringLiteral("127.0.0.1")},
                                   std::pair{1019, sim.port()}, std::pair{1020, password}}) {
        QLineEdit* edit = w->control<QLineEdit>(id);
        QVERIFY(realinput::activate(edit));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        // Needed for the empty password: typing an empty text sends no keys, so without Delete the
        // selected old content would stay in the field.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    QVERIFY(realinput::chooseMenu(w->frame(), {"Installatie", "Opslaan"}));
    const QVariant noPassword = password.isEmpty() ? QVariant() : QVariant(password);
    const QList<QVariantList> stored = DatabaseFixture::rows(
        db, QStringLiteral("SELECT Brix_type, SoortVerbinding, Modemnummer, Initialisatiestring, "
                           "Wachtwoord FROM Installaties"));
    QCOMPARE(stored.size(), 1);
    // Over TCP the modem columns serve for the network: Modemnummer holds the address and
    // Initialisatiestring the port. The choice "Internet/Ethernet" is stored as 2.
    QCOMPARE(stored.first().mid(0, 4),
             (QVariantList{model, 2, QStringLiteral("127.0.0.1"), sim.port()}));
    // Compared as text, so that for the controller without a password both NULL and an empty
    // string pass.
    QCOMPARE(stored.first().at(4).toString(), password);
    QCOMPARE(w->boxes().texts(), QStringList());

    // 2. Connect: the password, the key level and the clock go by; the operator's key-level
    // question after it is cancelled. The configuration fetch opens by itself.
    {
        // The answer is scripted before the menu command, because the dialog may come up while the
        // command is still running. The block ends the script, so it does not answer a later
        // question.
        DialogAnswers<Invoer_sleutel> keyLevel({QString()}, "1153");
        QVERIFY(realinput::chooseMenu(w->frame(), {"Installatie", "Maak verbinding"}));
        QTRY_COMPARE_WITH_TIMEOUT(keyLevel.shown(), 1, 30000);
    }
    QCOMPARE(*w->frame()->GetLinkState(), 2);
    // The operator entered no version, so this value can only have come from the controller during
    // the connect.
    QCOMPARE(w->frame()->GetInstallation()->m_Versie, firmware);
    QVERIFY2(w->boxes().texts().isEmpty(), qPrintable(w->boxes().texts().join('\n')));

    // 3. The configuration comes in.
    const bool small = model.startsWith(QLatin1String("QM7"));
    // The two families have fetch screens of their own, chosen here by the start of the model
    // name: QM7B takes the first, QM8A the second. The QPointer turns null when the screen closes
    // and deletes its view.
    QPointer<ConfigFetchView> fetch = lastView<ConfigFetchView>(
        small ? w->app().m_pFetchConfigQM7ATemplate : w->app().m_pFetchConfigTemplate);
    QVERIFY(fetch);
    QVERIFY(ConfigFetchFixture::waitClosed(fetch, 60000));
    QStringList rows;
    for (const QVariantList& row : DatabaseFixture::rows(
             db, QStringLiteral(
                     "SELECT SubsysNr, SubsysNaam, Brix_type FROM Subsystems ORDER BY SubsysNr")))
        rows << QStringLiteral("%1 %2 %3")
                    .arg(row[0].toInt())
                    .arg(row[1].toString(), row[2].toString());
    // In "1 Ketelhuis QM8A QM8A" the name is "Ketelhuis QM8A" and the last word is the type. The
    // small family's "1 Subsysteem 1 " ends in a blank because its type is empty.
    QCOMPARE(rows, subsystems);
    rows.clear();
    for (const QVariantList& row : DatabaseFixture::rows(
             db, QStringLiteral("SELECT s.SubsysNr, g.SubGroepVlmID, g.SubGroepLaatsteFunctie FROM "
                                "Subgroepen g JOIN Subsystems s ON s.SubsysID = g.SubsysID "
                                "ORDER BY s.SubsysNr, g.SubGroepVlmID")))
        rows << QStringLiteral("%1 %2 %3")
                    .arg(row[0].toInt())
                    .arg(row[1].toString())
                    .arg(row[2].toInt());
    QCOMPARE(rows, subgroups);

    // A function the controller does not have.
    FunctionRecord absent;
    absent.FUNCTIE = missing;
    unsigned id = 0;
    // Sent over the link the window has opened. The test opens none of its own here, so the answer
    // comes from the session the operator is using.
    theLink.Transact(OUTP_M_RET, FieldMask::Inv3 | FieldMask::Inv4, &absent, firmware, model, 0, 3,
                     true, &id);
    // The families refuse a missing function with different codes; 60990 is also what the bare
    // QM8A gives.
    QCOMPARE(id, small ? 63054u : 60990u);

    // 4. The shadow file of every subgroup.
    QVERIFY(realinput::chooseMenu(w->frame(), {"Installatie", "Schaduwbestand ophalen"}));
    QPointer<Schaduw_oph> shadow = lastView<Schaduw_oph>(w->app().m_pShadowFetchTemplate);
    QVERIFY(shadow);
    // Lists the subgroups to choose from; the entries are named like `changed`, "02ZO:01" for the
    // large family and "CR:01" for the small one.
    shadow->OnScopeSubgroups();
    // Without the heading row, so that choosing all of `available` takes the subgroups alone.
    const QStringList available = ShadowFixture::column(shadow->form().available(), 0).mid(1);
    QVERIFY2(available.contains(changed), qPrintable(available.join(' ')));
    QVERIFY(ShadowFixture::choose(shadow, available));
    QVERIFY(ShadowFixture::run(shadow, 120000));
    QCOMPARE(DatabaseFixture::value(db, QStringLiteral("SELECT COUNT(*) FROM Functies")).toInt(),
             functions);
    // The part shared by the query and the later update, which picks one function by three values
    // in this order: subsystem number, subgroup code, function number.
    const QString changedRow = QStringLiteral(
        "FROM Functies f JOIN Subgroepen g ON g.SubGroepID = f.SubGroepID JOIN Subsystems s ON "
        "s.SubsysID = g.SubsysID WHERE s.SubsysNr = ? AND g.SubGroepVlmID = ? AND f.FunctieNr = ?");
    // "02ZO:01" is longer than five characters, so its first two digits give subsystem 2 and its
    // last five the code "ZO:01". "CR:01" has exactly five and no number in front, so it belongs
    // to subsystem 1.
    const QVariantList which{changed.size() > 5 ? changed.left(2).toInt() : 1, changed.right(5),
                             changedNumber};
    QCOMPARE(DatabaseFixture::rows(
                 db, QStringLiteral("SELECT f.Omschrijving, f.Invoer_3 ") + changedRow, which),
             (QList<QVariantList>{{description, value}}));
    // The screen may have closed itself at the end of the run; closing through the parent frame is
    // done only while it is still there.
    if (ShadowFixture::isOpen(shadow))
        shadow->GetParentFrame()->close();
    // Lets the event loop run, so that what closing the screen has queued is done before the row
    // is changed underneath it.
    QTest::qWait(50);

    // 5. An operator's change in the shadow file, written back.
    QVERIFY(DatabaseFixture::exec(
        db,
        QStringLiteral("UPDATE Functies SET Invoer_3 = ?, Veranderd = 4 WHERE FunID IN "
                       "(SELECT f.FunID ") +
            changedRow + QLatin1Char(')'),
        QVariantList{newValue} + which));
    // The boxes are collected over the whole walk. Emptied here, they can be compared exactly with
    // the one message the write gives.
    w->boxes().clear();
    QVERIFY(realinput::chooseMenu(w->frame(), {"Installatie", "Schaduwbestand wegschrijven"}));
    QPointer<Schaduw_wegsch> back = lastView<Schaduw_wegsch>(w->app().m_pShadowWriteTemplate);
    QVERIFY(back);
    back->OnScopeSubgroups();
    // Just the one changed subgroup is written back.
    QVERIFY(ShadowFixture::choose(back, {changed}));
    QVERIFY(ShadowFixture::run(back, 60000));
    QCOMPARE(w->boxes().texts(), QStringList({"Klaar met wegschrijven van functies"}));
    // Asks the controller itself for the value. The database would show the new value even if
    // nothing had been sent.
    FunctionRecord written;
    written.FUNCTIE = changedFunction;
    QCOMPARE(
        theLink.Transact(OUTP_M_RET, FieldMask::Inv3, &written, firmware, model, 0, 3, true, &id),
        1);
    QCOMPARE(written.INV_3.trimmed(), newValue);
    if (ShadowFixture::isOpen(back))
        back->GetParentFrame()->close();
    // The frame keeps count of the open write screen; it has to be back at 0 before the same menu
    // item is used again below.
    QTRY_COMPARE(*w->frame()->GetShadowWriteOpen(), 0);

    // 5b. On the "Schaduwbestand" page the operator changes an input function and writes it
    // back: KE:01:01 of subsystem 1 gets AI:01:03 on line 3.
    if (!small) {
        QTreeWidgetItem* subsystem = w->entry({controller, QStringLiteral("Ketelhuis QM8A   1")});
        QVERIFY(subsystem);
        // Found by the start of its text, since the description follows the code. The blank after
        // "KE:01" keeps a longer code from matching.
        QTreeWidgetItem* boiler = nullptr;
        for (int i = 0; i < subsystem->childCount(); ++i)
            if (subsystem->child(i)->text(0).startsWith(QLatin1String("KE:01 ")))
                boiler = subsystem->child(i);
        QVERIFY(boiler);
        QTreeWidget* tree = w->tree()->tree();
        // An entry under a closed parent has no place on the screen and visualItemRect gives an
        // empty rectangle, so the parent is opened and the entry scrolled into view before the
        // click.
        subsystem->setExpanded(true);
        tree->scrollToItem(boiler);
        QVERIFY(realinput::activate(tree));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(boiler).center());
        QCOMPARE(tree->currentItem(), boiler);
        QVERIFY(realinput::chooseMenu(w->frame(), {"Installatie", "Schaduwbestand"}));
        CGridCtrl* page = w->control<CGridCtrl>(1430);
        QVERIFY(page);
        QTRY_VERIFY(page->isVisible());
        int row = -1;
        for (int r = 0; r + 1 < page->GetRowCount() && row < 0; ++r)
            if (page->GetItemText(r, 0).contains(QLatin1String("KE:01:01")))
                row = r + 1;
        QVERIFY2(row > 0, qPrintable(gridColumn(page, 0).join('|')));
        QCOMPARE(page->GetItemText(row, 3).trimmed(), QStringLiteral("AI:01:01"));
        // A click on the cell and typing: the first key opens the cell's editor with it.
        QVERIFY(realinput::activate(page));
        QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, page->CellRect(row, 3).center());
        // Sent to whichever widget has the focus after the click, as a real key press would be,
        // rather than to the grid by name.
        QTest::keyClick(QApplication::focusWidget(), 'A');
        QLineEdit* editor = nullptr;
        // The assignment is part of the condition and is repeated until the focus is in a line
        // editor; before that the cast gives null.
        QTRY_VERIFY((editor = qobject_cast<QLineEdit*>(QApplication::focusWidget())));
        QCOMPARE(editor->text(), QStringLiteral("A"));
        // The first key is already in the editor, so "A" and "I:01:03" together make AI:01:03.
        // Typing the whole address here would double the A.
        QTest::keyClicks(editor, QStringLiteral("I:01:03"));
        QTest::keyClick(editor, Qt::Key_Return);
        const QVariantList input{1, QStringLiteral("KE:01"), 1};
        QTRY_COMPARE(DatabaseFixture::rows(
                         db, QStringLiteral("SELECT f.Ingfun_3, f.Veranderd ") + changedRow, input),
                     (QList<QVariantList>{{QStringLiteral("AI:01:03"), 0x10}}));
        w->boxes().clear();
        QVERIFY(realinput::chooseMenu(w->frame(), {"Installatie", "Schaduwbestand wegschrijven"}));
        QPointer<Schaduw_wegsch> again = lastView<Schaduw_wegsch>(w->app().m_pShadowWriteTemplate);
        QVERIFY(again);
        again->OnScopeSubgroups();
        // The list of the large family puts the subsystem number in front, so KE:01 of subsystem 1
        // is chosen as "01KE:01".
        QVERIFY2(ShadowFixture::choose(again, {QStringLiteral("01KE:01")}),
                 qPrintable(ShadowFixture::column(again->form().available(), 0).join(' ')));
        QVERIFY(ShadowFixture::run(again, 60000));
        QCOMPARE(w->boxes().texts(), QStringList({"Klaar met wegschrijven van functies"}));
        // Again read from the controller, this time with the mask for the input function, which
        // fills ING_3 instead of INV_3.
        FunctionRecord input3;
        input3.FUNCTIE = QStringLiteral("KE:01:01");
        QCOMPARE(theLink.Transact(OUTP_M_RET, FieldMask::Ing3, &input3, firmware, model, 0, 3, true,
                                  &id),
                 1);
        QCOMPARE(input3.ING_3.trimmed(), QStringLiteral("AI:01:03"));
    }

    // 6. The schematics: the start page and a page for each subgroup the library knows.
    if (!pages.isEmpty()) {
        // An empty name gives the window's own data folder, so the library and the pages made from
        // it stay within this test's files.
        const QDir data(w->path(QString()));
        QVERIFY(data.mkpath(QStringLiteral("InstallSchema/Lib")));
        const QDir library(QStringLiteral(OVELT_SCHEMALIB_DIR));
        // QFile::copy does not overwrite, so a file already present fails the check.
        for (const QString& file : library.entryList({QStringLiteral("*.mdp")}, QDir::Files))
            QVERIFY(QFile::copy(library.filePath(file), data.filePath("InstallSchema/Lib/" + file)));
        // Set before the menu command, because opening the screen makes the pages from the library
        // in this folder.
        Schema::SetDataFolder(data);
        QVERIFY(realinput::chooseMenu(w->frame(), {"Installatie", "Schema's"}));
        Schema* view = lastView<Schema>(w->app().m_pSchemaTemplate);
        QVERIFY(view && !view->openFailed());
        const QDir folder(data.filePath(QStringLiteral("InstallSchema/") + view->pageFolder()));
        // The folder is listed by name, so `pages` is kept in that order too. Its first entry,
        // Begin00001.mdp, is also the start page the walk returns to below.
        QCOMPARE(folder.entryList({QStringLiteral("*.mdp")}, QDir::Files, QDir::Name), pages);
        // The start page's zoom fields name the subgroups' pages.
        DrawingControl* c = view->control();
        QStringList buttons;
        // firstObject and nextObject move the control's current object, and tag() and text() speak
        // of that one. Two walks can therefore not run inside each other.
        for (int id = c->firstObject(); id != kNoObject; id = c->nextObject()) {
            ObjectTag::Slots tag;
            if (ObjectTag::ParseObjectTag(c->tag(), tag) && tag[2] == QLatin1String("02") &&
                !tag[33].trimmed().isEmpty())
                buttons << c->text() + QStringLiteral(" > ") + tag[33].trimmed();
        }
        QCOMPARE(buttons, zoomFields);
        // Each page shows its values and its setpoint, as the controller has them.
        for (const QString& button : zoomFields) {
            // "Ketel aan/uit 01KE01 > Ket01KE01.mdp" gives the page "Ket01KE01.mdp"; slot 33 of
            // the button's tag holds the same name and identifies the object to click.
            const QString page = button.section(QStringLiteral(" > "), 1);
            int target = kNoObject;
            for (int id = c->firstObject(); id != kNoObject; id = c->nextObject()) {
                ObjectTag::Slots tag;
                if (ObjectTag::ParseObjectTag(c->tag(), tag) && tag[33].trimmed() == page)
                    target = id;
            }
            // The search above ran to the end of the objects. The current one is set back to the
            // button because objectBounds() gives the place of the current object.
            c->setCurrentObject(target);
            QTest::mouseClick(c->viewport(), Qt::LeftButton, {},
                              c->mapFromScene(c->objectBounds().center()));
            QCOMPARE(view->pageFile(), page);
            // The texts of all objects whose tag has something in slot 6, collected anew at each
            // call because the values change while the page is read.
            const auto shown = [c] {
                QStringList values;
                for (int id = c->firstObject(); id != kNoObject; id = c->nextObject()) {
                    ObjectTag::Slots tag;
                    if (ObjectTag::ParseObjectTag(c->tag(), tag) && !tag[6].trimmed().isEmpty())
                        values << c->text();
                }
                return values;
            };
            // A value not read shows " ? "; one read shows its description and value.
            const auto allRead = [&shown] {
                const QStringList texts = shown(); // one walk: both ends of the same list
                return !texts.isEmpty() && std::all_of(texts.cbegin(), texts.cend(), [](const QString& t) {
                    return !t.contains(QLatin1String(" ? ")) && t.contains(QLatin1Char(' '));
                });
            };
            // The values come in over the link after the page has opened, so the check is repeated
            // for up to 20 seconds. An empty list counts as not read, or a page without value
            // fields would pass at once.
            QTRY_VERIFY2_WITH_TIMEOUT(allRead(),
                                      qPrintable(page + QStringLiteral(": ") + shown().join(QStringLiteral(" | "))),
                                      20000);
            QVERIFY2(shown().last().startsWith(QLatin1String("Gewenste ")),
                     qPrintable(shown().last()));
            // Back to the start page before the next round, which looks for its button among the
            // objects of the page then shown.
            QTest::keyClick(c->viewport(), Qt::Key_Escape);
            QTRY_COMPARE(view->pageFile(), pages.first());
        }
        view->GetParentFrame()->DestroyWindow();
    }

    // 7. The trend loggers: fetched, exported and shown as a graph.
    if (!loggers.isEmpty()) {
        trendWalk(*w, db, loggers);
        // The failed check has ended trendWalk but not this method; going on would add errors that
        // follow from the first.
        if (QTest::currentTestFailed())
            return;
    }

    // The end of the session: the window no longer names the installation.
    QCOMPARE(w->window()->windowTitle(), QStringLiteral("Verbinding met ") + controller);
    QVERIFY(w->entry({controller})->font(0).bold());
    QVERIFY(realinput::chooseMenu(w->frame(), {"Installatie", "Verbreek verbinding"}));
    QTRY_COMPARE_WITH_TIMEOUT(*w->frame()->GetSessionActive(), 0, 20000);
    // A disconnect ends the session, not the controller, and the same process has to answer the
    // second connect below.
    QCOMPARE(sim.process().state(), QProcess::Running);
    QCOMPARE(w->window()->windowTitle(), QStringLiteral("Vlm Ovelt"));
    QVERIFY(!w->entry({controller})->font(0).bold());

    // Connected again with the same codes: the disconnect left the key level at 0, which the
    // connect sets back without a code of its own.
    w->boxes().clear();
    {
        // The second connect asks the same question again, so it needs a script of its own; the
        // first one ended with its block.
        DialogAnswers<Invoer_sleutel> keyLevel({QString()}, "1153");
        QVERIFY(realinput::chooseMenu(w->frame(), {"Installatie", "Maak verbinding"}));
        QTRY_COMPARE_WITH_TIMEOUT(keyLevel.shown(), 1, 30000);
    }
    QVERIFY2(w->boxes().texts().isEmpty(), qPrintable(w->boxes().texts().join('\n')));
    QVERIFY(*w->frame()->GetLinkState() != 0);
    QVERIFY(realinput::chooseMenu(w->frame(), {"Installatie", "Verbreek verbinding"}));
    QTRY_COMPARE_WITH_TIMEOUT(*w->frame()->GetSessionActive(), 0, 20000);

    // Started again on the same data: the tree is the one the fetch built (the small family's
    // fetch names its subsystem entry in a form of its own).
    if (small)
        return;
    // Taken before the window goes, as the lines to compare with after the restart.
    const QStringList tree = w->treeLines();
    QVERIFY2(tree.size() > subsystems.size(), qPrintable(tree.join('\n')));
    // The first window is closed completely before the second opens the same database, so what the
    // second shows must come from the stored data.
    w.reset();
    w.emplace(db);
    QVERIFY(w->start());
    // The fetch cuts its entries at 40 characters.
    const QStringList restarted = w->treeLines();
    // With equal counts the loop can use one index for both lists.
    QCOMPARE(restarted.size(), tree.size());
    for (qsizetype i = 0; i < tree.size(); ++i)
        QVERIFY2(restarted[i].startsWith(tree[i]) && tree[i].size() <= 40 + 4,
                 qPrintable(restarted[i] + QStringLiteral(" / ") + tree[i]));
    // The depth of an entry shows in its blanks: two in front of a subsystem, four in front of a
    // subgroup. The four blanks are also the extra 4 in the length check above.
    QStringList subsystemEntries;
    for (const QString& line : restarted)
        if (line.startsWith(QLatin1String("  ")) && !line.startsWith(QLatin1String("    ")))
            subsystemEntries << line.trimmed();
    QCOMPARE(subsystemEntries, QStringList({"Ketelhuis QM8A   1", "Verwarming QM8A   2",
                                            "Warm water QM8A   3"}));
}

// "Ophalen grafieken" reads the loggers the configuration fetch found; "Grafieken exporteren"
// writes their values to a file and shows them as a graph.
void TestSiteWalk::trendWalk(WindowFixture& w, const std::shared_ptr<datastore::DataSource>& db,
                            const QStringList& loggers)
{
    QVERIFY(realinput::chooseMenu(w.frame(), {"Installatie", "Ophalen grafieken"}));
    QPointer<PlotsOphl> fetch = lastView<PlotsOphl>(w.app().m_pTrendFetchTemplate);
    QVERIFY(fetch);
    CGridCtrl* list = fetch->form().loggerGrid();
    // The list must hold these loggers and no others, in this order, below its heading.
    QCOMPARE(gridColumn(list, 0), QStringList{"Subgrp"} + loggers);
    // clickRow looks the row up again for each logger, so it does not matter whether adding one
    // moves the others.
    for (const QString& logger : loggers) {
        QVERIFY(clickRow(list, logger));
        clickButton(fetch->form().addButton());
    }
    QCOMPARE(gridColumn(fetch->form().chosenGrid(), 0), QStringList{"Subgrp"} + loggers);
    w.boxes().clear();
    clickButton(fetch->form().startButton());
    // The closing message marks the end of the fetch. The comparison after it also fails when
    // another message came first.
    QTRY_VERIFY_WITH_TIMEOUT(!w.boxes().texts().isEmpty(), 120000);
    QCOMPARE(w.boxes().texts(), QStringList({"Klaar met ophalen van ramplotterdata."}));
    // Counts the stored values of one function. The subsystem is asked for separately, although
    // the function's name starts with its number as well.
    const auto plots = [&](int subsystem, const char* function) {
        return DatabaseFixture::value(db, "SELECT COUNT(*) FROM Plots WHERE SubSysNr = ? AND "
                                              "Functie = ?",
                                      {subsystem, QString::fromLatin1(function)})
            .toInt();
    };
    QCOMPARE(plots(1, "01AI:01:01"), 96);
    QCOMPARE(plots(1, "01KE:01:04"), 96);
    QCOMPARE(plots(2, "02ZO:01:01"), 96);
    clickButton(fetch->form().cancelButton());
    // Cancel closes the screen and the pointer turns null once the view is deleted; the export is
    // opened after that.
    QTRY_VERIFY(!fetch);

    // The blank at the end belongs to the menu item's text.
    QVERIFY(realinput::chooseMenu(w.frame(), {"Installatie", "Grafieken exporteren "}));
    QPointer<PlotExport> view = lastView<PlotExport>(w.app().m_pTrendExportTemplate);
    QVERIFY(view);
    PlotExportForm& form = view->form();
    QComboBox* installations = form.installationBox();
    QCOMPARE(installations->count(), 1);
    // Installation 1 is listed with its number filled up to five digits.
    QVERIFY(installations->itemText(0).startsWith(QLatin1String("00001 ")));
    // The loggers hold the day before the start of brixor-sim.
    const QDate today = QDate::currentDate();
    // Wide enough for a run that passes midnight: started on the 10th, the loggers hold the 9th,
    // and if it is the 11th by now the period still begins on the 9th.
    form.beginDate()->setDate(today.addDays(-2));
    form.endDate()->setDate(today.addDays(1));
    installations->setCurrentIndex(0);
    CGridCtrl* available = form.availableGrid();
    // The heading is row 0, so more than one row means that the functions of the chosen
    // installation have been filled in.
    QTRY_VERIFY(available->GetRowCount() > 1);
    const QStringList functions = gridColumn(available, 0);
    // The names here are the subsystem in two digits followed by the function as stored: 01 and
    // "01AI:01:01" give "0101AI:01:01".
    for (const QString& function : {"0101AI:01:01", "0202ZO:01:01"}) {
        QVERIFY2(clickRow(available, function), qPrintable(functions.join(' ')));
        clickButton(form.addButton());
    }
    const QString path = w.path(QStringLiteral("trends.txt"));
    {
        // Answers the file dialog with this path for as long as the block lasts, so it must exist
        // before the button is clicked.
        platform::FileDialogScript dialogs({path});
        clickButton(form.exportButton());
        // The export runs on after the click. It is finished when the view is idle again or gone;
        // the first test keeps a deleted view from being asked for its mode.
        QVERIFY(QTest::qWaitFor([&] { return !view || view->mode() == Idle; }, 60000));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    // More line ends than the 96 values each counted function has in Plots, so an export cut short
    // does not pass.
    QVERIFY2(text.count(QLatin1Char('\n')) > 96, qPrintable(text.left(400)));

    clickButton(form.graphButton());
    QPointer<Grafiek> graph = lastView<Grafiek>(w.app().m_pGraphTemplate);
    QVERIFY(graph);
    // One series for each of the two functions chosen above.
    QTRY_COMPARE(graph->graph()->SeriesCount(), 2);
    QVERIFY(graph->graph()->RowCount() >= 96);
    // The graph is a screen of its own and is closed before the export screen it was opened from.
    graph->GetParentFrame()->DestroyWindow();
    clickButton(form.cancelButton());
    QTRY_VERIFY(!view);
}

// The terminal on a line of its own, as the README says: Ctrl+D finds the controller; one that
// asks for its password is unlocked first with PW and the password, typed in the terminal.
void TestSiteWalk::terminalFindsTheController_data()
{
    // `typed` is what the operator enters before Ctrl+D, empty for nothing; `type` and `version`
    // are what the terminal settings must hold afterwards.
    QTest::addColumn<QString>("controller");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("found");

    QTest::newRow("small family") << "Woonhuis" << "" << "QM7B" << "1.25"
                                  << "Aangesloten Brixor QM7B SW versie 1.25.";
    QTest::newRow("large family, unlocked") << "Ketelhuis" << "PW 1234" << "QM8A" << "5.00"
                                            << "Aangesloten Brixor QM8A SW versie 5.00.";
    // The same controller without its password: it does not make itself known, so the type must be
    // empty, and the empty version leaves that comparison out.
    QTest::newRow("large family, locked") << "Ketelhuis" << "" << "" << ""
                                          << "Geen verbinding of onbekend apparaat aangesloten.";
}

void TestSiteWalk::terminalFindsTheController()
{
    QFETCH(QString, controller);
    QFETCH(QString, typed);
    QFETCH(QString, type);
    QFETCH(QString, version);
    QFETCH(QString, found);

    SimProcess sim;
    QString error;
    QVERIFY2(sim.start({QStringLiteral("--site"), QStringLiteral(EXAMPLE_SITE),
                        QStringLiteral("--controller"), controller, QStringLiteral("--tcp"),
                        QStringLiteral("0")},
                       QStringLiteral("\n"), &error),
             qPrintable(error));
    FRESH_DATABASE(db, m_databases, QString::fromLatin1(DatabaseFixture::kSqlite));
    sim::ClockScale scale(0.2);
    WindowFixture w(db);
    // The terminal takes its line from its own settings file and not from an installation, so the
    // address and the port go there, before the window starts.
    TerminalSettings settings = UlvoStp::Defaults();
    settings.UseTcp = 1;
    settings.IpAddress = QStringLiteral("127.0.0.1");
    settings.TcpPort = sim.port();
    w.writeFile(QString::fromLatin1(UlvoStp::kFileName), UlvoStp::Encode(settings));
    QVERIFY(w.start());
    // The database is empty, so the add dialog comes up here as well. It is turned down, because
    // the terminal needs no installation.
    if (Inst_add* add = w.form()->addDialog())
        add->reject();
    QVERIFY(realinput::chooseMenu(w.frame(), {"Installatie", "Quiterm"}));
    UlvoView* terminal = lastView<UlvoView>(w.app().m_pTerminalTemplate);
    QVERIFY(terminal);
    QPlainTextEdit* editor = terminal->editor();
    if (!typed.isEmpty()) {
        // The controller's screen comes back once the password is taken.
        QVERIFY(realinput::activate(editor));
        // The length before typing is the base for the wait below. For "PW 1234" the text must
        // grow by more than 7 + 2 characters, so the echoed command and a line break are not
        // enough: the controller must have answered.
        const qsizetype before = editor->toPlainText().size();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(editor->toPlainText().size() > before + typed.size() + 2, 10000);
    }
    // Ctrl+D goes out after the unlocking has been answered; earlier, the controller would still
    // be locked and the search would end as in the last row.
    QVERIFY(realinput::type(editor, Qt::Key_D, Qt::ControlModifier));
    QTRY_VERIFY2_WITH_TIMEOUT(editor->toPlainText().contains(found),
                              qPrintable(editor->toPlainText()), 20000);
    // Looked at after the message has appeared, since the search fills in the type and the version
    // it found.
    const TerminalSettings& result = *w.frame()->GetTerminalSettings();
    QCOMPARE(result.ControllerType, type);
    if (!version.isEmpty())
        QCOMPARE(result.SoftwareVersion, version);
    terminal->GetParentFrame()->DestroyWindow();
}

QTEST_MAIN(TestSiteWalk)
#include "tst_sitewalk.moc"
