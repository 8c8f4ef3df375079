/*
 * Answers binary request frames on behalf of a simulated controller. answerFrame() chooses by the
 * first byte; reads, writes and blocks then take a field mask from byte 1, the address from bytes
 * 2 to 5 and, where they carry texts, those from byte 6 on. They work on the functions in the
 * controller's store, while alarm requests work on its alarm list, where the first alarm stays
 * until it is acknowledged. Outcomes without data go back as a status code, with 1 for success.
 */
#include "simulator/BinaryController.h"

#include "platform/Win1252.h"
#include "simulator/ControllerSim.h"
#include "simulator/SimAddress.h"
#include "simulator/SimAlarm.h"

namespace sim {
namespace {

// A text as the controller sends it: code page 1252 with its own degree byte.
QByteArray controllerText(const QString& text)
{
    QByteArray bytes = platform::toWin1252(text);
    // Code page 1252 has the degree sign at 0xB0, while the controller sends 0xF8.
    bytes.replace('\xB0', '\xF8');
    return bytes;
}

// The NUL-ended texts after the address of a write, in order.
QList<QByteArray> texts(const QByteArray& payload)
{
    QList<QByteArray> out;
    // Skips the code, the mask and the four address bytes. "12", NUL, NUL, "5", NUL gives "12", an
    // empty text and "5": an empty text keeps its place, a closing NUL adds none, and a last text
    // without NUL runs to the end.
    qsizetype at = 6;
    while (at < payload.size()) {
        qsizetype end = payload.indexOf('\0', at);
        if (end < 0)
            end = payload.size();
        out.append(payload.mid(at, end - at));
        at = end + 1;
    }
    return out;
}

// Gives a reference, so that write() can assign through it. Callers pass bits 1 to 7; bit 0 stands
// for the address and has no field here.
QString& fieldOf(SimFunction& f, int bit)
{
    switch (bit) {
    case 1:
        return f.description;
    case 2:
        return f.value3;
    case 3:
        return f.value4;
    case 4:
        return f.input3;
    case 5:
        return f.input4;
    case 6:
        return f.headerLeft;
    default:
        return f.headerRight;
    }
}

// A field as a read returns it: the values with their status letters.
QString shownField(SimFunction& f, int bit)
{
    switch (bit) {
    case 2:
        return f.shown3();
    case 3:
        return f.shown4();
    default:
        return fieldOf(f, bit);
    }
}

// Replaces as many bytes as it puts in, so the payload keeps its length and later offsets stay
// right. The text must fit before the end.
void put(QByteArray* payload, int at, const QByteArray& text)
{
    payload->replace(at, text.size(), text);
}

} // namespace

QList<int> BinaryController::requestCodes() const
{
    // Codes 2, 3 and 31 have no case of their own in answerFrame() and are all answered as reads.
    return {1, 2, 3, 4, 15, 16, 24, 31};
}

FrameAnswer BinaryController::answerFrame(const QByteArray& payload, ControllerSim& controller)
{
    // The payload must hold at least one byte. The cast keeps codes from 0x80 up positive where
    // char is signed.
    const int code = static_cast<quint8>(payload.at(0));
    const quint8 mask = payload.size() > 1 ? static_cast<quint8>(payload.at(1)) : 0;
    switch (code) {
    case 1:
        return write(payload, controller);
    case 4:
        return block(payload, controller);
    case 15:
        // For this code the second byte is the number of the subsystem and not a mask; without a
        // second byte it is 0, the same as code 16 selects.
        controller.setSelectedSubsystem(mask);
        return FrameAnswer::statusCode(1);
    case 16:
        controller.setSelectedSubsystem(0);
        return FrameAnswer::statusCode(1);
    case 24:
        return alarm(mask, controller);
    default:
        return read(payload, controller);
    }
}

FrameAnswer BinaryController::read(const QByteArray& payload, ControllerSim& controller)
{
    if (payload.size() < 6)
        return FrameAnswer::statusCode(kUnknownLength);
    const quint8 mask = static_cast<quint8>(payload.at(1));
    if (mask == 0)
        return FrameAnswer::statusCode(kFieldIsZero);
    const QString address = SimAddress::text(payload.mid(2, 4), controller.model());
    auto function = controller.store().get(controller.localAddress(address));
    if (address.isEmpty() || !function)
        return FrameAnswer::statusCode(kNoSuchFunction);
    // Asked only once the function is known to exist, so an unknown address does not use up a
    // prepared failure. Any status but 0 replaces the whole reply.
    if (const int status = controller.store().takeReadFailure(controller.localAddress(address)))
        return FrameAnswer::statusCode(status);
    QByteArray reply;
    if (mask & 0x01)
        reply += payload.mid(2, 4) + '\0';
    // Fields follow in bit order, each ended by a NUL. Mask 0x05 gives the four address bytes,
    // NUL, the shown value3, NUL.
    for (int bit = 1; bit <= 7; ++bit) {
        if (mask & (1 << bit))
            reply += controllerText(shownField(*function, bit)) + '\0';
    }
    return FrameAnswer::reply(reply);
}

FrameAnswer BinaryController::write(const QByteArray& payload, ControllerSim& controller)
{
    if (payload.size() < 6)
        return FrameAnswer::statusCode(kUnknownLength);
    const quint8 mask = static_cast<quint8>(payload.at(1));
    const QString address = SimAddress::text(payload.mid(2, 4), controller.model());
    const QList<QByteArray> values = texts(payload);
    qsizetype next = 0;
    const bool found =
        !address.isEmpty() &&
        controller.store().update(controller.localAddress(address), [&](SimFunction& f) {
            // Bits 6 and 7, the headers, can be read but not written.
            for (int bit = 1; bit <= 5; ++bit) {
                // Texts are used up in the order of the set bits: with mask 0x14 the first goes to
                // value3 and the second to input3. When the texts run out, the remaining fields
                // keep their values.
                if ((mask & (1 << bit)) && next < values.size()) {
                    const QString text = platform::fromWin1252(values.at(next++));
                    fieldOf(f, bit) = bit >= 4 ? SimFunction::writtenInput(text) : text;
                }
            }
        });
    // Success means that the function was found, even if the mask named no field that can be
    // written.
    return FrameAnswer::statusCode(found ? 1 : kNoSuchFunction);
}

FrameAnswer BinaryController::block(const QByteArray& payload, ControllerSim& controller)
{
    if (payload.size() < 7)
        return FrameAnswer::statusCode(kUnknownLength);
    const quint8 mask = static_cast<quint8>(payload.at(1));
    const QString address = SimAddress::text(payload.mid(2, 4), controller.model());
    // Only the exact text "1" blocks; any other text lifts the block.
    const bool blocked = texts(payload).value(0) == "1";
    // Bit 3 of the mask, the bit of value4, chooses blocked4; without it blocked3 is set.
    const bool found = !address.isEmpty() &&
                       controller.store().update(controller.localAddress(address), [&](SimFunction& f) {
                           (mask & 0x08 ? f.blocked4 : f.blocked3) = blocked;
                       });
    return FrameAnswer::statusCode(found ? 1 : kNoSuchFunction);
}

FrameAnswer BinaryController::alarm(quint8 mask, ControllerSim& controller)
{
    if (mask == 6) {
        // The program has stored the alarm: it is acknowledged, and nothing is answered.
        if (!controller.alarms().isEmpty())
            controller.alarms().removeFirst();
        return FrameAnswer::none();
    }
    if (controller.alarms().isEmpty())
        return FrameAnswer::reply(QByteArray(1, '\x15'));
    // Works on a copy, so the alarm in the list stays unchanged and is sent again until mask 6
    // removes it. The installation text is replaced by the present value3 of the named function,
    // if that function exists.
    SimAlarm alarm = controller.alarms().first();
    if (!alarm.installationFunction.isEmpty()) {
        if (const auto f = controller.store().get(alarm.installationFunction))
            alarm.installation = f->value3.trimmed();
    }
    return FrameAnswer::reply(alarmPayload(alarm));
}

QByteArray BinaryController::alarmPayload(const SimAlarm& alarm)
{
    // Filled with zeros, so each text put in below its field's full width is already ended by a
    // NUL.
    QByteArray p(64, '\0');
    p[0] = '\x02';
    // Texts as short as they are, each ended by its NUL.
    put(&p, 1, controllerText(alarm.installation.left(10)));
    // With a subsystem the address takes bytes 12 to 21 and the description starts at 23. Without
    // one the address has 8 characters and the description starts at 22, which ends it at 41 at
    // the latest, before the edge byte at 43.
    const int shift = alarm.withSubsystem ? 0 : 1;
    put(&p, 12, controllerText(alarm.withSubsystem ? alarm.address.left(10) : alarm.address.right(8)));
    put(&p, 23 - shift, controllerText(alarm.description.left(20)));
    const int edge = alarm.withSubsystem ? 55 : 43;
    p[edge] = alarm.rising ? 1 : 0;
    // The priority goes high byte first, the seconds low byte first: 300 is sent as 01 2C in the
    // one and as 2C 01 00 00 in the other. The byte between them stays 0.
    p[edge + 1] = static_cast<char>((alarm.priority >> 8) & 0xFF);
    p[edge + 2] = static_cast<char>(alarm.priority & 0xFF);
    for (int i = 0; i < 4; ++i)
        p[edge + 4 + i] = static_cast<char>((alarm.seconds >> (8 * i)) & 0xFF);
    return p;
}

} // namespace sim
