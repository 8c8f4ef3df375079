/*
 * Sends the log-on and password commands to the controller and judges each answer by its text, its
 * state and the code from ReadReply, repeating the command while tries are left. SendSlow and
 * WaitForText deal with the reporter: the first writes to the line of m_port, the second reads the
 * active line through ReadLine and empties it once it has judged what came.
 */
#include "link/comm.h"

#include "link/ControlCharacters.h"
#include "platform/Clock.h"
#include "platform/Win1252.h"

#include <algorithm>

using platform::Clock;

namespace {

QString trailingBlanksRemoved(const QByteArray& text)
{
    QByteArray t = text;
    while (t.endsWith(' '))
        t.chop(1);
    return platform::fromWin1252(t);
}

} // namespace

// A failure can still carry a result: with kPasswordPrompt or kSeraloScreen, *version holds the
// reply and *screenKind its kind.
bool comm::ReadVersion(QString* version, int* screenKind, char* columnChar, int retries,
                       unsigned* id)
{
    if (!Drain(200, id))
        return false;
    const int tries = std::max(retries, 1);
    bool linefeedSeen = false;
    bool prefix = false; // the controller ends its lines with CR LF: "K:" first
    unsigned last = 0;
    // With tries = 2 and a linefeed fault every time, three commands go out: the first leaves
    // tried at 0, the next two bring it to 1 and 2.
    for (int tried = 0; tried < tries;) {
        if (!WriteText(prefix ? "K:\rSE:00:00#\r" : "SE:00:00#\r", id))
            return false;
        QByteArray reply;
        int state = 0;
        unsigned code = 0;
        const bool read = ReadReply(&reply, 240, false, true, &state, &code);
        if (!read && code == kLinefeedReceived) {
            // The first time only teaches the prefix; it does not count as a try.
            if (linefeedSeen)
                ++tried;
            linefeedSeen = true;
            prefix = true;
            last = code;
            continue;
        }
        ++tried;
        if (!read) {
            if (reply.size() == 15 && reply.contains('?')) {
                *version = platform::fromWin1252(reply);
                *screenKind = 15;
                return fail(id, kPasswordPrompt);
            }
            if (reply.contains("MK:0")) {
                *version = platform::fromWin1252(reply);
                *screenKind = static_cast<int>(reply.size());
                return fail(id, kSeraloScreen);
            }
            last = code;
            if (!prefix)
                Clock::pause(100);
            continue;
        }
        prefix = false;
        if (reply.contains("SE:00:00")) {
            if (state >= 1 && state <= 4) {
                *screenKind = 52;
                // A blank at byte 2 and a digit at byte 3 move the version from bytes 42-51 to
                // 45-54. The size is tested first because at() needs an index inside the array,
                // while mid() past the end merely gives fewer bytes.
                const bool longer = reply.size() > 3 && reply.at(2) == ' ' && reply.at(3) >= '0' &&
                                    reply.at(3) <= '9';
                *version = trailingBlanksRemoved(reply.mid(longer ? 45 : 42, 10));
                *columnChar = reply.size() > 41 ? reply.at(41) : ' ';
            } else {
                *screenKind = 42;
                *version = trailingBlanksRemoved(reply.mid(22, 10));
            }
            *id = 0;
            return true;
        }
        if (reply.contains("MK:0")) {
            *version = platform::fromWin1252(reply);
            *screenKind = static_cast<int>(reply.size());
            return fail(id, kSeraloScreen);
        }
        // An accepted screen of another function: the version function never came.
        last = kFunctionNotReturned;
        Clock::pause(500);
    }
    return fail(id, last ? last : kReadFailed);
}

bool comm::SendPassword(const QString& password, int* screenKind, int retries, unsigned* id)
{
    // A password of 12 characters is cut, not refused: the last two are neither checked nor sent.
    const QString word = password.left(10);
    // A carriage return inside the word would end the command early, and a zero byte would make
    // WriteText, which goes by strlen, drop the closing one.
    if (ControlCharacters::any(word))
        return fail(id, kControlCharacter);
    if (!Drain(100, id))
        return false;
    const QByteArray command = "PW " + platform::toWin1252(word) + '\r';
    for (int tried = 1;; ++tried) {
        if (!WriteText(command.constData(), id))
            return false;
        QByteArray reply;
        int state = 0;
        unsigned code = 0;
        const bool read = ReadReply(&reply, 240, false, false, &state, &code);
        if (read) {
            if (reply.contains("MK:0")) {
                *id = 0;
                return true;
            }
            // The short screen cannot show a key level: the word was not taken.
            if (state < 1)
                return fail(id, kPasswordFailed);
            *screenKind = 52;
            *id = 0;
            return true;
        }
        // A refusal that still shows a state above 0 counts as taken; without such a state
        // *screenKind keeps the caller's value.
        if ((state > 0 && (code == kConsoleRefused || code == kRefusedWithSlash)) ||
            reply.contains("MK:0")) {
            if (state > 0)
                *screenKind = 52;
            *id = 0;
            return true;
        }
        if (tried >= std::max(retries, 1))
            return fail(id, kPasswordFailed);
        if (!Drain(150, id))
            return false;
    }
}

bool comm::ResetPassword(int retries, unsigned* id)
{
    for (int tried = 1;; ++tried) {
        unsigned code = 0;
        if (!WriteText("PX\r", &code))
            return fail(id, kPasswordResetFailed);
        QByteArray reply;
        int state = 0;
        // A controller that answers nothing has taken the word as well.
        if (ReadReply(&reply, 240, false, false, &state, &code) || reply.isEmpty()) {
            *id = 0;
            return true;
        }
        // Only a reply that has text and was not accepted comes this far; with retries = 3 the
        // third such reply ends the call.
        if (tried >= std::max(retries, 1))
            return fail(id, kPasswordResetFailed);
        Clock::pause(100);
    }
}

bool comm::SendSlow(const QString& text, unsigned* id)
{
    unsigned ignored = 0;
    Drain(100, &ignored);
    if (text.size() > 10)
        return fail(id, kWriteCountWrong);
    *id = 0;
    // The reporter takes one character at a time, on the serial line itself.
    LinkLine* port = m_port ? m_port->line() : nullptr;
    const QByteArray bytes = platform::toWin1252(text) + '\r';
    // Ten characters and the closing CR make 11 writes, each followed by a pause of 450, so 4950
    // in all.
    for (const char c : bytes) {
        if (!writeTo(port, &c, 1, id))
            return false;
        Clock::pause(450);
    }
    return true;
}

bool comm::WaitForText(QString* expected, unsigned* id)
{
    const bool stopOk = *expected == QLatin1String("stop ok.");
    const int lines = stopOk ? 3 : 1;
    QByteArray line;
    bool done = false;
    for (int i = 0; i < lines && !done; ++i) {
        line.clear();
        int length = 0;
        if (!ReadLine(&line, &length, false, id))
            return false;
        // contains() lets the text stand behind a linefeed, which after CR LF opens the next line.
        // For other expectations the length alone is enough.
        done = stopOk ? line.contains("stop ok.")
                      : (length == 52 || length == 75 || length == 42 || length == 15);
    }
    // A line that missed the test above must equal the expected text or be shaped like "V2.1-",
    // with its dash at index 4; such a line goes back to the caller in *expected.
    if (!done) {
        const QString last = platform::fromWin1252(line);
        if (last == *expected) {
            done = true;
        } else if (line.size() > 4 && line.at(0) == 'V' && line.at(4) == '-') {
            *expected = last;
            done = true;
        }
    }
    Clock::pause(500);
    unsigned ignored = 0;
    Drain(100, &ignored);
    Clock::pause(500);
    if (!done)
        return fail(id, kReporterFailed);
    *id = 0;
    return true;
}
