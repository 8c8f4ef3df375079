#include "platform/SiteSettings.h"

#include "platform/OwnerOnlyFile.h"
#include "platform/Win1252.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace platform {

SiteSettings::SiteSettings(const QString& folder)
    : m_folder(folder), m_profile(QDir(folder).filePath(QString::fromLatin1(kFileName)))
{
}

QString SiteSettings::defaultContents()
{
    return QStringLiteral(
        "; Site settings of Ovelt, Vorozi and Convert, read from the data folder.\r\n"
        "\r\n"
        "[Database]\r\n"
        "; sqlite (the default), postgresql or odbc\r\n"
        "Driver=sqlite\r\n"
        "; sqlite: the database file, relative to the data folder\r\n"
        "File=BrixorV230.sqlite\r\n"
        "; postgresql: host name or socket folder, port, database name, user and password\r\n"
        "Host=localhost\r\n"
        "Port=5432\r\n"
        "Name=BrixorV230\r\n"
        "User=\r\n"
        "Password=\r\n"
        "; odbc: the data source name, or a connection string such as Driver=...;Database=...\r\n"
        "Dsn=BrixorV230\r\n"
        "\r\n"
        "[Ports]\r\n"
        "; COMn=device, e.g. COM1=/dev/ttyUSB0. An unmapped COMn is /dev/ttyS<n-1>.\r\n"
        "\r\n"
        "[AccessCodes]\r\n"
        "; The access codes of the controllers' key levels: Level0= to Level15=, one to six digits.\r\n"
        "\r\n"
        "[Printer]\r\n"
        "; A file name here sends every print job to that PDF file instead of the default printer.\r\n"
        "PdfFile=\r\n"
        "\r\n"
        "[Convert]\r\n"
        "; Convert: where the older database of a version is read, V1.20= to V2.20=, as\r\n"
        "; sqlite:<path> or an ODBC data source name or connection string. Without a key the\r\n"
        "; data source of old is used (OveltV120 ... BrixorV220).\r\n");
}

bool SiteSettings::ensureExists(QString* error) const
{
    if (m_profile.exists())
        return true;
    QSaveFile file(m_profile.path());
    const bool ok = OwnerOnlyFile::open(file) && file.write(toWin1252(defaultContents())) >= 0 && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

DatabaseSettings SiteSettings::database() const
{
    const QString section = QStringLiteral("Database");
    DatabaseSettings s;
    s.driver = m_profile.readString(section, QStringLiteral("Driver"), QStringLiteral("sqlite")).toLower();
    s.file = m_profile.readString(section, QStringLiteral("File"), QStringLiteral("BrixorV230.sqlite"));
    s.host = m_profile.readString(section, QStringLiteral("Host"), QStringLiteral("localhost"));
    s.port = m_profile.readInt(section, QStringLiteral("Port"), 5432);
    s.name = m_profile.readString(section, QStringLiteral("Name"), QStringLiteral("BrixorV230"));
    s.user = m_profile.readString(section, QStringLiteral("User"), QString());
    s.password = m_profile.readString(section, QStringLiteral("Password"), QString());
    s.dsn = m_profile.readString(section, QStringLiteral("Dsn"), QStringLiteral("BrixorV230"));
    return s;
}

QString SiteSettings::portDevice(const QString& portName) const
{
    const QString name = portName.trimmed();
    if (name.contains(QLatin1Char('/')))
        return name;
    if (const auto mapped = m_profile.value(QStringLiteral("Ports"), name); mapped && !mapped->isEmpty())
        return *mapped;
    static const QRegularExpression com(QStringLiteral("^COM(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const auto match = com.match(name);
    if (match.hasMatch()) {
        const int n = match.captured(1).toInt();
        if (n >= 1)
            return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    }
    return name;
}

std::optional<QString> SiteSettings::accessCode(int level) const
{
    if (level < 0 || level > 15)
        return std::nullopt;
    const auto code = m_profile.value(QStringLiteral("AccessCodes"), QStringLiteral("Level%1").arg(level));
    if (!code || code->isEmpty())
        return std::nullopt;
    return code;
}

QString SiteSettings::printerPdfFile() const
{
    return m_profile.readString(QStringLiteral("Printer"), QStringLiteral("PdfFile"), QString());
}

} // namespace platform
