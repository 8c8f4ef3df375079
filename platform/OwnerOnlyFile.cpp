#include "platform/OwnerOnlyFile.h"

#include <QFile>
#include <QSaveFile>

namespace platform {

bool OwnerOnlyFile::open(QFile& file, QIODevice::OpenMode mode)
{
    return file.open(mode, kPermissions);
}

bool OwnerOnlyFile::open(QSaveFile& file)
{
    const bool exists = QFile::exists(file.fileName());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The new contents go into a file of its own first; a target that exists lends it its mode.
    return exists || file.setPermissions(kPermissions);
}

bool OwnerOnlyFile::create(const QString& path)
{
    if (QFile::exists(path))
        return true;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPermissions);
}

} // namespace platform
