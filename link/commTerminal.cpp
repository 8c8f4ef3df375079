/*
 * Sends a terminal's text to the active line as given and gathers the answer for the screen.
 * TerminalCommand takes the reply through ReadReply and, for a Seralo, goes on collecting with
 * ReadTerminalChars. The first reply alone decides the result; later reads can change the screen
 * but not the code returned.
 */
#include "link/comm.h"

#include "platform/Clock.h"

#include <cerrno>

using platform::Clock;

bool comm::TerminalCommand(const QByteArray& text, QByteArray* screen, bool wantReply,
                           const QString& model, unsigned* id)
{
    LinkLine* line = activeLine();
    if (!line)
        return fail(id, kWriteFailed);
    // Sent directly, since writeTo turns every send error into kWriteFailed and a time-out could
    // not be told apart.
    const LinkLine::Io io = line->send(text.constData(), static_cast<int>(text.size()));
    if (!io.ok()) {
        // A port that cannot send in its write time-out wants a longer one.
        const bool timedOut = line->serialPort() && io.error == ETIMEDOUT;
        return fail(id, timedOut ? kTerminalWriteTimeout : kWriteFailed);
    }
    if (io.count != text.size())
        return fail(id, kWriteCountWrong);
    if (!wantReply)
        return true;

    int state = 0;
    unsigned code = 0;
    const bool read = ReadReply(screen, 240, true, false, &state, &code);
    if (!read && (text.startsWith("R:0") || text.startsWith("R:-1") || text.startsWith("R:1"))) {
        // A trend page comes as a screen of its own.
        unsigned ignored = 0;
        ReadReply(screen, 240, true, false, &state, &ignored);
    }
    if (model == QLatin1String("Seralo")) {
        // A Seralo goes on sending after its reply: take what keeps coming.
        for (int pass = 0; pass < 25; ++pass) {
            Clock::pause(10);
            // Without a port the loop ends in pass 10, after 11 pauses of 10.
            if (!HasPort()) {
                if (pass >= 10)
                    break;
                continue;
            }
            int waiting = 0;
            unsigned ignored = 0;
            PortBytesWaiting(&waiting, &ignored);
            // The count goes in as the most bytes to take. ReadTerminalChars stops at a line end,
            // so bytes behind it wait for a later pass.
            if (waiting > 1) {
                ReadTerminalChars(screen, &waiting, 2, &ignored);
                Clock::pause(100);
            }
        }
    }
    if (!read)
        return fail(id, code);
    *id = 0;
    return true;
}

bool comm::ReadTerminalChars(QByteArray* text, int* count, int waitSeconds, unsigned* id)
{
    const int wanted = *count > 239 ? 240 : *count;
    *count = 0;
    LinkLine* line = activeLine();
    if (!line)
        return fail(id, kReadFailed);
    const qint64 wait = line->serialPort() ? LinkLine::kOwnTimeouts : socketWait(waitSeconds);
    for (int read = 0; read < wanted; ++read) {
        char byte = 0;
        const LinkLine::Io io = line->receive(&byte, 1, wait);
        if (io.status == LinkLine::Io::TimedOut)
            return fail(id, kReadCountWrong);
        if (!io.ok())
            return fail(id, kReadFailed);
        ++*count;
        // One byte is counted but two are appended. After CR LF the LF stays behind, and the next
        // call returns it as an empty line.
        if (byte == '\r' || byte == '\n') {
            text->append("\r\n");
            return true;
        }
        if (byte == '\0')
            byte = ' ';
        else if (static_cast<quint8>(byte) == 0xF8)
            byte = static_cast<char>(0xB0);
        text->append(byte);
    }
    // Asked for 300, the call fails after 240 bytes without a line end, all of them in *text;
    // asked for 100, it returns true after 100.
    return *count == 240 ? fail(id, kLineTooLong) : true;
}
