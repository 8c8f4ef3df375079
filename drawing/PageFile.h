#pragma once

#include "drawing/DrawingLimits.h"
#include "drawing/DrawingPage.h"

#include <QByteArray>
#include <QString>

// The page file (".mdp"): UTF-8 JSON with a format name and a version; groups nest their
// children, pictures keep the bytes they came with (PNG when there are none). Keys this program
// does not know are kept and written back, so what a newer editor adds survives a save here.
// Equal pages give equal bytes. Every number is read within the range the control can use
// (DrawingLimits, DrawingObject::valueRange); a file with one outside it is refused.
class PageFile
{
public:
    static constexpr const char* kFormatName = "ovelt-drawing-page";
    // Version 2 added the editor's kinds, properties, connectors and page settings; a version 1
    // page reads as one without them.
    static constexpr int kVersion = 2;
    // Both the reader and the writer: a page larger than this is neither read nor written.
    static constexpr qint64 kMaxBytes = DrawingLimits::kMaxPageBytes;
    static constexpr int kMaxDepth = 32;

    // Reads a page into page; on failure page is untouched and error says why.
    static bool Read(const QString& path, DrawingPage& page, QString* error = nullptr);
    static bool Parse(const QByteArray& bytes, DrawingPage& page, QString* error = nullptr);
    // "the page is larger than 64 MB", from the limit.
    static QString TooLargeText();
    static QByteArray Serialize(const DrawingPage& page);
    // Writes a temporary file and renames it over the page, so a failed save keeps the old one;
    // a page over kMaxBytes is refused before anything is written.
    static bool Write(const QString& path, const DrawingPage& page, QString* error = nullptr);
    // Whether the bytes look like a page file at all (as opposed to a picture).
    static bool LooksLikePage(const QByteArray& head);
};
