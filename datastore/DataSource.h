#pragma once

#include "datastore/Schema.h"
#include "datastore/SqlDialect.h"
#include "platform/SiteSettings.h"

#include <QDir>
#include <QList>
#include <QString>
#include <memory>

namespace datastore {

class Connection;

// The shared database as "Site.ini" names it in [Database]: the embedded SQLite file (the
// default), a PostgreSQL server or an ODBC data source. Ovelt, Vorozi and Convert open it
// through this class. Each table object gets a connection of its own; the first connection
// checks the layout, and an empty database gets the full layout, its shipped rows and the
// version row. The password of the settings never appears in a text this class makes.
//
// Always owned by a shared pointer (make one with fromFolder or fromSettings).
class DataSource : public std::enable_shared_from_this<DataSource>
{
public:
    // Texts of the string table used here.
    enum : unsigned
    {
        kCannotOpen = 64300,    // "Kan database %s niet openen.\n\r%s"
        kOtherLayout = 64301,   // "Database %s heeft een andere indeling (%s)..."
        kCannotCreate = 64302,  // "Kan de tabellen van database %s niet aanmaken.\n\r%s"
        kUnknownDriver = 64303, // "Onbekend database-stuurprogramma ..."
        kRowGone = 64304,       // "Het record bestaat niet meer (%s)."
        kMissingObject = 64305, // "tabel of query %s ontbreekt of is anders"
        kOtherVersion = 64306,  // "versie %s in plaats van %s"
        kSqliteName = 64307,    // "SQLite-bestand \"%s\""
        kPostgresName = 64308,  // "PostgreSQL-database \"%s\" op %s:%d"
        kOdbcName = 64309,      // "ODBC-gegevensbron \"%s\""
        kNotConnected = 64310,  // "Geen verbinding met de database."
    };

    static constexpr int kBusyTimeoutMs = 5000;

    DataSource(platform::DatabaseSettings settings, QString folder);
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    // The data source that "Site.ini" in folder names (the defaults when there is no file).
    static std::shared_ptr<DataSource> fromFolder(const QString& folder = QDir::currentPath());
    static std::shared_ptr<DataSource> fromSettings(const platform::DatabaseSettings& settings,
                                                    const QString& folder = QDir::currentPath());

    // The program's data source, which table objects use unless given another: set at start;
    // until then the data source of the current directory.
    static std::shared_ptr<DataSource> current();
    static void setCurrent(std::shared_ptr<DataSource> source);

    const platform::DatabaseSettings& settings() const { return m_settings; }
    QString folder() const { return m_folder; }
    // The SQLite file, absolute.
    QString sqliteFile() const;
    bool isOdbc() const { return m_settings.driver == QLatin1String("odbc"); }
    // Names the data source for messages ("SQLite-bestand ..."), without any password.
    QString description() const;
    // text with the password and any PWD=/password= entry blanked out.
    QString scrub(const QString& text) const;

    // Opens a new named connection on connection (closing what it had). False with the
    // message in connection.errorText(); nothing has then been written.
    bool connect(Connection& connection) const;
    // Opens, checks or creates the database once and lets the connection go again.
    bool prepare(QString* error = nullptr) const;

    // For the converter's target, before the first connection: the version row is its own
    // business (see Schema::VersionRow).
    void leaveVersionRowToCaller() { m_versionRow = Schema::VersionRow::LeftToCaller; }

private:
    friend class Connection;
    struct Idle
    {
        QString name;
        SqlDialect dialect;
    };
    static constexpr int kMaxIdle = 16;
    void park(const QString& name, const SqlDialect& dialect) const;

    platform::DatabaseSettings m_settings;
    QString m_folder;
    Schema::VersionRow m_versionRow = Schema::VersionRow::Checked;
    mutable bool m_prepared = false;
    mutable QList<Idle> m_idle;
};

} // namespace datastore
