/*
 * Runs the page generation against a fresh test database and a temporary copy of the drawing
 * library, then loads the pages it wrote and checks their tags. Both generation tests fill the
 * database, copy the library, hand an installation record to Run and read the result back through
 * a separate drawing control. The library copy must be in place before Run. Two smaller tests
 * check page names and path lookup without a database. Zoom fields are compared in the order the
 * start page gives them, so the expected lists are ordered.
 */
#include "datastore/DatabaseFixture.h"
#include "datastore/Orvelix_db.h"
#include "datastore/SubGrpQuery.h"
#include "drawing/DrawingControl.h"
#include "monitoring/schematics/ObjectTag.h"
#include "monitoring/schematics/PageGeneration.h"
#include "monitoring/schematics/SchemaPages.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QDir kBuilt(QStringLiteral(OVELT_SCHEMALIB_DIR));
const QString kStamp = QStringLiteral(" V02.30.00");

// One subgroup to put in the database. The subsystem is given by its number; generation()
// translates that to the database id.
struct Subgroup
{
    int subsys;
    QString code;
    QString type;
};

// An object of a drawing with its tag already split into lines, so that it can be examined after
// the control that loaded it is gone.
struct Tagged
{
    QString text;
    ObjectTag::Slots lines;
};

// Reads a page from disk in a control of its own, so the one used for generating is not touched. A
// page that does not load gives an empty list, which callers notice by counting fields or
// addresses.
QList<Tagged> taggedObjects(const QString& path)
{
    DrawingControl control;
    QList<Tagged> objects;
    if (!control.load(path))
        return objects;
    // text() and tag() take no id: they read the object the iteration stands on, so both must be
    // read before the next step.
    for (int id = control.firstObject(); id != kNoObject; id = control.nextObject()) {
        if (control.tag().isEmpty())
            continue;
        Tagged object{control.text(), {}};
        ObjectTag::ParseObjectTag(control.tag(), object.lines);
        objects.append(object);
    }
    return objects;
}

// Keeps the order of the page. The pairing checks depend on it, because the first field is
// expected to hold the first page made, and so on.
QList<Tagged> zoomFields(const QString& path)
{
    QList<Tagged> zooms;
    for (const Tagged& object : taggedObjects(path))
        if (object.lines[ObjectTag::FieldTypeLine] == QLatin1String("02"))
            zooms.append(object);
    return zooms;
}

// The library below a temporary data folder, as the installed program finds it ("Lib").
bool copyLibrary(const QDir& data)
{
    if (!data.mkpath(QStringLiteral("InstallSchema/Lib")))
        return false;
    // QFile::copy does not overwrite and fails on an existing target, so the data folder must be a
    // new one.
    for (const QString& file : kBuilt.entryList({QStringLiteral("*.mdp")}, QDir::Files))
        if (!QFile::copy(kBuilt.filePath(file), data.filePath(QStringLiteral("InstallSchema/Lib/") + file)))
            return false;
    return true;
}

} // namespace

// Lets the test data carry a QList<Subgroup> in a QVariant. The macro has to stand at global
// scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(Subgroup)

class TestPageGeneration : public QObject
{
    Q_OBJECT

    DatabaseFixture m_fixture;

private slots:
    // What follows the colon decides: two characters drop it ("01ZO:01" gives "01ZO01"), while one
    // or none turn it into an underscore ("02KE:1" gives "02KE_1").
    void names_data()
    {
        QTest::addColumn<QString>("delivered");
        QTest::addColumn<QString>("pageId");
        QTest::newRow("colon removed") << "01ZO:01" << "01ZO01";
        QTest::newRow("colon next to last") << "02KE:1" << "02KE_1";
        QTest::newRow("colon last") << "03BO:" << "03BO_";
        QTest::newRow("no colon") << "04RP01" << "04RP01";
    }
    void names()
    {
        QFETCH(QString, delivered);
        QFETCH(QString, pageId);
        QCOMPARE(SchemaPages::PageId(delivered), pageId);
        QCOMPARE(SchemaPages::StartPage(12), QStringLiteral("Begin00012.mdp"));
        QCOMPARE(SchemaPages::StartPage(7), QStringLiteral("Begin00007.mdp"));
    }

    // The folder on disk is "installschema/Lib" but is asked for as "InstallSchema/lib": the
    // answer has the spelling on disk. In the second lookup only the last part is missing, so the
    // first part is still corrected and the last stays as asked.
    void libraryFoundWithoutRegardToCase()
    {
        QTemporaryDir dir;
        QDir data(dir.path());
        QVERIFY(data.mkpath(QStringLiteral("installschema/Lib")));
        QFile file(data.filePath(QStringLiteral("installschema/Lib/bibiliotheek.mdp")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(SchemaPages::Resolve(data, QStringLiteral("InstallSchema/lib/bibiliotheek.mdp")),
                 data.filePath(QStringLiteral("installschema/Lib/bibiliotheek.mdp")));
        // What does not exist stays as asked.
        QCOMPARE(SchemaPages::Resolve(data, QStringLiteral("InstallSchema/Nieuw_00001")),
                 data.filePath(QStringLiteral("installschema/Nieuw_00001")));
    }

    void generation_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("subtype");
        QTest::addColumn<int>("fetched");
        QTest::addColumn<bool>("folderPresent");
        QTest::addColumn<QList<Subgroup>>("subgroups");
        QTest::addColumn<bool>("made");
        QTest::addColumn<QStringList>("pages");
        // Per paired zoom field: line 33, 35, 36.
        QTest::addColumn<QStringList>("zooms");

        // The page prefix follows the type and not the letters of the code: ZO:01 with ZOW2
        // becomes Rad, ZO:02 with ZAC1 becomes Lucht. Behind it come the two-digit subsystem and
        // the code without its colon. The pages column is sorted by file name; the zooms column
        // has the pairing order, which differs from both that and the order of insertion.
        const QList<Subgroup> qm8a = {
            {1, "ZO:01", "ZOW2"}, {1, "KE:01", "KEA2"}, {2, "ZO:02", "ZAC1"}};
        QTest::newRow("QM8A") << "QM8A" << "" << 1 << false << qm8a << true
                              << QStringList{"Begin00007.mdp", "Ket01KE01.mdp",
                                             "Lucht02ZO02.mdp", "Rad01ZO01.mdp"}
                              << QStringList{"Rad01ZO01.mdp 01 01", "Lucht02ZO02.mdp 02 02",
                                             "Ket01KE01.mdp 01 01"};
        // The subgroup with type XXXX gives neither a page nor a zoom field, and does not stop the
        // generation. BO:03 in subsystem 1 then takes the first field, with parameters 03 and 01.
        QTest::newRow("unknown type skipped")
            << "QM8A" << "" << 1 << false
            << QList<Subgroup>{{1, "ZO:01", "XXXX"}, {1, "BO:03", "TAP2"}} << true
            << QStringList{"Begin00007.mdp", "Bol01BO03.mdp"}
            << QStringList{"Bol01BO03.mdp 03 01"};
        // For this model KET2 gives the prefix Kett. ZO:01 with ZOW2 gets no page here, whereas
        // groupLettersOfQM5Pages() gets a Rad page from the same type under the code RD:01.
        QTest::newRow("QM5 prefixes") << "QM5A" << "" << 1 << false
                                      << QList<Subgroup>{{1, "KE:01", "KET2"}, {1, "LU:02", "ZAC2"},
                                                         {1, "ZO:01", "ZOW2"}}
                                      << true
                                      << QStringList{"Begin00007.mdp", "Kett01KE01.mdp",
                                                     "Lucht01LU02.mdp"}
                                      << QStringList{"Lucht01LU02.mdp 02 01",
                                                     "Kett01KE01.mdp 01 01"};
        // Run succeeds here with the start page alone, so this is the row in which the title must
        // keep the library's text.
        QTest::newRow("QM7B 0002-1T") << "QM7B" << "0002-1T" << 1 << false << qm8a << true
                                      << QStringList{"Begin00007.mdp"} << QStringList{};
        QTest::newRow("QM7A unknown subtype") << "QM7A" << "0003-1T" << 1 << false << qm8a
                                              << false << QStringList{} << QStringList{};
        QTest::newRow("configuration not fetched") << "QM8A" << "" << 0 << false << qm8a << false
                                                   << QStringList{} << QStringList{};
        // A folder that exists already makes Run return false and is left as it was, here empty.
        QTest::newRow("folder present") << "QM8A" << "" << 1 << true << qm8a << false
                                        << QStringList{} << QStringList{};
        // The start page has 16 zoom fields, so ZO:17 to ZO:20 get neither a field nor a page
        // file. Both occurrences of %1 are filled by the one arg() call: n = 3 gives
        // "Rad01ZO03.mdp 03 01".
        QList<Subgroup> twenty;
        QStringList sixteen;
        for (int n = 1; n <= 20; ++n)
            twenty.append({1, QStringLiteral("ZO:%1").arg(n, 2, 10, QLatin1Char('0')), "ZOW2"});
        for (int n = 1; n <= 16; ++n)
            sixteen << QStringLiteral("Rad01ZO%1.mdp %1 01").arg(n, 2, 10, QLatin1Char('0'));
        QStringList files{"Begin00007.mdp"};
        for (int n = 1; n <= 16; ++n)
            files << QStringLiteral("Rad01ZO%1.mdp").arg(n, 2, 10, QLatin1Char('0'));
        QTest::newRow("twenty subgroups") << "QM8A" << "" << 1 << false << twenty << true << files
                                          << sixteen;
    }
    // Checks the folder and the control's mode for each row, and the contents of the start page
    // only for rows in which pages were made.
    void generation()
    {
        QFETCH(QString, model);
        QFETCH(QString, subtype);
        QFETCH(int, fetched);
        QFETCH(bool, folderPresent);
        QFETCH(QList<Subgroup>, subgroups);
        QFETCH(bool, made);
        QFETCH(QStringList, pages);
        QFETCH(QStringList, zooms);

        auto db = m_fixture.fresh(QString::fromLatin1(DatabaseFixture::kSqlite));
        QVERIFY2(db, qPrintable(m_fixture.error()));
        QVERIFY(DatabaseFixture::addInstallation(db, 7, "Ketelhuis", model));
        // Subsystem number to database id. Several subgroups share a subsystem, which must be
        // added once only.
        QMap<int, long> subsystems;
        for (const Subgroup& s : subgroups) {
            if (!subsystems.contains(s.subsys))
                subsystems[s.subsys] = DatabaseFixture::addSubsystem(db, 7, s.subsys);
            QVERIFY(DatabaseFixture::addSubgroup(db, subsystems[s.subsys], s.code,
                                                 "Groep " + s.code, s.type) > 0);
        }

        QTemporaryDir dir;
        const QDir data(dir.path());
        QVERIFY(copyLibrary(data));
        const QString folder = data.filePath(QStringLiteral("InstallSchema/Ketelhuis_00007"));
        if (folderPresent)
            QVERIFY(QDir().mkpath(folder));

        // The record is filled by hand: subtype and fetched state are given to Run through these
        // members, not through addInstallation.
        datastore::Orvelix_db installation(db);
        installation.m_InstalNr = 7;
        installation.m_Naam = QStringLiteral("Ketelhuis");
        installation.m_Brix_type = model;
        installation.m_SubTypeQM7B = subtype;
        installation.m_Cnf_opgehaald = fetched;
        datastore::SubGrpQuery query(db);
        DrawingControl control;
        PageGeneration generation(control, data, kStamp);
        QCOMPARE(generation.Run(installation, folder, query), made);
        QVERIFY(QFileInfo(folder).isDir()); // made empty when nothing was generated
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), pages);
        // The control must be back in run mode whether or not the generation went through.
        QCOMPARE(control.mode(), DrawingMode::Run);
        if (!made)
            return;

        const QString start = QDir(folder).filePath(QStringLiteral("Begin00007.mdp"));
        const QList<Tagged> fields = zoomFields(start);
        // The number of fields comes from the library page and stays 16 however few pages are
        // paired.
        QCOMPARE(fields.size(), 16);
        QStringList paired;
        for (const Tagged& zoom : fields) {
            // "Inzoom" is the name a field has in the library; a field that still has it was not
            // paired.
            if (zoom.lines[ObjectTag::NameLine] == QLatin1String("Inzoom"))
                continue;
            paired << zoom.lines[ObjectTag::ZoomTargetLine] + ' ' +
                          zoom.lines[ObjectTag::SubgroupParameterLine] + ' ' +
                          zoom.lines[ObjectTag::SubsystemParameterLine];
            QCOMPARE(zoom.lines[0], kStamp);
            QCOMPARE(zoom.text, zoom.lines[ObjectTag::DescriptionLine]);
            QVERIFY(zoom.lines[ObjectTag::DescriptionLine].startsWith(zoom.lines[ObjectTag::NameLine] + ' '));
        }
        QCOMPARE(paired, zooms);
        // Zoom fields past the pages made keep the library's tags.
        for (qsizetype k = zooms.size(); k < fields.size(); ++k)
            QCOMPARE(fields[k].lines[ObjectTag::NameLine], QStringLiteral("Inzoom"));

        // The title takes the installation's name while a page is left to pair.
        for (const Tagged& object : taggedObjects(start)) {
            if (object.lines[ObjectTag::NameLine] != QLatin1String("Titel"))
                continue;
            const QString expected = zooms.isEmpty() ? QStringLiteral("Installatie")
                                                     : QStringLiteral("Ketelhuis");
            QCOMPARE(object.text, expected);
        }
    }

    // The library addresses its objects with the letters ZO. On a QM5A page these must be replaced
    // by the letters of the subgroup's own code, here RD and LU.
    void groupLettersOfQM5Pages()
    {
        auto db = m_fixture.fresh(QString::fromLatin1(DatabaseFixture::kSqlite));
        QVERIFY(db);
        QVERIFY(DatabaseFixture::addInstallation(db, 7, "Ketelhuis", "QM5A"));
        const long sub = DatabaseFixture::addSubsystem(db, 7, 1);
        QVERIFY(DatabaseFixture::addSubgroup(db, sub, "RD:01", "Radiatoren", "ZOW2") > 0);
        QVERIFY(DatabaseFixture::addSubgroup(db, sub, "LU:01", "Lucht", "ZAC1") > 0);
        QTemporaryDir dir;
        const QDir data(dir.path());
        QVERIFY(copyLibrary(data));
        const QString folder = data.filePath(QStringLiteral("InstallSchema/Ketelhuis_00007"));
        datastore::Orvelix_db installation(db);
        installation.m_InstalNr = 7;
        installation.m_Brix_type = QStringLiteral("QM5A");
        installation.m_Cnf_opgehaald = 1;
        datastore::SubGrpQuery query(db);
        DrawingControl control;
        PageGeneration generation(control, data, kStamp);
        QVERIFY(generation.Run(installation, folder, query));

        const QList<std::pair<QString, QString>> pages = {{"Rad01RD01.mdp", "RD"},
                                                          {"Lucht01LU01.mdp", "LU"}};
        for (const auto& [file, letters] : pages) {
            int addresses = 0;
            for (const Tagged& object : taggedObjects(QDir(folder).filePath(file))) {
                const QString address = object.lines[ObjectTag::AddressLine];
                if (address.isEmpty())
                    continue;
                ++addresses;
                QVERIFY2(!address.contains("ZO") && address.contains(letters), qPrintable(address));
            }
            // A page that was not written yields no objects, and the loop above would then check
            // nothing; the count makes that a failure.
            QVERIFY(addresses > 0);
        }
    }
};

QTEST_MAIN(TestPageGeneration)
#include "tst_pagegeneration.moc"
