/*
 * Sorts a console reply into one of the screen layouts, or refuses it with a message id. The
 * caller passes the first line to firstLine; if the verdict says headerLine, the next line goes to
 * functionLine, which settles the layout. Both may edit the line they are given, but nothing is
 * remembered between calls. The resulting state can be held against a field mask with fits.
 */
#include "link/ConsoleScreenState.h"

namespace {

bool isOneOf(qsizetype length, std::initializer_list<int> lengths)
{
    for (const int l : lengths)
        if (length == l)
            return true;
    return false;
}

bool isCursorDigit(char c)
{
    return c == '3' || c == '4';
}

} // namespace

ConsoleScreenState::Verdict ConsoleScreenState::refusal(char first, int state)
{
    Verdict v;
    v.state = state;
    v.id = first == '/' ? Refused : NotAccepted;
    return v;
}

ConsoleScreenState::Verdict ConsoleScreenState::firstLine(QByteArray* line, int maxLength)
{
    // This comes before the length is taken: a 53-character line starting " 03" shrinks to 52 and
    // is recognised. A header line lacks this pattern and keeps the blank that identifies it
    // below.
    if (line->size() >= 3 && line->at(0) == ' ' && (line->at(1) == '0' || line->at(1) == '/') &&
        isCursorDigit(line->at(2))) {
        qsizetype blanks = 0;
        while (blanks < line->size() && line->at(blanks) == ' ')
            ++blanks;
        line->remove(0, blanks);
    }
    const qsizetype length = line->size();
    const char first = line->isEmpty() ? '\0' : line->at(0);
    Verdict unknown;
    unknown.state = NotAScreen;
    unknown.id = UnknownLength;
    if (length >= maxLength || length == 15)
        return unknown;
    if (line->contains("3MK:")) {
        if (length < 43)
            return unknown;
        if (first != '0')
            return refusal(first, Short);
        return {true, false, Short, 0};
    }
    if (!isOneOf(length, {42, 52, 55, 75, 78}))
        return unknown;
    if (length == 42) {
        if (first != '0')
            return refusal(first, Short);
        return {true, false, Short, 0};
    }
    // A header line is neither accepted nor refused: id stays 0, so the caller has to look at
    // headerLine as well.
    if (first == ' ')
        return {false, true, Plain, 0};
    if (first != '0')
        return refusal(first, Plain);
    return {true, false, length >= 75 ? Inputs : Plain, 0};
}

ConsoleScreenState::Verdict ConsoleScreenState::functionLine(QByteArray* line, bool repairLostZero)
{
    // The four lengths are the valid ones less one, so 51 becomes 52 and 74 becomes 75.
    if (repairLostZero && !line->isEmpty() && isCursorDigit(line->at(0)) &&
        isOneOf(line->size(), {51, 54, 74, 77}))
        line->prepend('0');
    const char first = line->isEmpty() ? '\0' : line->at(0);
    if (first != '0')
        return refusal(first, Plain);
    if (!isOneOf(line->size(), {52, 55, 75, 78}))
        return refusal('\0', Plain);
    return {true, false, line->size() >= 75 ? HeadersInputs : Headers, 0};
}

bool ConsoleScreenState::fits(int state, quint8 mask)
{
    const bool headers = wantsHeaders(mask);
    const bool inputs = wantsInputs(mask);
    switch (state) {
    case Plain:
        return !headers && !inputs;
    case Inputs:
        return !headers && inputs;
    case Headers:
        return headers && !inputs;
    case HeadersInputs:
        return headers && inputs;
    // Short and NotAScreen are not tied to a mask and pass with any.
    default:
        return true;
    }
}
