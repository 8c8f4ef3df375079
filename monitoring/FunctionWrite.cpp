/*
 * Holds the stateless helpers around a write to a controller: they map a value-row column to its
 * record field and mask bit, split an address into its shadow-file name, compose the log line and
 * copy the written text to the shadow file. MaskOfColumn and FieldOfColumn must keep the same
 * column order, or a write would send one field under the mask of another. Log and KeepShadow both
 * test for an access code, through IsKeyCode or IsKeyCodeValue, before they pass a changed value
 * on.
 */
#include "monitoring/FunctionWrite.h"

#include "datastore/FunctiesQuery.h"
#include "datastore/Orvelix_db.h"
#include "link/Blanks.h"
#include "link/FieldMask.h"
#include "link/FunctionRecord.h"
#include "link/RequestTrace.h"
#include "link/TextNumber.h"
#include "platform/MessageBox.h"
#include "platform/MessageFormat.h"
#include "platform/StringTable.h"
#include "shell/LinkFailureLog.h"
#include "shell/Logfile.h"
#include "shell/setup.h"

namespace {
constexpr unsigned kIdInstallationLog = 63324;
constexpr int kWriteMode = 2;
} // namespace

// 02KL:00:05 has 10 characters, so the subsystem is read at 0, the group at 2 and the number at 8;
// KL:00:05 has its group at 0 and its number at 6. More than 8 characters counts as prefixed, so a
// mark behind a bare address must be cut off first, as IsKeyCode does.
FunctionWrite::ShadowName FunctionWrite::ShadowNameOf(const QString& address, int subsystem)
{
    ShadowName name;
    const bool prefixed = address.size() > 8;
    name.subsystem = prefixed ? TextNumber::decimalAt(address, 0, 2) : subsystem;
    name.group = prefixed ? address.mid(2, 5) : address.left(5);
    name.number = TextNumber::decimalAt(address, prefixed ? 8 : 6, 2);
    return name;
}

bool FunctionWrite::IsKeyCodeValue(const ShadowName& name, quint8 mask)
{
    // Only the two value fields can hold the code; the description and input functions of the same
    // address are handled as ordinary text.
    if (!(mask & (FieldMask::Inv3 | FieldMask::Inv4)))
        return false;
    // The key level of the large and QM5 models, and of the small ones.
    return (name.group == QLatin1String("SE:00") && name.number == 3) ||
           (name.group == QLatin1String("I0:00") && name.number == 0);
}

bool FunctionWrite::IsKeyCode(const QString& address, int col)
{
    if (col != 1 && col != 2)
        return false;
    // A shown address may carry its subsystem in front and a mark behind.
    const bool prefixed =
        address.size() >= 10 && TextNumber::isDigit(address, 0) && TextNumber::isDigit(address, 1);
    // Cut to the bare 8 characters, so 02SE:00:03* is tested as SE:00:03. The subsystem plays no
    // part in the test, hence the 0.
    return IsKeyCodeValue(ShadowNameOf(prefixed ? address.mid(2, 8) : address.left(8), 0),
                          MaskOfColumn(col));
}

// Column 4 and every number outside 0 to 3 fall to the default; FieldOfColumn does the same.
quint8 FunctionWrite::MaskOfColumn(int col)
{
    switch (col) {
    case 0:
        return FieldMask::Omsch;
    case 1:
        return FieldMask::Inv3;
    case 2:
        return FieldMask::Inv4;
    case 3:
        return FieldMask::Ing3;
    default:
        return FieldMask::Ing4;
    }
}

// The reference points into the given record, so it must not outlive that record.
QString& FunctionWrite::FieldOfColumn(FunctionRecord& r, int col)
{
    switch (col) {
    case 0:
        return r.OMSCH;
    case 1:
        return r.INV_3;
    case 2:
        return r.INV_4;
    case 3:
        return r.ING_3;
    default:
        return r.ING_4;
    }
}

quint8 FunctionWrite::PrepareBlock(FunctionRecord& record, int col, bool block)
{
    const QString flag = block ? QStringLiteral("1") : QStringLiteral("0");
    if (col == 1) {
        record.INV_3 = flag;
        return FieldMask::Inv3;
    }
    record.INV_4 = flag;
    return FieldMask::Inv4;
}

// Blocking turns 12.5 into 12.5B. Unblocking takes "12.5 B" to "12.5 " and then to 12.5; a text
// without a final B comes back unchanged.
QString FunctionWrite::BlockedShadowText(QString shown, bool block)
{
    if (block)
        return shown + QLatin1Char('B');
    if (shown.endsWith(QLatin1Char('B'))) {
        shown.chop(1);
        shown = Blanks::trimmed(shown);
    }
    return shown;
}

bool FunctionWrite::QM5CannotBlock(const QString& address, int col)
{
    bool io = false;
    for (const char* group : {"DI", "DO", "AI", "AO"})
        io = io || address.contains(QLatin1String(group));
    return !(col == 1 && io);
}

QString FunctionWrite::LoggedAddress(const QString& address, int col)
{
    QString logged = address;
    if ((col == 2 || col == 4) && logged.size() >= 3)
        logged[logged.size() - 3] = QLatin1Char('-');
    return logged;
}

QString FunctionWrite::Log(Logfile& log, const datastore::Orvelix_db& installation,
                           unsigned actionId, const QString& address, int col, const QString& value)
{
    const QString logged = LoggedAddress(address, col);
    const QString shown =
        actionId == kChanged && IsKeyCode(address, col) ? RequestTrace::Hidden : value;
    // A block names the address only; the text after it is not used then.
    const QString action = platform::formatMessage(platform::LoadString(actionId), {logged, shown});
    return LogAction(log, installation, action);
}

QString FunctionWrite::LogAction(Logfile& log, const datastore::Orvelix_db& installation,
                                 const QString& action)
{
    QString text;
    log.WriteLog(-1, installation.m_InstalNr, installation.m_Naam, action, &text, QString(),
                 kIdInstallationLog);
    return text;
}

QString FunctionWrite::LogFailure(Logfile& log, const datastore::Orvelix_db& installation,
                                  unsigned messageId, const QString& address)
{
    return LogAction(log, installation, platform::FormatString(messageId, {address}));
}

QString FunctionWrite::ReportRefusal(Logfile& log, const datastore::Orvelix_db& installation,
                                     const setup& settings, unsigned messageId,
                                     const QString& address)
{
    // Logged first, because the box shows the very text that the log line got.
    const QString text = LogAction(
        log, installation, LinkFailureLog::Text(installation, settings, messageId, address));
    platform::MessageBox(text, platform::MB_ICONEXCLAMATION);
    return text;
}

void FunctionWrite::KeepShadow(const setup& settings, int instalNr, const ShadowName& name,
                               quint8 mask, const QString& text)
{
    // Just the setting value 1 turns the copy on.
    if (settings.m_KeepShadowCurrent != 1 || IsKeyCodeValue(name, mask))
        return;
    datastore::FunctiesQuery shadow;
    // The call wants places for the former record and a message number; neither is looked at
    // afterwards.
    FunctionRecord before;
    int messageId = 0;
    shadow.GetSetShadowFunction(kWriteMode, instalNr, name.subsystem, name.group, name.number, mask,
                                text, 0, before, messageId);
}
