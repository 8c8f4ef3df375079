/*
 * Checks single lookups, subgroup walks and plain table access against one fixed set of rows.
 * Configuration inserts those rows and remembers the ids the database gave them; the tests then
 * query through SubGrpQuery, or through subgrp_db and subsys_db in the last one. A lookup leaves
 * no result set open, whereas a walk keeps its set until CloseSet. Searches across subsystems skip
 * subsystem 0, but GetSubGroupID and GetSubsystemID find it when asked for it by number.
 */
#include "DatabaseFixture.h"

#include "datastore/SubGrpQuery.h"
#include "datastore/subgrp_db.h"
#include "datastore/subsys_db.h"

#include <QHash>
#include <QTest>

using datastore::SubGrpQuery;

namespace {

// Installation 1 (QM8A "Eerste"): subsystem 0 with KL:00; 1 with KL:00, KL:01, RP:00 and KX:00;
// 2 with KL:00 and RP:01; 5 without subgroups; 10 with RP:00. Installation 2 ("Tweede"):
// subsystem 1 with KL:00. The last function number tells the rows apart.
struct Configuration
{
    // Ids exist only after insertion, so tests name a row by these keys and fetch its id here.
    QHash<QString, long> subgroupIds;  // "instal/subsys/code"
    QHash<QString, long> subsystemIds; // "instal/subsys"

    bool build(const std::shared_ptr<datastore::DataSource>& db)
    {
        if (!DatabaseFixture::addInstallation(db, 1, "Eerste") ||
            !DatabaseFixture::addInstallation(db, 2, "Tweede"))
            return false;
        // KL:01 goes in before KL:00 and subsystem 10 before 2, so a sorted result cannot come
        // from insertion order. Subsystem 10 also tells numeric order from text order, in which
        // "10" precedes "2".
        const struct
        {
            int instal, subsys;
            const char* code;
            int last;
        } groups[] = {
            {1, 0, "KL:00", 10}, {1, 1, "KL:01", 12}, {1, 1, "KL:00", 11},
            {1, 1, "RP:00", 13}, {1, 1, "KX:00", 14}, {1, 10, "RP:00", 30},
            {1, 2, "RP:01", 22}, {1, 2, "KL:00", 21}, {2, 1, "KL:00", 99},
        };
        for (const auto& g : groups) {
            const QString sub = QStringLiteral("%1/%2").arg(g.instal).arg(g.subsys);
            // Several groups share a subsystem, so it is added only when its key first turns up.
            if (!subsystemIds.contains(sub))
                subsystemIds[sub] = DatabaseFixture::addSubsystem(db, g.instal, g.subsys);
            const long id = DatabaseFixture::addSubgroup(
                db, subsystemIds[sub], g.code, QStringLiteral("Naam %1").arg(g.code),
                QStringLiteral("Type%1").arg(g.last), g.last);
            if (id <= 0)
                return false;
            subgroupIds[sub + "/" + g.code] = id;
        }
        // Subsystem 5 exists without a subgroup, a case that GetSubsystemID must report as not
        // found.
        subsystemIds["1/5"] = DatabaseFixture::addSubsystem(db, 1, 5);
        return subsystemIds["1/5"] > 0;
    }
};

} // namespace

class TestSubgroups : public QObject
{
    Q_OBJECT
    DatabaseFixture m_fixture;

private Q_SLOTS:
    void lookups_data()
    {
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("instal");
        QTest::addColumn<int>("subsys");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("msgId");      // 0: found
        QTest::addColumn<QString>("answer"); // a number, or a key of the configuration
        // No database is filled yet when the rows are made, so ids are unknown here. Answers that
        // need one carry a key such as "group 1/2/KL:00", which lookups() turns into the id.
        const auto row = [](const char* name, const char* op, int instal, int subsys,
                            const char* group, int msgId, const char* answer) {
            for (QTestData* r : DatabaseFixture::newRows(name))
                *r << QString(op) << instal << subsys << QString(group) << msgId << QString(answer);
        };
        // Subsystem 0 has KL:00 too, yet the answer is 1. The find rows do not use their subsys
        // value; the call starts from -7 instead.
        row("find: never subsystem 0", "find", 1, 0, "KL:00", 0, "1");
        row("find: lowest of several", "find", 1, 0, "RP:00", 0, "1");
        row("find: only in 2", "find", 1, 0, "RP:01", 0, "2");
        row("find: other installation", "find", 2, 0, "KL:00", 0, "1");
        row("find: unknown code", "find", 1, 0, "XX:00", 63462, "");
        row("find: quote", "find", 1, 0, "KL'00", 63462, "");
        // As LIKE patterns, % and K_:00 would match existing codes, so not found shows that the
        // code is compared literally.
        row("find: percent", "find", 1, 0, "%", 63462, "");
        row("find: underscore", "find", 1, 0, "K_:00", 63462, "");
        row("id: in subsystem 2", "id", 1, 2, "KL:00", 0, "group 1/2/KL:00");
        row("id: in subsystem 0", "id", 1, 0, "KL:00", 0, "group 1/0/KL:00");
        row("id: other installation", "id", 2, 1, "KL:00", 0, "group 2/1/KL:00");
        row("id: not in that subsystem", "id", 1, 2, "KL:01", 63462, "");
        row("id: quote", "id", 1, 1, "KL:00' OR '1'='1", 63462, "");
        row("subsystem: with subgroups", "subsystem", 1, 1, "", 0, "subsystem 1/1 Eerste");
        row("subsystem: 0", "subsystem", 1, 0, "", 0, "subsystem 1/0 Eerste");
        row("subsystem: without subgroups", "subsystem", 1, 5, "", 63462, "");
        row("subsystem: unknown installation", "subsystem", 3, 1, "", 63462, "");
        row("last: given subsystem", "last", 1, 2, "KL:00", 0, "21");
        // For GetLastFunctionNr both 0 and -1 mean a search from subsystem 1 upwards: KL:00 gives
        // 11 from subsystem 1, not 10 from subsystem 0. A positive number looks in that subsystem
        // alone, so 10, which lacks KL:00, finds nothing.
        row("last: 0 searches from 1", "last", 1, 0, "KL:00", 0, "11");
        row("last: -1 searches from 1", "last", 1, -1, "RP:00", 0, "13");
        row("last: 0 finds it in 2", "last", 1, 0, "RP:01", 0, "22");
        row("last: subsystem without it", "last", 1, 10, "KL:00", 63462, "");
        row("last: underscore", "last", 1, 0, "KL:0_", 63462, "");
    }
    void lookups()
    {
        QFETCH(QString, backend);
        QFETCH(QString, op);
        QFETCH(int, instal);
        QFETCH(int, subsys);
        QFETCH(QString, group);
        QFETCH(int, msgId);
        QFETCH(QString, answer);
        FRESH_DATABASE(db, m_fixture, backend);
        Configuration config;
        QVERIFY(config.build(db));

        SubGrpQuery q(db);
        int gotMsg = 0;
        bool ok = false;
        QString got;
        if (op == "find") {
            // No row expects -7, so a call that reports success without storing a number fails the
            // comparison.
            int nr = -7;
            ok = q.FindSubsystemOfGroup(instal, nr, group, gotMsg);
            got = QString::number(nr);
        } else if (op == "id") {
            long id = -7;
            ok = q.GetSubGroupID(instal, subsys, group, id, gotMsg);
            got = QString::number(id);
            if (answer.startsWith("group "))
                answer = QString::number(config.subgroupIds.value(answer.mid(6)));
        } else if (op == "subsystem") {
            long id = -7;
            QString naam;
            // The other branches start from 0; starting from 99 shows that success itself sets the
            // number to 0.
            gotMsg = 99;
            ok = q.GetSubsystemID(instal, subsys, id, naam, gotMsg);
            got = QString::number(id) + " " + naam;
            // Dropping the ten characters of "subsystem " leaves "1/1 Eerste", which splits into
            // the key and the expected name. That name is the installation's, not the subsystem's.
            if (answer.startsWith("subsystem ")) {
                const QStringList parts = answer.mid(10).split(' ');
                answer = QString::number(config.subsystemIds.value(parts[0])) + " " + parts[1];
            }
        } else {
            int last = -7;
            ok = q.GetLastFunctionNr(instal, subsys, group, last, gotMsg);
            got = QString::number(last);
        }
        // Not found is an ordinary answer and must not leave a database error, so this holds for
        // the failing rows too.
        QVERIFY2(q.lastError().isEmpty(), qPrintable(q.lastError()));
        QCOMPARE(ok, msgId == 0);
        QCOMPARE(gotMsg, msgId);
        if (ok)
            QCOMPARE(got, answer);
        QVERIFY(!q.IsOpen());
    }

    void walks_data()
    {
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("expected");
        const auto row = [](const char* name, const char* prefix, const QStringList& expected) {
            for (QTestData* r : DatabaseFixture::newRows(name))
                *r << QString(prefix) << expected;
        };
        // KL:00 of subsystem 0 is left out of the walk. Each id is the subsystem in two digits
        // followed by the code, and the list is sorted by both.
        row("KL", "KL", {"01KL:00", "01KL:01", "02KL:00"});
        row("first two characters count", "KL:07", {"01KL:00", "01KL:01", "02KL:00"});
        row("empty means trend loggers", "", {"01RP:00", "02RP:01", "10RP:00"});
        row("K% is no wildcard", "K%", {});
        row("_L is no wildcard", "_L", {});
        row("% alone", "%", {});
        row("quote", "'", {});
        row("backslash", "\\", {});
    }
    void walks()
    {
        QFETCH(QString, backend);
        QFETCH(QString, prefix);
        QFETCH(QStringList, expected);
        FRESH_DATABASE(db, m_fixture, backend);
        Configuration config;
        QVERIFY(config.build(db));

        SubGrpQuery q(db);
        QString id = prefix, name, type;
        int msgId = 0;
        QStringList got;
        // id works both ways: the prefix goes in and the first subgroup comes back, so "KL"
        // becomes "01KL:00". That is why mid(2) below yields the bare code used in the name.
        const bool first = q.FirstSubgroupLike(1, id, name, type, msgId);
        QVERIFY2(q.lastError().isEmpty(), qPrintable(q.lastError()));
        if (expected.isEmpty()) {
            QVERIFY(!first);
            QCOMPARE(msgId, 63462);
            QVERIFY(!q.IsOpen());
            return;
        }
        QVERIFY(first);
        QCOMPARE(name, "Naam " + id.mid(2));
        QVERIFY(type.startsWith("Type"));
        got << id;
        QVERIFY(q.IsOpen());
        while (q.NextSubgroup(id, name, type, msgId))
            got << id;
        QCOMPARE(got, expected);
        QCOMPARE(msgId, 63547);
        QVERIFY(q.IsOpen()); // until the walk is ended
        QVERIFY(q.CloseSet());
        QVERIFY(!q.IsOpen());
    }

    // A walk and then lookups on the same object: each lookup names its own order.
    void lookupAfterWalkKeepsItsOrder_data() { DatabaseFixture::backendsOnly(); }
    void lookupAfterWalkKeepsItsOrder()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        Configuration config;
        QVERIFY(config.build(db));
        SubGrpQuery q(db);
        // A descending sort is set by hand in place of a real walk. If the lookup followed it,
        // RP:00 would come from subsystem 10 instead of 1.
        q.m_strSort = "SubsysNr DESC";
        int msgId = 0, nr = 0, last = 0;
        QVERIFY(q.FindSubsystemOfGroup(1, nr, "RP:00", msgId));
        QCOMPARE(nr, 1);
        // Set again so that this lookup also meets a foreign order, whatever the first one left
        // behind. Descending would give 21 from subsystem 2, not 11.
        q.m_strSort = "SubsysNr DESC";
        QVERIFY(q.GetLastFunctionNr(1, 0, "KL:00", last, msgId));
        QCOMPARE(last, 11);
    }

    void plainClassesFilterWithBoundTexts_data() { DatabaseFixture::backendsOnly(); }
    void plainClassesFilterWithBoundTexts()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        Configuration config;
        QVERIFY(config.build(db));
        datastore::subgrp_db groups(db);
        groups.setFilter("SubsysID = ? AND SubGroepVlmID = ?",
                         {qlonglong(config.subsystemIds["1/1"]), "KL:01"});
        // Open loads the first matching row into the members. Only one row fits, so MoveNext
        // fails, and MoveFirst has to return to that row before Edit.
        QVERIFY(groups.Open());
        QCOMPARE(groups.m_SubGroepLaatsteFunctie, 12);
        QVERIFY(!groups.MoveNext());
        // Changing the configuration of a subgroup through the plain class.
        groups.MoveFirst();
        // The new value is assigned between Edit and Update; the SQL at the end checks that it
        // reached the table.
        QVERIFY(groups.Edit());
        groups.m_SubGroepNaam = "Hernoemd";
        QVERIFY(groups.Update());
        groups.Close();
        datastore::subsys_db subsystems(db);
        subsystems.setFilter("InstalNr = ? AND SubsysNr = ?", {1, 1});
        QVERIFY(subsystems.Open());
        QCOMPARE(subsystems.m_SubsysID, config.subsystemIds["1/1"]);
        // Configuration passes no subsystem name, so this one comes from addSubsystem.
        QCOMPARE(subsystems.m_SubsysNaam, QString("Subsysteem 1"));
        QCOMPARE(DatabaseFixture::value(db,
                                        "SELECT SubGroepNaam FROM Subgroepen WHERE SubGroepID = ?",
                                        {qlonglong(config.subgroupIds["1/1/KL:01"])})
                     .toString(),
                 QString("Hernoemd"));
    }
};

QTEST_GUILESS_MAIN(TestSubgroups)
#include "tst_subgroups.moc"
