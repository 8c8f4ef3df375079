#pragma once

#include "datastore/DataSource.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantList>
#include <memory>
#include <vector>

// Fresh databases for tests, on SQLite always and on PostgreSQL when the test command started a
// server (scripts/with-postgres.sh sets OVELT_TEST_PGHOST and OVELT_TEST_PGPORT). When it did, a
// server that cannot be reached fails the test; without it the PostgreSQL rows are skipped.
//
// Use as a member of the test object, with the backend as the first column of each _data():
//
//     void addInstallation_data() { DatabaseFixture::addBackendColumn(); ... rows via
//                                   DatabaseFixture::newRows("name") ... }
//     void addInstallation() { QFETCH(QString, backend); FRESH_DATABASE(db, m_fixture, backend);
//     ... }
//
// A test program gets one PostgreSQL database of its own (a unique name, dropped when the
// fixture goes); each fresh() empties it again. SQLite gets a new folder per call.
class DatabaseFixture
{
public:
    static constexpr const char* kSqlite = "sqlite";
    static constexpr const char* kPostgres = "postgresql";

    DatabaseFixture() = default;
    ~DatabaseFixture();
    DatabaseFixture(const DatabaseFixture&) = delete;
    DatabaseFixture& operator=(const DatabaseFixture&) = delete;

    static QStringList backends()
    {
        return {QString::fromLatin1(kSqlite), QString::fromLatin1(kPostgres)};
    }
    // QTest::addColumn<QString>("backend").
    static void addBackendColumn();
    // One row "<backend>" per backend; returns nothing, the caller adds no columns of its own.
    static void addBackendRows();
    // Both: the whole _data() of a test that runs once per backend.
    static void backendsOnly()
    {
        addBackendColumn();
        addBackendRows();
    }
    // Rows "<backend>: <name>" per backend; the caller appends its own columns to each.
    static QList<QTestData*> newRows(const char* name);

    static bool postgresRequested();

    // A database with the full layout and only the shipped rows; null (see error()) when the
    // backend is unavailable.
    std::shared_ptr<datastore::DataSource> fresh(const QString& backend);
    // The settings of a new database with nothing in it (no layout yet), in folder for SQLite.
    std::shared_ptr<datastore::DataSource> empty(const QString& backend);
    QString error() const { return m_error; }
    // A folder that lives as long as the fixture.
    QString newFolder();

    // Hand-written SQL on a connection of its own ([names] in brackets); rows as value lists.
    static QList<QVariantList> rows(const std::shared_ptr<datastore::DataSource>& db,
                                    const QString& sql, const QVariantList& values = {});
    static QVariant value(const std::shared_ptr<datastore::DataSource>& db, const QString& sql,
                          const QVariantList& values = {});
    static bool exec(const std::shared_ptr<datastore::DataSource>& db, const QString& sql,
                     const QVariantList& values = {}, QString* error = nullptr);

    // Rows through the table classes, for tests that need a configuration to work on.
    static bool addInstallation(const std::shared_ptr<datastore::DataSource>& db, int instalNr,
                                const QString& name, const QString& model = QStringLiteral("QM8A"),
                                int highestLan = 1);
    static long addSubsystem(const std::shared_ptr<datastore::DataSource>& db, int instalNr,
                             int subsysNr, const QString& name = QString());
    static long addSubgroup(const std::shared_ptr<datastore::DataSource>& db, long subsysId,
                            const QString& code, const QString& name = QString(),
                            const QString& type = QString(), int last = 0);
    // The texts of a shadow-file row.
    struct FunctionTexts
    {
        QString headerLeft, headerRight, description, value3, value4, input3, input4;
    };
    // A Functies row; its FunID, or -1.
    static long addFunction(const std::shared_ptr<datastore::DataSource>& db, long subGroepId,
                            int number, const FunctionTexts& texts, quint8 changed = 0);

private:
    platform::DatabaseSettings postgresSettings(const QString& database) const;
    bool ensurePostgresDatabase();
    bool createPostgresDatabase(const QString& name);
    bool resetPostgres(const std::shared_ptr<datastore::DataSource>& db);

    std::vector<std::unique_ptr<QTemporaryDir>> m_folders;
    QString m_pgDatabase;
    std::shared_ptr<datastore::DataSource> m_pgSource;
    QStringList m_pgCreated;
    QString m_error;
};

// Declares var as the database that call gives for backend, or skips the test (PostgreSQL not
// started) or fails it (PostgreSQL started but not reachable).
#define REQUIRE_DATABASE(var, call, fixture, backend)                                              \
    const auto var = (call);                                                                       \
    do {                                                                                           \
        if (!var) {                                                                                \
            if ((backend) == QLatin1String(DatabaseFixture::kPostgres) &&                          \
                !DatabaseFixture::postgresRequested())                                             \
                QSKIP("PostgreSQL not started (run the tests through scripts/with-postgres.sh)");  \
            QFAIL(qPrintable((fixture).error()));                                                  \
        }                                                                                          \
    } while (false)

// A database with the full layout and only the shipped rows.
#define FRESH_DATABASE(var, fixture, backend)                                                      \
    REQUIRE_DATABASE(var, (fixture).fresh(backend), fixture, backend)
// A database with nothing in it yet.
#define EMPTY_DATABASE(var, fixture, backend)                                                      \
    REQUIRE_DATABASE(var, (fixture).empty(backend), fixture, backend)
