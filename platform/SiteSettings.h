#pragma once

#include "platform/PrivateProfile.h"

#include <QDir>
#include <QString>
#include <optional>

namespace platform {

struct DatabaseSettings
{
    QString driver;   // "sqlite", "postgresql" or "odbc"
    QString file;     // sqlite: the database file, relative to the data folder
    QString host;     // postgresql: host name or socket folder
    int port = 5432;
    QString name;     // postgresql: database name
    QString user;
    QString password;
    QString dsn;      // odbc: data source name or a full connection string
};

// "Site.ini" in the data folder: what the Windows originals kept in the system (data sources,
// port names, access codes). Every program reads it; a missing file is written with the
// defaults, readable by its owner only since it may hold a database password.
class SiteSettings
{
public:
    static constexpr const char* kFileName = "Site.ini";

    explicit SiteSettings(const QString& folder = QDir::currentPath());

    // Writes the default file when there is none. False (with the reason) when that fails.
    bool ensureExists(QString* error = nullptr) const;

    DatabaseSettings database() const;
    // "COM3" maps through [Ports] (default /dev/ttyS2); a name with a '/' is a path as it is.
    QString portDevice(const QString& portName) const;
    // The access code of a key level 0 to 15; nothing when the site has not set it.
    std::optional<QString> accessCode(int level) const;
    // When set, print jobs go to this PDF file instead of the default printer.
    QString printerPdfFile() const;

    const PrivateProfile& profile() const { return m_profile; }
    QString folder() const { return m_folder; }

    static QString defaultContents();

private:
    QString m_folder;
    PrivateProfile m_profile;
};

} // namespace platform
