/*
 * Reads the modem section of an ini file and returns a copy that outlives the reader.
 */
#include "installations/ModemList.h"

#include "common/CIniReader.h"

#include <QDir>

QString ModemList::DefaultFile()
{
    return QDir::current().filePath(QString::fromLatin1(kFileName));
}

std::vector<CIniKeyValue> ModemList::Read(const QString& file)
{
    CIniReader reader(file);
    return *reader.getSectionKeyValues(QString::fromLatin1(kSection));
}
