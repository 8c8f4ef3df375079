// The configuration fetch of a small-family installation against the simulated controller's
// console, over TCP and a pseudo-terminal, on a real database with the installation window
// beside it.
#include "ConfigFetchFixture.h"

#include "datastore/DatabaseFixture.h"
#include "installations/config/Cnf_ophlQM7A.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CProgressCtrl.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/Update_param.h"
#include "simulator/ConsoleController.h"
#include "simulator/ControllerSim.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>

using sim::Simulator;

namespace {

// Runs the small-family fetch of Cnf_ophlQM7A against the simulated console and compares the
// addresses it asked for with the rows, the window's tree, the first overview, the messages and
// the fetched marker. The helpers make function 00 of a subgroup and its console screen, which
// reach the program through the simulator's store or a console line handler, and requests() turns
// the received bytes back into addresses. The received bytes must be cleared before a fetch, as
// runFetch does, or requests() would count earlier traffic too. Tests that look at the view or
// interfere while it is open call openFetch themselves.
constexpr int kInstalNr = ConfigFetchFixture::kInstalNr;
const QString kName = QString::fromLatin1(ConfigFetchFixture::kName);
// The 7 and the name are written out here and in kOverviewCreated, so both texts have to follow
// when the fixture's kInstalNr or kName changes.
const QString kDone = QStringLiteral("De configuratie van installatie 7 Ketelhuis is opgehaald.");
// Searched for in the log letter by letter: the spelling and the two spaces before the last word
// are part of the comparison.
const QString kOverviewCreated =
    QStringLiteral("Overzicht uit bibiliotheek in installatie 7 Ketelhuis  aangemaakt.");

// As a function it loads the text when a test asks for it, not during static initialization, when
// the string table need not be ready.
QString standardText()
{
    return platform::LoadString(63097);
}

// Function 00 of a subgroup as the controller holds it.
sim::SimFunction subgroup(const QString& address, const QString& line3 = QString())
{
    // The description comes from the group code, so "KL:00:00" becomes "KL groep".
    // tableFailureHalts relies on that text in the status line. line3 is left empty unless a test
    // wants to steer the choice between a circuit and an air group.
    sim::SimFunction f;
    f.address = address;
    f.description = address.left(2) + QStringLiteral(" groep");
    f.value3 = line3;
    return f;
}

// The console's screen of function 00 of a subgroup.
QByteArray screen(const QString& address, sim::ControllerSim& controller)
{
    // Handlers on a console line return this in place of what the store would give. The address
    // decides what the program believes it received, so a screen for another address serves as a
    // wrong answer.
    return sim::ConsoleController::screenLines(subgroup(address), controller.model(), '0', '3',
                                               false, false, false);
}

// The functions the program asked the console for, in order; the tries of one request count
// once.
QStringList requests(const Simulator& simulator)
{
    QStringList asked;
    // A request is an address, "#" and a carriage return. Lines without the "#" are other console
    // traffic and are skipped, as is the empty piece after the last carriage return.
    for (const QByteArray& line : simulator.received().split('\r')) {
        if (!line.endsWith('#'))
            continue;
        const QString address = QString::fromLatin1(line.chopped(1));
        // Only neighbours are merged: KL:00:00, KL:00:00, KL:01:00 gives two entries, while an
        // address that comes back after another one counts again. A fetch that goes back to an
        // earlier subgroup therefore shows up in the comparison.
        if (asked.isEmpty() || asked.last() != address)
            asked << address;
    }
    return asked;
}

// The subgroup rows as code=name.
QStringList codesAndNames(const QList<QVariantList>& rows)
{
    // Columns 1 and 2 of a subgroup row are code and name. A NULL name turns into an empty text,
    // as in "ZO:00=", so a test that must tell NULL from empty has to ask the database itself.
    QStringList out;
    for (const QVariantList& row : rows)
        out << row.at(1).toString() + QLatin1Char('=') + row.at(2).toString();
    return out;
}

} // namespace

// Tests whose data function uses DatabaseFixture::newRows or names a backend take it from the
// backend column; the others run on SQLite alone. The static helpers take the fixture as an
// argument, so nothing but m_databases is shared between tests.
class TestSmallFetch : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

    static ConfigFetchFixture::Options options(const QString& configuration = standardText())
    {
        ConfigFetchFixture::Options o;
        o.model = QStringLiteral("QM7B");
        o.firmware = QStringLiteral("4.40");
        o.totalConfiguration = configuration;
        // A factory and not a view, because a view is gone once its fetch has closed;
        // secondFetchAddsNothing opens two in a row from the same options.
        o.smallView = [] { return new Cnf_ophlQM7A; };
        return o;
    }

    // Opens the fetch and waits until it has closed itself; the view while it lasted.
    static bool runFetch(ConfigFetchFixture& f)
    {
        // Clears what starting the connection or an earlier fetch left behind, so that requests()
        // afterwards tells about this run.
        f.simulator().clearReceived();
        QPointer<ConfigFetchView> view = f.openFetch();
        // The fixture hands back the base type. The cast checks that the small-family view was
        // opened, and as it gives null for a null view, a fetch that did not open fails here too.
        if (!qobject_cast<Cnf_ophlQM7A*>(view))
            return false;
        return ConfigFetchFixture::waitClosed(view);
    }

    static void addLibrary(ConfigFetchFixture& f, const QString& model, const QString& type,
                           int count, const QString& prefix)
    {
        // Adds count rows with VolgNr 1 to count; for KL and 3 these are KL:00:01 to KL:00:03, so
        // a function's number gives away its VolgNr. A QVERIFY that fails in this helper leaves
        // the helper alone: the failure is recorded, but the calling test runs on.
        for (int i = 1; i <= count; ++i)
            QVERIFY(DatabaseFixture::exec(
                f.db(),
                QStringLiteral(
                    "INSERT INTO VrijeFunctiesLib (Naam, BrixrType, SubGrpType, Functie, "
                    "VolgNr) VALUES (?, ?, ?, ?, ?)"),
                {QStringLiteral("lib"), model, type,
                 QStringLiteral("%1:00:%2").arg(prefix).arg(i, 2, 10, QLatin1Char('0')), i}));
    }

    static QStringList overviews(ConfigFetchFixture& f)
    {
        // Ordered by key, so the oldest overview comes first and one added by a fetch would stand
        // behind those already there.
        QStringList out;
        for (const QVariantList& row : DatabaseFixture::rows(
                 f.db(),
                 QStringLiteral("SELECT VrijeFunNaam FROM VrijeFunNaam WHERE InstalNr = ? "
                                "ORDER BY VrijeFunNaamID"),
                 {kInstalNr}))
            out << row.at(0).toString();
        return out;
    }

    // The functions of the installation's first overview, by position.
    static QStringList overviewFunctions(ConfigFetchFixture& f)
    {
        QStringList out;
        const QList<QVariantList> rows = DatabaseFixture::rows(
            f.db(),
            QStringLiteral(
                "SELECT f.VrijeFunVolgNr, f.VrijeFunctie FROM VrijeFuncties f JOIN "
                "VrijeFunNaam n ON n.VrijeFunNaamID = f.VrijeFunNaamID WHERE n.InstalNr = ? "
                "ORDER BY f.VrijeFunVolgNr"),
            {kInstalNr});
        int expected = 1;
        for (const QVariantList& row : rows) {
            // Positions must run 1, 2, 3 without a gap or a double. With 1 and 3 the result is the
            // single text "position 3 out of order", which makes the caller's comparison fail and
            // names the position.
            if (row.at(0).toInt() != expected++)
                return {QStringLiteral("position %1 out of order").arg(row.at(0).toInt())};
            out << row.at(1).toString();
        }
        return out;
    }

private Q_SLOTS:
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    // Every group's general subgroup and its members get their names; a group the table does
    // not know gets none.
    void subgroupNames()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        // ZO is appended to the standard text because a group is asked for only when the
        // configuration names it; having it in the store would not be enough.
        QVERIFY2(f.start(options(standardText() + QStringLiteral("ZO01"))), qPrintable(f.error()));
        for (const char* code :
             {"KL", "AI", "AL", "BO", "CR", "DI", "DO", "I0", "I1", "I2", "I3", "KE", "SE", "ZO"}) {
            f.simulator().store().set(subgroup(QString::fromLatin1(code) + ":00:00"));
            f.simulator().store().set(subgroup(QString::fromLatin1(code) + ":01:00"));
        }
        f.simulator().store().set(subgroup("AL:12:00"));
        // A group ends at the first subgroup the controller refuses, so 02 to 11 have to exist for
        // the fetch to get to AL:12. The comparison below leaves them out again.
        for (int i = 2; i <= 11; ++i)
            f.simulator().store().set(
                subgroup(QStringLiteral("AL:%1:00").arg(i, 2, 10, QLatin1Char('0'))));
        f.simulator().store().set(subgroup("CR:02:00", "LUCHT"));
        QVERIFY(runFetch(f));
        QStringList names = codesAndNames(f.subgroups());
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [](const QString& n) {
                                       // An entry looks like "AL:05=...", so mid(3, 2) is the
                                       // subgroup number. AL:00, AL:01 and AL:12 stay in the list:
                                       // the general subgroup, the lowest and a two-digit number
                                       // in the name.
                                       return n.startsWith(QLatin1String("AL:")) &&
                                              n.mid(3, 2).toInt() >= 2 && n.mid(3, 2).toInt() <= 11;
                                   }),
                    names.end());
        // Sorted by code, not by the order of asking. CR:02 with the air text appears as LU:02 and
        // so moves behind the KL rows.
        QCOMPARE(names, QStringList({"AI:00=Analoge ingangen algemeen",
                                     "AI:01=Analoge ingangen",
                                     "AL:00=Alarmgroep algemeen",
                                     "AL:01=Alarm verzamelaar prio 1",
                                     "AL:12=Alarm verzamelaar prio 12",
                                     "BO:00=Boiler algemeen",
                                     "BO:01=Boiler",
                                     "CR:00=Circuitgroep algemeen",
                                     "CR:01=Circuitgroep",
                                     "DI:00=Digitale ingangen algemeen",
                                     "DI:01=Digitale ingangen",
                                     "DO:00=Digitale uitgangen algemeen",
                                     "DO:01=Digitale uitgangen",
                                     "I0:00=Sleutel/Graaddagen",
                                     "I0:01=Sleutel/Graaddagen",
                                     "I1:00=Historische opslag algemeen",
                                     "I1:01=Historische opslag",
                                     "I2:00=Urenteller algemeen",
                                     "I2:01=Urentellers",
                                     "I3:00=Pulsteller algemeen",
                                     "I3:01=Pulstellers",
                                     "KE:00=Ketel algemeen",
                                     "KE:01=Ketelgroep",
                                     "KL:00=Klok algemeen",
                                     "KL:01=Schakelklok",
                                     "LU:02=Luchtgroep",
                                     "SE:00=Service",
                                     "SE:01=Service",
                                     "ZO:00=",
                                     "ZO:01="}));
        // The list above shows "ZO:00=" both for NULL and for an empty text. This count settles
        // it: the two ZO rows have NULL, and no other row has.
        QCOMPARE(
            DatabaseFixture::value(
                db, QStringLiteral("SELECT COUNT(*) FROM Subgroepen WHERE SubGroepNaam IS NULL"))
                .toInt(),
            2);
        QVERIFY(f.window().treeLines().contains("    AL:12 Alarm verzamelaar prio 12"));
    }

    // The standard configuration text: groups in its order, each up to the first subgroup the
    // controller refuses; rows, tree, hint, mark and message at the end.
    void standardConfiguration_data()
    {
        // The backend column comes first because newRows fills it in and leaves the rest of the
        // row to be streamed; the transport therefore has to be the column that follows.
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<Simulator::Transport>("transport");
        for (QTestData* row : DatabaseFixture::newRows("tcp"))
            *row << Simulator::Transport::Tcp;
        // The pseudo-terminal is run on SQLite alone. This row is not made by newRows, so it has
        // to fill in its backend itself.
        QTest::newRow("sqlite: pty")
            << QString::fromLatin1(DatabaseFixture::kSqlite) << Simulator::Transport::Pty;
    }
    void standardConfiguration()
    {
        QFETCH(QString, backend);
        QFETCH(Simulator::Transport, transport);
        FRESH_DATABASE(db, m_databases, backend);
        ConfigFetchFixture f(db);
        ConfigFetchFixture::Options o = options();
        o.transport = transport;
        QVERIFY2(f.start(o), qPrintable(f.error()));
        for (const char* address : {"KL:00:00", "KL:01:00", "KL:02:00", "AI:00:00", "AL:00:00",
                                    "AL:01:00", "CR:00:00", "CR:02:00"})
            f.simulator().store().set(subgroup(QString::fromLatin1(address), "WATER"));
        f.simulator().store().set(subgroup("CR:01:00", "LUCHT"));

        // Done by hand because runFetch is of no use here: it returns after the view has gone, and
        // the progress range has to be read while the view is open.
        f.simulator().clearReceived();
        QPointer<ConfigFetchView> view = f.openFetch();
        QVERIFY(qobject_cast<Cnf_ophlQM7A*>(view));
        // The maximum matches the 13 groups that the request list below goes through, from KL to
        // SE.
        QCOMPARE(view->progress()->maximum(), 13);
        QVERIFY(ConfigFetchFixture::waitClosed(view));

        // A group costs one request more than it has subgroups: KL has 00 to 02 and is asked up to
        // 03, while BO has none and is asked once. SE:00 is answered although the test did not set
        // it, so the simulator brings that one itself.
        QCOMPARE(
            requests(f.simulator()),
            QStringList({"KL:00:00", "KL:01:00", "KL:02:00", "KL:03:00", "AI:00:00", "AI:01:00",
                         "AL:00:00", "AL:01:00", "AL:02:00", "BO:00:00", "CR:00:00", "CR:01:00",
                         "CR:02:00", "CR:03:00", "DI:00:00", "DO:00:00", "I0:00:00", "I1:00:00",
                         "I2:00:00", "I3:00:00", "KE:00:00", "SE:00:00", "SE:01:00"}));
        const QList<QVariantList> subsystems = f.subsystems();
        QCOMPARE(subsystems.size(), 1);
        // The new row gets number 1 and a default name. secondFetchAddsNothing shows that a name
        // already there is kept.
        QCOMPARE(subsystems.first().mid(0, 2), QVariantList({1, "Subsysteem 1"}));
        // Number and name are what the small family stores about its subsystem. The columns that
        // the large family fills from identification and service list have to stay NULL, not 0 or
        // empty.
        QCOMPARE(
            DatabaseFixture::value(
                db, QStringLiteral(
                        "SELECT COUNT(*) FROM Subsystems WHERE Brix_type IS NULL AND "
                        "Aantal_QM8B IS NULL AND Iden_nr IS NULL AND Taal IS NULL AND "
                        "Vrije_ram IS NULL AND Vrije_eeprom IS NULL AND Aantal_startups IS "
                        "NULL AND Subsys_versie IS NULL AND Projectnr IS NULL AND "
                        "Subsys_cnf IS NULL AND Lan_type IS NULL AND Regelcycli_per_sec IS NULL"))
                .toInt(),
            1);
        QCOMPARE(codesAndNames(f.subgroups()),
                 QStringList({"AI:00=Analoge ingangen algemeen", "AL:00=Alarmgroep algemeen",
                              "AL:01=Alarm verzamelaar prio 1", "CR:00=Circuitgroep algemeen",
                              "CR:02=Circuitgroep", "KL:00=Klok algemeen", "KL:01=Schakelklok",
                              "KL:02=Schakelklok", "LU:01=Luchtgroep", "SE:00=Service"}));
        // 10 is the full number of subgroup rows listed above, so type, version and last function
        // are NULL in each of them.
        QCOMPARE(
            DatabaseFixture::value(
                db, QStringLiteral("SELECT COUNT(*) FROM Subgroepen WHERE SubGroepType IS NULL "
                                   "AND SubGroepVersie IS NULL AND SubGroepLaatsteFunctie IS NULL"))
                .toInt(),
            10);
        QCOMPARE(
            f.window().treeLines(),
            QStringList({"Ketelhuis", "  Subsysteem  1", "    AI:00 Analoge ingangen algemeen",
                         "    AL:00 Alarmgroep algemeen", "    AL:01 Alarm verzamelaar prio 1",
                         "    CR:00 Circuitgroep algemeen", "    CR:02 Circuitgroep",
                         "    KL:00 Klok algemeen", "    KL:01 Schakelklok",
                         "    KL:02 Schakelklok", "    LU:01 Luchtgroep", "    SE:00 Service"}));
        // One hint for the whole fetch, with the installation's name as its parameter, and not one
        // per stored row.
        QCOMPARE(f.window().hints(), QList<long>{Hint::ConfigurationRead});
        QCOMPARE(f.window().paramOf(Hint::ConfigurationRead).a, kName);

        QCOMPARE(f.fetched(), 1);
        QCOMPARE(f.frame()->GetInstallation()->m_Cnf_opgehaald, 1);
        QCOMPARE(f.boxes().texts(), QStringList{kDone});
        QVERIFY(f.log().contains(kDone));
        QCOMPARE(*f.frame()->GetFetchConfigOpen(), 0);
    }

    // Only a CR subgroup from 01 up whose line 3 holds the air text becomes an air group.
    void airGroups()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        QVERIFY2(f.start(options(QStringLiteral("CR19"))), qPrintable(f.error()));
        // The air text in the general subgroup has no effect: CR:00 stays a circuit group, because
        // the conversion begins at 01.
        f.simulator().store().set(subgroup("CR:00:00", "LUCHT"));
        f.simulator().store().set(subgroup("CR:01:00", "AFZLUCHT"));
        f.simulator().store().set(subgroup("CR:02:00", "lucht"));
        f.simulator().store().set(subgroup("CR:03:00", "WATER"));
        f.simulator().store().set(subgroup("CR:04:00", "LUCHT 2"));
        QVERIFY(runFetch(f));
        // The subgroup number is kept when the code changes, so CR:01 and CR:04 become LU:01 and
        // LU:04 and leave gaps in the CR numbers.
        QCOMPARE(codesAndNames(f.subgroups()),
                 QStringList({"CR:00=Circuitgroep algemeen", "CR:02=Circuitgroep",
                              "CR:03=Circuitgroep", "LU:01=Luchtgroep", "LU:04=Luchtgroep"}));
        // The controller is asked under CR all along.
        QCOMPARE(requests(f.simulator()), QStringList({"CR:00:00", "CR:01:00", "CR:02:00",
                                                       "CR:03:00", "CR:04:00", "CR:05:00"}));
    }

    // Rows that are there keep their names; a second fetch adds nothing and sends no hint.
    void secondFetchAddsNothing()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        // The installation is added before the start, because the subsystem and subgroup that
        // belong to it have to be there before the fetch begins.
        QVERIFY(DatabaseFixture::addInstallation(db, kInstalNr, kName, QStringLiteral("QM7B")));
        const long subsysId = f.addSubsystem(1, QStringLiteral("Ketel"));
        f.addSubgroup(subsysId, QStringLiteral("KL:00"), QStringLiteral("Mijn klok"));
        QVERIFY2(f.start(options(QStringLiteral("KL15CR19"))), qPrintable(f.error()));
        // KL gets the air text too and still keeps its code; of these four, CR:01 alone turns into
        // an air group.
        for (const char* address : {"KL:00:00", "KL:01:00", "CR:00:00", "CR:01:00"})
            f.simulator().store().set(subgroup(QString::fromLatin1(address), "LUCHT"));
        QVERIFY(runFetch(f));

        // Three of the four subgroup rows are new, yet no hint is sent, and the tree below shows
        // them all the same. The hint came in standardConfiguration, where the subsystem row
        // itself was new.
        QCOMPARE(f.window().hints(), QList<long>());
        QCOMPARE(f.subsystems().size(), 1);
        QCOMPARE(f.subsystems().first().at(1).toString(), QString("Ketel"));
        QCOMPARE(codesAndNames(f.subgroups()),
                 QStringList({"CR:00=Circuitgroep algemeen", "KL:00=Mijn klok", "KL:01=Schakelklok",
                              "LU:01=Luchtgroep"}));
        // Used for both runs, so the second fetch has to leave the tree exactly as the first made
        // it, with the names that were there before.
        const QStringList tree = {
            "Ketelhuis",           "  Ketel   1",           "    CR:00 Circuitgroep algemeen",
            "    KL:00 Mijn klok", "    KL:01 Schakelklok", "    LU:01 Luchtgroep"};
        QCOMPARE(f.window().treeLines(), tree);
        QCOMPARE(overviews(f), QStringList{"Overzicht QM7B"});
        QCOMPARE(f.boxes().texts(), QStringList{kDone});

        // Boxes and hints pile up over the life of the fixture. Without clearing them the second
        // run would be judged by the first one's as well.
        f.boxes().clear();
        f.window().clearHints();
        QVERIFY(runFetch(f));
        // KL and CR are each asked for 00, 01 and the refused 02. The second fetch asks everything
        // again; it just finds nothing to add.
        QCOMPARE(requests(f.simulator()).size(), 6);
        QCOMPARE(f.window().hints(), QList<long>());
        QCOMPARE(f.subsystems().size(), 1);
        QCOMPARE(f.subgroups().size(), 4);
        QCOMPARE(f.window().treeLines(), tree);
        QCOMPARE(overviews(f), QStringList{"Overzicht QM7B"});
        QCOMPARE(f.boxes().texts(), QStringList{kDone});
        QCOMPARE(f.fetched(), 1);
    }

    // The first overview: the library rows of the model and subtype, highest VolgNr first, at
    // most 50; an installation with an overview keeps what it has.
    void firstOverview_data()
    {
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("library"); // rows of the installation's model and subtype
        QTest::addColumn<bool>("hasPage");
        QTest::addColumn<int>("functions");
        QTest::addColumn<QString>("logLine"); // expected in the log, or empty
        QTest::addColumn<bool>("created");    // 63601 logged

        // Makes one row per backend for a case. The order of streaming has to follow the columns
        // declared above, after the backend that newRows has already put in.
        const auto add = [](const char* name, const char* model, int library, bool hasPage,
                            int functions, const char* logLine, bool created) {
            for (QTestData* row : DatabaseFixture::newRows(name))
                *row << QString::fromLatin1(model) << library << hasPage << functions
                     << QString::fromLatin1(logLine) << created;
        };
        add("three", "QM7B", 3, false, 3, "", true);
        // Exactly 50 library rows fit and the creation is logged. With 60 the overview is also
        // filled with 50, but the log line does not appear, so the two rows together fix what
        // happens at the limit.
        add("fifty", "QM7B", 50, false, 50, "", true);
        add("sixty", "QM7B", 60, false, 50, "", false);
        // For QM7A the subtype is not looked at: the 4 rows of subtype A and the 4 of subtype B,
        // added for the same model, make 8.
        add("QM7A: any subtype", "QM7A", 4, false, 8, "", true);
        add("empty library", "QM7B", 0, false, 0,
            "Er zijn geen record aanwezig (overzicht bibiliotheek).", false);
        // The installation's own page has one function and keeps that one, although the library
        // has 3 rows that would match.
        add("page exists", "QM7B", 3, true, 1, "", false);
    }

    void firstOverview()
    {
        QFETCH(QString, model);
        QFETCH(int, library);
        QFETCH(bool, hasPage);
        QFETCH(int, functions);
        QFETCH(QString, logLine);
        QFETCH(bool, created);
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_databases, backend);
        ConfigFetchFixture f(db);
        QVERIFY(DatabaseFixture::addInstallation(db, kInstalNr, kName, model));
        // Subtype A is what the library rows are matched with. It is set before the start, so that
        // it is in place when the fetch picks the rows for the overview.
        QVERIFY(DatabaseFixture::exec(
            db, QStringLiteral("UPDATE Installaties SET SubTypeQM7B = 'A' WHERE InstalNr = ?"),
            {kInstalNr}));
        addLibrary(f, model, QStringLiteral("A"), library, QStringLiteral("KL"));
        // The next two calls add rows that do not match a QM7B installation of subtype A: one
        // differs in subtype, the other in model. Their BO and DI prefixes would give them away in
        // the overview.
        addLibrary(f, model, QStringLiteral("B"), 4, QStringLiteral("BO"));
        addLibrary(f, QStringLiteral("QM7C"), QStringLiteral("A"), 4, QStringLiteral("DI"));
        if (hasPage) {
            QVERIFY(DatabaseFixture::exec(
                db,
                QStringLiteral("INSERT INTO VrijeFunNaam (InstalNr, VrijeFunNaam, IDGevonden) "
                               "VALUES (?, 'Eigen', ?)"),
                {kInstalNr, false}));
            // The database is fresh and this page is the only one in it, so its key can be read
            // back without a condition.
            const long page = DatabaseFixture::value(
                                  db, QStringLiteral("SELECT VrijeFunNaamID FROM VrijeFunNaam"))
                                  .toLongLong();
            QVERIFY(DatabaseFixture::exec(
                db,
                QStringLiteral("INSERT INTO VrijeFuncties (VrijeFunNaamID, VrijeFunVolgNr, "
                               "VrijeFunctie) VALUES (?, 1, 'AI:00:01')"),
                {qlonglong(page)}));
        }
        ConfigFetchFixture::Options o = options(QStringLiteral("KL15"));
        o.model = model;
        QVERIFY2(f.start(o), qPrintable(f.error()));
        f.simulator().store().set(subgroup("KL:00:00"));
        QVERIFY(runFetch(f));

        // The overview is named "Overzicht QM7B" for the QM7A case too; the name does not follow
        // the model.
        QCOMPARE(overviews(f), QStringList{hasPage ? "Eigen" : "Overzicht QM7B"});
        const QStringList listed = overviewFunctions(f);
        QCOMPARE(listed.size(), functions);
        // The highest number comes first, so 60 library rows give KL:00:60, then KL:00:59, and the
        // limit of 50 drops the lowest ten. QM7A is left out because its two subtypes share the
        // numbers 1 to 4, which leaves the first entry open.
        if (!hasPage && functions > 0 && model != QLatin1String("QM7A")) {
            QCOMPARE(listed.first(),
                     QStringLiteral("KL:00:%1").arg(library, 2, 10, QLatin1Char('0')));
            QCOMPARE(listed.at(1),
                     QStringLiteral("KL:00:%1").arg(library - 1, 2, 10, QLatin1Char('0')));
        }
        // Ignoring the subtype must not mean ignoring the model: the DI rows belong to QM7C and
        // may not come along.
        if (model == QLatin1String("QM7A"))
            for (const QString& function : listed)
                QVERIFY(!function.startsWith(QLatin1String("DI")));
        if (hasPage)
            QCOMPARE(listed, QStringList{"AI:00:01"});
        const QString log = f.log();
        // Compared in both directions, so a log line that appears where none is expected fails as
        // well as one that is missing.
        QCOMPARE(log.contains(kOverviewCreated), created);
        if (!logLine.isEmpty())
            QVERIFY2(log.contains(logLine), qPrintable(log));
        // The overview is an extra at the end: an empty library or an existing page does not keep
        // the fetch from being completed and marked.
        QCOMPARE(f.boxes().texts(), QStringList{kDone});
        QCOMPARE(f.fetched(), 1);
    }

    // Without a configuration text no group is named: nothing is asked, and the run ends.
    void emptyConfiguration()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        QVERIFY2(f.start(options(QString())), qPrintable(f.error()));
        QVERIFY(runFetch(f));
        QVERIFY(requests(f.simulator()).isEmpty());
        // The subsystem row does not depend on the groups, so it is there even when no subgroup
        // was asked for, and the installation counts as fetched.
        QCOMPARE(f.subsystems().size(), 1);
        QVERIFY(f.subgroups().isEmpty());
        QCOMPARE(f.fetched(), 1);
        QCOMPARE(f.boxes().texts(), QStringList{kDone});
    }

    // A subgroup the controller has past 99 does not exist: the group ends there.
    void groupEndsAfterSubgroup99()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        // SE follows KL so that the end of KL can be seen: the request after KL:99:00 has to be
        // the first one of the next group.
        QVERIFY2(f.start(options(QStringLiteral("KL15SE01"))), qPrintable(f.error()));
        for (int i = 0; i <= 99; ++i)
            f.simulator().store().set(
                subgroup(QStringLiteral("KL:%1:00").arg(i, 2, 10, QLatin1Char('0'))));
        f.simulator().withController([](sim::ControllerSim& c) {
            // A controller that takes any subgroup number it is given.
            c.onConsoleLine("KL:1", [](const QByteArray& line, sim::ControllerSim& c) {
                // The reply carries the very address that was asked. A request past 99 would thus
                // be answered as if the subgroup existed, and it is the fetch's own limit, not a
                // refusal, that ends the group.
                return screen(QString::fromLatin1(line.chopped(1)), c);
            });
        });
        QVERIFY(runFetch(f));
        const QStringList asked = requests(f.simulator());
        // 102 is KL:00 to KL:99, which makes 100, then SE:00 and the refused SE:01. Counting from
        // 0, KL:99:00 is entry 99 and SE:00:00 entry 100.
        QCOMPARE(asked.size(), 102);
        QCOMPARE(asked.at(99), QString("KL:99:00"));
        QCOMPARE(asked.at(100), QString("SE:00:00"));
        // 101 rows are the 100 of KL and the SE:00 that the simulator has by itself.
        QCOMPARE(f.subgroups().size(), 101);
        QCOMPARE(f.fetched(), 1);
    }

    // A request that fails otherwise: its message with the address (or the line's name), the
    // view closes, what was stored stays, the installation is not marked fetched.
    void requestFailure_data()
    {
        QTest::addColumn<bool>("dropLine");
        QTest::addColumn<Simulator::Transport>("transport");
        QTest::addColumn<QStringList>("messages"); // the box shows one of these

        QTest::newRow("not returned")
            << false << Simulator::Transport::Tcp
            << QStringList{"Opgevraagde functie AI:00:00 aan Brixor niet terug ontvangen."};
        // Whether the loss is noticed while writing or while reading depends on timing, so each of
        // the four texts is accepted.
        const QStringList lineGone = {"Schrijven naar %1 poort mislukt.",
                                      "Verzenden van aantal karakters naar %1 poort mislukt.",
                                      "Lezen van poort mislukt.",
                                      "Lezen van aantal karakters van poort mislukt."};
        QStringList tcp, pty;
        for (const QString& text : lineGone) {
            // The name of the port in the message follows the transport: "internet" over TCP,
            // "COM2" over the pseudo-terminal.
            tcp << text.arg("internet");
            pty << text.arg("COM2");
        }
        QTest::newRow("line drops: tcp") << true << Simulator::Transport::Tcp << tcp;
        QTest::newRow("line drops: pty") << true << Simulator::Transport::Pty << pty;
    }
    void requestFailure()
    {
        QFETCH(bool, dropLine);
        QFETCH(Simulator::Transport, transport);
        QFETCH(QStringList, messages);
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        ConfigFetchFixture::Options o = options();
        o.transport = transport;
        QVERIFY2(f.start(o), qPrintable(f.error()));
        f.simulator().store().set(subgroup("KL:00:00"));
        // AI:00:00 exists in the store, so without the handler below it would be read normally.
        // KL:00:00 comes before it and shows that the fetch was working until then.
        f.simulator().store().set(subgroup("AI:00:00"));
        f.simulator().withController([dropLine](sim::ControllerSim& c) {
            if (dropLine) {
                // The line goes down at the request after KL:00:00.
                c.onConsoleLine("KL:00:00#", [](const QByteArray&, sim::ControllerSim& c) {
                    // The fault is set while KL:00:00 is being answered, and its screen is still
                    // returned. Setting it before the fetch would make the very first request
                    // fail.
                    c.faults().add(sim::Fault::DropLine, 1, 0);
                    return screen("KL:00:00", c);
                });
            } else {
                // The screen of another function.
                c.onConsoleLine("AI:00:00#", [](const QByteArray&, sim::ControllerSim& c) {
                    // The screen is well formed but belongs to AI:09:00. The fetch compares the
                    // address and treats the answer as the function not having come back.
                    return screen("AI:09:00", c);
                });
            }
        });
        QVERIFY(runFetch(f));
        const QStringList boxes = f.boxes().texts();
        QCOMPARE(boxes.size(), 1);
        // The accepted texts are complete messages, so the comparison also covers the address or
        // port name in them. The same text has to be in the log, without the closing message.
        QVERIFY2(messages.contains(boxes.first()), qPrintable(boxes.first()));
        QVERIFY(f.log().contains(boxes.first()));
        QVERIFY(!f.log().contains(kDone));
        QCOMPARE(f.fetched(), 0);
        QCOMPARE(f.frame()->GetInstallation()->m_Cnf_opgehaald, 0);
        // The subsystem row is written before the first request and is not taken back, while both
        // copies of the marker stay at 0.
        QCOMPARE(f.subsystems().size(), 1);
    }

    // On a modem line without carrier the fetch asks nothing and ends with the modem's message.
    void modemCarrierLost()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        ConfigFetchFixture::Options o = options();
        o.transport = Simulator::Transport::Pty;
        o.modem = true;
        QVERIFY2(f.start(o), qPrintable(f.error()));
        f.simulator().store().set(subgroup("KL:00:00"));
        QVERIFY(runFetch(f));
        QCOMPARE(f.boxes().texts(),
                 QStringList{"Modemverbinding is weggevallen.\nVerbreek de verbinding en probeer "
                             "opnieuw verbinding te maken."});
        // The carrier is checked before the first request, so not even KL:00:00, which the
        // controller has, is asked.
        QVERIFY(requests(f.simulator()).isEmpty());
        QVERIFY(f.subgroups().isEmpty());
        QVERIFY(!f.log().contains(kDone));
        QCOMPARE(f.fetched(), 0);
    }

    // A stop during reading is logged without a message box and leaves the installation unmarked.
    // What was stored before it stays, as with a request that fails.
    void stop()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        QVERIFY2(f.start(options()), qPrintable(f.error()));
        f.simulator().store().set(subgroup("KL:00:00"));
        QPointer<Cnf_ophlQM7A> view = qobject_cast<Cnf_ophlQM7A*>(f.openFetch());
        QVERIFY(view);
        // Waiting for Reading puts the stop after the subsystem row has been written, which the
        // count of 1 below depends on. The -1 stands in for a view that has already closed, so
        // that the repeated evaluation does not use a null pointer.
        QTRY_COMPARE(view ? view->state() : -1, int(Cnf_ophlQM7A::Reading));
        view->stopButton()->click();
        QVERIFY(ConfigFetchFixture::waitClosed(view));
        QVERIFY(f.log().contains("Ophalen van de configuratie is gestopt"));
        QVERIFY(!f.log().contains(kDone));
        QVERIFY(f.boxes().texts().isEmpty());
        QCOMPARE(f.fetched(), 0);
        QCOMPARE(f.subsystems().size(), 1);
        QCOMPARE(*f.frame()->GetFetchConfigOpen(), 0);
    }

    // A table that cannot be read halts the fetch where it is, said once; the view goes with
    // the connection.
    void tableFailureHalts_data()
    {
        // The three tables fail at three moments of a fetch over KL:00 and KL:01, and the number
        // of requests sent shows which moment it was.
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("requests");   // sent before the halt
        QTest::addColumn<QString>("status"); // control 1108 as the halt leaves it
        // The subsystem row is needed before the first request, so nothing has been sent and the
        // status line is still empty.
        QTest::newRow("Subsystems") << "Subsystems" << 0 << QString();
        // KL:00:00 has been read and is shown in the status line; the failure comes when it is to
        // be stored.
        QTest::newRow("Subgroepen") << "Subgroepen" << 1 << "KL:00:00 KL groep";
        // The third request is the refused KL:02:00, which ends the group and leaves KL:01:00 in
        // the status line. After that the marker is to be written, and there the fetch halts.
        QTest::newRow("Installaties") << "Installaties" << 3 << "KL:01:00 KL groep";
    }
    void tableFailureHalts()
    {
        QFETCH(QString, table);
        QFETCH(int, requests);
        QFETCH(QString, status);
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        QVERIFY2(f.start(options(QStringLiteral("KL15"))), qPrintable(f.error()));
        f.simulator().store().set(subgroup("KL:00:00"));
        f.simulator().store().set(subgroup("KL:01:00"));
        // Renamed after the start, because the start needs the tables itself; the fetch is the
        // first to miss the one that is gone.
        QVERIFY(
            DatabaseFixture::exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO weg").arg(table)));
        f.simulator().clearReceived();
        QPointer<Cnf_ophlQM7A> view = qobject_cast<Cnf_ophlQM7A*>(f.openFetch());
        QVERIFY(view);
        QTRY_VERIFY(view && view->halted());
        // A copy of the bytes received so far. If they are unchanged after 300 ms, the halted
        // fetch has neither repeated its request nor gone on to the next.
        const QByteArray received = f.simulator().received();
        QTest::qWait(300);
        QCOMPARE(f.simulator().received(), received);
        // The leading :: is needed: the local requests from the data row hides the function of the
        // same name.
        QCOMPARE(::requests(f.simulator()).size(), requests);
        QVERIFY(ConfigFetchFixture::isOpen(view));
        QCOMPARE(view->statusLine()->text(), status);
        const QStringList boxes = f.boxes().texts();
        QCOMPARE(boxes.size(), 1);
        // The comparison covers the start of the message, with the table's name; the text that may
        // follow it is left open.
        QVERIFY2(boxes.first().startsWith(QStringLiteral("Kan %1 niet openen.").arg(table)),
                 qPrintable(boxes.first()));
        QVERIFY(f.log().contains(QStringLiteral("Kan %1 niet openen.").arg(table)));

        *f.frame()->GetLinkState() = 0;
        QVERIFY(ConfigFetchFixture::waitClosed(view));
        QCOMPARE(f.boxes().texts().size(), 1);
        // Read from the frame, because in one of the rows the Installaties table is no longer
        // there under its own name.
        QCOMPARE(f.frame()->GetInstallation()->m_Cnf_opgehaald, 0);
    }
};

// Makes this a test program of its own, with main() from the macro; the .moc after it belongs to
// the class declared above.
QTEST_MAIN(TestSmallFetch)
#include "tst_smallfetch.moc"
