#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file through a temporary one renamed over it, so a failed write leaves the
// old file as it was. Unbuffered, since a buffered QSaveFile takes a short write at commit for
// success.
class FileWriter
{
public:
    static bool Write(const QString& path, const QByteArray& bytes, QString* error = nullptr);
};
