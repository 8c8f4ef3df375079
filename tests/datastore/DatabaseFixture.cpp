/*
 * Gives tests a database on SQLite or PostgreSQL, and short ways to fill and read it. For SQLite,
 * fresh() makes a new file per call; for PostgreSQL it prepares one database per fixture and has
 * resetPostgres() bring it back to its starting rows, so a later call also wipes what an earlier
 * caller still holds. The PostgreSQL server comes from environment variables. Functions that
 * return a bare false or nullptr for a database that could not be made leave the reason in
 * m_error. What was created on the server is dropped when the fixture goes.
 */
#include "DatabaseFixture.h"

#include "datastore/Connection.h"
#include "datastore/Orvelix_db.h"
#include "datastore/Schema.h"
#include "datastore/functies_db.h"
#include "datastore/subgrp_db.h"
#include "datastore/subsys_db.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlRecord>
#include <QTest>

using datastore::Connection;
using datastore::DataSource;

namespace {

QString pgHost()
{
    return qEnvironmentVariable("OVELT_TEST_PGHOST");
}

// Gives 0 when the variable is not set or is not a number.
int pgPort()
{
    return qEnvironmentVariableIntValue("OVELT_TEST_PGPORT");
}

QString pgUser()
{
    const QString user = qEnvironmentVariable("OVELT_TEST_PGUSER");
    return user.isEmpty() ? QStringLiteral("postgres") : user;
}

} // namespace

// The fixture's own source is released first, so that its connections do not stand in the way of
// the drop; FORCE ends sessions that are still open. Errors are ignored here, as a destructor has
// no one to report them to.
DatabaseFixture::~DatabaseFixture()
{
    m_pgSource.reset();
    if (m_pgCreated.isEmpty())
        return;
    // The maintenance database has another layout; talk to it without the data source's check.
    const QString name = QStringLiteral("ovelt-fixture-drop");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(pgHost());
        db.setPort(pgPort());
        db.setUserName(pgUser());
        // PostgreSQL cannot drop the database a session is connected to, so the session goes to
        // another one.
        db.setDatabaseName(QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery q(db);
            for (const QString& created : m_pgCreated)
                q.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(created));
        }
        db.close();
    }
    // Has to come after the block above: Qt warns about a connection still in use while a
    // QSqlDatabase or QSqlQuery on it exists.
    QSqlDatabase::removeDatabase(name);
}

void DatabaseFixture::addBackendColumn()
{
    QTest::addColumn<QString>("backend");
}

void DatabaseFixture::addBackendRows()
{
    for (const QString& b : backends())
        QTest::newRow(qPrintable(b)) << b;
}

// Adds one row per backend, named "backend: name", with the backend already streamed in as its
// first value. Qt Test owns the rows; the pointers let the caller stream the remaining columns.
// addBackendColumn() has to come before the caller's own columns.
QList<QTestData*> DatabaseFixture::newRows(const char* name)
{
    QList<QTestData*> out;
    for (const QString& b : backends()) {
        QTestData& row =
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(b, QString::fromUtf8(name))));
        row << b;
        out << &row;
    }
    return out;
}

// The host alone decides: without OVELT_TEST_PGHOST there is no PostgreSQL, whatever the port and
// user say.
bool DatabaseFixture::postgresRequested()
{
    return !pgHost().isEmpty();
}

// The QTemporaryDir stays in m_folders because its destructor deletes the folder; the path
// therefore remains valid as long as the fixture does.
QString DatabaseFixture::newFolder()
{
    m_folders.push_back(std::make_unique<QTemporaryDir>());
    return m_folders.back()->path();
}

platform::DatabaseSettings DatabaseFixture::postgresSettings(const QString& database) const
{
    platform::DatabaseSettings s;
    s.driver = QString::fromLatin1(kPostgres);
    s.host = pgHost();
    s.port = pgPort();
    s.user = pgUser();
    s.name = database;
    return s;
}

// Creates the database from a session on the maintenance database. The name is noted in
// m_pgCreated only after success, so the destructor drops just what this fixture made.
bool DatabaseFixture::createPostgresDatabase(const QString& name)
{
    const QString conn = QStringLiteral("ovelt-fixture-create");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conn);
        db.setHostName(pgHost());
        db.setPort(pgPort());
        db.setUserName(pgUser());
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open()) {
            m_error = QStringLiteral("PostgreSQL at %1:%2 not reachable: %3")
                          .arg(pgHost())
                          .arg(pgPort())
                          .arg(db.lastError().text());
        } else {
            QSqlQuery q(db);
            // template0 accepts an encoding other than the server's default, which template1 may
            // refuse. The quotes keep the name's case, so callers must connect with exactly the
            // same spelling.
            ok = q.exec(QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8' TEMPLATE template0")
                            .arg(name));
            if (ok)
                m_pgCreated << name;
            else
                m_error = q.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
    return ok;
}

// Creates the shared database on the first call and returns at once on later ones. m_pgDatabase is
// set after success, so a failed attempt is tried again next time.
bool DatabaseFixture::ensurePostgresDatabase()
{
    if (!postgresRequested()) {
        m_error = QStringLiteral("PostgreSQL not started");
        return false;
    }
    if (!m_pgDatabase.isEmpty())
        return true;
    // Program name, process id and a random number keep test programs running at the same time
    // apart, as in ovelt_tst_tablecopy_4711_123456.
    const QString name = QStringLiteral("ovelt_%1_%2_%3")
                             .arg(QFileInfo(QCoreApplication::applicationFilePath()).baseName())
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->bounded(1000000));
    if (!createPostgresDatabase(name.toLower()))
        return false;
    m_pgDatabase = name.toLower();
    return true;
}

// Empties the tables, sets their counters back and inserts the schema's starting rows again. BEGIN
// and COMMIT are sent as plain statements, so everything between them has to go through this one
// connection.
bool DatabaseFixture::resetPostgres(const std::shared_ptr<DataSource>& db)
{
    // One transaction: a DELETE of these few rows is far quicker than a TRUNCATE, which makes
    // new files for every table.
    const auto& schema = datastore::Schema::instance();
    Connection conn;
    if (!db->connect(conn)) {
        m_error = conn.errorText();
        return false;
    }
    const datastore::SqlDialect& d = conn.dialect();
    QStringList statements{QStringLiteral("BEGIN")};
    for (const auto& t : schema.tables()) {
        statements << QStringLiteral("DELETE FROM %1").arg(d.quote(t.name));
        for (const auto& c : t.columns) {
            if (c.type == datastore::ColumnType::Counter) {
                // pg_get_serial_sequence() reads its first argument as an identifier, so a name
                // such as Historische Alarmen needs its double quotes inside the literal, with
                // single quotes doubled. The second argument is taken literally and so must be the
                // stored lower-case name. With false, setval() makes the next id 1; a DELETE alone
                // would let ids run on from the previous test.
                QString table = d.quote(t.name);
                table.replace('\'', "''");
                statements << QStringLiteral(
                                  "SELECT setval(pg_get_serial_sequence('%1', '%2'), 1, false)")
                                  .arg(table, c.name.toLower());
            }
        }
    }
    QSqlQuery q = conn.query();
    for (const QString& sql : statements) {
        if (!conn.exec(q, sql)) {
            m_error = conn.errorText();
            return false;
        }
    }
    for (const auto& t : schema.tables()) {
        for (const QVariantList& row : t.rows) {
            QStringList cols;
            for (const auto& c : t.columns)
                cols << d.quote(c.name);
            // One placeholder per column, "?, ?, ?" for three, so a starting row must hold a value
            // for each column, in the order of the schema.
            const QString sql =
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(d.quote(t.name), cols.join(QStringLiteral(", ")),
                         QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
            if (!conn.exec(q, sql, row)) {
                m_error = conn.errorText();
                return false;
            }
        }
    }
    if (!conn.exec(q, QStringLiteral("COMMIT"))) {
        m_error = conn.errorText();
        return false;
    }
    return true;
}

// A new database on each call, without prepare(), which is what sets it apart from fresh().
std::shared_ptr<DataSource> DatabaseFixture::empty(const QString& backend)
{
    if (backend == QLatin1String(kSqlite)) {
        platform::DatabaseSettings s;
        s.driver = backend;
        s.file = QStringLiteral("BrixorV230.sqlite");
        return DataSource::fromSettings(s, newFolder());
    }
    if (!postgresRequested()) {
        m_error = QStringLiteral("PostgreSQL not started");
        return nullptr;
    }
    const QString name = QStringLiteral("ovelt_empty_%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->bounded(100000000));
    if (!createPostgresDatabase(name))
        return nullptr;
    return DataSource::fromSettings(postgresSettings(name), newFolder());
}

std::shared_ptr<DataSource> DatabaseFixture::fresh(const QString& backend)
{
    if (backend == QLatin1String(kSqlite)) {
        auto db = empty(backend);
        QString why;
        if (!db->prepare(&why)) {
            m_error = why;
            return nullptr;
        }
        return db;
    }
    if (!ensurePostgresDatabase())
        return nullptr;
    // m_pgSource is kept only after prepare() succeeded, so a failure is not mistaken for a ready
    // database on the next call.
    if (!m_pgSource) {
        auto db = DataSource::fromSettings(postgresSettings(m_pgDatabase), newFolder());
        QString why;
        if (!db->prepare(&why)) {
            m_error = why;
            return nullptr;
        }
        m_pgSource = db;
    }
    if (!resetPostgres(m_pgSource))
        return nullptr;
    return m_pgSource;
}

// A failed connection or query gives a warning and an empty list, the same result as a query
// without rows. Callers that index the result should check its size first.
QList<QVariantList> DatabaseFixture::rows(const std::shared_ptr<DataSource>& db, const QString& sql,
                                          const QVariantList& values)
{
    QList<QVariantList> out;
    Connection conn;
    if (!db->connect(conn)) {
        qWarning() << conn.errorText();
        return out;
    }
    QSqlQuery q = conn.query();
    if (!conn.exec(q, sql, values)) {
        qWarning() << conn.errorText();
        return out;
    }
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        out << row;
    }
    return out;
}

// First column of the first row, or an invalid QVariant when there is none, which includes a
// failed query.
QVariant DatabaseFixture::value(const std::shared_ptr<DataSource>& db, const QString& sql,
                                const QVariantList& values)
{
    const auto r = rows(db, sql, values);
    return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
}

// error may be null, and is written only on failure, so a text already in it survives a success.
bool DatabaseFixture::exec(const std::shared_ptr<DataSource>& db, const QString& sql,
                           const QVariantList& values, QString* error)
{
    Connection conn;
    if (!db->connect(conn)) {
        if (error)
            *error = conn.errorText();
        return false;
    }
    QSqlQuery q = conn.query();
    const bool ok = conn.exec(q, sql, values);
    if (!ok && error)
        *error = conn.errorText();
    return ok;
}

// The filter on -1 is meant to open the set without rows, as it is used just to add one. The
// caller chooses the number, so success is reported instead of an id.
bool DatabaseFixture::addInstallation(const std::shared_ptr<DataSource>& db, int instalNr,
                                      const QString& name, const QString& model, int highestLan)
{
    datastore::Orvelix_db set(db);
    set.m_strFilter = QStringLiteral("InstalNr = ?");
    set.m_InstalNrParam = -1;
    if (!set.Open() || !set.AddNew())
        return false;
    set.m_InstalNr = instalNr;
    set.m_Naam = name;
    set.m_Brix_type = model;
    set.m_Hoogste_lan_adress = highestLan;
    return set.Update();
}

// Returns the new id for use in addSubgroup(), or -1 on failure. Counters start at 1, so the
// filter on 0 selects nothing.
long DatabaseFixture::addSubsystem(const std::shared_ptr<DataSource>& db, int instalNr,
                                   int subsysNr, const QString& name)
{
    datastore::subsys_db set(db);
    set.m_strFilter = QStringLiteral("SubsysID = 0");
    if (!set.Open() || !set.AddNew())
        return -1;
    set.m_InstalNr = instalNr;
    set.m_SubsysNr = subsysNr;
    // Tests for null, not for empty: without a name number 3 becomes "Subsysteem 3", while an
    // empty text is stored as given.
    set.m_SubsysNaam = name.isNull() ? QStringLiteral("Subsysteem %1").arg(subsysNr) : name;
    return set.Update() ? set.LastInsertId() : -1;
}

long DatabaseFixture::addSubgroup(const std::shared_ptr<DataSource>& db, long subsysId,
                                  const QString& code, const QString& name, const QString& type,
                                  int last)
{
    datastore::subgrp_db set(db);
    set.m_strFilter = QStringLiteral("SubGroepID = 0");
    if (!set.Open() || !set.AddNew())
        return -1;
    set.m_SubsysID = subsysId;
    set.m_SubGroepVlmID = code;
    set.m_SubGroepNaam = name;
    set.m_SubGroepType = type;
    set.m_SubGroepLaatsteFunctie = last;
    return set.Update() ? set.LastInsertId() : -1;
}

// Last step of the chain: subGroepId is the id returned by addSubgroup(), whose parent in turn
// comes from addSubsystem(). A -1 from either is not tested here, so check it before passing it
// on.
long DatabaseFixture::addFunction(const std::shared_ptr<DataSource>& db, long subGroepId,
                                  int number, const FunctionTexts& texts, quint8 changed)
{
    datastore::functies_db set(db);
    set.m_strFilter = QStringLiteral("FunID = 0");
    if (!set.Open() || !set.AddNew())
        return -1;
    set.m_SubGroepID = subGroepId;
    set.m_FunctieNr = number;
    set.m_Koptekst_l = texts.headerLeft;
    set.m_Koptekst_r = texts.headerRight;
    set.m_Omschrijving = texts.description;
    set.m_Invoer_3 = texts.value3;
    set.m_Invoer_4 = texts.value4;
    set.m_Ingfun_3 = texts.input3;
    set.m_Ingfun_4 = texts.input4;
    set.m_Veranderd = changed;
    return set.Update() ? set.LastInsertId() : -1;
}
