/*
 * Decodes a picture and decides whether its original bytes travel with the image. Both entry
 * points end in read(), which keeps the bytes only for the formats in keptAsItCame; for others
 * data stays empty. A failed decode returns a null image and no bytes.
 */
#include "drawing/PictureFile.h"

#include "drawing/DrawingLimits.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace {

bool keptAsItCame(const QByteArray& format)
{
    return format == "jpeg" || format == "jpg" || format == "png" || format == "gif";
}

PictureFile read(QImageReader& reader, const QByteArray& data, QString* error)
{
    reader.setDecideFormatFromContent(true);
    PictureFile picture;
    // Asked before the read, while the device still stands at the start of the picture.
    const QByteArray format = reader.format();
    picture.image = reader.read();
    if (picture.image.isNull()) {
        if (error)
            *error = reader.errorString();
        return picture;
    }
    if (keptAsItCame(format))
        picture.data = data;
    return picture;
}

} // namespace

PictureFile PictureFile::Read(const QString& path, QString* error)
{
    QFile file(path);
    // A file larger than a page can hold is read from the disk and stored as PNG.
    if (file.open(QIODevice::ReadOnly) && file.size() <= DrawingLimits::kMaxPageBytes)
        return FromData(file.readAll(), error);
    // Also reached when the file cannot be opened; the reader then supplies the error text. With
    // no bytes handed over, data stays empty even for a JPEG.
    QImageReader reader(path);
    return read(reader, {}, error);
}

PictureFile PictureFile::FromData(const QByteArray& data, QString* error)
{
    // QBuffer needs a non-const array that outlives the reader; this copy shares its bytes with
    // data.
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return read(reader, data, error);
}
