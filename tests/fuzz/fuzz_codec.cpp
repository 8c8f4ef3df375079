// Arbitrary bytes into the frame codec: the reply side as the link receives it (header check,
// CRC, status, echo, parse) and the request side with the bytes taken as texts.
//
// Input: byte 0 the command, byte 1 the field mask, byte 2 the model, the rest the bytes read
// from the line.

#include "link/AlarmClass.h"
#include "link/CChecks.h"
#include "link/FrameCodec.h"
#include "link/FunctionRecord.h"
#include "link/ReplyFrame.h"
#include "link/ReplyParser.h"
#include "link/RequestTrace.h"
#include "link/ScreenText.h"
#include "link/TypeAndVersion.h"
#include "platform/Win1252.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

const std::array<const char*, 6> kModels = {"QM8A", "QM5A", "QM7B", "Seralo", "QM9B", ""};

// A broken invariant is a crash, so the fuzzer reports it.
void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void receive(quint8 command, quint8 mask, const QString& model, const quint8* data, size_t size)
{
    ReplyFrame frame;
    unsigned id = 0;
    if (frame.acceptHeader(data, static_cast<int>(std::min<size_t>(size, 4)), &id)) {
        require(frame.length() >= ReplyFrame::MinLength);
        require(4 + frame.length() <= ReplyFrame::BufferSize);
        // A short read leaves the rest of the body zero, as the link's buffer does.
        const size_t body = std::min<size_t>(size - 4, static_cast<size_t>(frame.length()));
        std::memcpy(frame.body(), data + 4, body);
        frame.crcMatches();
        if (frame.isStatusReply())
            frame.statusCode();
        frame.echoDiffers({data[0], mask, command, 0});
        frame.clearCrc();
        FunctionRecord record;
        ReplyParser::ParseReply(command, mask, frame.payload(), ReplyFrame::PayloadCapacity,
                                record, model);
        RequestTrace::DescribeRequest(command, mask, record);
    } else {
        require(id == ReplyFrame::BadHeader);
        require(frame.length() == 0);
    }

    // The parser alone on a buffer of exactly the given size: it must not read past it.
    auto exact = std::make_unique<quint8[]>(size);
    std::memcpy(exact.get(), data, size);
    FunctionRecord record;
    ReplyParser::ParseReply(command, mask, exact.get(), static_cast<qsizetype>(size), record,
                            model);
}

void request(quint8 command, quint8 mask, const QString& model, const quint8* data, size_t size)
{
    const QString text = platform::fromWin1252(reinterpret_cast<const char*>(data),
                                               static_cast<qsizetype>(size));
    const QStringList parts = text.split(QChar(0x01));
    FunctionRecord record;
    for (int i = 0; i < std::min<int>(FunctionRecord::FieldCount, int(parts.size())); ++i)
        record.field(i) = parts[i];

    FrameCodec::Payload payload;
    quint8 length = 0;
    quint8 used = mask;
    unsigned id = 0;
    if (FrameCodec::BuildPayload(command, &used, record, &payload, &length, model, &id)) {
        require(length >= 1 && length <= FrameCodec::MaxPayload);
        require((used & ~mask) == 0);
        std::array<quint8, FrameCodec::FrameBufferSize> frame;
        require(FrameCodec::BuildFrame(payload.data(), length, &frame) == length + 6);
    } else {
        require(length == 0);
        require(id == FrameCodec::CommandIsZero || id == FrameCodec::UnknownGroup ||
                id == FrameCodec::UnreadableAddress || id == FrameCodec::PayloadTooLong);
    }
    RequestTrace::DescribeRequest(command, mask, record);

    for (const QString& part : parts) {
        QString out;
        FrameCodec::EncodeValueText(part, &out, model);
        QString value = part;
        AlarmClass::ClassifyAlarm(&value, parts.value(1), mask, model);
        QString model2;
        QString version;
        TypeAndVersion::SplitTypeAndVersion(part, &model2, &version);
        static const CChecks checks;
        QString address = part;
        checks.CompleteAddress(&address, (mask & 1) != 0, model);
        require(address.isEmpty() || address.size() == 8 || address.size() == 10);
    }
    QString line = text;
    FunctionRecord screen;
    ScreenText::ParseScreenText(command, mask, &line, screen, model);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const quint8 command = data[0];
    const quint8 mask = data[1];
    const QString model = QString::fromLatin1(kModels[data[2] % kModels.size()]);
    receive(command, mask, model, data + 3, size - 3);
    request(command, mask, model, data + 3, size - 3);
    return 0;
}
