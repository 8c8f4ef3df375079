#pragma once

#include <QByteArray>
#include <QtGlobal>

// The classification of a console reply screen by the length and first character of its
// lines, without the line: a function line of 52 or 55 characters (75 or 78 with the input
// functions shown), optionally after a header line that starts with a blank, the short
// 42-character layout, and the line of a Seralo ("3MK:").
class ConsoleScreenState
{
public:
    enum : int
    {
        NotAScreen = -1,
        Short = 0,         // 42 characters, or a Seralo line
        Plain = 1,         // no header texts, no input functions
        Inputs = 2,        // input functions shown
        Headers = 3,       // header texts shown
        HeadersInputs = 4, // both
    };
    static constexpr unsigned UnknownLength = 63006;
    static constexpr unsigned NotAccepted = 63023;
    static constexpr unsigned Refused = 63054; // the controller answered '/'

    struct Verdict
    {
        bool accepted = false;
        bool headerLine = false; // a header line: the function line follows
        int state = Plain;
        unsigned id = 0;
    };

    // The first line of a reply. A function line that came with a stray blank in front loses
    // it here.
    static Verdict firstLine(QByteArray* line, int maxLength);
    // The function line after a header line. `repairLostZero`: the byte after the header's CR
    // was taken by the linefeed check, so a line that starts with the cursor digit and is one
    // short gets its '0' back.
    static Verdict functionLine(QByteArray* line, bool repairLostZero);

    // The layout a field mask needs: header texts for bits 0x40 or 0x80, input functions for
    // bits 0x10 or 0x20.
    static bool wantsHeaders(quint8 mask) { return (mask & 0xC0) != 0; }
    static bool wantsInputs(quint8 mask) { return (mask & 0x30) != 0; }
    static bool fits(int state, quint8 mask);

private:
    static Verdict refusal(char first, int state);
};
