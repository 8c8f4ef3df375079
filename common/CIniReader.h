#pragma once

#include "common/CIniKeyValue.h"
#include "common/CommonExport.h"

#include <QString>
#include <QStringList>
#include <vector>

// Reads and writes one INI file with the Windows private-profile rules: section and key names
// without regard to case, the first of two equal keys wins, entries in file order, and the
// results cut to the buffer sizes the callers of those rules had.
//
// The lists and the vector handed out belong to the reader: they stay valid until the same
// operation is called again or the reader goes. A copy has lists of its own.
class COMMON_EXPORT CIniReader
{
public:
    CIniReader() = default;
    explicit CIniReader(QString fileName);

    void setINIFileName(const QString& fileName) { m_fileName = fileName; }

    // The value, "" when there is none; cut to 254 characters.
    QString getKeyValue(const QString& key, const QString& section);
    // Nonzero when the value was written.
    long setKey(const QString& value, const QString& key, const QString& section);
    bool sectionExists(const QString& section);
    QStringList* getSectionNames();
    // The lines of the section, "key=value" (or the line itself without "="), in file order.
    QStringList* getSectionData(const QString& section);
    // One pair per line of the section: the text before the first "=" and the value the
    // lookup of that key gives.
    std::vector<CIniKeyValue>* getSectionKeyValues(const QString& section);

private:
    QStringList m_sectionData;
    QStringList m_sectionNames;
    std::vector<CIniKeyValue> m_keyValues;
    long m_lastResult = 0;
    QString m_fileName;
};
