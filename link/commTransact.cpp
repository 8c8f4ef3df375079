#include "link/comm.h"

#include "link/ControllerCommand.h"
#include "link/ControllerProtocol.h"
#include "link/FieldMask.h"
#include "link/FirmwareVersion.h"
#include "link/ModelFamily.h"
#include "link/ReplyFrame.h"
#include "link/RequestTrace.h"
#include "platform/Clock.h"

#include <array>

using platform::Clock;

namespace {

const QString kEchoFirmware = QStringLiteral("4.40");
const QString kSubsystemFirmware = QStringLiteral("5.00");

// The controller waits this long for each byte on TCP before a read gives up.
constexpr int kSocketSecondsPerByte = 4;
// A longer reply than this is not waited for with the acknowledgement.
constexpr int kExpectedAtMost = 64;

// Where the firmware still needs the subsystem selected by command 15 and the address without
// its subsystem prefix.
bool selectsSubsystem(const QString& version, const QString& model)
{
    return FirmwareVersion::below(version, kSubsystemFirmware) && !IsQM5Family(model);
}

// The 8-character form: a 10-character address loses its subsystem, any other is cut.
QString withoutSubsystem(const QString& address)
{
    return address.size() == 10 ? address.mid(2) : address.left(8);
}

} // namespace

int comm::Transact(quint8 command, quint8 fieldMask, FunctionRecord* record, const QString& version,
                   const QString& model, int protocol, int attempts, bool checkAddress,
                   unsigned* messageId)
{
    *messageId = 0;
    int chosen = ControllerProtocol::Binary;
    if (!ControllerProtocol::resolve(protocol, version, model, &chosen, messageId))
        return 0;
    RequestTrace::traceSend(command, fieldMask, *record);
    if (chosen == ControllerProtocol::Binary)
        return transactBinary(command, fieldMask, *record, version, model, attempts, checkAddress,
                              messageId);
    return transactConsole(command, fieldMask, *record, version, model, attempts, messageId);
}

int comm::transactBinary(quint8 command, quint8 fieldMask, FunctionRecord& record,
                         const QString& version, const QString& model, int attempts,
                         bool checkAddress, unsigned* messageId)
{
    // The working mask and the echo switch keep their changes for the rest of the call.
    quint8 mask = fieldMask;
    bool checkEcho = checkAddress && command == OUTP_M_RET;
    bool restoreAddress = false;
    QString rememberedAddress;
    FunctionAddress::Wire requested{};

    std::array<quint8, FrameCodec::FrameBufferSize> frame{};
    quint8 answer[5] = {};
    ReplyFrame reply;
    // The reply to a request is expected as long as the last one to the same request was.
    const quint16 replyKey = static_cast<quint16>(command << 8 | fieldMask);

    for (int attempt = 0; attempt < attempts; ++attempt) {
        const bool last = attempt == attempts - 1;
        // Failures of the last attempt are the call's; earlier ones only end the attempt.
        // `settle` is the extra drain some failures make before the attempt ends.
        auto failOrRetry = [&](unsigned code, int settle) {
            if (last) {
                *messageId = code;
                return false;
            }
            if (settle > 0) {
                unsigned ignored = 0;
                drainLine(settle, &ignored);
                Clock::pause(100);
            }
            return true;
        };

        FrameCodec::Payload payload;
        quint8 length = 0;
        quint8 used = mask;
        if (!FrameCodec::BuildPayload(command, &used, record, &payload, &length, model, messageId))
            return 0;
        mask = used;
        if (checkEcho && length >= 6) {
            if (FirmwareVersion::below(version, kEchoFirmware) && !IsQM5Family(model)) {
                // This firmware cannot echo the address: take the request's own address back.
                checkEcho = false;
                restoreAddress = true;
                rememberedAddress = FunctionAddress::withSubsystem(record.FUNCTIE);
            } else {
                requested = {payload[2], payload[3], payload[4], payload[5]};
                mask |= FieldMask::Echo;
            }
        }
        if (length >= 2)
            payload[1] = mask;
        const int frameLength = FrameCodec::BuildFrame(payload.data(), length, &frame);

        // A frame that ends in '@' would be taken by some controllers as a console line:
        // ask for one more field so that the CRC changes.
        if (command == OUTP_M_RET && frame[static_cast<std::size_t>(frameLength - 1)] == 0x40) {
            mask |= FieldMask::lowestClearBit(mask);
            *messageId = 0;
            continue;
        }

        bool controllerRejected = false;
        bool retry = false;
        const bool onSocket = !HasPort();
        if (onSocket) {
            // A reply that came after its request gave up still waits in the socket; taken
            // for this request's, it would put every later exchange one reply behind.
            int ignored = 0;
            if (LinkLine* line = socketLine())
                line->discardInput(&ignored);
        }
        const LinkLine::Io sent =
            SendBytes(reinterpret_cast<const char*>(frame.data()), frameLength);
        if (sent.status == LinkLine::Io::NoLine || (onSocket && !sent.ok())) {
            *messageId = kWriteFailed;
            return 0;
        }
        if (!sent.ok() || sent.count == 0) {
            if (!failOrRetry(kWriteFailed, 0))
                return 0;
            retry = true;
        } else if (sent.count != frameLength) {
            if (!failOrRetry(kWriteCountWrong, 150))
                return 0;
            retry = true;
        }

        if (!retry) {
            // After the acknowledgement the reply's header follows at once, except for the
            // acknowledgement of a received alarm, which gets no reply.
            const bool replyFollows = !(command == ALREQ_M_RET && mask == 6);
            const int expected = std::min<int>(m_replyLength.value(replyKey), kExpectedAtMost);
            const LinkLine::Io got = ReceiveBytes(reinterpret_cast<char*>(answer), 5,
                                                  kSocketSecondsPerByte,
                                                  replyFollows ? 4 + expected : 0);
            if (onSocket && !got.ok()) {
                *messageId = kReadFailed;
                return 0;
            }
            controllerRejected = FrameCodec::isShortFrame(answer, got.count, FrameCodec::Reject);
            unsigned code = 0;
            if (got.count == 0)
                code = kReadFailed;
            else if (got.count != 5)
                code = kReadCountWrong;
            else if (!FrameCodec::isShortFrame(answer, got.count, FrameCodec::Acknowledge))
                code = kBadAcknowledge;
            if (code != 0) {
                if (!failOrRetry(code, 150))
                    return 0;
                retry = true;
            }
        }
        if (!retry && command == ALREQ_M_RET && mask == 6) {
            // The acknowledgement of a received alarm gets no reply.
            *messageId = kDone;
            return 1;
        }

        if (!retry) {
            quint8 header[4] = {};
            const LinkLine::Io got =
                ReceiveBytes(reinterpret_cast<char*>(header), 4, kSocketSecondsPerByte);
            if (onSocket && !got.ok()) {
                *messageId = kReadFailed;
                return 0;
            }
            unsigned code = 0;
            if (got.count == 0) {
                if (!failOrRetry(kReadFailed, 0))
                    return 0;
                retry = true;
            } else if (got.count != 4) {
                if (!failOrRetry(kReadCountWrong, 0))
                    return 0;
                retry = true;
            } else if (!reply.acceptHeader(header, 4, &code)) {
                if (!failOrRetry(code, 110))
                    return 0;
                retry = true;
            } else {
                m_replyLength.insert(replyKey, static_cast<quint8>(reply.length()));
            }
        }

        if (!retry) {
            const LinkLine::Io got = ReceiveBytes(reinterpret_cast<char*>(reply.body()),
                                                  reply.length(), kSocketSecondsPerByte);
            if (onSocket && !got.ok()) {
                *messageId = kReadFailed;
                return 0;
            }
            if (got.count == 0) {
                if (!failOrRetry(kReadFailed, 0))
                    return 0;
                retry = true;
            } else if (got.count != reply.length()) {
                if (!failOrRetry(kReadCountWrong, 0))
                    return 0;
                retry = true;
            }
        }

        if (!retry) {
            const bool crcOk = reply.crcMatches();
            if (checkEcho && reply.echoDiffers(requested)) {
                // The controller answered for another function. Reject it and let the line go
                // quiet, so that a reply it sends again does not land in the next request.
                SendBytes(reinterpret_cast<const char*>(FrameCodec::Reject.data()), 5);
                unsigned ignored = 0;
                drainLine(150, &ignored);
                *messageId = kFunctionNotReturned;
                return 0;
            }
            const auto& response = crcOk ? FrameCodec::Acknowledge : FrameCodec::Reject;
            const LinkLine::Io answered =
                SendBytes(reinterpret_cast<const char*>(response.data()), 5);
            if (!answered.ok()) {
                *messageId = kWriteFailed;
                return 0;
            }
            if (answered.count != 5) {
                *messageId = kWriteCountWrong;
                return 0;
            }
            if (crcOk) {
                if (reply.isStatusReply()) {
                    const int status = reply.statusCode();
                    if (status == 1) {
                        *messageId = kDone;
                        return 1;
                    }
                    // Code c of the controller is message 63000 + c, whatever c is.
                    *messageId =
                        static_cast<unsigned>(static_cast<int>(kFunctionNotReturned) + status);
                    return 0;
                }
                reply.clearCrc();
                ReplyParser::ParseReply(command, mask, reply.payload(), reply.length(), record,
                                        model);
                RequestTrace::traceReceive(command, mask, record);
                if (restoreAddress)
                    record.FUNCTIE = rememberedAddress;
                *messageId = kDone;
                return 1;
            }
        }

        // End of the attempt: after a reject the controller is ready at once, after anything
        // else the line must go quiet first.
        if (controllerRejected) {
            Clock::pause(200);
        } else {
            if (!drainLine(110, messageId))
                return 0;
            Clock::pause(100);
        }
        unsigned ignored = 0;
        FlushPort(&ignored);
    }
    *messageId = kReadFailed;
    return 0;
}

int comm::TransactOnSubsystem(quint8 command, quint8 fieldMask, FunctionRecord* record,
                              const QString& version, const QString& model, int protocol,
                              int attempts, bool checkAddress, unsigned* messageId)
{
    // A text that names no function gets no subsystem selected for it either.
    if (record->FUNCTIE.size() >= 2 && !FunctionAddress::IsReadable(record->FUNCTIE)) {
        *messageId = FrameCodec::UnreadableAddress;
        return 0;
    }
    const int subsystem = FunctionAddress::subsystemOf(record->FUNCTIE);
    const bool older = selectsSubsystem(version, model);
    const bool select = subsystem > 0 && older;
    if (select) {
        bool selected = false;
        *messageId = kReadFailed; // what remains when not a single try is made
        for (int i = 0; i < attempts && !selected; ++i) {
            FunctionRecord scratch;
            selected = Transact(REMOTE_SER_M_RET, static_cast<quint8>(subsystem), &scratch, version,
                                model, protocol, attempts, false, messageId);
            if (!selected) {
                Clock::pause(300);
                FunctionRecord local;
                unsigned ignored = 0;
                Transact(LOKALE_SER_M_RET, 0, &local, version, model, protocol, attempts, false,
                         &ignored);
                Clock::pause(300);
            }
        }
        if (!selected)
            return 0;
    }
    if (older)
        record->FUNCTIE = withoutSubsystem(record->FUNCTIE);
    const int done = Transact(command, fieldMask, record, version, model, protocol, attempts,
                              checkAddress, messageId);
    if (select) {
        // Back to the local subsystem, whatever the request did.
        unsigned backId = 0;
        const int back = Transact(LOKALE_SER_M_RET, 0, record, version, model, protocol, attempts,
                                  false, &backId);
        if (done && !back) {
            *messageId = backId;
            return 0;
        }
    }
    return done;
}
