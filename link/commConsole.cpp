#include "link/comm.h"

#include "link/ConsoleScreenState.h"
#include "link/ControlCharacters.h"
#include "link/ControllerCommand.h"
#include "link/DegreeSign.h"
#include "link/FieldMask.h"
#include "link/FirmwareVersion.h"
#include "link/FrameCodec.h"
#include "link/FunctionAddress.h"
#include "link/ModelFamily.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Win1252.h"

#include <algorithm>
#include <array>

using platform::Clock;

namespace {

constexpr int kMaxReply = 240;

// A try repeated "as often as the retry count" is made at least once.
int triesOf(int retries)
{
    return std::max(retries, 1);
}

// The controller's degree byte as the PC shows it, and the line ended for the display.
void forDisplayOf(QByteArray* line)
{
    DegreeSign::fromControllerBytes(reinterpret_cast<quint8*>(line->data()), line->size(),
                                    kMaxReply);
    line->append("\r\n");
}

// The controller's console reader takes this many characters of a line, its CR included.
constexpr int kMaxCommandLine = 239;

// The command line of `text` ended by `end`; false with the message id when it cannot go: a
// control character would end the command early and run the rest as one of its own, and a
// line longer than the reader takes would be cut.
bool commandLine(const QString& text, const char* end, QByteArray* line, unsigned* id)
{
    if (ControlCharacters::any(text)) {
        *id = comm::kControlCharacter;
        return false;
    }
    *line = platform::toWin1252(text) + end;
    if (line->size() > kMaxCommandLine) {
        *id = FrameCodec::PayloadTooLong;
        return false;
    }
    return true;
}

// The line that selects a function; an address the console cannot read is never typed, as
// the controller would take it for another function or command.
bool selectLine(const QString& address, QByteArray* line, unsigned* id)
{
    if (!commandLine(address, "#\r", line, id))
        return false;
    if (!FunctionAddress::IsReadable(address)) {
        *id = FrameCodec::UnreadableAddress;
        return false;
    }
    return true;
}

} // namespace

bool comm::ReadReply(QByteArray* reply, int maxLength, bool forDisplay, bool checkLinefeed,
                     int* screenState, unsigned* id)
{
    *screenState = ConsoleScreenState::Plain;
    QByteArray first;
    int length = 0;
    if (!ReadLine(&first, &length, checkLinefeed, id)) {
        reply->append(first);
        return false;
    }
    ConsoleScreenState::Verdict verdict = ConsoleScreenState::firstLine(&first, maxLength);
    if (!verdict.headerLine) {
        if (forDisplay)
            forDisplayOf(&first);
        reply->append(first);
        *screenState = verdict.state;
        if (!verdict.accepted)
            return fail(id, verdict.id);
        *id = 0;
        return true;
    }

    QByteArray header = first;
    if (forDisplay)
        forDisplayOf(&header);
    else
        header.remove(0, std::find_if(header.cbegin(), header.cend(), [](char c) {
                             return c != ' ';
                         }) - header.cbegin());
    QByteArray line;
    if (!ReadLine(&line, &length, false, id)) {
        reply->append(header + line);
        return false;
    }
    verdict = ConsoleScreenState::functionLine(&line, checkLinefeed);
    if (forDisplay)
        forDisplayOf(&line);
    reply->append(forDisplay ? header + line : line + header);
    *screenState = verdict.state;
    if (!verdict.accepted)
        return fail(id, verdict.id);
    *id = 0;
    return true;
}

bool comm::SetDisplayMode(bool wantHeaders, bool wantInputFunctions, int* screenState, int retries,
                          unsigned* id)
{
    const auto inputsShown = [](int s) { return s == 2 || s == 4; };
    // Each phase sends its command until the screen shows what it is for.
    const auto run = [&](const char* command, auto done) {
        for (int sent = 0; !done(*screenState);) {
            if (sent >= triesOf(retries))
                return fail(id, kLayoutFailed);
            if (!WriteText(command, id))
                return false;
            ++sent;
            QByteArray reply;
            if (!ReadReply(&reply, kMaxReply, false, false, screenState, id))
                return false;
        }
        return true;
    };
    if (wantHeaders && *screenState < 3 && !run("H:\r", [](int s) { return s >= 3; }))
        return false;
    if (wantInputFunctions && (*screenState == 1 || *screenState == 3) &&
        !run("F:\r", [](int s) { return s != 1 && s != 3; }))
        return false;
    if (!wantHeaders && *screenState >= 3 && !run("I:\r", [](int s) { return s < 3; }))
        return false;
    if (!wantInputFunctions && inputsShown(*screenState) &&
        !run("G:\r", [=](int s) { return !inputsShown(s); }))
        return false;
    return true;
}

bool comm::SetCursor(char currentLine, int retries, unsigned* id)
{
    const char* command = currentLine == '3' ? "C:4\r" : "C:3\r";
    unsigned last = kFunctionNotReturned;
    for (int tried = 1;; ++tried) {
        if (!WriteText(command, id))
            return false;
        QByteArray reply;
        int state = 0;
        unsigned code = 0;
        const bool read = ReadReply(&reply, kMaxReply, false, false, &state, &code);
        if (read && reply.startsWith('0')) {
            *id = 0;
            return true;
        }
        last = read ? kFunctionNotReturned : code;
        if (tried >= triesOf(retries))
            return fail(id, last);
        Clock::pause(100);
    }
}

bool comm::selectFunction(const QByteArray& request, const QString& expected, int tries, int* tried,
                          QByteArray* reply, int* state, unsigned* id)
{
    for (;;) {
        ++*tried;
        if (!WriteText(request.constData(), id))
            return false;
        reply->clear();
        unsigned code = 0;
        const bool read = ReadReply(reply, kMaxReply, false, false, state, &code);
        if (read && reply->startsWith('0') && platform::fromWin1252(*reply).contains(expected)) {
            *id = 0;
            return true;
        }
        if (*tried >= tries)
            return fail(id, read ? kFunctionNotReturned : code);
        Clock::pause(100);
        // A refusal with '/' leaves nothing behind to drain. Anything else may leave the rest
        // of the answer, or a late one, on the line, socket or port, for the next try to
        // take as its own.
        if (read || code != kRefusedWithSlash) {
            unsigned ignored = 0;
            drainLine(100, &ignored);
        }
    }
}

bool comm::ReadFunctionText(FunctionRecord* record, quint8 fieldMask, const QString& model,
                            int retries, unsigned* id)
{
    QByteArray request;
    if (!selectLine(record->FUNCTIE, &request, id))
        return false;
    const int tries = triesOf(retries);
    int tried = 0;
    // A controller that keeps showing the wrong layout is not asked without end.
    for (int layouts = 0;; ++layouts) {
        QByteArray reply;
        int state = 0;
        if (!selectFunction(request, record->FUNCTIE, tries, &tried, &reply, &state, id))
            return false;
        if (state >= 1 && state <= 4 && HasLargeScreenLayout(model) &&
            !ConsoleScreenState::fits(state, fieldMask)) {
            if (layouts >= tries)
                return fail(id, kLayoutFailed);
            if (!SetDisplayMode(ConsoleScreenState::wantsHeaders(fieldMask),
                                ConsoleScreenState::wantsInputs(fieldMask), &state, retries, id))
                return false;
            continue;
        }
        QString text = platform::fromWin1252(reply);
        ParseScreenText(OUTP_M_RET, fieldMask, &text, *record, model);
        *id = 0;
        return true;
    }
}

bool comm::WriteFunctionText(FunctionRecord* record, quint8 fieldMask, const QString& model,
                             int retries, unsigned* id)
{
    const bool large = HasLargeScreenLayout(model);
    quint8 mask = fieldMask;
    // Nothing leaves before every text to be written has been checked.
    for (int field = 1; field <= 5; ++field) {
        if (FieldMask::has(mask, field) && ControlCharacters::any(record->field(field)))
            return fail(id, kControlCharacter);
    }
    // The small family has no console form for writing an input function.
    if (!large && (mask & (FieldMask::Ing3 | FieldMask::Ing4)))
        return fail(id, kNoConsoleForm);
    QByteArray select;
    if (!selectLine(record->FUNCTIE, &select, id))
        return false;
    if ((mask & FieldMask::Omsch) && !commandLine(record->OMSCH, "%\r", &select, id))
        return false;
    // The written forms of the values, and their lines; a field that cannot be written loses
    // its bit for this request (its text becomes whatever the encoding produced).
    std::array<QString, 6> written;
    std::array<QByteArray, 6> lines;
    quint8 writeMask = mask;
    for (int field = 2; field <= 5; ++field) {
        if (!FieldMask::has(mask, field))
            continue;
        if (!EncodeValueText(record->field(field), &written[field], model))
            writeMask &= static_cast<quint8>(~FieldMask::bit(field));
        else if (!commandLine(written[field], large ? (field >= 4 ? "@\r" : "$\r") : "\r",
                              &lines[field], id))
            return false;
    }

    if (mask & FieldMask::Omsch) {
        // Select the function in the layout the mask needs; the caller's texts stay.
        FunctionRecord shown = *record;
        if (!ReadFunctionText(&shown, mask, model, retries, id))
            return false;
    }
    for (int field = 2; field <= 5; ++field) {
        if (FieldMask::has(mask, field))
            record->field(field) = written[field];
    }
    mask = writeMask;

    QByteArray reply;
    int state = 0;
    int tried = 0;
    if (!selectFunction(select, record->FUNCTIE, triesOf(retries), &tried, &reply, &state, id))
        return false;
    char cursor = reply.size() > 1 ? reply.at(1) : '3';

    for (int field = 2; field <= 5; ++field) {
        if (!FieldMask::has(mask, field))
            continue;
        const char line = (field == 2 || field == 4) ? '3' : '4';
        if (cursor != line) {
            unsigned ignored = 0;
            if (!SetCursor(cursor, retries, &ignored))
                return fail(id, kCursorFailed);
            cursor = line;
        }
        const QByteArray& text = lines[field];
        for (int tries = 1;; ++tries) {
            if (!WriteText(text.constData(), id))
                return false;
            QByteArray answer;
            unsigned code = 0;
            const bool read = ReadReply(&answer, kMaxReply, false, false, &state, &code);
            const QString shown = platform::fromWin1252(answer);
            if (read && answer.startsWith('0') &&
                (shown.contains(record->FUNCTIE) || shown.contains(QLatin1String("CR")) ||
                 shown.contains(QLatin1String("LU")))) {
                *id = 0;
                if (answer.size() > 1)
                    cursor = answer.at(1);
                break;
            }
            if (tries >= triesOf(retries))
                return fail(id, read ? kFunctionNotReturned : code);
            Clock::pause(100);
            if (read) {
                platform::Beep();
            } else if (code != kRefusedWithSlash) {
                unsigned ignored = 0;
                drainLine(100, &ignored);
            }
        }
    }
    *id = 0;
    return true;
}

int comm::transactConsole(quint8 command, quint8 fieldMask, FunctionRecord& record,
                          const QString& version, const QString& model, int attempts,
                          unsigned* messageId)
{
    switch (command) {
    case INP_M_RET:
        return WriteFunctionText(&record, fieldMask, model, attempts, messageId);
    case OUTP_M_RET:
        return ReadFunctionText(&record, fieldMask, model, attempts, messageId);
    case BLOK_M_RET: {
        // Blocking is a write of "B:1" or "B:0" on display line 3 or 4.
        quint8 mask = fieldMask;
        const int field = (mask & FieldMask::Inv3) ? 2 : (mask & FieldMask::Inv4) ? 3 : -1;
        if (field < 0) {
            mask = 0;
        } else {
            QString& value = record.field(field);
            mask &=
                FieldMask::bit(field) | static_cast<quint8>(~(FieldMask::Inv3 | FieldMask::Inv4));
            if (value == QLatin1String("1") || value == QLatin1String("0"))
                value = QStringLiteral("B:") + value;
            else
                mask &= static_cast<quint8>(~FieldMask::bit(field));
        }
        if ((mask & (FieldMask::Inv3 | FieldMask::Inv4)) == 0)
            return 1; // nothing to block: the id stays 0
        return WriteFunctionText(&record, mask, model, attempts, messageId);
    }
    case DISP_AL_M_RET:
        return ShowAlarmsText(&record, messageId);
    case GET_CNF:
        return ReadConfigText(&record, attempts, messageId);
    case ALREQ_M_RET:
        return FetchAlarmText(&record.TEKST, messageId);
    case RAMPL_CUR_M_RET:
    case RAMPL_PREV_M_RET:
    case RAMPL_NEXT_M_RET: {
        QString page = command == RAMPL_CUR_M_RET    ? QStringLiteral("R:0")
                       : command == RAMPL_PREV_M_RET ? QStringLiteral("R:-1")
                                                     : QStringLiteral("R:1");
        if (FirmwareVersion::from(version, QStringLiteral("5.00")))
            page += QString::asprintf(":%02d", fieldMask);
        record.INV_3.clear();
        record.INV_4.clear();
        return SendConsoleCommand(page + QLatin1Char('\r'), &record.INV_3, &record.INV_4, version,
                                  messageId);
    }
    case ID_M_RET:
        return SendIdText(&record.TEKST, messageId);
    case COP_M_RET:
    case DEF_M_RET:
        if (record.TEKST.isEmpty())
            return fail(messageId, kNumberMissing);
        return command == COP_M_RET ? SendCop(&record.TEKST, messageId)
                                    : SendDef(&record.TEKST, messageId);
    default:
        *messageId = kNoConsoleForm;
        return 0;
    }
}
