#pragma once

#include "datastore/SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>

namespace datastore {

class DataSource;

// One named Qt SQL connection to the data source, removed again when the object goes. Every
// table object owns one (the data source gives each its own name); hand-written SQL runs on a
// connection of its own from OpenDatabase.
class Connection
{
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const;
    // Lets the connection go; every query made on it must be gone first. A healthy one waits
    // in its data source for the next table object (PostgreSQL connections are costly).
    void close();
    // Lets the connection go for good, after a failure that may have broken it.
    void discard();

    QSqlDatabase database() const;
    const SqlDialect& dialect() const { return m_dialect; }
    const DataSource* source() const { return m_source.get(); }
    // The last failure: what failed, naming the data source, never its password.
    QString errorText() const { return m_error; }

    // Prepares sql (with [names] translated for this database), binds values in order and runs
    // it. Dates and flags are converted for the database; texts are always bound, never
    // spliced into the SQL. False with errorText() set.
    bool exec(QSqlQuery& query, const QString& sql, const QVariantList& values = {});
    // A query on this connection.
    QSqlQuery query() const;

    // A value to bind: dates as text (see SqlDialect), a text never as NULL.
    static QVariant toStorage(const QVariant& value);

    // Records a failure of the driver: its text without the password, with the data source
    // named. Returns false, so callers can write "return conn.fail(...)".
    bool fail(const QString& what);

private:
    friend class DataSource;

    std::shared_ptr<const DataSource> m_source;
    QString m_name;
    SqlDialect m_dialect;
    QString m_error;
};

// Opens db on the program's data source for hand-written SQL. False with db.errorText() set
// when the data source cannot be reached.
bool OpenDatabase(Connection& db);

} // namespace datastore
