/*
 * Builds binary requests in two stages: BuildPayload lays out command, mask, address and field
 * texts, and BuildFrame wraps the result with header, length and checksum. For writes,
 * BuildPayload passes the values through EncodeValueText and may clear mask bits, so the caller
 * must go on with the mask it gets back. The codec holds no state; everything travels through the
 * arguments.
 */
#include "link/FrameCodec.h"

#include "link/Blanks.h"
#include "link/ControllerCommand.h"
#include "link/FieldMask.h"
#include "link/FunctionAddress.h"
#include "link/TextNumber.h"
#include "link/ValueWordTable.h"
#include "platform/Win1252.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr std::array<const char*, 33> kAddressWords = {
    "KL:", "CR:", "LU:", "BO:", "KE:", "I0:", "I1:", "I2:", "I3:", "AL:", "SE:",
    "KS:", "GB:", "LO:", "DI:", "DO:", "AI:", "AO:", "KP:", "GD:", "ZO:", "UT:",
    "PT:", "RP:", "TM:", "KO:", "TI:", "MB:", "IR:", "PI:", "CC:", "EF:", "END"};

// The commands whose mask byte is sent even when it is 0.
bool alwaysSendsMask(quint8 command)
{
    return command == PR_AL_LIST_M_RET || command == SET_PTR_AL_LIST_M_RET ||
           command == SID_OUT_M_RET || command == LEES_EEPROM_FIRST_M_RET;
}

// A text field as the controller reads it: code page 1252, ended by the first NUL, so that
// a NUL inside a text can never split it into two fields.
QByteArray controllerText(const QString& text)
{
    QByteArray bytes = platform::toWin1252(text);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return bytes;
}

bool isNumberText(const QString& text)
{
    // A lone minus sign is not a number and goes on to the word lookup.
    return TextNumber::isDigit(text, 0) || (text.startsWith(QLatin1Char('-')) && text.size() > 1);
}

QString normalisedNumber(QString text)
{
    // Starting at 1 steps over a leading minus: in "-3,5" the scan stops at the comma and gives
    // "-3.5". A separator at the very end, as in "21,", is left alone.
    qsizetype i = 1;
    while (i < text.size() && TextNumber::isDigit(text, i))
        ++i;
    if (i >= text.size() - 1)
        return text;
    if (TextNumber::isDigit(text, i + 1) || text[i + 1] == QLatin1Char('-'))
        text[i] = QLatin1Char('.');
    return text;
}

QString normalisedAddress(const QString& text)
{
    const QString upper = text.toUpper();
    for (const char* word : kAddressWords) {
        // The group word may stand anywhere in the text. Without one the result is empty, which
        // BuildPayload leaves out for fields 4 and 5 but sends as a bare NUL for 2 and 3.
        if (upper.contains(QLatin1String(word)))
            return upper.left(8);
    }
    return QString();
}

} // namespace

quint16 FrameCodec::Crc16(const quint8* data, int count, quint8 out[2])
{
    quint16 crc = 0xFFFF;
    // At least one byte is read, so data must point to one even when count is 0.
    const int n = std::max(count, 1);
    for (int i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            const bool carry = (crc & 1) != 0;
            crc >>= 1;
            if (carry)
                crc ^= 0xA001;
        }
    }
    out[0] = static_cast<quint8>(crc >> 8);
    out[1] = static_cast<quint8>(crc & 0xFF);
    return crc;
}

bool FrameCodec::EncodeValueText(const QString& value, QString* out, const QString& model)
{
    const QString text = Blanks::trimmed(value);
    // Numbers are tried first, then addresses by the colon in third place, then value words. A
    // word without a code is passed on as typed.
    if (text.isEmpty() || isNumberText(text)) {
        *out = text.isEmpty() ? text : normalisedNumber(text);
        return true;
    }
    if (text.size() > 2 && text[2] == QLatin1Char(':')) {
        *out = normalisedAddress(text);
        return true;
    }
    const auto code = ValueWordTable::codeOf(ValueWordTable::forModel(model), text);
    if (code && ValueWordTable::isUnwritable(*code)) {
        *out = text;
        return false;
    }
    *out = code ? *code : text;
    return true;
}

bool FrameCodec::BuildPayload(quint8 command, quint8* mask, FunctionRecord& record,
                              Payload* payload, quint8* length, const QString& model,
                              unsigned* messageId)
{
    payload->fill(0);
    *length = 0;
    if (command == 0) {
        *messageId = CommandIsZero;
        return false;
    }
    // Changes are made to this copy, so a refused request leaves the caller's mask as it was.
    quint8 used = *mask;
    const QString& address = record.FUNCTIE;
    QByteArray bytes(1, static_cast<char>(command));
    // With mask 0, no address and an ordinary command the payload is the command byte alone.
    if (used != 0 || alwaysSendsMask(command) || !address.isEmpty())
        bytes.append(static_cast<char>(used));

    // Normalised values reach the record only once the request has been built.
    std::vector<std::pair<int, QString>> encoded;
    if (address.size() == 1) {
        bytes.append(platform::toWin1252(address[0]));
    } else if (address.size() >= 2) {
        FunctionAddress::Wire wire{};
        if (!FunctionAddress::EncodeAddress(address, &wire, model)) {
            *messageId = FunctionAddress::IsReadable(address) ? UnknownGroup : UnreadableAddress;
            return false;
        }
        bytes.append(reinterpret_cast<const char*>(wire.data()), static_cast<int>(wire.size()));
        // A read names its fields through the mask only. Otherwise the texts follow in bit order;
        // bits 6 and 7 stay in the mask but add no text.
        if (command != OUTP_M_RET) {
            for (int field = 1; field <= 5; ++field) {
                if (!FieldMask::has(used, field))
                    continue;
                QString text = record.field(field);
                if (command == INP_M_RET && field >= 2) {
                    QString value;
                    if (!EncodeValueText(text, &value, model)) {
                        used &= static_cast<quint8>(~FieldMask::bit(field));
                        continue;
                    }
                    encoded.emplace_back(field, value);
                    text = value;
                }
                if (field >= 4 && text.isEmpty()) {
                    // The texts carry no field number, so bit and text must be dropped together or
                    // the later texts would shift to the wrong field.
                    used &= static_cast<quint8>(~FieldMask::bit(field));
                    continue;
                }
                bytes.append(controllerText(text));
                bytes.append('\0');
            }
        }
    }
    if (bytes.size() > MaxPayload) {
        *messageId = PayloadTooLong;
        return false;
    }
    // The mask byte was appended before the fields were examined, so it is overwritten with the
    // final value here. A payload of two or more bytes has it at index 1.
    if (bytes.size() >= 2)
        bytes[1] = static_cast<char>(used);
    std::memcpy(payload->data(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    *length = static_cast<quint8>(bytes.size());
    *mask = used;
    for (auto& [field, value] : encoded)
        record.field(field) = value;
    return true;
}

int FrameCodec::BuildFrame(const quint8* payload, int length,
                           std::array<quint8, FrameBufferSize>* frame)
{
    if (length < 0 || length > MaxPayload)
        return 0;
    frame->fill(0);
    (*frame)[0] = 0xE0;
    (*frame)[1] = 0xE1;
    (*frame)[2] = 0xE2;
    (*frame)[3] = static_cast<quint8>(length + 2);
    std::copy(payload, payload + length, frame->begin() + 4);
    // The checksum starts at LEN, not at the E0 header. For a 3-byte payload LEN is 5, four bytes
    // are summed, the CRC lands at indexes 7 and 8, and the frame is 9 bytes long.
    Crc16(frame->data() + 3, length + 1, frame->data() + 4 + length);
    return length + 6;
}

bool FrameCodec::isShortFrame(const quint8* bytes, int count, const ShortFrame& frame)
{
    // Only the first five bytes are compared, so extra bytes after them still match; the count
    // test keeps the comparison inside the received data.
    return count >= static_cast<int>(frame.size()) &&
           std::equal(frame.begin(), frame.end(), bytes);
}
