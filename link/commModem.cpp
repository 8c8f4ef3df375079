#include "link/comm.h"

#include "link/ControlCharacters.h"

#include "platform/Clock.h"
#include "platform/Win1252.h"

using platform::Clock;

namespace {

// A modem's answer that means "done": the numeric code 0 or the verbal OK.
bool isOkAnswer(const QByteArray& line)
{
    return line.contains('0') || line.contains("OK");
}

// Digits, tone digits and the dial modifiers (pulse, tone, wait, pause, flash, quiet answer,
// stay in command mode, reverse, stored number), and the blanks, dashes and brackets of a
// written number, which modems pass over.
bool isDialCharacter(QChar c)
{
    static const QString allowed = QStringLiteral("0123456789*#ABCDabcdPpTtWw,!@;RrSs= -()");
    return allowed.contains(c);
}

} // namespace

bool comm::ModemFactoryReset(unsigned* error)
{
    if (!WriteText("AT&F\r", error))
        return false;
    Clock::pause(300);
    return Drain(500, error);
}

bool comm::ModemNumericMode(unsigned* error)
{
    if (!WriteText("ATE0V0\r", error))
        return false;
    Clock::pause(300);
    return Drain(200, error);
}

bool comm::ModemInit(const QString& initString, unsigned* error)
{
    const QByteArray init = platform::toWin1252(initString);
    if (ControlCharacters::any(init))
        return fail(error, kModemInitFailed);
    if (!WriteText(QByteArray("AT" + init + '\r').constData(), error))
        return false;
    Clock::pause(1000);

    QByteArray line;
    int length = 0;
    if (initString.contains(QLatin1String("V1")) || initString.contains(QLatin1String("v1"))) {
        // Verbal results begin with an empty line.
        for (int i = 0; i < 5; ++i) {
            line.clear();
            unsigned ignored = 0;
            const bool read = ReadLine(&line, &length, false, &ignored);
            Clock::pause(100);
            if (read && !line.isEmpty())
                break;
        }
        Clock::pause(500);
        if (!Drain(10, error))
            return false;
    } else if (!ReadLine(&line, &length, false, error)) {
        return false;
    }
    return isOkAnswer(line) ? true : fail(error, kModemInitFailed);
}

bool comm::ModemDial(const QString& number, unsigned* error)
{
    const QString dialled = number.left(kMaxDialLength);
    for (const QChar c : dialled)
        if (!isDialCharacter(c))
            return fail(error, kDialFailed);
    if (!WriteText(QByteArray("ATDT" + dialled.toLatin1() + '\r').constData(), error))
        return false;
    return Drain(100, error);
}

bool comm::ModemReadResult(QByteArray* result, unsigned* error)
{
    result->clear();
    int length = 0;
    return ReadLine(result, &length, false, error);
}

bool comm::ModemEscape(int attempts, unsigned* error)
{
    if (!Drain(100, error))
        return false;
    for (int attempt = 0;; ++attempt) {
        Clock::pause(1400);
        if (!WriteText("+++", error))
            return false;
        Clock::pause(1400);
        QByteArray line;
        int length = 0;
        unsigned code = 0;
        // A modem that stays silent has not answered; any other read failure ends the call.
        if (!ReadLine(&line, &length, false, &code) && code != kReadCountWrong)
            return fail(error, code);
        if (!line.isEmpty() && isOkAnswer(line))
            return true;
        if (attempt >= attempts - 1)
            return fail(error, kEscapeFailed);
        if (!Drain(500, error))
            return false;
    }
}

bool comm::ModemHangUp(int attempts, unsigned* error)
{
    if (!Drain(100, error))
        return false;
    for (int attempt = 0;; ++attempt) {
        if (!WriteText("ATH0\r", error))
            return false;
        Clock::pause(1000);
        QByteArray line;
        int length = 0;
        unsigned ignored = 0;
        ReadLine(&line, &length, false, &ignored);
        if (!line.isEmpty() && isOkAnswer(line))
            return true;
        if (attempt >= attempts - 1)
            return fail(error, kHangUpFailed);
        if (!Drain(500, error))
            return false;
    }
}

bool comm::SelectFenlaskPort(unsigned* error)
{
    // The device behind the modem takes its port selection on the serial line itself.
    LinkLine* port = m_port ? m_port->line() : nullptr;
    Clock::pause(750);
    if (!Drain(200, error))
        return false;
    if (!writeTo(port, "\r", 1, error))
        return false;
    Clock::pause(750);
    if (!Drain(200, error))
        return false;
    if (!writeTo(port, "X11\r", 4, error))
        return false;
    Clock::pause(500);
    if (!Drain(200, error))
        return false;
    Clock::pause(500);
    return true;
}
