/*
 * Write wraps its bytes in a producer for WriteWith, so both go through the same steps of open,
 * produce and commit, and only the commit puts the new content at the path.
 */
#include "drawing/FileWriter.h"

#include <QSaveFile>

bool FileWriter::Write(const QString& path, const QByteArray& bytes, QString* error)
{
    return WriteWith(
        path,
        [&](QIODevice& file) {
            const qint64 written = file.write(bytes);
            if (written == bytes.size())
                return QString();
            // A write that fails outright gives -1 and the device's own text; a short one, say 600
            // of 1000 bytes, is told by its counts. Either way the text marks the failure for
            // WriteWith.
            return written < 0 ? file.errorString()
                               : QStringLiteral("%1: slechts %2 van %3 bytes konden geschreven worden")
                                     .arg(path)
                                     .arg(written)
                                     .arg(bytes.size());
        },
        error);
}

bool FileWriter::WriteWith(const QString& path, const std::function<QString(QIODevice& file)>& produce,
                           QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (const QString why = produce(file); !why.isEmpty()) {
        if (error)
            *error = why;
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
