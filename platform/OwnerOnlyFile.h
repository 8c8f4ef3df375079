#pragma once

#include <QFileDevice>
#include <QString>

class QFile;
class QSaveFile;

namespace platform {

// The files of the data folder: the database holds controller passwords, the log and the
// settings say where the controllers are and how to reach them. A file the programs create
// there is readable by its owner only; a file that is there already keeps its mode.
class OwnerOnlyFile
{
public:
    static constexpr QFileDevice::Permissions kPermissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    // QFile::open; a file it creates is owner-only from the start.
    static bool open(QFile& file, QIODevice::OpenMode mode);
    // QSaveFile::open; a target it creates will be owner-only.
    static bool open(QSaveFile& file);
    // An empty owner-only file at path unless one is there, for a driver that then fills it
    // (SQLite gives its -wal and -shm files the mode of the database). False when it cannot be
    // made; the driver then says why.
    static bool create(const QString& path);
};

} // namespace platform
