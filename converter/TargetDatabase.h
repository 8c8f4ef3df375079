#pragma once

#include "datastore/Connection.h"
#include "datastore/WriteTransaction.h"

#include <QString>
#include <memory>
#include <optional>

namespace datastore {
class DataSource;
}

namespace converter {

// The current database as one conversion writes it: a connection of its own and one
// transaction from the version check to the version row, so that a run that stops leaves the
// database as it was. Rolls back what was not committed when it goes.
class TargetDatabase
{
public:
    explicit TargetDatabase(std::shared_ptr<datastore::DataSource> source);
    ~TargetDatabase();
    TargetDatabase(const TargetDatabase&) = delete;
    TargetDatabase& operator=(const TargetDatabase&) = delete;

    // Connects and starts the transaction; on SQLite it takes the write lock at once, so that
    // no other program writes between the checks and the copy. A statement that fails ends
    // the transaction.
    bool begin();
    bool commit();
    void rollback();

    // The text of the version row; *present false when there is none.
    bool readVersion(bool* present, QString* text);
    bool insertVersion(const QString& text);
    bool updateVersion(const QString& text);

    bool hasRows(const QString& table, bool* rows);
    bool deleteAll(const QString& table);
    // What the table class of the current layout allows.
    static bool canAppend(const QString& table);
    static bool canUpdate(const QString& table);

    datastore::Connection& connection() { return m_connection; }
    // The last failure, naming the database, never its password.
    QString errorText() const { return m_connection.errorText(); }

    // Rolls back after a failure; false.
    bool failed();

private:
    bool run(const QString& sql, const QVariantList& values = {});

    std::shared_ptr<datastore::DataSource> m_source;
    datastore::Connection m_connection; // before the transaction: it must go first
    std::optional<datastore::WriteTransaction> m_transaction;
};

} // namespace converter
