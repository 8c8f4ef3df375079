#pragma once

#include <QString>
#include <QVariantMap>

// A database of an older version as a test needs it: an SQLite file with the tables of that
// version's layout ([Installaties] and [Vorozi] as they were then, [Alarmen] only from V2.10),
// read by the converter through QSQLITE or through the SQLite ODBC driver.
class OldDatabase
{
public:
    OldDatabase(QString path, QString version);
    ~OldDatabase();
    OldDatabase(const OldDatabase&) = delete;
    OldDatabase& operator=(const OldDatabase&) = delete;

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString path() const { return m_path; }
    QString version() const { return m_version; }

    // Adds a row; the columns not named are NULL.
    bool insert(const QString& table, const QVariantMap& values);
    bool exec(const QString& sql);

    // The [Convert] values that name this file.
    QString sqliteConnect() const { return QStringLiteral("sqlite:") + m_path; }
    QString odbcConnect() const { return QStringLiteral("Driver=SQLite3;Database=") + m_path; }
    QString connect(const QString& driver) const
    {
        return driver == QLatin1String("odbc") ? odbcConnect() : sqliteConnect();
    }

    // An installation of this layout with every column filled; numbers and texts as given.
    QVariantMap installation(int instalNr, const QString& name, bool modem) const;

private:
    bool create();

    QString m_path;
    QString m_version;
    QString m_connection;
    QString m_error;
};
