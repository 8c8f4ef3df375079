/*
 * Sends single console commands and turns the controller's answer into text for the caller. Each
 * request writes its command, gives up if that fails, then reads the answer and converts it from
 * Windows-1252. A line starting with '/' becomes kConsoleRefused for the configuration, COP and
 * DEF requests, while SendConsoleCommand and SendIdText hand back whatever line came. Only
 * ReadConfigText repeats its command; the others leave a second try to the caller.
 */
#include "link/comm.h"

#include "link/FirmwareVersion.h"
#include "link/TextNumber.h"
#include "platform/Clock.h"
#include "platform/Win1252.h"

#include <algorithm>

using platform::Clock;

namespace {

constexpr char kStx = 0x02;
constexpr char kNak = 0x15;
// The alarm record the controller sends after STX, STX included.
constexpr int kAlarmRecordLength = 51;

} // namespace

bool comm::ReadConfigText(FunctionRecord* record, int retries, unsigned* id)
{
    for (int tried = 1;; ++tried) {
        if (!WriteText("DEF -20\r", id))
            return false;
        QByteArray line;
        int length = 0;
        unsigned code = 0;
        if (ReadLine(&line, &length, false, &code)) {
            // A refusal is a complete answer, so it ends the request at once; only a failed read
            // is tried again.
            if (line.startsWith('/'))
                return fail(id, kConsoleRefused);
            record->TEKST = platform::fromWin1252(line);
            *id = 0;
            return true;
        }
        if (tried >= std::max(retries, 1))
            return fail(id, code);
        Clock::pause(100);
        // The rest of a late answer must be gone before the command is repeated, or the next try
        // would read it as its own.
        unsigned ignored = 0;
        Drain(100, &ignored);
    }
}

bool comm::ShowAlarmsText(FunctionRecord* record, unsigned* id)
{
    if (!WriteText("A:1\r", id))
        return false;
    QByteArray reply;
    int state = 0;
    if (!ReadReply(&reply, 240, false, false, &state, id))
        return false;
    record->TEKST = platform::fromWin1252(reply);
    *id = 0;
    return true;
}

bool comm::SendConsoleCommand(const QString& command, QString* line3, QString* line4,
                              const QString& version, unsigned* id)
{
    // The limit counts the CR: "R:-1:05\r" is 8 characters and goes out, "R:-1:100\r" is 9 and is
    // refused before anything is sent.
    if (command.size() >= 9)
        return fail(id, kNoConsoleForm);
    if (!WriteText(platform::toWin1252(command).constData(), id))
        return false;
    QByteArray line;
    int length = 0;
    if (!ReadLine(&line, &length, false, id))
        return false;
    *line3 = platform::fromWin1252(line);
    // Only a first line of exactly 73 announces a second one here. In other cases line4 keeps what
    // the caller put in it.
    if (FirmwareVersion::from(version, QStringLiteral("2.00")) && length == 73) {
        line.clear();
        if (!ReadLine(&line, &length, false, id))
            return false;
        *line4 = platform::fromWin1252(line);
    }
    *id = 0;
    return true;
}

bool comm::SendIdText(QString* text, unsigned* id)
{
    if (!WriteText("ID\r", id))
        return false;
    text->clear();
    QByteArray line;
    int length = 0;
    // The text is set even when the read fails, so the caller sees the part that arrived.
    const bool read = ReadLine(&line, &length, false, id);
    *text = platform::fromWin1252(line);
    if (read)
        *id = 0;
    return read;
}

namespace {

// The answer to COP and DEF: a line that does not start with '/'.
bool numberCommand(comm& link, const QByteArray& command, QString* text, unsigned* id)
{
    if (!link.WriteText(command.constData(), id))
        return false;
    // From here the number passed in is lost: text holds the answer, also when that answer is a
    // refusal.
    text->clear();
    QByteArray line;
    int length = 0;
    if (!link.ReadLine(&line, &length, false, id))
        return false;
    *text = platform::fromWin1252(line);
    if (line.startsWith('/')) {
        *id = comm::kConsoleRefused;
        return false;
    }
    *id = 0;
    return true;
}

} // namespace

bool comm::SendCop(QString* text, unsigned* id)
{
    const int number = TextNumber::decimal(QStringView(*text).left(6));
    return numberCommand(*this, "COP " + QByteArray::number(number) + '\r', text, id);
}

bool comm::SendDef(QString* text, unsigned* id)
{
    // Four characters are just enough for the longest number let through, -666.
    const int number = TextNumber::decimal(QStringView(*text).left(4));
    if (number != 0 && number != -1 && number != -7 && number != -666)
        return fail(id, kDefNumberRefused);
    return numberCommand(*this, "DEF " + QByteArray::number(number) + '\r', text, id);
}

bool comm::FetchAlarmText(QString* text, unsigned* id)
{
    unsigned ignored = 0;
    FlushPort(&ignored);
    if (!WriteText("\x05\r", id))
        return false;
    text->clear();
    QByteArray line;
    int length = 0;
    if (!ReadLine(&line, &length, false, id))
        return false;
    // STX is looked for before NAK, so a NAK byte in a line that also holds a record does not
    // count as the end of the alarms.
    const qsizetype stx = line.indexOf(kStx);
    if (stx >= 0) {
        if (stx > 0) {
            // Something came before the record: end that line and let it go.
            FlushPort(&ignored);
            WriteText("\r", &ignored);
            Drain(100, &ignored);
        }
        *text = platform::fromWin1252(line.mid(stx, kAlarmRecordLength));
        // The record is already copied, so a failure to acknowledge it with ACK (0x06) does not
        // turn the result into an error.
        FlushPort(&ignored);
        WriteText("\x06\r", &ignored);
        *id = 0;
        return true;
    }
    if (line.contains(kNak))
        return fail(id, kNoAlarmsLeft);
    return fail(id, line.isEmpty() ? kNoAlarmAnswer : kWrongAlarmAnswer);
}
