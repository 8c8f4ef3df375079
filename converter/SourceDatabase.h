#pragma once

#include <QSqlDatabase>
#include <QString>

namespace converter {

// The older database of a conversion, opened read only on a connection of its own: a value
// "sqlite:<path>" is an SQLite file (a relative path from the data folder), anything else an
// ODBC data source name or connection string.
class SourceDatabase
{
public:
    SourceDatabase(QString connect, QString folder);
    ~SourceDatabase();
    SourceDatabase(const SourceDatabase&) = delete;
    SourceDatabase& operator=(const SourceDatabase&) = delete;

    // False with errorText() when the database cannot be reached. A SQLite file that does not
    // exist is not made.
    bool open();
    void close();
    bool isOpen() const;

    QSqlDatabase database() const;
    // A table or column name quoted as the driver wants it.
    QString quote(const QString& name, bool table) const;
    QString errorText() const { return m_error; }

    static QString sqlitePrefix() { return QStringLiteral("sqlite:"); }

private:
    QString m_connect;
    QString m_folder;
    QString m_name;
    QString m_error;
};

} // namespace converter
