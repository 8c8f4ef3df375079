/*
 * Compares character codes, so an empty version is below any other.
 */
#include "link/FirmwareVersion.h"

bool FirmwareVersion::below(const QString& version, const QString& limit)
{
    return QString::compare(version, limit, Qt::CaseSensitive) < 0;
}
