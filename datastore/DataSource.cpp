/*
 * Opens connections for the configured driver and keeps a small stock of idle ones. connect()
 * first takes a parked connection; otherwise it opens a new one, finds its SQL dialect, has the
 * schema prepared once per data source and applies the SQLite settings. Connection::close() brings
 * healthy connections back through park(). current() holds the data source that the whole program
 * shares.
 */
#include "datastore/DataSource.h"

#include "datastore/Connection.h"
#include "datastore/Schema.h"
#include "platform/Clock.h"
#include "platform/OwnerOnlyFile.h"
#include "platform/StringTable.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <ctime>

namespace datastore {
namespace {

std::shared_ptr<DataSource>& currentSource()
{
    static std::shared_ptr<DataSource> source;
    return source;
}

QString nextConnectionName()
{
    static quint64 counter = 0;
    // Qt finds connections by name across the program, so each new one gets its own: ovelt-db-1,
    // then ovelt-db-2.
    return QStringLiteral("ovelt-db-%1").arg(++counter);
}

QString qtDriverName(const QString& driver)
{
    // Compares lower-case names, which the constructor provides: " SQLite " becomes "sqlite" and
    // gives QSQLITE. Any other name gives an empty string, which connect() reports.
    if (driver == QLatin1String("sqlite"))
        return QStringLiteral("QSQLITE");
    if (driver == QLatin1String("postgresql"))
        return QStringLiteral("QPSQL");
    if (driver == QLatin1String("odbc"))
        return QStringLiteral("QODBC");
    return QString();
}

// Settings that every connection of an SQLite file needs: write-ahead log so that readers and
// one writer of the three programs do not block each other, synchronous NORMAL (durable
// against a crash of the program; the log is synced at checkpoints), and LIKE that compares
// case as PostgreSQL does.
// Returns the driver's text of a failure, empty when all went well.
QString tuneSqlite(const Connection& conn)
{
    QSqlQuery q = conn.query();
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                               "PRAGMA case_sensitive_like=ON"}) {
        if (!q.exec(QString::fromLatin1(pragma)))
            return q.lastError().text();
    }
    return QString();
}

// While TZ is unset, the C library looks at /etc/localtime again for every local time it
// converts, and the programs convert one for every value they store or read. Naming the same
// file in TZ makes it read once.
bool pinLocalTimeZone()
{
    // A TZ that is already set stays as it is.
    if (qEnvironmentVariableIsSet("TZ") || !QFile::exists(QStringLiteral("/etc/localtime")))
        return false;
    qputenv("TZ", ":/etc/localtime");
    // Makes the C library take over the new TZ at once.
    tzset();
    return true;
}

} // namespace

DataSource::DataSource(platform::DatabaseSettings settings, QString folder)
    : m_settings(std::move(settings)), m_folder(std::move(folder))
{
    // The static makes this run once per program, when the first data source is created.
    static const bool pinned = pinLocalTimeZone();
    Q_UNUSED(pinned);
    m_settings.driver = m_settings.driver.trimmed().toLower();
}

DataSource::~DataSource()
{
    // Each Connection that was connected here holds a shared pointer to this object, so by now
    // only parked connections are left to remove.
    for (const Idle& idle : m_idle) {
        QSqlDatabase::database(idle.name, false).close();
        QSqlDatabase::removeDatabase(idle.name);
    }
}

void DataSource::park(const QString& name, const SqlDialect& dialect) const
{
    // With kMaxIdle connections waiting, a further one is closed for good. The temporary handle is
    // gone at the end of its statement, before the name is removed.
    if (m_idle.size() >= kMaxIdle) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
        return;
    }
    m_idle.append({name, dialect});
}

std::shared_ptr<DataSource> DataSource::fromFolder(const QString& folder)
{
    return fromSettings(platform::SiteSettings(folder).database(), folder);
}

std::shared_ptr<DataSource> DataSource::fromSettings(const platform::DatabaseSettings& settings,
                                                     const QString& folder)
{
    // The object must belong to a shared_ptr, because connect() calls shared_from_this().
    return std::make_shared<DataSource>(settings, folder);
}

std::shared_ptr<DataSource> DataSource::current()
{
    auto& source = currentSource();
    // Reads the settings from the working directory at the first use. After setCurrent() with an
    // empty pointer, the next call reads them again.
    if (!source)
        source = fromFolder(QDir::currentPath());
    return source;
}

void DataSource::setCurrent(std::shared_ptr<DataSource> source)
{
    currentSource() = std::move(source);
}

QString DataSource::sqliteFile() const
{
    // A relative file name counts from the settings folder, an absolute one stays as it is: folder
    // /data with file db/../x.db gives /data/x.db.
    return QDir::cleanPath(QDir(m_folder).absoluteFilePath(m_settings.file));
}

QString DataSource::description() const
{
    if (m_settings.driver == QLatin1String("postgresql"))
        return platform::FormatString(kPostgresName,
                                      {m_settings.name, m_settings.host, m_settings.port});
    // The DSN may be a full connection string with a PWD entry, so it is scrubbed as well.
    if (m_settings.driver == QLatin1String("odbc"))
        return platform::FormatString(kOdbcName, {scrub(m_settings.dsn)});
    return platform::FormatString(kSqliteName, {sqliteFile()});
}

QString DataSource::scrub(const QString& text) const
{
    static const QRegularExpression entry(QStringLiteral("\\b(PWD|PASSWORD)\\s*=\\s*[^;\\s]*"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    // Keeps the key as it was written and hides its value: "Pwd = abc;Server=x" becomes
    // "Pwd=***;Server=x".
    out.replace(entry, QStringLiteral("\\1=***"));
    const QString& password = m_settings.password;
    // Finds the password outside such an entry too. An empty one is skipped, since its pattern
    // would match between characters. The password "ab" is hidden in "user ab failed" but leaves
    // "table" whole.
    if (!password.isEmpty()) {
        // Whole words only: a password of one or two characters must not blank out every such
        // letter of the driver's text.
        const QRegularExpression word(
            QStringLiteral("(?<![\\w])%1(?![\\w])").arg(QRegularExpression::escape(password)));
        out.replace(word, QStringLiteral("***"));
    }
    return out;
}

bool DataSource::connect(Connection& conn) const
{
    // The order matters: close() uses the old source and the old error to decide between parking
    // and removing, so both are replaced only afterwards.
    conn.close();
    conn.m_source = shared_from_this();
    conn.m_error.clear();
    while (!m_idle.isEmpty()) {
        // The connection parked last is tried first. It was set up when it was opened, so its
        // stored dialect is enough; one that is no longer open is removed and the next is tried.
        const Idle idle = m_idle.takeLast();
        if (QSqlDatabase::database(idle.name, false).isOpen()) {
            conn.m_name = idle.name;
            conn.m_dialect = idle.dialect;
            return true;
        }
        QSqlDatabase::removeDatabase(idle.name);
    }

    const QString driver = qtDriverName(m_settings.driver);
    if (driver.isEmpty()) {
        const QString siteIni = QDir(m_folder).absoluteFilePath(QString::fromLatin1(platform::SiteSettings::kFileName));
        // Set directly, because fail() would put description() in front, and that names an SQLite
        // file for an unknown driver.
        conn.m_error = platform::FormatString(kUnknownDriver, {m_settings.driver, QDir::toNativeSeparators(siteIni)});
        return false;
    }
    conn.m_name = nextConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, conn.m_name);
        const int busy = platform::Clock::scaled(kBusyTimeoutMs);
        if (driver == QLatin1String("QSQLITE")) {
            // It holds controller passwords: owner-only from the start, and its -wal and -shm
            // with it.
            platform::OwnerOnlyFile::create(sqliteFile());
            db.setDatabaseName(sqliteFile());
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busy));
        } else if (driver == QLatin1String("QPSQL")) {
            db.setHostName(m_settings.host);
            db.setPort(m_settings.port);
            db.setDatabaseName(m_settings.name);
            db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        } else {
            db.setDatabaseName(m_settings.dsn);
        }
        db.setUserName(m_settings.user);
        db.setPassword(m_settings.password);
        if (!db.open()) {
            // The text is taken first, then the handle is let go, so that discard() can remove the
            // connection.
            const QString text = scrub(db.lastError().text());
            db = QSqlDatabase();
            conn.discard();
            conn.m_error = platform::FormatString(kCannotOpen, {description(), text});
            return false;
        }
        // ODBC can lead to PostgreSQL as well, so the opened driver is asked which system it
        // reached. Any other system gets the SQLite dialect.
        const bool postgres =
            driver == QLatin1String("QPSQL") || db.driver()->dbmsType() == QSqlDriver::PostgreSQL;
        conn.m_dialect = SqlDialect(postgres ? Dialect::PostgreSQL : Dialect::SQLite);
    }

    if (conn.m_dialect.kind() == Dialect::PostgreSQL) {
        QSqlQuery q = conn.query();
        // Keeps notices below warning level away. The result is not checked, and an error text
        // left by it is cleared at the end.
        conn.exec(q, QStringLiteral("SET client_min_messages TO warning"));
    }
    // Runs for the first connection only. After a failure m_prepared stays false, so the next
    // connect() tries again.
    if (!m_prepared) {
        bool created = false;
        QString why;
        if (!Schema::instance().prepare(conn, &created, &why, m_versionRow)) {
            conn.discard();
            conn.m_error = why;
            return false;
        }
        m_prepared = true;
    }
    if (driver == QLatin1String("QSQLITE")) {
        const QString text = tuneSqlite(conn);
        if (!text.isEmpty()) {
            conn.discard();
            conn.m_error = platform::FormatString(kCannotOpen, {description(), scrub(text)});
            return false;
        }
    }
    // An error text left from the set-up would make close() discard this connection instead of
    // parking it.
    conn.m_error.clear();
    return true;
}

// Checks that the database can be reached and has its schema. On success the local connection is
// parked when it goes, ready for the next connect(); *error is written only on failure.
bool DataSource::prepare(QString* error) const
{
    Connection conn;
    const bool ok = connect(conn);
    if (!ok && error)
        *error = conn.errorText();
    return ok;
}

} // namespace datastore
