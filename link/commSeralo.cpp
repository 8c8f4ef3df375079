/*
 * Exchanges short commands with a Seralo and accepts or refuses the lines that come back by what
 * they contain. ReadIdentity and SendAndExpect empty the line before they write; TransactSeralo
 * does so only after a failed try, and carries out a write as a read of the function followed by
 * the value.
 */
#include "link/comm.h"

#include "link/ControlCharacters.h"
#include "link/ControllerCommand.h"
#include "platform/Clock.h"
#include "platform/Win1252.h"

#include <algorithm>

using platform::Clock;

namespace {

const QString kSeralo = QStringLiteral("Seralo");

} // namespace

bool comm::ReadIdentity(QString* identity, unsigned* id)
{
    if (!Drain(100, id))
        return false;
    *id = 0;
    if (!WriteText("ID\r", id))
        return false;
    QByteArray line;
    int length = 0;
    if (!ReadLine(&line, &length, false, id))
        return false;
    const QString text = platform::fromWin1252(line);
    if (text.contains(kSeralo) && !line.isEmpty() && line.at(0) >= '0' && line.at(0) <= '9') {
        *identity = text;
        *id = 0;
        return true;
    }
    // True comes back here with *id set and *identity untouched, so the result alone does not say
    // that an identity was read.
    if (line.contains("MK:0")) {
        *id = kSeraloVersion100; // a Seralo of version 1.00 has no identity command
        return true;
    }
    return fail(id, line.contains("nummer") ? kSeraloPassword : kTransparentFailed);
}

bool comm::SendAndExpect(const QByteArray& text, const QString& expected, unsigned* id)
{
    // No CR is added here, so one that the device needs must be in the text and counts among the
    // ten bytes.
    if (text.size() > 10)
        return fail(id, kWriteCountWrong);
    if (!Drain(100, id))
        return false;
    *id = 0;
    if (!WriteText(text.constData(), id))
        return false;
    for (int i = 0; i < 3; ++i) {
        QByteArray line;
        int length = 0;
        unsigned code = 0;
        // A line cut short by a time-out is still searched.
        const bool read = ReadLine(&line, &length, false, &code);
        if (platform::fromWin1252(line).contains(expected)) {
            unsigned ignored = 0;
            Drain(100, &ignored);
            *id = 0;
            return true;
        }
        if (!read && i == 2)
            return fail(id, code);
    }
    return fail(id, kTransparentFailed);
}

bool comm::TransactSeralo(quint8 command, quint8 fieldMask, FunctionRecord* record, int retries,
                          unsigned* id)
{
    Q_UNUSED(fieldMask);
    if (command != MK_READ_M_RET && command != MK_WRITE_M_RET)
        return fail(id, kNoConsoleForm);
    QString value;
    if (command == MK_WRITE_M_RET) {
        const QString given = record->INV_3;
        // Cleared before the checks, so a refused value leaves INV_3 empty.
        record->INV_3.clear();
        if (!EncodeValueText(given, &value, kSeralo))
            return fail(id, kSeraloValueRefused);
        if (ControlCharacters::any(value))
            return fail(id, kControlCharacter);
    }
    const QString address = record->FUNCTIE;
    if (ControlCharacters::any(address))
        return fail(id, kControlCharacter);
    QByteArray request = platform::toWin1252(address) + "#\r";
    bool valueSent = false;
    // One count of tries serves the read and the write.
    for (int failed = 0;;) {
        if (!WriteText(request.constData(), id))
            return false;
        QByteArray line;
        int length = 0;
        unsigned code = 0;
        const bool read = ReadLine(&line, &length, false, &code);
        const QString text = platform::fromWin1252(line);
        if (read && line.startsWith("03") && text.contains(address)) {
            // Both answers fill the record, so after a write INV_3 shows what the device returned
            // for the value, not what was given. Characters 2-9, 12-41 and 42-101 are taken, fewer
            // from a short line.
            record->FUNCTIE = text.mid(2, 8);
            record->OMSCH = text.mid(12, 30);
            record->INV_3 = text.mid(42, 60);
            *id = 0;
            if (command == MK_READ_M_RET || valueSent)
                return true;
            // From here on a failed try repeats the value, not the address.
            request = platform::toWin1252(value) + "$\r";
            valueSent = true;
            continue;
        }
        // With retries = 3, two failures on the read leave one attempt for the value: its first
        // failure makes the count 3 and ends the call.
        if (++failed >= std::max(retries, 1))
            return fail(id, read ? kFunctionNotReturned : code);
        Clock::pause(100);
        unsigned ignored = 0;
        if (read)
            Drain(160, &ignored);
        else if (code != kRefusedWithSlash)
            Drain(100, &ignored);
    }
}
