/*
 * Runs a table of header text lookups through KopTekstenQM7B, with the same four reference rows
 * inserted into a fresh database for each case. A case gives address, subtype and model, and the
 * message number and two texts that must come back. The number also decides the expected return
 * value: 0 means the lookup succeeds, anything else that it fails.
 */
#include "DatabaseFixture.h"

#include "datastore/KopTekstenQM7B.h"

#include <QTest>

using datastore::KopTekstenQM7B;

class TestHeaderTexts : public QObject
{
    Q_OBJECT
    DatabaseFixture m_fixture;

private Q_SLOTS:
    void lookup_data()
    {
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("subtype");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("msgId");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        // The stream starts at the address because newRows has already put the backend into the
        // first column; the order must follow the addColumn calls above.
        const auto row = [](const char* name, const char* address, const char* subtype,
                            const char* model, int msgId, const char* left, const char* right) {
            for (QTestData* r : DatabaseFixture::newRows(name))
                *r << QString(address) << QString(subtype) << QString(model) << msgId
                   << QString(left) << QString(right);
        };
        row("other model: empty at once", "KL:03:05", "320M", "QM8A", 0, "", "");
        // KL:03:05 has no row of its own, so the texts come from KL:xx:05.
        row("subgroup 03 uses the xx row", "KL:03:05", "320M", "QM7B", 0, "Aanv", "Ret");
        row("subgroup 00 has its own row", "KL:00:05", "320M", "QM7B", 0, "Kring0", "K0r");
        // 320M ends in M, which picks the M row of the two stored for KE:00:02.
        row("KE:00 by the subtype's last character", "KE:00:02", "320M", "QM7B", 0, "Ketel M",
            "M r");
        row("KE:00 other subtype", "KE:00:02", "320S", "QM7B", 0, "Ketel S", "S r");
        row("KE:00 without subtype", "KE:00:02", "", "QM7B", 63462, "", "");
        row("no reference row", "KL:03:06", "320M", "QM7B", 63462, "", "");
        row("quote in the address", "KL:0'':05", "320M", "QM7B", 63462, "", "");
        // Taken as a pattern, 0% would also match the 05 of KL:xx:05.
        row("percent is no wildcard", "KL:03:0%", "320M", "QM7B", 63462, "", "");
    }
    void lookup()
    {
        QFETCH(QString, backend);
        QFETCH(QString, address);
        QFETCH(QString, subtype);
        QFETCH(QString, model);
        QFETCH(int, msgId);
        QFETCH(QString, left);
        QFETCH(QString, right);
        FRESH_DATABASE(db, m_fixture, backend);
        const QString insert = "INSERT INTO KoptekstenQM7B (FunctieID, SubType, Koptekst_l, "
                               "Koptekst_r) VALUES (?, ?, ?, ?)";
        const QVariantList rows[] = {
            {"KL:xx:05", "X", "Aanv", "Ret"},
            {"KL:00:05", "X", "Kring0", "K0r"},
            {"KE:00:02", "M", "Ketel M", "M r"},
            {"KE:00:02", "S", "Ketel S", "S r"},
        };
        for (const QVariantList& r : rows)
            QVERIFY(DatabaseFixture::exec(db, insert, r));
        KopTekstenQM7B k(db);
        // Both start non-empty, so the cases that expect empty texts show that the lookup clears
        // them.
        QString gotLeft = "oud", gotRight = "oud";
        int gotMsg = 0;
        QCOMPARE(k.LookupHeaderTexts(address, subtype, gotLeft, gotRight, model, gotMsg),
                 msgId == 0);
        QCOMPARE(gotMsg, msgId);
        QCOMPARE(gotLeft, left);
        QCOMPARE(gotRight, right);
        // Finding no reference row is a normal outcome and leaves no database error behind.
        QVERIFY(k.lastError().isEmpty());
        QVERIFY(!k.IsOpen());
    }
};

QTEST_GUILESS_MAIN(TestHeaderTexts)
#include "tst_headertexts.moc"
