/*
 * Points TZ at the system's zone file, unless TZ is set or that file is missing.
 */
#include "platform/LocalZone.h"

#include <QFileInfo>
#include <QtGlobal>
#include <ctime>

namespace platform {

void KeepLocalZone()
{
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
}

} // namespace platform
