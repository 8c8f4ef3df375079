#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;

namespace platform {

// Reads the byte layout of the class library's archive files (".stp"): little-endian
// integers and length-prefixed code page 1252 texts, no header. A read that runs past the end
// of the data fails, leaves its out-value alone, and every later read fails too, so a caller
// that reads field by field keeps the defaults of all fields after a short or damaged spot.
class MfcArchiveReader
{
public:
    explicit MfcArchiveReader(QIODevice& device);

    bool readInt32(qint32& value);
    // A length of 1, 2+1 or 4+3 bytes, then that many bytes; also the wide form (FF FFFE, a
    // length, UTF-16 characters), whose text is narrowed to code page 1252.
    bool readString(QString& value);

    bool failed() const { return m_failed; }

private:
    bool readBytes(qint64 count, QByteArray& out);
    // FF FFFE is no length but the marker of a wide text.
    bool readLength(quint32& length, bool& wideMarker);
    bool fail();

    QIODevice& m_device;
    bool m_failed = false;
};

// Builds the same layout in memory; the caller writes the bytes out in one piece.
class MfcArchiveWriter
{
public:
    void writeInt32(qint32 value);
    void writeString(const QString& value);

    const QByteArray& data() const { return m_data; }

private:
    QByteArray m_data;
};

} // namespace platform
