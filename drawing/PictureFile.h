#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A picture read for a page, and the bytes it came in where the page file keeps those (JPEG,
// PNG and GIF, which every installation reads): a page then stores it as compactly as it came.
struct PictureFile
{
    QImage image;
    QByteArray data;

    // By content, not by name; on failure the image is null and error says why.
    static PictureFile Read(const QString& path, QString* error = nullptr);
    static PictureFile FromData(const QByteArray& data, QString* error = nullptr);
};
