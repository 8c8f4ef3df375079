/*
 * Writes a trend export line by line and reports for each line whether the write succeeded.
 * Create() must come first; WriteHeader() and WriteLine() then go through write(), which encodes,
 * ends and flushes the line and returns false while no file is open. DataLine() and ValueText()
 * only build text and need no open file.
 */
#include "alarms/TrendExportFile.h"

#include "platform/StringTable.h"
#include "platform/Win1252.h"

namespace {

constexpr unsigned kIdExportDate = 63525;
constexpr unsigned kIdDate = 63243;
constexpr unsigned kIdTime = 63242;

const QChar kQuote = QLatin1Char('"');
const QChar kTab = QLatin1Char('\t');

QString quoted(const QString& text)
{
    return kQuote + text + kQuote;
}

} // namespace

bool TrendExportFile::Create(const QString& path)
{
    // The file of an earlier export is closed first: QFile must not get a new name while it is
    // open.
    Close();
    m_file.setFileName(path);
    return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void TrendExportFile::Close()
{
    if (m_file.isOpen())
        m_file.close();
}

bool TrendExportFile::WriteHeader(const QString& installation, const QDateTime& exportTime,
                                  const QStringList& columns)
{
    QString names = quoted(platform::LoadString(kIdDate)) + kTab + quoted(platform::LoadString(kIdTime));
    for (const QString& column : columns)
        names += kTab + quoted(column);
    // The chain stops at the first line that fails, so ErrorString() still tells of that one.
    return write(quoted(installation)) &&
           write(quoted(platform::LoadString(kIdExportDate) + QLatin1Char(' ') +
                        exportTime.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")))) &&
           write(QString()) && write(names);
}

bool TrendExportFile::WriteLine(const QString& line)
{
    return write(line);
}

QString TrendExportFile::DataLine(const QDateTime& time, const float* values, int count)
{
    QString line = quoted(time.toString(QStringLiteral("dd-MM-yyyy"))) + kTab +
                   quoted(time.toString(QStringLiteral("HH:mm:ss"))) + kTab;
    for (int k = 0; k < count; ++k)
        line += ValueText(values[k]) + kTab;
    return line;
}

QString TrendExportFile::ValueText(float value)
{
    // The mark is a constant that a float holds exactly, so a plain == finds it.
    if (value == kNoValue)
        return QStringLiteral("     -");
    // asprintf writes a point in any locale: 12.34 becomes "  12,3", six characters wide.
    return QString::asprintf("%6.1f", double(value)).replace(QLatin1Char('.'), QLatin1Char(','));
}

bool TrendExportFile::write(const QString& line)
{
    if (!m_file.isOpen())
        return false;
    const QByteArray bytes = platform::toWin1252(line) + QByteArrayLiteral("\r\n");
    // Flushed at once: a full disk shows at this line, not only when the file is closed.
    return m_file.write(bytes) == bytes.size() && m_file.flush();
}
