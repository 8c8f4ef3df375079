/*
 * Checks the page library produced by the build against the rules the schematic view relies on.
 * Pages are loaded from the build's output folder into a DrawingControl, and walk() turns their
 * objects into plain records with parsed tags for the tests to count and compare. Start pages must
 * work without page parameters, while subgroup pages must need them. The last test runs the page
 * program twice more and compares the bytes with the built pages.
 */
#include "drawing/DrawingControl.h"
#include "monitoring/schematics/ObjectTag.h"
#include "resources/schemalib/LibraryPages.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The folder comes from the build through a macro, so the tests do not depend on the working
// directory.
const QDir kBuilt(QStringLiteral(OVELT_SCHEMALIB_DIR));

// A copy of what the control reports for one object, so a test can go on using it after the
// control has moved to another object.
struct TaggedObject
{
    int id;
    ObjectKind kind;
    QString text;
    ObjectTag::Slots lines;
};

// Every top-level object of the page with its parsed tag, in the control's order.
QList<TaggedObject> walk(DrawingControl& control)
{
    QList<TaggedObject> objects;
    for (int id = control.firstObject(); id != kNoObject; id = control.nextObject()) {
        // objectKind() is dereferenced without a check, which relies on the loop having made an
        // object current. The slots start empty, so an object without a tag shows up with empty
        // lines.
        TaggedObject object{id, *control.objectKind(), control.text(), {}};
        ObjectTag::ParseObjectTag(control.tag(), object.lines);
        objects.append(object);
    }
    return objects;
}

QByteArray contents(const QString& path)
{
    // Failure to open gives an empty array, which is why pagesAlikeFromTwoBuilds checks for
    // emptiness before it compares.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestLibraryPages : public QObject
{
    Q_OBJECT

private slots:
    void everyPageIsBuiltAndLoads()
    {
        // The number is fixed here on purpose of the check: a page added to or dropped from
        // Names() fails until this line is changed too.
        QCOMPARE(LibraryPages::Names().size(), 12);
        for (const QString& name : LibraryPages::Names()) {
            // A new control for each page keeps objects of an earlier page out of the count below.
            DrawingControl control;
            QString error;
            QVERIFY2(control.load(kBuilt.filePath(name), LoadMode::Replace, &error),
                     qPrintable(name + ": " + error));
            QVERIFY2(control.objectCount() > 0, qPrintable(name));
        }
    }

    void startPages_data()
    {
        // valueFields is the number of objects with an address that the page must hold. The M and
        // T variants of a model have equal numbers, and the QM8A page has none.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("valueFields");
        QTest::newRow("320M") << "InstalQM7B_320M.mdp" << 5;
        QTest::newRow("320T") << "InstalQM7B_320T.mdp" << 5;
        QTest::newRow("330M") << "InstalQM7B_330M.mdp" << 7;
        QTest::newRow("330T") << "InstalQM7B_330T.mdp" << 7;
        QTest::newRow("QM8A") << "BrixorQM8A.mdp" << 0;
    }

    // Sixteen zoom fields and one title, all text objects; the small family's value fields
    // read their functions without page parameters.
    void startPages()
    {
        QFETCH(QString, name);
        QFETCH(int, valueFields);
        DrawingControl control;
        QVERIFY(control.load(kBuilt.filePath(name)));
        int zoomFields = 0;
        int titles = 0;
        int values = 0;
        for (const TaggedObject& object : walk(control)) {
            // Field type "02" marks a zoom field. Its visible text must equal the description in
            // its tag, so the two cannot drift apart.
            if (object.lines[ObjectTag::FieldTypeLine] == QLatin1String("02")) {
                ++zoomFields;
                QCOMPARE(object.kind, ObjectKind::Text);
                QCOMPARE(object.lines[ObjectTag::KindLine], QStringLiteral("00"));
                QCOMPARE(object.text, object.lines[ObjectTag::DescriptionLine]);
            }
            // The title is recognised by its name slot and must have field type "00", so no object
            // can pass as both title and zoom field.
            if (object.lines[ObjectTag::NameLine] == QLatin1String("Titel")) {
                ++titles;
                QCOMPARE(object.kind, ObjectKind::Text);
                QCOMPARE(object.lines[ObjectTag::KindLine], QStringLiteral("00"));
                QCOMPARE(object.lines[ObjectTag::FieldTypeLine], QStringLiteral("00"));
            }
            QString address = object.lines[ObjectTag::AddressLine];
            if (!address.isEmpty()) {
                ++values;
                int mask = 0;
                QVERIFY2(ObjectTag::ResolveTagAddress(address, mask, -1, -1), qPrintable(address));
                // Eight characters is the short form, as in "KL:03:05", without the two subsystem
                // digits in front.
                QCOMPARE(address.size(), 8);
            }
            // An empty version slot is accepted; a filled one must carry this exact stamp,
            // including its leading blank.
            if (!object.lines[ObjectTag::VersionLine].isEmpty())
                QCOMPARE(object.lines[ObjectTag::VersionLine], QStringLiteral(" V02.30.00"));
        }
        // The counts are compared after the walk, so a missing field is noticed as well as one too
        // many.
        QCOMPARE(zoomFields, LibraryPages::kZoomFields);
        QCOMPARE(titles, 1);
        QCOMPARE(values, valueFields);
    }

    void subgroupPages_data()
    {
        // group is the two-letter code that must stand between the placeholders in the page's
        // addresses.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("group");
        QTest::newRow("air") << "Luchtgroep.mdp"
                             << "ZO";
        QTest::newRow("radiator") << "Radgroep.mdp"
                                  << "ZO";
        QTest::newRow("on/off boiler") << "KetelAanUit.mdp"
                                       << "KE";
        QTest::newRow("two-stage boiler") << "KetelTweeTraps.mdp"
                                          << "KE";
        QTest::newRow("modulating boiler") << "KetelModulerend.mdp"
                                           << "KE";
        QTest::newRow("hot-water boiler") << "Boiler.mdp"
                                          << "BO";
    }

    // Value fields and a setpoint field on "??GG:??:nn": usable with the page parameters of a
    // zoom field, not without them.
    void subgroupPages()
    {
        QFETCH(QString, name);
        QFETCH(QString, group);
        DrawingControl control;
        QVERIFY(control.load(kBuilt.filePath(name)));
        int values = 0;
        int setpoints = 0;
        for (const TaggedObject& object : walk(control)) {
            const QString address = object.lines[ObjectTag::AddressLine];
            // Objects without an address, such as plain drawing parts, fall outside the rules
            // below.
            if (address.isEmpty())
                continue;
            QCOMPARE(object.kind, ObjectKind::Text);
            QVERIFY2(address.startsWith(QStringLiteral("??") + group + QStringLiteral(":??")),
                     qPrintable(address));
            QString resolved = address;
            int mask = 0;
            QVERIFY(ObjectTag::ResolveTagAddress(resolved, mask, 2, 7));
            QCOMPARE(resolved.left(7), QStringLiteral("02") + group + QStringLiteral(":07"));
            QString unresolved = address;
            // Without parameters the same address must be refused, which shows that the page
            // really depends on the zoom field that opens it.
            QVERIFY(!ObjectTag::ResolveTagAddress(unresolved, mask, -1, -1));
            // Field type "01" is the setpoint field, which also needs a range and a name. An
            // object with an address and any type but "01" or "00" fails the test.
            if (object.lines[ObjectTag::FieldTypeLine] == QLatin1String("01")) {
                ++setpoints;
                QVERIFY(!object.lines[ObjectTag::RangeLine].isEmpty());
                QVERIFY(!object.lines[ObjectTag::NameLine].isEmpty());
            } else {
                QCOMPARE(object.lines[ObjectTag::FieldTypeLine], QStringLiteral("00"));
                ++values;
            }
        }
        QVERIFY(values >= 3);
        QCOMPARE(setpoints, 1);
    }

    void symbolPageHoldsGroups()
    {
        DrawingControl control;
        QVERIFY(control.load(kBuilt.filePath(QStringLiteral("bibiliotheek.mdp"))));
        int groups = 0;
        for (const TaggedObject& object : walk(control)) {
            if (object.kind != ObjectKind::Group)
                continue;
            ++groups;
            // The kind slot of the tag has to agree with the kind of the drawing object: a group
            // carries "03".
            QCOMPARE(object.lines[ObjectTag::KindLine], QStringLiteral("03"));
        }
        QVERIFY(groups >= 8);
    }

    // A second run of the page program, as another build would make, gives the same bytes.
    void pagesAlikeFromTwoBuilds()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        for (QTemporaryDir* dir : {&first, &second}) {
            QProcess tool;
            tool.start(QStringLiteral(OVELT_SCHEMALIB_TOOL), {dir->path()});
            // False here means that the program did not start or ran longer than 30 seconds. The
            // exit code is looked at only after it has finished.
            QVERIFY(tool.waitForFinished(30000));
            QCOMPARE(tool.exitCode(), 0);
        }
        for (const QString& name : LibraryPages::Names()) {
            const QByteArray built = contents(kBuilt.filePath(name));
            // Two unreadable files would both give empty arrays and compare equal, so the built
            // page must have content first.
            QVERIFY(!built.isEmpty());
            QCOMPARE(contents(QDir(first.path()).filePath(name)), built);
            QCOMPARE(contents(QDir(second.path()).filePath(name)), built);
        }
    }
};

// The test class is declared in this source file, so its moc output has to be included below it.
QTEST_MAIN(TestLibraryPages)
#include "tst_librarypages.moc"
