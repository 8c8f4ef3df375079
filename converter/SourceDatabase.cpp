/*
 * Keeps one named Qt connection to the older database and looks it up by that name whenever a
 * handle is needed. A non-empty m_name means the connection is registered: open() sets it, while
 * close() removes the connection and empties it. Queries and handles obtained through database()
 * have to be gone before close(), since Qt expects a connection to be unused when it is removed.
 */
#include "converter/SourceDatabase.h"

#include <QDir>
#include <QSqlDriver>
#include <QSqlError>

namespace converter {
namespace {

QString nextConnectionName()
{
    static quint64 counter = 0;
    return QStringLiteral("convert-source-%1").arg(++counter);
}

} // namespace

SourceDatabase::SourceDatabase(QString connect, QString folder)
    : m_connect(std::move(connect)), m_folder(std::move(folder))
{
}

SourceDatabase::~SourceDatabase()
{
    close();
}

bool SourceDatabase::open()
{
    close();
    m_error.clear();
    m_name = nextConnectionName();
    const bool sqlite = m_connect.startsWith(sqlitePrefix(), Qt::CaseInsensitive);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QODBC"), m_name);
        if (sqlite) {
            const QString path = m_connect.mid(sqlitePrefix().size()).trimmed();
            // With folder "/data", "sqlite:old/a.db" opens "/data/old/a.db"; an absolute path
            // ignores the folder.
            db.setDatabaseName(QDir::cleanPath(QDir(m_folder).absoluteFilePath(path)));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        } else {
            db.setDatabaseName(m_connect);
            db.setConnectOptions(QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY"));
        }
        ok = db.open();
        if (!ok)
            m_error = db.lastError().text();
    }
    // The block above has ended, so no local handle holds the connection while close() removes it.
    // close() leaves m_error alone, which keeps the reason available to the caller.
    if (!ok)
        close();
    return ok;
}

void SourceDatabase::close()
{
    if (m_name.isEmpty())
        return;
    {
        // The false argument keeps this lookup from opening the connection.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}

bool SourceDatabase::isOpen() const
{
    return !m_name.isEmpty() && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase SourceDatabase::database() const
{
    return QSqlDatabase::database(m_name, false);
}

QString SourceDatabase::quote(const QString& name, bool table) const
{
    const QSqlDatabase db = database();
    if (!db.driver())
        return name;
    return db.driver()->escapeIdentifier(name,
                                         table ? QSqlDriver::TableName : QSqlDriver::FieldName);
}

} // namespace converter
