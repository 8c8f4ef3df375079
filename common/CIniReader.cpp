#include "common/CIniReader.h"

#include "platform/PrivateProfile.h"

namespace {

// Buffer sizes, in characters with the terminating zero, of the reads.
constexpr int kValueBuffer = 255;
constexpr int kKeyListBuffer = 90;
constexpr int kSectionBuffer = 2000;

// What a private-profile read leaves of a list of entries in a buffer of `size` characters:
// the entries, each ended by a zero, cut at size - 2 when they do not fit, and only the
// non-empty entries whose zero came back. `length` is what the read reports.
QStringList fitInBuffer(const QStringList& entries, int size, long& length)
{
    QStringList kept;
    long used = 0;
    for (const QString& entry : entries) {
        if (used + entry.size() + 1 + 1 > size) {
            length = size - 2;
            return kept;
        }
        used += entry.size() + 1;
        if (!entry.isEmpty())
            kept << entry;
    }
    length = used;
    return kept;
}

} // namespace

CIniReader::CIniReader(QString fileName) : m_fileName(std::move(fileName)) {}

QString CIniReader::getKeyValue(const QString& key, const QString& section)
{
    const platform::PrivateProfile profile(m_fileName);
    const QString value = profile.readString(section, key, QString()).left(kValueBuffer - 1);
    m_lastResult = value.size();
    return value;
}

long CIniReader::setKey(const QString& value, const QString& key, const QString& section)
{
    const platform::PrivateProfile profile(m_fileName);
    m_lastResult = profile.writeString(section, key, value) ? 1 : 0;
    return m_lastResult;
}

bool CIniReader::sectionExists(const QString& section)
{
    const platform::PrivateProfile profile(m_fileName);
    long length = 0;
    fitInBuffer(profile.keyNames(section), kKeyListBuffer, length);
    return length > 0;
}

QStringList* CIniReader::getSectionNames()
{
    m_sectionNames.clear();
    const platform::PrivateProfile profile(m_fileName);
    m_sectionNames = fitInBuffer(profile.sectionNames(), kSectionBuffer, m_lastResult);
    return &m_sectionNames;
}

QStringList* CIniReader::getSectionData(const QString& section)
{
    m_sectionData.clear();
    const platform::PrivateProfile profile(m_fileName);
    m_sectionData = fitInBuffer(profile.sectionLines(section), kSectionBuffer, m_lastResult);
    return &m_sectionData;
}

std::vector<CIniKeyValue>* CIniReader::getSectionKeyValues(const QString& section)
{
    getSectionData(section);
    m_keyValues.clear();
    for (const QString& line : std::as_const(m_sectionData)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? QString() : line.left(eq);
        m_keyValues.emplace_back(key, getKeyValue(key, section));
    }
    return &m_keyValues;
}
