/*
 * Turns the site's INI file into typed settings: database, port devices, access codes and the PDF
 * printer file. ensureExists() writes the commented default file once and leaves an existing one
 * alone. The getters look their keys up through the one PrivateProfile and supply a fallback or an
 * empty result themselves, so they do not depend on ensureExists() having run.
 */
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

// The active values here repeat the fallbacks in database(); change both together, or a fresh file
// and a missing key will give different settings.
QString SiteSettings::defaultContents()
{
    return QStringLiteral(
        "; Locatie-instellingen van Ovelt, Vorozi en Convert, gelezen uit de gegevensmap.\r\n"
        "\r\n"
        "[Database]\r\n"
        "; sqlite (de standaard), postgresql of odbc\r\n"
        "Driver=sqlite\r\n"
        "; sqlite: het databasebestand, ten opzichte van de gegevensmap\r\n"
        "File=BrixorV230.sqlite\r\n"
        "; postgresql: hostnaam of socketmap, poort, databasenaam, gebruiker en wachtwoord\r\n"
        "Host=localhost\r\n"
        "Port=5432\r\n"
        "Name=BrixorV230\r\n"
        "User=\r\n"
        "Password=\r\n"
        "; odbc: de naam van de gegevensbron, of een verbindingstekst zoals\r\n"
        "; Driver=...;Database=...\r\n"
        "Dsn=BrixorV230\r\n"
        "\r\n"
        "[Ports]\r\n"
        "; COMn=apparaat, bijv. COM1=/dev/ttyUSB0. Een COMn zonder regel is /dev/ttyS<n-1>.\r\n"
        "\r\n"
        "[AccessCodes]\r\n"
        "; De toegangscodes van de sleutelniveaus van de regelaars: Level0= tot en met\r\n"
        "; Level15=, een tot zes cijfers.\r\n"
        "\r\n"
        "[Printer]\r\n"
        "; Een bestandsnaam hier stuurt elke afdruk naar dat PDF-bestand in plaats van naar de\r\n"
        "; standaardprinter.\r\n"
        "PdfFile=\r\n"
        "\r\n"
        "[Convert]\r\n"
        "; Convert: waar de oudere database van een versie gelezen wordt, V1.20= tot en met\r\n"
        "; V2.20=, als sqlite:<pad> of de naam van een ODBC-gegevensbron of een\r\n"
        "; verbindingstekst. Zonder sleutel wordt de oude gegevensbron gebruikt\r\n"
        "; (OveltV120 ... BrixorV220).\r\n");
}

bool SiteSettings::ensureExists(QString* error) const
{
    if (m_profile.exists())
        return true;
    QSaveFile file(m_profile.path());
    // The owner-only open comes before the first byte is written. QSaveFile puts the file in place
    // only at commit, so a failed write leaves no half-written settings behind.
    const bool ok = OwnerOnlyFile::open(file) && file.write(toWin1252(defaultContents())) >= 0 && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

DatabaseSettings SiteSettings::database() const
{
    const QString section = QStringLiteral("Database");
    DatabaseSettings s;
    // Lower case lets callers compare with "sqlite", "postgresql" and "odbc" however the site
    // typed it.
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

// Tries a path, then the [Ports] entry, then the COM number, and otherwise returns the trimmed
// name unchanged.
QString SiteSettings::portDevice(const QString& portName) const
{
    const QString name = portName.trimmed();
    if (name.contains(QLatin1Char('/')))
        return name;
    // An entry with an empty value counts as not mapped and goes on to the default.
    if (const auto mapped = m_profile.value(QStringLiteral("Ports"), name); mapped && !mapped->isEmpty())
        return *mapped;
    static const QRegularExpression com(QStringLiteral("^COM(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const auto match = com.match(name);
    if (match.hasMatch()) {
        // COM numbers start at 1 and ttyS at 0, so "com1" gives /dev/ttyS0. COM0 falls through, as
        // does a number too large for int, for which toInt gives 0.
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
    // An empty entry counts as not set, so a caller never receives an empty code.
    if (!code || code->isEmpty())
        return std::nullopt;
    return code;
}

QString SiteSettings::printerPdfFile() const
{
    return m_profile.readString(QStringLiteral("Printer"), QStringLiteral("PdfFile"), QString());
}

} // namespace platform
