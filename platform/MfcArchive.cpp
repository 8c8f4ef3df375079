/*
 * Turns integers and texts into archive bytes and back, one field after the other in the order of
 * the calls. The layout carries no field names or types, so reader and writer have to handle the
 * same fields in the same order. All reading goes through readBytes, where the failure flag is
 * checked and from then on stops every further read. The writer picks the shortest length prefix
 * that the reader can tell apart from its escape values.
 */
#include "platform/MfcArchive.h"

#include "platform/Win1252.h"

#include <QIODevice>
#include <QtEndian>

namespace platform {
namespace {

// A damaged length must not decide how much memory is taken: data is read in pieces of this
// size, so the buffer only grows with bytes that are really there.
constexpr qint64 kChunk = 64 * 1024;

// Values in the length prefix that are not lengths: the byte escape announces a 16-bit word, and
// the word escape a 32-bit length after it.
constexpr quint8 kByteEscape = 0xFF;
constexpr quint16 kWideMarker = 0xFFFE;
constexpr quint16 kWordEscape = 0xFFFF;

} // namespace

MfcArchiveReader::MfcArchiveReader(QIODevice& device) : m_device(device) {}

// Returns false so that a reading method can set the flag and leave in one statement.
bool MfcArchiveReader::fail()
{
    m_failed = true;
    return false;
}

bool MfcArchiveReader::readBytes(qint64 count, QByteArray& out)
{
    out.clear();
    if (m_failed || count < 0)
        return fail();
    // A random-access device can tell at once that the data is too short. A sequential one cannot,
    // and there the empty read in the loop finds it out.
    if (!m_device.isSequential() && count > m_device.size() - m_device.pos())
        return fail();
    while (out.size() < count) {
        const QByteArray piece = m_device.read(std::min(kChunk, count - out.size()));
        if (piece.isEmpty())
            return fail();
        out.append(piece);
    }
    return true;
}

bool MfcArchiveReader::readInt32(qint32& value)
{
    QByteArray bytes;
    if (!readBytes(4, bytes))
        return false;
    value = qFromLittleEndian<qint32>(bytes.constData());
    return true;
}

// Each escape leads to the next wider form: 05 is 5, FF 2C 01 is 300, and FF FF FF 70 11 01 00 is
// 70000. With the wide marker, length is left unset.
bool MfcArchiveReader::readLength(quint32& length, bool& wideMarker)
{
    wideMarker = false;
    QByteArray bytes;
    if (!readBytes(1, bytes))
        return false;
    const auto b = static_cast<quint8>(bytes[0]);
    if (b != kByteEscape) {
        length = b;
        return true;
    }
    if (!readBytes(2, bytes))
        return false;
    const auto w = qFromLittleEndian<quint16>(bytes.constData());
    if (w == kWideMarker) {
        wideMarker = true;
        return true;
    }
    if (w != kWordEscape) {
        length = w;
        return true;
    }
    if (!readBytes(4, bytes))
        return false;
    length = qFromLittleEndian<quint32>(bytes.constData());
    return true;
}

bool MfcArchiveReader::readString(QString& value)
{
    quint32 length = 0;
    bool wide = false;
    if (!readLength(length, wide))
        return false;
    if (wide) {
        // The real length of a wide text follows its marker.
        bool again = false;
        // A second marker in place of the length is damage, not a longer form.
        if (!readLength(length, again) || again)
            return fail();
    }
    QByteArray bytes;
    // Widened to 64 bits before doubling, as a 32-bit length of 0x80000000 would otherwise wrap to
    // 0.
    if (!readBytes(wide ? qint64(length) * 2 : qint64(length), bytes))
        return false;
    if (wide) {
        QString text(qsizetype(length), Qt::Uninitialized);
        for (quint32 i = 0; i < length; ++i)
            text[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
        value = fromWin1252(toWin1252(text));
    } else {
        value = fromWin1252(bytes);
    }
    return true;
}

void MfcArchiveWriter::writeInt32(qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    m_data.append(bytes, 4);
}

void MfcArchiveWriter::writeString(const QString& value)
{
    // The prefix counts encoded bytes, so the text is converted before its length is taken.
    const QByteArray bytes = toWin1252(value);
    const auto length = static_cast<quint32>(bytes.size());
    // 255 is the escape itself, so 254 is the longest length in one byte; 255 is written as FF FF
    // 00.
    if (length < kByteEscape) {
        m_data.append(static_cast<char>(length));
    } else {
        m_data.append(static_cast<char>(kByteEscape));
        char word[2];
        // The word values FFFE and FFFF are taken as marker and escape, so 65533 is the longest
        // length in this form and 65534 already needs the 32-bit one.
        if (length < kWideMarker) {
            qToLittleEndian(static_cast<quint16>(length), word);
            m_data.append(word, 2);
        } else {
            qToLittleEndian(kWordEscape, word);
            m_data.append(word, 2);
            char dword[4];
            qToLittleEndian(length, dword);
            m_data.append(dword, 4);
        }
    }
    m_data.append(bytes);
}

} // namespace platform
