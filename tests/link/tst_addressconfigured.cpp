/*
 * Checks which function addresses count as configured for an installation. Each data row runs on a
 * fresh database holding the same small configuration; the test loads that installation, overrides
 * model, version and summary in memory, and compares the verdict of CChecks with the expected one.
 * The rows fall into two groups: those decided by the stored last function number, and those
 * decided by the subgroup counts in the summary together with the stored subgroups. A separate
 * test covers a missing installation record.
 */
#include "datastore/DatabaseFixture.h"
#include "datastore/DataSource.h"
#include "datastore/Orvelix_db.h"
#include "link/CChecks.h"

#include <QTest>

namespace {

// Installation 1 with three subsystems: 1 has KL:00 (last function 10), DI:01 (5) and SK:01
// (4); 2 has AI:00 (3) and LU:01 (2); 3 has none.
bool buildConfiguration(const std::shared_ptr<datastore::DataSource>& db)
{
    if (!DatabaseFixture::addInstallation(db, 1, QStringLiteral("Proef"), QStringLiteral("QM8A"), 3))
        return false;
    // Subgroups hang on the row ids returned here, not on the subsystem numbers. The third id is
    // only tested for success, since that subsystem stays empty.
    const long one = DatabaseFixture::addSubsystem(db, 1, 1);
    const long two = DatabaseFixture::addSubsystem(db, 1, 2);
    // The chain stops at the first insert that doesn't return a positive id, so no subgroup is
    // added under a failed subsystem.
    return one > 0 && two > 0 && DatabaseFixture::addSubsystem(db, 1, 3) > 0 &&
           DatabaseFixture::addSubgroup(db, one, "KL:00", "Klokken", "", 10) > 0 &&
           DatabaseFixture::addSubgroup(db, one, "DI:01", "Ingangen", "", 5) > 0 &&
           DatabaseFixture::addSubgroup(db, one, "SK:01", "Klok", "", 4) > 0 &&
           DatabaseFixture::addSubgroup(db, two, "AI:00", "Analoog", "", 3) > 0 &&
           DatabaseFixture::addSubgroup(db, two, "LU:01", "Lucht", "", 2) > 0;
}

} // namespace

class TestAddressConfigured : public QObject
{
    Q_OBJECT
    DatabaseFixture m_fixture;

private Q_SLOTS:
    // Qt Test calls this slot first to get the rows for configured(), matching the two by the
    // _data suffix.
    void configured_data();
    void configured();
    void missingInstallation();
};

void TestAddressConfigured::configured_data()
{
    // The backend column has to come first: newRows returns rows, one per backend, that already
    // hold that value, and the lambda below streams the other five in column order.
    DatabaseFixture::addBackendColumn();
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("configured");
    const auto row = [](const char* name, const char* model, const char* version,
                        const char* summary, const char* address, bool configured) {
        for (QTestData* r : DatabaseFixture::newRows(name))
            *r << QString(model) << QString(version) << QString(summary) << QString(address)
               << configured;
    };
    // Read as pairs of group and count: KL 1, AI 2, DI 3, AL 1, SE 1.
    const char* sum = "KL01AI02DI03AL01SE01";

    // From firmware 5.00 the stored last function number decides.
    row("empty address", "QM8A", "5.00", "", "", true);
    row("function below the last", "QM8A", "5.00", "", "01KL:00:05", true);
    row("the last function", "QM8A", "5.00", "", "01KL:00:10", true);
    // KL:00 ends at function 10, so 10 still passes and 11 is the first to fail.
    row("above the last", "QM8A", "5.00", "", "01KL:00:11", false);
    row("no subsystem means 1", "QM8A", "5.00", "", "KL:00:05", true);
    row("subsystem 0", "QM8A", "5.00", "", "00KL:00:00", false);
    row("above the highest LAN address", "QM8A", "5.00", "", "04KL:00:01", false);
    // KL:00 exists, but under subsystem 1; from 5.00 on the subgroup must belong to the subsystem
    // addressed.
    row("subgroup of another subsystem", "QM8A", "5.00", "", "02KL:00:01", false);
    row("subgroup in subsystem 2", "QM8A", "5.00", "", "02AI:00:03", true);
    row("not in subsystem 1", "QM8A", "5.00", "", "AI:00:03", false);
    row("subgroup not stored", "QM8A", "5.00", "", "01DI:02:01", false);
    row("subsystem without subgroups", "QM8A", "6.10", "", "03KL:00:00", false);
    // Version 3.00 alone would point to the summary, which is empty here; SK:01 is accepted up to
    // its stored last function, 4.
    row("QM5 below 5.00 reads the database", "QM5A", "3.00", "", "01SK:01:04", true);
    row("QM5 above the last", "QM5A", "3.00", "", "01SK:01:05", false);

    // Below 5.00 the summary gives the subgroup count, the database only whether it exists.
    row("member group below its count", "QM8A", "4.40", sum, "KL:00:99", true);
    // KL has count 1 and must stay below it, so 00 passes and 01 fails. Function 99 in the row
    // above shows that the function number isn't checked here.
    row("member group at its count", "QM8A", "4.40", sum, "KL:01:00", false);
    // Subgroup 3 is within the count of 3, but DI:03 isn't stored, so the database turns it down.
    row("other group up to its count", "QM8A", "4.40", sum, "DI:03:01", false);
    // DI:01 is stored under subsystem 1 only, yet it is accepted for subsystem 3.
    row("other group stored in any subsystem", "QM8A", "4.40", sum, "03DI:01:99", true);
    row("other group above its count", "QM8A", "4.40", sum, "DI:04:01", false);
    row("group not in the summary", "QM8A", "4.40", sum, "ZO:01:01", false);
    // LU isn't in this summary and still passes, because it gets a count of 15 and LU:01 is
    // stored. LU:15 fails below only because it isn't stored.
    row("LU leads with 15", "QM8A", "4.40", sum, "LU:01:01", true);
    row("LU up to 15", "QM8A", "4.40", sum, "LU:15:00", false);
    row("LU above 15", "QM8A", "4.40", sum, "LU:16:00", false);
    row("summary names LU first", "QM8A", "4.40", "LU00", "LU:01:01", true);
    row("subsystem still checked", "QM8A", "4.40", sum, "04DI:01:01", false);
    // Here DI must stay below its count too: subgroup 1 fails with count 1 and passes with count
    // 2.
    row("small model below the count only", "QM7B", "3.10", "KL15AI08DI01", "DI:01:01", false);
    row("small model inside the count", "QM7B", "3.10", "KL15AI08DI02", "DI:01:01", true);
    row("short address clips to a code nothing has", "QM8A", "4.40", sum, "KL", false);
}

void TestAddressConfigured::configured()
{
    QFETCH(QString, backend);
    QFETCH(QString, model);
    QFETCH(QString, version);
    QFETCH(QString, summary);
    QFETCH(QString, address);
    QFETCH(bool, configured);
    FRESH_DATABASE(db, m_fixture, backend);
    QVERIFY(buildConfiguration(db));
    // The test hands CChecks no data source, so the fresh database is made the current one before
    // the check.
    datastore::DataSource::setCurrent(db);

    datastore::Orvelix_db installation(db);
    datastore::Orvelix_db row(db);
    QVERIFY(installation.GetInstallation(1, row));
    // Changed only in the loaded record; without an Update the database keeps the model it was
    // built with.
    row.m_Brix_type = model;
    row.m_Versie = version;
    row.m_Tot_cnf = summary;
    const CChecks checks;
    QCOMPARE(checks.IsAddressConfigured(address, &row), configured);
    datastore::DataSource::setCurrent(nullptr);
}

void TestAddressConfigured::missingInstallation()
{
    const CChecks checks;
    // An empty address counts as configured even without an installation, while a real address
    // needs one.
    QVERIFY(checks.IsAddressConfigured(QString(), nullptr));
    QVERIFY(!checks.IsAddressConfigured(QStringLiteral("KL:00:00"), nullptr));
}

// No widgets are used, so a core application is enough. The moc include after it is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAddressConfigured)
#include "tst_addressconfigured.moc"
