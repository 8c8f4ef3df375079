/*
 * Wraps the frame and console handlers and adds access codes, a password prompt and configurable
 * identity texts. The inner handlers store a written code like an ordinary value; settle then
 * finds it in the key-level function and turns it into a level. It runs before a request, for
 * values put into the store in between, and again after the inner handler, for what that request
 * wrote.
 */
#include "simulator/ConnectController.h"

#include "platform/Win1252.h"
#include "simulator/ControllerSim.h"
#include "simulator/FunctionStore.h"
#include "simulator/SimAddress.h"

namespace sim {
namespace {

FrameAnswer textReply(const QString& text)
{
    return FrameAnswer::reply(platform::toWin1252(text) + '\0');
}

} // namespace

QList<int> ConnectController::requestCodes() const
{
    return m_binary.requestCodes() + QList<int>{20, 27, 29};
}

bool ConnectController::isKeyLevelFunction(const QString& address) const
{
    // An address that could not be read comes in empty and must not match.
    return !address.isEmpty() && FunctionStore::key(address) == FunctionStore::key(m_o.keyLevelFunction);
}

void ConnectController::settle(ControllerSim& controller)
{
    auto f = controller.store().get(m_o.keyLevelFunction);
    if (!f || f->value3.isEmpty())
        return;
    // Here value3 holds both the code and the resulting level, so only known codes are taken. A
    // level left from an earlier code is thereby not taken as a new one, provided it is not itself
    // in levelOfCode.
    if (m_o.levelInValue) {
        if (!m_o.levelOfCode.contains(f->value3))
            return;
        m_codes.append(f->value3);
        const QString level = QString::number(m_o.levelOfCode.value(f->value3));
        controller.store().update(m_o.keyLevelFunction, [&](SimFunction& fn) { fn.value3 = level; });
        return;
    }
    const QString code = f->value3;
    // In this form unknown codes are recorded too; they get level -1 and leave value4 alone.
    m_codes.append(code);
    // "0" drops the key level to 0 without an access code.
    const int level = code == QLatin1String("0") ? 0 : m_o.levelOfCode.value(code, -1);
    const bool slow = level >= 0 && m_o.slowReads > 0;
    controller.store().update(m_o.keyLevelFunction, [&](SimFunction& fn) {
        // Clearing the field keeps the next settle from taking the same code again.
        fn.value3.clear();
        if (slow)
            fn.value4 = m_o.slowLevel;
        else if (level >= 0)
            fn.value4 = QString::number(level);
    });
    if (slow) {
        m_pendingLevel = QString::number(level);
        m_pendingReads = m_o.slowReads;
    }
}

void ConnectController::keyLevelRead(ControllerSim& controller)
{
    if (m_pendingLevel.isEmpty())
        return;
    // Called before the read is answered. With slowReads 2, the first two reads count down and
    // still show slowLevel; the third stores the real level first and shows it.
    if (m_pendingReads > 0) {
        --m_pendingReads;
        return;
    }
    controller.store().update(m_o.keyLevelFunction,
                              [&](SimFunction& fn) { fn.value4 = m_pendingLevel; });
    m_pendingLevel.clear();
}

FrameAnswer ConnectController::answerFrame(const QByteArray& payload, ControllerSim& controller)
{
    settle(controller);
    const int code = static_cast<quint8>(payload.at(0));
    const quint8 mask = payload.size() > 1 ? static_cast<quint8>(payload.at(1)) : 0;
    switch (code) {
    case 20:
        return textReply(m_o.summary);
    case 27:
        return textReply(m_o.identity);
    case 29:
        if (!m_o.subsystemTexts.contains(mask))
            return FrameAnswer::statusCode(BinaryController::kNoSuchFunction);
        return textReply(m_o.subsystemTexts.value(mask));
    case 2:
        if (isKeyLevelFunction(SimAddress::text(payload.mid(2, 4), controller.model())))
            keyLevelRead(controller);
        break;
    default:
        break;
    }
    const FrameAnswer answer = m_binary.answerFrame(payload, controller);
    settle(controller);
    return answer;
}

bool ConnectController::takesConsoleLine(const QByteArray&) const
{
    return true;
}

QByteArray ConnectController::answerConsoleLine(const QByteArray& line, ControllerSim& controller)
{
    settle(controller);
    if (line == "ID" && !m_o.idLine.isEmpty())
        return platform::toWin1252(m_o.idLine) + '\r';
    // The prompt is lifted before the line goes on to the inner console, which answers it but
    // leaves passwordPrompt as it is.
    if (line.startsWith("PW ")
        && platform::fromWin1252(line.mid(3)) == controller.console().password)
        controller.console().passwordPrompt = false;
    // Selecting the function with '#' shows its values, so it counts as a read, like command 2 in
    // a frame.
    if (line.endsWith('#') && isKeyLevelFunction(platform::fromWin1252(line.chopped(1))))
        keyLevelRead(controller);
    const QByteArray answer = m_console.answerConsoleLine(line, controller);
    settle(controller);
    return answer;
}

} // namespace sim
