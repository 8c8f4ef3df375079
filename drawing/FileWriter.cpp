#include "drawing/FileWriter.h"

#include <QSaveFile>

bool FileWriter::Write(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        if (error) {
            *error = written < 0 ? file.errorString()
                                 : QStringLiteral("%1: only %2 of %3 bytes could be written")
                                       .arg(path)
                                       .arg(written)
                                       .arg(bytes.size());
        }
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
