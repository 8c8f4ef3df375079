/*
 * Turns the payload of a binary reply into the texts of a FunctionRecord, with the command
 * deciding how the bytes are read. Masked replies are walked field by field with one running
 * position, plain text replies go whole into TEKST, and trend and alarm records are taken from
 * fixed offsets and formatted as one line. Reads go through the bounded helpers at the top, so a
 * short payload needs no length checks further down.
 */
#include "link/ReplyParser.h"

#include "link/ControllerCommand.h"
#include "link/DegreeSign.h"
#include "link/FieldMask.h"
#include "link/FunctionAddress.h"
#include "link/ModelFamily.h"
#include "platform/StringTable.h"
#include "platform/Win1252.h"

#include <cstring>

namespace {

constexpr qsizetype kDegreeLimit = 240;
constexpr quint8 kStx = 0x02;
constexpr quint8 kNak = 0x15;
constexpr unsigned kFallingEdge = 63245;
constexpr unsigned kRisingEdge = 63246;

// A byte of the payload; beyond its end the zero-filled buffer.
quint8 byteAt(const quint8* payload, qsizetype size, qsizetype position)
{
    return position >= 0 && position < size ? payload[position] : 0;
}

// The NUL-ended text at `position`, at most `maximum` characters, never past the payload.
QString textAt(const quint8* payload, qsizetype size, qsizetype position, qsizetype maximum,
               qsizetype* consumed = nullptr)
{
    qsizetype length = 0;
    // The bound is tested before the byte is read, so a text without its NUL ends at the payload's
    // end and a position past the end gives length 0.
    while (position + length < size && length < maximum && payload[position + length] != 0)
        ++length;
    if (consumed)
        *consumed = length;
    if (length == 0)
        return QString();
    return platform::fromWin1252(reinterpret_cast<const char*>(payload + position), length);
}

quint32 littleEndian32(const quint8* payload, qsizetype size, qsizetype position)
{
    quint32 value = 0;
    // Starts at the highest byte and shifts it up: 10 27 00 00 becomes 0x2710, which is 10000.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | byteAt(payload, size, position + i);
    return value;
}

bool isDigitByte(quint8 b)
{
    return b >= '0' && b <= '9';
}

} // namespace

bool ReplyParser::ParseReply(quint8 command, quint8 mask, quint8* payload, qsizetype size,
                             FunctionRecord& record, const QString& model)
{
    switch (command) {
    case OUTP_M_RET:
    case IO_M_RET:
    case OUTPLASTFMRET:
        parseMaskedFields(mask, payload, size, record, model);
        break;
    case DISP_AL_M_RET:
        // Has to come before textAt, because it changes the bytes that textAt then decodes.
        DegreeSign::fromControllerBytes(payload, size, kDegreeLimit);
        record.TEKST = textAt(payload, size, 0, size);
        break;
    case PR_AL_LIST_M_RET:
    case SET_PTR_AL_LIST_M_RET:
    case GET_CNF:
    case RESET_RP_PNTR_M_RET:
    case SID_OUT_M_RET:
    case LEES_CNF_M_RET:
    case LEES_NETSTAT:
    case LEES_EEPROM_FIRST_M_RET:
        record.TEKST = textAt(payload, size, 0, size);
        break;
    case RAM_PLOT_M_RET:
        record.TEKST = TrendRecordText(payload, size);
        break;
    case ALREQ_M_RET:
        // The result is not looked at: for a payload that is no alarm record, TEKST keeps what it
        // held before.
        AlarmRecordText(payload, size, &record.TEKST);
        break;
    default:
        break;
    }
    return true;
}

void ReplyParser::parseMaskedFields(quint8 mask, quint8* payload, qsizetype size,
                                    FunctionRecord& record, const QString& model)
{
    // For the QM5 family the payload bytes stay as they came; the other models get their degree
    // bytes replaced before any field is cut out.
    if (!IsQM5Family(model))
        DegreeSign::fromControllerBytes(payload, size, kDegreeLimit);
    qsizetype position = 0;
    for (int field = 0; field < 8; ++field) {
        // A field outside the mask takes up no bytes, so the position stays. The mask must
        // therefore name exactly the fields the payload carries, or every later field is read from
        // the wrong place.
        if (!FieldMask::has(mask, field))
            continue;
        QString& target = record.field(field);
        // Cleared first, so an address that cannot be decoded leaves an empty field instead of the
        // previous one.
        target.clear();
        if (field == 0) {
            // The echo of the address, then one byte that carries nothing for us.
            const FunctionAddress::Wire wire = {
                byteAt(payload, size, position), byteAt(payload, size, position + 1),
                byteAt(payload, size, position + 2), byteAt(payload, size, position + 3)};
            QString address;
            if (FunctionAddress::DecodeAddress(wire, &address, model))
                target = address;
            // Four address bytes and the one after them. With fields 0 and 2 in the mask, the text
            // of field 2 starts at 5.
            position += 5;
            continue;
        }
        qsizetype length = 0;
        const QString text = textAt(payload, size, position, size, &length);
        // The input functions are addresses; every other text may carry degree signs.
        const bool inputFunction = field == 4 || field == 5;
        target = inputFunction ? text : DegreeSign::TabToDegree(text);
        // Steps over the text and its NUL: "21.5" at position 5 puts the next field at 10. After a
        // text cut off by the payload's end the position lies beyond it, and the remaining texts
        // come out empty.
        position += length + 1;
    }
}

QString ReplyParser::TrendRecordText(const quint8* payload, qsizetype size)
{
    // Zero-filled to eleven digits, so 3600 reads "00000003600" and the values behind it start at
    // a fixed column.
    QString text = QString::asprintf(
        "%011lu", static_cast<unsigned long>(littleEndian32(payload, size, 0)));
    for (int i = 0; i < 16; ++i) {
        // The values follow the four bytes of seconds, the last one at offset 64, so a full record
        // is 68 bytes. The bits are assembled first and then copied into the float, which avoids
        // reading a float from an unaligned address; 0x41AC0000 gives 21.5.
        const quint32 bits = littleEndian32(payload, size, 4 + 4 * i);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        text += QString::asprintf(" %4.1f", static_cast<double>(value));
    }
    return text;
}

bool ReplyParser::AlarmRecordText(const quint8* payload, qsizetype size, QString* text)
{
    const quint8 first = byteAt(payload, size, 0);
    // The answer for "no alarm" is the NAK byte written in decimal, 0x15 being 21, and it counts
    // as a valid result.
    if (first == kNak) {
        *text = QStringLiteral("21");
        return true;
    }
    // Leaves the caller's text untouched.
    if (first != kStx)
        return false;
    // Layout A carries the address with its subsystem, layout B without.
    const bool withSubsystem =
        isDigitByte(byteAt(payload, size, 12)) && isDigitByte(byteAt(payload, size, 13));
    // The offsets below belong together and move as a set with the layout. The address starts at
    // 12 in both, but is read with up to 10 characters in layout A and 8 in layout B.
    const qsizetype description = withSubsystem ? 23 : 22;
    const qsizetype edge = withSubsystem ? 55 : 43;
    const qsizetype priority = withSubsystem ? 56 : 44;
    const qsizetype time = withSubsystem ? 59 : 47;

    // leftJustified pads but does not cut, so the priority keeps its column as long as this word,
    // with its blank, fits in 9 characters.
    const QString edgeWord = byteAt(payload, size, edge) == 0
                                 ? platform::LoadString(kFallingEdge)
                                 : platform::LoadString(kRisingEdge) + QLatin1Char(' ');
    // High byte first, unlike the time, which is little-endian: 01 2C is priority 300.
    const int priorityValue =
        byteAt(payload, size, priority) * 256 + byteAt(payload, size, priority + 1);
    *text = QString::asprintf("%011lu ",
                              static_cast<unsigned long>(littleEndian32(payload, size, time))) +
            textAt(payload, size, 1, 10).leftJustified(10) + QLatin1Char(' ') +
            textAt(payload, size, 12, withSubsystem ? 10 : 8).leftJustified(10) + QLatin1Char(' ') +
            textAt(payload, size, description, 20).leftJustified(20) + QLatin1Char(' ') +
            edgeWord.leftJustified(9) + QLatin1Char(' ') + QString::number(priorityValue);
    return true;
}
