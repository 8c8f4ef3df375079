/*
 * Checks the names of overviews, the numbered functions inside an overview and the library of
 * functions to choose from. The walks share one pattern: a First call gives the first entry, Next
 * calls give the others until one returns false with 63547, and 63549 is the number when there was
 * nothing to find at all. The list helper reads the table directly, so positions are checked
 * without relying on the walk of VrijeFuncties. Adding and deleting do not shift other functions;
 * Renumber does that as a separate step, before an insert or after a delete.
 */
#include "DatabaseFixture.h"

#include "datastore/VrijeFunNaam.h"
#include "datastore/VrijeFuncties.h"
#include "datastore/VrijeFunctiesLib.h"

#include <QTest>

using datastore::VrijeFuncties;
using datastore::VrijeFunctiesLib;
using datastore::VrijeFunNaam;

namespace {

// "position:function" of every function of an overview, in position order.
QStringList list(const std::shared_ptr<datastore::DataSource>& db, long overview)
{
    // The id is cast to qlonglong because a QVariant cannot be made from a plain long without
    // ambiguity.
    QStringList out;
    for (const auto& row :
         DatabaseFixture::rows(db,
                               "SELECT VrijeFunVolgNr, VrijeFunctie FROM VrijeFuncties WHERE "
                               "VrijeFunNaamID = ? ORDER BY VrijeFunVolgNr",
                               {qlonglong(overview)}))
        out << QStringLiteral("%1:%2").arg(row[0].toInt()).arg(row[1].toString());
    return out;
}

// Adds F1, F2 and so on at positions 1 to count, so a count of 2 gives "1:F1" and "2:F2". It stops
// at the first refusal and leaves what was added before it.
bool fill(VrijeFuncties& f, long overview, int count)
{
    int msgId = 0;
    for (int p = 1; p <= count; ++p) {
        if (!f.AddFunction(overview, QStringLiteral("F%1").arg(p), p, msgId))
            return false;
    }
    return true;
}

} // namespace

class TestOverviews : public QObject
{
    Q_OBJECT
    DatabaseFixture m_fixture;

private Q_SLOTS:
    void namesAddRenameDeleteWalk_data() { DatabaseFixture::backendsOnly(); }
    void namesAddRenameDeleteWalk()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        VrijeFunNaam n(db);
        long a = 0, b = 0, c = 0;
        int msgId = 0;
        QVERIFY(n.AddName(1, "Ketels", a, msgId));
        QVERIFY(
            n.AddName(1, "Ketels", b, msgId)); // the same name twice: two pages, each its own id
        QVERIFY(n.AddName(2, "Elders", c, msgId));
        // The ids rise in the order of adding, which the expected order of the walk below builds
        // on.
        QVERIFY(a > 0 && b > a && c > b);
        // Counting on false shows that AddName fills this column: a NULL would not equal false and
        // the row would be missing from the 3.
        QCOMPARE(DatabaseFixture::value(
                     db, "SELECT COUNT(*) FROM VrijeFunNaam WHERE IDGevonden = ?", {false})
                     .toInt(),
                 3);

        QVERIFY(n.Rename(b, "Ketels 'oud'", msgId));
        // c is the highest id given out so far, so c + 100 belongs to no row.
        QVERIFY(!n.Rename(c + 100, "Niets", msgId));
        QCOMPARE(msgId, 63549);

        QString name;
        long id = 0;
        QStringList walk;
        for (bool on = n.FirstName(1, name, id, msgId); on; on = n.NextName(name, id, msgId))
            walk << QStringLiteral("%1=%2").arg(id).arg(name);
        // Only the two names under 1 are walked; "Elders" was added under 2 and stays out.
        QCOMPARE(walk, (QStringList{QStringLiteral("%1=Ketels").arg(a),
                                    QStringLiteral("%1=Ketels 'oud'").arg(b)}));
        QCOMPARE(msgId, 63547);
        QVERIFY(n.CloseSet());

        QVERIFY(n.DeleteName(1, "Ketels 'oud'", msgId));
        // The first call removed the name, so the same call now finds nothing.
        QVERIFY(!n.DeleteName(1, "Ketels 'oud'", msgId));
        QCOMPARE(msgId, 63549);
        QVERIFY(!n.FirstName(3, name, id, msgId));
        QCOMPARE(msgId, 63549);
        // Three names were added and one was deleted.
        QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM VrijeFunNaam").toInt(), 2);
    }

    void positions_data() { DatabaseFixture::backendsOnly(); }
    // Takes one overview through delete, close, make room, insert and replace, and compares the
    // full list after each change. The steps build on each other, so an expected list only holds
    // if the ones before it did.
    void positions()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        VrijeFuncties f(db);
        int msgId = 0;
        QVERIFY(fill(f, 7, 5));
        QVERIFY(fill(f, 8, 2)); // another overview is never touched

        // Delete at 2, then close the gap.
        QVERIFY(f.DeleteFunction(7, 2, msgId));
        // Deleting leaves position 2 empty; the other functions keep their numbers.
        QCOMPARE(list(db, 7), (QStringList{"1:F1", "3:F3", "4:F4", "5:F5"}));
        QVERIFY(!f.DeleteFunction(7, 2, msgId));
        QCOMPARE(msgId, 63549);
        // Positions after 2 go down by one: 3 becomes 2, 4 becomes 3 and 5 becomes 4.
        QVERIFY(f.Renumber(7, 2, VrijeFuncties::kCloseGap, msgId));
        QCOMPARE(list(db, 7), (QStringList{"1:F1", "2:F3", "3:F4", "4:F5"}));

        // Make room at 3 and insert there.
        QVERIFY(f.Renumber(7, 3, VrijeFuncties::kMakeRoom, msgId));
        QCOMPARE(list(db, 7), (QStringList{"1:F1", "2:F3", "4:F4", "5:F5"}));
        QVERIFY(f.AddFunction(7, "NIEUW", 3, msgId));
        QCOMPARE(list(db, 7), (QStringList{"1:F1", "2:F3", "3:NIEUW", "4:F4", "5:F5"}));
        // The last function stands at 5, so nothing is left to move from 6 on and the call reports
        // 63549. A caller that adds at the end gets this false too.
        QVERIFY(!f.Renumber(7, 6, VrijeFuncties::kMakeRoom, msgId));
        QCOMPARE(msgId, 63549);

        // Set replaces at a taken position and adds at a free one.
        QVERIFY(f.SetFunction(7, "VERVANGEN", 3, msgId));
        QVERIFY(f.SetFunction(7, "ERBIJ", 6, msgId));
        QCOMPARE(list(db, 7),
                 (QStringList{"1:F1", "2:F3", "3:VERVANGEN", "4:F4", "5:F5", "6:ERBIJ"}));
        QCOMPARE(list(db, 8), (QStringList{"1:F1", "2:F2"}));

        QString function;
        int position = 0;
        QStringList walk;
        for (bool on = f.FirstFunction(7, function, position, msgId); on;
             on = f.NextFunction(function, position, msgId))
            walk << QStringLiteral("%1:%2").arg(position).arg(function);
        // The walk of the class and the direct query must agree on both order and positions.
        QCOMPARE(walk, list(db, 7));
        QCOMPARE(msgId, 63547);
        f.CloseSet();
        QVERIFY(!f.FirstFunction(9, function, position, msgId));
        QCOMPARE(msgId, 63549);
    }

    void makeRoomFromThree_data() { DatabaseFixture::backendsOnly(); }
    // Here the positions run on without a gap: 3, 4 and 5 become 4, 5 and 6. Two of the three
    // targets are still taken when the move begins, so this shows that no function is lost or
    // overwritten on the way.
    void makeRoomFromThree()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        VrijeFuncties f(db);
        int msgId = 0;
        QVERIFY(fill(f, 7, 5));
        QVERIFY(f.Renumber(7, 3, VrijeFuncties::kMakeRoom, msgId));
        QCOMPARE(list(db, 7), (QStringList{"1:F1", "2:F2", "4:F3", "5:F4", "6:F5"}));
        QVERIFY(f.AddFunction(7, "F2b", 3, msgId));
        QCOMPARE(list(db, 7).size(), 6);
        QCOMPARE(list(db, 7)[2], QString("3:F2b"));
    }

    void copyList_data() { DatabaseFixture::backendsOnly(); }
    void copyList()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        VrijeFuncties f(db);
        int msgId = 0;
        QVERIFY(fill(f, 7, 4));
        QVERIFY(f.CopyList(7, 9, msgId));
        QCOMPARE(list(db, 9), list(db, 7));
        // Two empty lists would also be equal; the size proves that something was copied.
        QCOMPARE(list(db, 9).size(), 4);
        // Overview 10 has no functions, so copying it counts as a failure and 11 stays empty.
        QVERIFY(!f.CopyList(10, 11, msgId));
        QCOMPARE(msgId, 63549);
        QVERIFY(list(db, 11).isEmpty());
    }

    void libraryWalk_data()
    {
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("expected");
        const auto row = [](const char* name, const char* model, const char* type,
                            const QStringList& expected) {
            for (QTestData* r : DatabaseFixture::newRows(name))
                *r << QString(model) << QString(type) << expected;
        };
        // The order comes from VolgNr 3, 2, 1 and not from the text, which would not put B:02
        // between the other two.
        row("QM7A ignores the subgroup type", "QM7A", "KL", {"A:03", "B:02", "A:01"});
        row("QM7B only that type, highest first", "QM7B", "KL", {"KL:00:07", "KL:00:02"});
        row("QM7B other type", "QM7B", "RP", {"RP:00:01"});
        // An empty list also stands for the message number: the test then expects 63549 in place
        // of 63547.
        row("unknown model", "QM9Z", "KL", {});
        row("quote in type", "QM7B", "KL'", {});
    }
    void libraryWalk()
    {
        QFETCH(QString, backend);
        QFETCH(QString, model);
        QFETCH(QString, type);
        QFETCH(QStringList, expected);
        FRESH_DATABASE(db, m_fixture, backend);
        const QString insert =
            "INSERT INTO VrijeFunctiesLib (Naam, BrixrType, SubGrpType, Functie, VolgNr) "
            "VALUES (?, ?, ?, ?, ?)";
        const QVariantList rows[] = {
            {"x", "QM7A", "KL", "A:01", 1},     {"x", "QM7A", "RP", "B:02", 2},
            {"x", "QM7A", "KL", "A:03", 3},     {"x", "QM7B", "KL", "KL:00:02", 1},
            {"x", "QM7B", "KL", "KL:00:07", 5}, {"x", "QM7B", "RP", "RP:00:01", 2},
        };
        for (const QVariantList& r : rows)
            QVERIFY(DatabaseFixture::exec(db, insert, r));
        VrijeFunctiesLib lib(db);
        QString function;
        int msgId = 0;
        QStringList got;
        // When FirstFunction finds nothing the body does not run, and msgId keeps the number from
        // that first call.
        for (bool on = lib.FirstFunction(model, type, function, msgId); on;
             on = lib.NextFunction(function, msgId))
            got << function;
        QCOMPARE(got, expected);
        QCOMPARE(msgId, expected.isEmpty() ? 63549 : 63547);
        lib.CloseSet();
        // Neither the end of a walk nor an empty result counts as a database error.
        QVERIFY(lib.lastError().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestOverviews)
#include "tst_overviews.moc"
