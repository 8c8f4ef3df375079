/*
 * Checks how functions, their change masks and their user descriptions are read, written and
 * walked. Most tests open a database for the backend of their data row, fill it with Shadow, call
 * one of the query classes and compare what comes back; changes are also looked up with plain SQL,
 * so that check does not lean on the class that wrote them. In GetSetShadowFunction and
 * GetUserDescription the first argument picks the direction: 1 reads, 2 writes. A refused call
 * returns false and leaves a number in msgId, which is compared too.
 */
#include "DatabaseFixture.h"

#include "datastore/FunctiesGebruikersOmsch.h"
#include "datastore/FunctiesGebruikersOmschQuery.h"
#include "datastore/FunctiesQuery.h"
#include "link/FunctionRecord.h"
#include "platform/Clock.h"

#include <QTest>

using datastore::FunctiesGebruikersOmsch;
using datastore::FunctiesGebruikersOmschQuery;
using datastore::FunctiesQuery;

namespace {

// Gives each of the seven texts its own prefix, so a swapped column shows up in a comparison. With
// a null text the number is used: nr 5 gives "Omschrijving 5" and "I3 5". An empty text that is
// not null is kept, leaving just the prefixes.
long addFunction(const std::shared_ptr<datastore::DataSource>& db, long subgroup, int nr,
                 quint8 changed = 0, const QString& text = QString())
{
    const QString t = text.isNull() ? QStringLiteral("%1").arg(nr) : text;
    return DatabaseFixture::addFunction(
        db, subgroup, nr,
        {"L " + t, "R " + t, "Omschrijving " + t, "I3 " + t, "I4 " + t, "G3 " + t, "G4 " + t},
        changed);
}

int veranderd(const std::shared_ptr<datastore::DataSource>& db, long funId)
{
    return DatabaseFixture::value(db, "SELECT Veranderd FROM Functies WHERE FunID = ?",
                                  {qlonglong(funId)})
        .toInt();
}

// Installation 1 (QM8A, three subsystems): 01 KL:00 with functions 0 and 5, 02 KL:00 with 5,
// 02 AA:00 with 1, 01 RP:00 with 1.
// Installation 2 (QM7B): 01 KL:00 with 5.
struct Shadow
{
    long kl1 = 0, kl2 = 0, aa2 = 0, rp1 = 0, kl7b = 0;
    long f1_0 = 0, f1_5 = 0, f2_5 = 0;

    bool build(const std::shared_ptr<datastore::DataSource>& db)
    {
        if (!DatabaseFixture::addInstallation(db, 1, "Groot", "QM8A", 3) ||
            !DatabaseFixture::addInstallation(db, 2, "Klein", "QM7B", 1))
            return false;
        const long s1 = DatabaseFixture::addSubsystem(db, 1, 1, "Ketelhuis");
        const long s2 = DatabaseFixture::addSubsystem(db, 1, 2, "Kantoor");
        const long s7 = DatabaseFixture::addSubsystem(db, 2, 1, "Enige");
        // KL:00 of subsystem 2 goes in before that of subsystem 1, and number 5 before number 0.
        // exportWalk expects the reverse, so a walk that merely followed insertion order would
        // fail there.
        kl2 = DatabaseFixture::addSubgroup(db, s2, "KL:00", "Kring kantoor");
        kl1 = DatabaseFixture::addSubgroup(db, s1, "KL:00", "Kring ketel");
        aa2 = DatabaseFixture::addSubgroup(db, s2, "AA:00", "Vooraan");
        rp1 = DatabaseFixture::addSubgroup(db, s1, "RP:00", "Logger");
        kl7b = DatabaseFixture::addSubgroup(db, s7, "KL:00", "Kring");
        f2_5 = addFunction(db, kl2, 5);
        f1_5 = addFunction(db, kl1, 5);
        f1_0 = addFunction(db, kl1, 0);
        return f1_0 > 0 && f1_5 > 0 && f2_5 > 0 && addFunction(db, aa2, 1) > 0 &&
               addFunction(db, rp1, 1) > 0 && addFunction(db, kl7b, 5) > 0;
    }
};

} // namespace

// Qt Test runs a test body once for each row supplied by the slot of the same name ending in
// _data. Each body starts with FRESH_DATABASE, because checks such as a count over a whole table
// hold only from a known start.
class TestShadowFile : public QObject
{
    Q_OBJECT
    DatabaseFixture m_fixture;

private Q_SLOTS:
    void initTestCase() { platform::Clock::setScale(0.01); }

    void readAFunction_data() { DatabaseFixture::backendsOnly(); }
    void readAFunction()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        Shadow s;
        QVERIFY(s.build(db));
        FunctiesQuery q(db);
        FunctionRecord rec;
        // TEKST gets a marker beforehand: the read must fill the descriptions and headings but
        // leave this field as the caller had it.
        rec.FUNCTIE = "KL:00:05";
        rec.TEKST = "blijft";
        int msgId = 0;
        QVERIFY(q.GetSetShadowFunction(1, 1, 2, "KL:00", 5, 0, QString(), 0, rec, msgId));
        QCOMPARE(rec.OMSCH, QString("Omschrijving 5"));
        QCOMPARE(rec.INV_3, QString("I3 5"));
        QCOMPARE(rec.INV_4, QString("I4 5"));
        QCOMPARE(rec.ING_3, QString("G3 5"));
        QCOMPARE(rec.ING_4, QString("G4 5"));
        QCOMPARE(rec.KOP_L, QString("L 5"));
        QCOMPARE(rec.KOP_R, QString("R 5"));
        QCOMPARE(rec.FUNCTIE, QString("KL:00:05"));
        QCOMPARE(rec.TEKST, QString("blijft"));
        QVERIFY(!q.IsOpen());

        // Subsystem -1: whichever subsystem has it, the lowest number first.
        QVERIFY(DatabaseFixture::exec(db, "UPDATE Functies SET Omschrijving = ? WHERE FunID = ?",
                                      {"in subsysteem 1", qlonglong(s.f1_5)}));
        // Both functions numbered 5 began with the same description, so the text just written to
        // f1_5 is what proves that subsystem 1 answered and not 2.
        QVERIFY(q.GetSetShadowFunction(1, 1, -1, "KL:00", 5, 0, QString(), 0, rec, msgId));
        QCOMPARE(rec.OMSCH, QString("in subsysteem 1"));

        QVERIFY(!q.GetSetShadowFunction(1, 1, 2, "KL:00", 6, 0, QString(), 0, rec, msgId));
        QCOMPARE(msgId, 63462);
        // The quote and the OR must be compared as part of the code. Read as SQL, the condition
        // would hold for existing rows and the call would succeed.
        QVERIFY(
            !q.GetSetShadowFunction(1, 1, 2, "KL:00' OR 1=1 --", 5, 0, QString(), 0, rec, msgId));
        QCOMPARE(msgId, 63462);
    }

    void changeMaskRules_data()
    {
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("changed");
        QTest::addColumn<int>("after");
        // Streams the same values into each row that newRows returns. The backend is not among
        // them, so its column has to be added first and already be filled when the streaming
        // starts.
        const auto row = [](const char* name, int before, int fields, int changed, int after) {
            for (QTestData* r : DatabaseFixture::newRows(name))
                *r << before << fields << changed << after;
        };
        // The expected masks follow one rule over the five bits of 0x3E. With changed 1 the given
        // bits are added: 0x11 with fields 0x02 becomes 0x13. With 0 or 2 they are removed: 0x13
        // becomes 0x11 again. Other bits in fields have no effect, so 0xFF on 0xC1 with changed 0
        // leaves 0xC1.
        row("description set", 0x00, 0x02, 1, 0x02);
        row("description set keeps others", 0x11, 0x02, 1, 0x13);
        row("description cleared keeps others", 0x13, 0x02, 0, 0x11);
        row("two values set", 0x00, 0x0C, 1, 0x0C);
        row("all five set", 0x00, 0x3E, 1, 0x3E);
        row("bits 0x01 0x40 0x80 untouched", 0xC1, 0xFF, 0, 0xC1);
        row("bits 0x01 0x40 0x80 never set", 0x00, 0xFF, 1, 0x3E);
        row("changed other than 1 clears", 0x3E, 0x3E, 2, 0x00);
    }
    void changeMaskRules()
    {
        QFETCH(QString, backend);
        QFETCH(int, before);
        QFETCH(int, fields);
        QFETCH(int, changed);
        QFETCH(int, after);
        FRESH_DATABASE(db, m_fixture, backend);
        Shadow s;
        QVERIFY(s.build(db));
        QVERIFY(DatabaseFixture::exec(db, "UPDATE Functies SET Veranderd = ? WHERE FunID = ?",
                                      {before, qlonglong(s.f1_5)}));
        FunctiesQuery q(db);
        FunctionRecord rec;
        int msgId = 0;
        // The text is written to every selected field whatever changed says: the row that clears
        // bit 0x02 still expects "nieuw" as the description.
        QVERIFY(q.GetSetShadowFunction(2, 1, 1, "KL:00", 5, quint8(fields), "nieuw", changed, rec,
                                       msgId));
        QCOMPARE(veranderd(db, s.f1_5), after);
        // The record holds what the function had before the write.
        QCOMPARE(rec.OMSCH, QString("Omschrijving 5"));
        QCOMPARE(rec.INV_3, QString("I3 5"));
        const auto row = DatabaseFixture::rows(db,
                                               "SELECT Omschrijving, Invoer_3, Invoer_4, Ingfun_3, "
                                               "Ingfun_4 FROM Functies WHERE FunID = ?",
                                               {qlonglong(s.f1_5)})[0];
        // The bits stand in the order of the selected columns, so index i pairs a bit with its
        // column. For fields 0x0C, indexes 1 and 2 match, and just Invoer_3 and Invoer_4 must hold
        // the new text.
        const int bits[] = {0x02, 0x04, 0x08, 0x10, 0x20};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(row[i].toString() == "nieuw", bool(fields & bits[i]));
        // The other function of that number is not touched.
        QCOMPARE(veranderd(db, s.f2_5), 0);
    }

    void emptyValueIsStoredAsNull_data() { DatabaseFixture::backendsOnly(); }
    void emptyValueIsStoredAsNull()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        Shadow s;
        QVERIFY(s.build(db));
        FunctiesQuery q(db);
        FunctionRecord rec;
        int msgId = 0;
        QVERIFY(q.GetSetShadowFunction(2, 1, 1, "KL:00", 5, FunctiesQuery::kInvoer3, "", 1, rec,
                                       msgId));
        // build gives every function a text in Invoer_3, so a count of 1 shows that the write
        // stored NULL, not an empty string, and reached one row.
        QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM Functies WHERE Invoer_3 IS NULL")
                     .toInt(),
                 1);
        QVERIFY(q.GetSetShadowFunction(1, 1, 1, "KL:00", 5, 0, QString(), 0, rec, msgId));
        QVERIFY(rec.INV_3.isEmpty());
        QCOMPARE(rec.INV_4, QString("I4 5"));
    }

    void clearChangedBits_data() { DatabaseFixture::backendsOnly(); }
    void clearChangedBits()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        Shadow s;
        QVERIFY(s.build(db));
        QVERIFY(DatabaseFixture::exec(db, "UPDATE Functies SET Veranderd = 255"));
        FunctiesQuery q(db);
        int msgId = 0;
        QVERIFY(q.ClearChangedBits(1, 1, "KL:00", 5, msgId));
        // Only the bits of 0x3E are cleared, which turns 0xFF into 0xC1. The same number in
        // subsystem 2 keeps its full mask.
        QCOMPARE(veranderd(db, s.f1_5), 0xC1);
        QCOMPARE(veranderd(db, s.f2_5), 0xFF);
        QVERIFY(!q.ClearChangedBits(1, 3, "KL:00", 5, msgId));
        QCOMPARE(msgId, 63462);
    }

    void exportWalk_data()
    {
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<int>("instal");
        QTest::addColumn<QStringList>("expected");
        // The order is subsystem, subgroup code, function number. Here the subsystem precedes the
        // code in two digits; for the QM7B installation it is left out, although that function
        // also belongs to a subsystem.
        for (QTestData* r : DatabaseFixture::newRows("large, three subsystems"))
            *r << 1
               << QStringList{"01KL:00:00", "01KL:00:05", "01RP:00:01", "02AA:00:01", "02KL:00:05"};
        for (QTestData* r : DatabaseFixture::newRows("QM7B"))
            *r << 2 << QStringList{"KL:00:05"};
    }
    void exportWalk()
    {
        QFETCH(QString, backend);
        QFETCH(int, instal);
        QFETCH(QStringList, expected);
        FRESH_DATABASE(db, m_fixture, backend);
        Shadow s;
        QVERIFY(s.build(db));
        FunctiesQuery q(db);
        FunctionRecord rec;
        int subsys = 0, nr = -1, msgId = 0;
        QString subsysName, groupName;
        // Opening already delivers the first record, so the list starts with it and the loop adds
        // the rest. Installation 2 has one function, so there the first NextExportRecord ends the
        // walk.
        QVERIFY(q.OpenExportSet(instal, rec, subsys, subsysName, groupName, msgId));
        QStringList got{rec.FUNCTIE};
        if (instal == 1) {
            QCOMPARE(subsys, 1);
            QCOMPARE(subsysName, QString("Ketelhuis"));
            QCOMPARE(groupName, QString("Kring ketel"));
            QCOMPARE(rec.OMSCH, QString("Omschrijving 0"));
        }
        while (q.NextExportRecord(rec, nr, subsys, subsysName, groupName, msgId)) {
            got << rec.FUNCTIE;
            // The text was built from the number at insertion, so this ties nr and rec to the same
            // function: 01RP:00:01 must give nr 1 and "Omschrijving 1".
            QCOMPARE(rec.OMSCH, QStringLiteral("Omschrijving %1").arg(nr));
        }
        QCOMPARE(msgId, 63547);
        QCOMPARE(got, expected);
        // Reaching the end does not close the set; the caller has to.
        QVERIFY(q.IsOpen());
        QVERIFY(q.CloseSet());
        QVERIFY(!q.OpenExportSet(3, rec, subsys, subsysName, groupName, msgId));
        QCOMPARE(msgId, 63462);
    }

    void userDescriptionsComeAndGo_data() { DatabaseFixture::backendsOnly(); }
    void userDescriptionsComeAndGo()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        Shadow s;
        QVERIFY(s.build(db));
        const auto rows = [&] {
            return DatabaseFixture::value(db, "SELECT COUNT(*) FROM FunctiesGebruikersOmsch")
                .toInt();
        };
        FunctiesGebruikersOmschQuery q(db);
        int msgId = 0;
        QString text;
        QVERIFY(!q.GetUserDescription(1, 1, 2, "KL:00", 5, 4, text, msgId));
        QCOMPARE(msgId, 63462);

        // Writing to a function without a row creates it.
        text = "Aanvoer";
        QVERIFY(q.GetUserDescription(2, 1, 2, "KL:00", 5, 4, text, msgId));
        QCOMPARE(rows(), 1);
        text = "Retour";
        QVERIFY(q.GetUserDescription(2, 1, 2, "KL:00", 5, 8, text, msgId));
        QCOMPARE(rows(), 1);
        QString read;
        // Reads go into a variable of their own, because text still holds the last written value
        // and could hide a read that stored nothing.
        QVERIFY(q.GetUserDescription(1, 1, 2, "KL:00", 5, 4, read, msgId));
        QCOMPARE(read, QString("Aanvoer"));
        QVERIFY(q.GetUserDescription(1, 1, 2, "KL:00", 5, 8, read, msgId));
        QCOMPARE(read, QString("Retour"));

        // Emptying one keeps the row, emptying both removes it.
        text.clear();
        // Field 4 is stored in GebruikersOmsch_3, which becomes NULL, while field 8 still holds
        // "Retour" and so keeps the row.
        QVERIFY(q.GetUserDescription(2, 1, 2, "KL:00", 5, 4, text, msgId));
        QCOMPARE(rows(), 1);
        QCOMPARE(
            DatabaseFixture::value(
                db, "SELECT COUNT(*) FROM FunctiesGebruikersOmsch WHERE GebruikersOmsch_3 IS NULL")
                .toInt(),
            1);
        QVERIFY(q.GetUserDescription(2, 1, -1, "KL:00", 5, 8, text,
                                     msgId)); // any subsystem: 1 has none, 2 has it
        QCOMPARE(rows(), 0);

        // Only fields 4 and 8 create a row.
        text = "iets";
        QVERIFY(!q.GetUserDescription(2, 1, 2, "KL:00", 5, 2, text, msgId));
        QCOMPARE(msgId, 63462);
        QVERIFY(!q.GetUserDescription(2, 1, 2, "XX:00", 5, 4, text, msgId)); // no such subgroup
        QCOMPARE(msgId, 63462);
        QCOMPARE(rows(), 0);
    }

    void userDescriptionTable_data() { DatabaseFixture::backendsOnly(); }
    void userDescriptionTable()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        // No Shadow is built here: the table class works from the key numbers 7 and 1 and needs no
        // matching function.
        FunctiesGebruikersOmsch t(db);
        int msgId = 0;
        QVERIFY(!t.AddUserDescription(7, 1, 2, "x", msgId));
        QCOMPARE(msgId, 63546);
        QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM FunctiesGebruikersOmsch").toInt(),
                 0);
        QVERIFY(t.AddUserDescription(7, 1, 8, "vier", msgId));
        QVERIFY(!t.DeleteIfEmpty(7, 2, msgId));
        QCOMPARE(msgId, 63549);
        // The result is true although nothing is deleted, so it does not tell a caller whether the
        // row is gone.
        QVERIFY(t.DeleteIfEmpty(7, 1, msgId)); // not empty: stays
        QCOMPARE(DatabaseFixture::value(db, "SELECT GebruikersOmsch_4 FROM FunctiesGebruikersOmsch")
                     .toString(),
                 QString("vier"));
        // GebruikersOmsch_3 was never given a text, so after this the row has none left.
        QVERIFY(DatabaseFixture::exec(
            db, "UPDATE FunctiesGebruikersOmsch SET GebruikersOmsch_4 = NULL"));
        QVERIFY(t.DeleteIfEmpty(7, 1, msgId));
        QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM FunctiesGebruikersOmsch").toInt(),
                 0);
    }
};

// Supplies a main with a QCoreApplication, so no display is needed. The .moc include has to follow
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestShadowFile)
#include "tst_shadowfile.moc"
