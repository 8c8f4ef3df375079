/*
 * Turns bytes from the program into command lines or passed-through data, as m_dataMode says. A
 * dial or an escape only sets a deadline here; tick() carries it out, so the owner has to call it
 * by the time nextDeadline() gives. A dial that connects and ATO switch to data mode, a completed
 * escape and hangUp() switch back. There is no lock, so calls must not overlap.
 */
#include "simulator/HayesModem.h"

#include "platform/Clock.h"

namespace sim {
namespace {

struct SpeedCode
{
    int speed;
    int code;
};

constexpr SpeedCode kSpeedCodes[] = {
    {1200, 5},    {2400, 10},   {4800, 11},   {9600, 12},   {7200, 13},   {12000, 14},
    {14400, 15},  {19200, 16},  {38400, 17},  {57600, 18},  {115200, 19}, {16800, 59},
    {21600, 61},  {24000, 62},  {26400, 63},  {28800, 64},  {33600, 84},  {31200, 91},
    {32000, 165}, {34000, 166}, {36000, 167}, {38000, 168}, {40000, 169}, {42000, 170},
    {44000, 171}, {46000, 172}, {48000, 173}, {50000, 174}, {52000, 175}, {54000, 176},
    {56000, 177},
};

std::chrono::milliseconds scaled(int ms)
{
    return std::chrono::milliseconds(platform::Clock::scaled(ms));
}

// The number after position `i`, moving `i` past it; `fallback` when there is none.
int readNumber(const QByteArray& s, qsizetype& i, int fallback)
{
    qsizetype start = i;
    while (i < s.size() && s.at(i) >= '0' && s.at(i) <= '9')
        ++i;
    // Digits too large for an int give 0, not the fallback, because toInt() returns 0 when it
    // fails.
    return i == start ? fallback : s.mid(start, i - start).toInt();
}

} // namespace

int HayesModem::connectCode(int speed)
{
    for (const auto& s : kSpeedCodes)
        if (s.speed == speed)
            return s.code;
    return ConnectCode;
}

HayesModem::HayesModem(Io io) : m_io(std::move(io))
{
    factory();
}

// Replaces the whole register table, so a register set by a command and not listed here reads as 0
// again. The connection, the dial answers and the recorded commands stay as they are.
void HayesModem::factory()
{
    m_echo = true;
    m_verbal = true;
    m_quiet = false;
    m_xLevel = 4;
    m_dcdFollowsCarrier = true;
    m_dtrMode = 2;
    m_s = {{0, 0}, {2, 43}, {3, 13}, {4, 10}, {5, 8}, {6, 2}, {7, 50}, {8, 2}, {10, 14}, {12, 50}};
}

void HayesModem::setDialAnswer(const DialAnswer& answer, const QString& number)
{
    if (number.isEmpty())
        m_defaultAnswer = answer;
    else
        m_answers.insert(number, answer);
}

int HayesModem::guardMs() const
{
    // S12 counts fiftieths of a second: the default 50 gives 1000 ms.
    return m_s.value(12, 50) * 20;
}

void HayesModem::result(int code, const QByteArray& verbalText, int delayMs)
{
    if (m_quiet)
        return;
    if (m_verbal)
        m_io.toLine("\r\n" + verbalText + "\r\n", delayMs);
    else
        m_io.toLine(QByteArray::number(code) + '\r', delayMs);
}

// Information text is sent even when Q1 silences the result codes.
void HayesModem::info(const QByteArray& text)
{
    m_io.toLine(m_verbal ? "\r\n" + text + "\r\n" : text + "\r\n", 0);
}

void HayesModem::fromLine(const QByteArray& bytes, Clock::time_point now)
{
    if (m_dataMode) {
        dataBytes(bytes, now);
        return;
    }
    for (const char c : bytes) {
        if (m_dialDue) {
            // Any key aborts a dial in progress.
            m_dialDue.reset();
            // The byte that aborts is used up, neither echoed nor kept for the next line. A line
            // feed counts too, so a dial line has to end with its CR alone.
            result(NoCarrierCode, "NO CARRIER");
            continue;
        }
        commandByte(c, now);
    }
}

void HayesModem::commandByte(char c, Clock::time_point now)
{
    // The echo comes before the line is run, so the CR of an "ATE0" is still echoed.
    if (m_echo)
        m_io.toLine(QByteArray(1, c), 0);
    if (c == static_cast<char>(m_s.value(3, 13))) {
        const QByteArray line = m_line;
        m_line.clear();
        runCommandLine(line, now);
    } else if (c == static_cast<char>(m_s.value(5, 8))) {
        // On an empty line this does nothing.
        m_line.chop(1);
    } else if (c != '\n' && m_line.size() < 256) {
        // Line feeds are dropped, so CR LF ends a line just once. Bytes past 256 are dropped too,
        // and the shortened line still runs at its CR.
        m_line.append(c);
    }
}

void HayesModem::runCommandLine(const QByteArray& raw, Clock::time_point now)
{
    // Anything in front of the first "AT" is skipped. A line without it is neither answered nor
    // recorded.
    const qsizetype at = raw.toUpper().indexOf("AT");
    if (at < 0)
        return;
    m_commands.append(QString::fromLatin1(raw.mid(at)));
    const QByteArray s = raw.mid(at + 2).toUpper();
    qsizetype i = 0;
    // Commands take effect from left to right and an error stops the rest without undoing the
    // earlier ones: "ATE0X5" answers ERROR but leaves the echo off.
    while (i < s.size()) {
        const char c = s.at(i++);
        switch (c) {
        case ' ':
            break;
        case 'E':
            m_echo = readNumber(s, i, 0) != 0;
            break;
        case 'V':
            m_verbal = readNumber(s, i, 0) != 0;
            break;
        case 'Q':
            m_quiet = readNumber(s, i, 0) != 0;
            break;
        case 'X': {
            const int x = readNumber(s, i, 0);
            if (x > 4) {
                result(ErrorCode, "ERROR");
                return;
            }
            m_xLevel = x;
            break;
        }
        // These are accepted without effect; the number still has to be read, or its digits would
        // be taken for commands and answered with ERROR.
        case 'L':
        case 'M':
        case 'B':
        case 'N':
        case 'W':
        case 'Y':
        case 'P':
        case 'T':
            readNumber(s, i, 0);
            break;
        case 'H':
            readNumber(s, i, 0);
            hangUp();
            break;
        case 'Z':
            readNumber(s, i, 0);
            factory();
            break;
        case 'I':
            readNumber(s, i, 0);
            info("BRIXOR-SIM HAYES MODEM");
            break;
        case 'O':
            readNumber(s, i, 0);
            if (!m_connected) {
                result(ErrorCode, "ERROR");
            } else {
                m_dataMode = true;
                result(connectCode(m_speed), "CONNECT " + QByteArray::number(m_speed));
            }
            return;
        case 'D':
            // The dial string takes the rest of the line, from `raw` to keep its case. `i` counts
            // from behind "AT", hence the offset: in "ATE0DT123" it is 3 after the D, and position
            // 5 starts "T123". No result is sent yet; finishDial() does that.
            startDial(QString::fromLatin1(raw.mid(at + 2 + i)).trimmed(), now);
            return;
        case 'S': {
            const int n = readNumber(s, i, -1);
            // A register number must be followed by "=" or "?". "S12=" without a value stores 0,
            // and "S7?" answers "050" by default.
            if (n < 0 || i >= s.size()) {
                result(ErrorCode, "ERROR");
                return;
            }
            if (s.at(i) == '=') {
                ++i;
                m_s.insert(n, readNumber(s, i, 0));
            } else if (s.at(i) == '?') {
                ++i;
                info(QByteArray::number(m_s.value(n, 0)).rightJustified(3, '0'));
            } else {
                result(ErrorCode, "ERROR");
                return;
            }
            break;
        }
        case '&': {
            const char what = i < s.size() ? s.at(i++) : '\0';
            const int n = readNumber(s, i, 0);
            if (what == 'F')
                factory();
            else if (what == 'C')
                m_dcdFollowsCarrier = n != 0;
            else if (what == 'D')
                m_dtrMode = n;
            break;
        }
        case '\\':
        case '%':
            if (i < s.size())
                ++i;
            readNumber(s, i, 0);
            break;
        case '+':
            while (i < s.size() && s.at(i) != ';')
                ++i;
            break;
        default:
            result(ErrorCode, "ERROR");
            return;
        }
    }
    // One OK answers the whole line, a bare "AT" included.
    result(Ok, "OK");
}

void HayesModem::startDial(const QString& dialString, Clock::time_point now)
{
    QString number = dialString;
    if (number.startsWith(QLatin1Char('T')) || number.startsWith(QLatin1Char('P')) ||
        number.startsWith(QLatin1Char('t')) || number.startsWith(QLatin1Char('p')))
        number.remove(0, 1);
    m_lastDialled = number;
    // The answer is copied, so a later setDialAnswer() does not alter a dial already under way.
    // The number must match exactly, after one leading T or P is taken off.
    m_dialing = m_answers.value(number, m_defaultAnswer);
    m_dialDue = now + scaled(m_dialing.delayMs);
}

void HayesModem::finishDial()
{
    // Cleared first, so that the next tick() does not finish the same dial again.
    m_dialDue.reset();
    const DialAnswer& a = m_dialing;
    switch (a.kind) {
    case DialAnswer::Connect:
        m_connected = true;
        m_dataMode = true;
        m_speed = a.speed;
        m_plusCount = 0;
        // X0 reports a bare CONNECT, code 1. Higher levels add the speed: 28800 with "/ARQ" gives
        // "CONNECT 28800/ARQ", or 64 in numeric mode.
        if (m_xLevel == 0)
            result(ConnectCode, "CONNECT");
        else
            result(connectCode(a.speed), "CONNECT " + QByteArray::number(a.speed) + a.suffix);
        break;
    case DialAnswer::Busy:
        // Below X3 a busy line is reported as NO CARRIER; a missing dial tone is named at X2 and
        // X4 only.
        if (m_xLevel >= 3)
            result(BusyCode, "BUSY");
        else
            result(NoCarrierCode, "NO CARRIER");
        break;
    case DialAnswer::NoDialtone:
        if (m_xLevel == 2 || m_xLevel == 4)
            result(NoDialtoneCode, "NO DIALTONE");
        else
            result(NoCarrierCode, "NO CARRIER");
        break;
    case DialAnswer::NoCarrier:
        result(NoCarrierCode, "NO CARRIER");
        break;
    case DialAnswer::NoAnswer:
        result(NoAnswerCode, "NO ANSWER");
        break;
    case DialAnswer::Error:
        result(ErrorCode, "ERROR");
        break;
    case DialAnswer::Silent:
        break;
    case DialAnswer::Raw:
        if (a.connects) {
            m_connected = true;
            m_dataMode = true;
            m_speed = a.speed;
            m_plusCount = 0;
        }
        // The text goes out as it stands with a CR, whatever the V setting; Q1 still silences it.
        if (!m_quiet)
            m_io.toLine(a.text + '\r', 0);
        break;
    case DialAnswer::EmptyLines:
        for (int i = 0; i < a.repeat; ++i)
            m_io.toLine("\r", i * a.gapMs);
        break;
    }
}

void HayesModem::dataBytes(const QByteArray& bytes, Clock::time_point now)
{
    const auto guard = scaled(guardMs());
    const char escape = static_cast<char>(m_s.value(2, 43));
    QByteArray pass;
    for (const char c : bytes) {
        // The bytes of one call share `now`, so only the first can follow a silence: "+++" in one
        // call after a quiet guard time is held back, while in "a+++" the first plus has no
        // silence before it and all of it is data.
        const bool quietBefore = now - m_lastByte >= guard;
        m_lastByte = now;
        if (c == escape && m_answersEscape && m_plusCount < 3 &&
            (m_plusCount == 0 ? quietBefore : now - m_lastPlus < guard)) {
            ++m_plusCount;
            m_lastPlus = now;
            // The third character only starts the closing guard time; a further byte before it
            // ends cancels the escape and releases the three.
            if (m_plusCount == 3)
                m_escapeDue = now + guard;
            continue;
        }
        // Not an escape after all: what was held back is data.
        pass.append(QByteArray(m_plusCount, escape));
        m_plusCount = 0;
        m_escapeDue.reset();
        pass.append(c);
    }
    if (!pass.isEmpty())
        m_io.toController(pass);
}

void HayesModem::tick(Clock::time_point now)
{
    if (m_dialDue && now >= *m_dialDue)
        finishDial();
    // The escape characters are dropped here and never reach the controller. m_connected stays
    // set, so ATO can return to the data.
    if (m_escapeDue && now >= *m_escapeDue) {
        m_escapeDue.reset();
        m_plusCount = 0;
        m_dataMode = false;
        result(Ok, "OK");
    }
}

std::optional<HayesModem::Clock::time_point> HayesModem::nextDeadline() const
{
    if (m_dialDue && m_escapeDue)
        return std::min(*m_dialDue, *m_escapeDue);
    return m_dialDue ? m_dialDue : m_escapeDue;
}

// Sends no result itself; a caller that wants one reports it afterwards.
void HayesModem::hangUp()
{
    m_connected = false;
    m_dataMode = false;
    m_plusCount = 0;
    m_escapeDue.reset();
}

void HayesModem::remoteHangUp()
{
    if (!m_connected)
        return;
    hangUp();
    result(NoCarrierCode, "NO CARRIER");
}

void HayesModem::setDtr(bool on)
{
    // Only real changes count, so setting the same level again is not recorded and cannot hang up
    // twice.
    if (on == m_dtr)
        return;
    m_dtr = on;
    m_dtrChanges.append(on);
    if (on)
        return;
    // &D2 hangs up on a drop of DTR, &D3 resets as well.
    if (m_dtrMode >= 2)
        hangUp();
    // factory() puts m_dtrMode back to 2, so after this reset the next drop only hangs up, unless
    // &D3 is set again.
    if (m_dtrMode == 3)
        factory();
}

} // namespace sim
