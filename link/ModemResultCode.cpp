/*
 * Turns a modem's answer into a numeric result code and that code into an outcome. Read handles
 * the line, numeric or verbal, and uses CodeForSpeed to bring a CONNECT with a speed to the same
 * code a numeric modem would send. OutcomeOf then decides on the code alone, so both kinds of
 * modem share one set of rules. It keeps no state between calls.
 */
#include "link/ModemResultCode.h"

#include <array>
#include <utility>

namespace {

// Connect codes with a speed of their own, and their speeds.
// (The verbal 600 is code 1; 32000 to 56000 are the codes 165 to 177.)
constexpr std::array<std::pair<int, int>, 19> kSpeeds{{
    {5, 1200},   {10, 2400},  {11, 4800},  {12, 9600},  {132, 9600}, {13, 7200}, {14, 12000},
    {15, 14400}, {16, 19200}, {17, 38400}, {18, 57600}, {19, 115200}, {59, 16800},
    {61, 21600}, {62, 24000}, {63, 26400}, {64, 28800}, {84, 33600}, {91, 31200},
}};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Codes that mean a connection but name no speed; OutcomeOf leaves the speed at 0 for them.
bool keepsSpeed(int code)
{
    if (code >= 20 && code <= 58)
        return true;
    switch (code) {
    case 60:
    case 66:
    case 67:
    case 69:
    case 70:
    case 77:
    case 80:
    case 81:
        return true;
    default:
        return false;
    }
}

} // namespace

int ModemResultCode::CodeForSpeed(int speed)
{
    if (speed == 600)
        return 1;
    // 56000 gives 165 + 12 = 177. The remainder test lets 33600 through to the table, where it is
    // code 84.
    if (speed >= 32000 && speed <= 56000 && speed % 2000 == 0)
        return 165 + (speed - 32000) / 2000;
    for (const auto& [code, s] : kSpeeds) {
        // 132 is the second numeric code of 9600; the verbal 9600 is 12.
        if (s == speed && code != 132)
            return code;
    }
    return -1;
}

ModemResultCode::Reading ModemResultCode::Read(const QByteArray& raw)
{
    Reading r;
    QByteArray line = raw;
    while (line.startsWith('\n'))
        line.remove(0, 1);
    r.line = line;
    if (line.isEmpty())
        return r;

    if (isDigit(line.at(0))) {
        // The whole remaining line is measured, not just its digits, so "1200" is refused here.
        if (line.size() > 3) {
            r.kind = Reading::TooLong;
            return r;
        }
        int code = 0;
        for (const char c : line) {
            if (!isDigit(c))
                break;
            code = code * 10 + (c - '0');
        }
        r.kind = Reading::Code;
        r.code = code;
        return r;
    }

    r.kind = Reading::Code;
    if (line.endsWith("CONNECT")) {
        r.code = 1;
        return r;
    }
    if (const qsizetype at = line.indexOf("CONNECT"); at >= 0) {
        // Eight characters after the word are enough for the speed: "CONNECT 9600/ARQ" leaves
        // "9600/AR", the digits 9600 and so code 12.
        QByteArray speedText = line.mid(at + 7, 8).trimmed();
        qsizetype digits = 0;
        while (digits < speedText.size() && isDigit(speedText.at(digits)))
            ++digits;
        speedText.truncate(digits);
        r.code = speedText.isEmpty() ? -1 : CodeForSpeed(speedText.toInt());
        r.verbalConnectWithSpeed = true;
        return r;
    }
    static const std::array<std::pair<const char*, int>, 6> words{{
        {"OK", 0},
        {"RING", 2},
        {"ERROR", 4},
        {"NO DIALTONE", 6},
        {"NO CARRIER", 3},
        {"BUSY", 7},
    }};
    // Must come before the CARRIER test below, or "NO CARRIER" would pass as mere information
    // instead of code 3.
    for (const auto& [word, code] : words) {
        if (line.contains(word)) {
            r.code = code;
            return r;
        }
    }
    if (line.contains("CARRIER") || line.contains("PROTOCOL") || line.contains("COMPRESSION")) {
        r.kind = Reading::Information;
        return r;
    }
    r.kind = Reading::Unknown;
    return r;
}

ModemResultCode::Outcome ModemResultCode::OutcomeOf(int code)
{
    static constexpr std::array<std::pair<int, unsigned>, 6> failures{{
        {0, kUnexpectedOk},
        {2, kRing},
        {3, kNoCarrier},
        {4, kError},
        {6, kNoDialtone},
        {7, kBusy},
    }};
    Outcome o;
    for (const auto& [c, id] : failures) {
        if (c == code) {
            o.failureId = id;
            return o;
        }
    }
    // Assumed for what is no listed failure, and taken back at the end for a code that no table
    // knows.
    o.connected = true;
    if (code == 1) {
        o.speed = -1;
        return o;
    }
    if (code >= 165 && code <= 177) {
        // Code 170 gives 32000 + 5 * 2000 = 42000, the reverse of CodeForSpeed.
        o.speed = 32000 + (code - 165) * 2000;
        return o;
    }
    for (const auto& [c, speed] : kSpeeds) {
        if (c == code) {
            o.speed = speed;
            return o;
        }
    }
    if (keepsSpeed(code))
        return o;
    // Code 8 ends here, and so does the -1 that Read gives for a CONNECT with a speed it cannot
    // place.
    o.connected = false;
    o.failureId = kUnknownCode;
    return o;
}
