#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

// Writes a whole file through a temporary one renamed over it, so a failed write leaves the
// old file as it was. Unbuffered, since a buffered QSaveFile takes a short write at commit for
// success.
class FileWriter
{
public:
    static bool Write(const QString& path, const QByteArray& bytes, QString* error = nullptr);
    // The same for a file written piece by piece: produce writes it and gives the reason of a
    // failure, empty when all went well.
    static bool WriteWith(const QString& path, const std::function<QString(QIODevice& file)>& produce,
                          QString* error = nullptr);
};
