#pragma once

#include <QByteArray>

// The result of a dial as a Hayes modem reports it: a numeric code, or a verbal line that is
// turned into its code first. Tells what a line means and what a code leads to.
class ModemResultCode
{
public:
    // Message ids of the outcomes.
    static constexpr unsigned kUnexpectedOk = 63039;
    static constexpr unsigned kRing = 63033;
    static constexpr unsigned kNoCarrier = 63037;
    static constexpr unsigned kError = 63036;
    static constexpr unsigned kNoDialtone = 63034;
    static constexpr unsigned kBusy = 63035;
    static constexpr unsigned kUnknownCode = 63038;

    struct Reading
    {
        enum Kind
        {
            NoLine,      // nothing yet: an empty line, or only LFs
            Code,        // `code` holds the result code
            TooLong,     // a numeric code of more than three characters
            Information, // a CARRIER, PROTOCOL or COMPRESSION line of the modem
            Unknown,     // a line that is no result code
        };
        Kind kind = NoLine;
        int code = -1;
        // A CONNECT line with a speed text: the caller lets the line go quiet first.
        bool verbalConnectWithSpeed = false;
        QByteArray line; // the line without its leading LFs
    };

    struct Outcome
    {
        bool connected = false;
        unsigned failureId = 0; // when not connected
        // Connected: the speed of the connection, 0 to keep the stored one, -1 for code 1,
        // which is 300 only for a modem in one of the X1 to X4 modes.
        int speed = 0;
    };

    static Reading Read(const QByteArray& line);
    static Outcome OutcomeOf(int code);
    // The code of a verbal CONNECT at `speed`; -1 for a speed without one.
    static int CodeForSpeed(int speed);
};
