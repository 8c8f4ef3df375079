/*
 * Writes controller requests and replies to the log as one readable line each. traceSend and
 * traceReceive differ in their prefix alone; both leave the text to DescribeRequest, which asks
 * hidesField about each masked field before its value is added.
 */
#include "link/RequestTrace.h"

#include "link/ControllerCommand.h"
#include "link/FieldMask.h"

Q_LOGGING_CATEGORY(lcRequestTrace, "ovelt.link.trace", QtInfoMsg)

const QString RequestTrace::Hidden = QStringLiteral("****");

namespace {

// The functions that take an access code: the key level of the large and QM5 models, of the
// small models and of a Seralo.
bool isKeyLevelFunction(const QString& address)
{
    // An address of more than 8 characters loses its first two, so "01SE:00:03" is compared as
    // "SE:00:03". Upper case makes a code typed to a lower-case address hidden as well.
    const QString plain = (address.size() > 8 ? address.mid(2) : address).toUpper();
    return plain == QLatin1String("SE:00:03") || plain == QLatin1String("I0:00:00") ||
           plain == QLatin1String("MK:00:07");
}

} // namespace

bool RequestTrace::hidesField(int command, int field, const FunctionRecord& record)
{
    if (command == PASSWORD_M_RET)
        return true;
    const bool isWrite = command == INP_M_RET || command == MK_WRITE_M_RET;
    // Both conditions are needed: the same two fields of any other function are ordinary values
    // and stay visible.
    return isWrite && (field == 2 || field == 3) && isKeyLevelFunction(record.FUNCTIE);
}

QString RequestTrace::DescribeRequest(int command, int mask, const FunctionRecord& record)
{
    QString fields = QStringLiteral("FUNCTIE:") + record.FUNCTIE + QStringLiteral(" | ");
    // Starts at 1 because the address is already in the text, whether or not the mask has field 0.
    for (int field = 1; field <= 7; ++field) {
        if (!FieldMask::has(mask, field))
            continue;
        fields += FunctionRecord::fieldName(field) + QLatin1Char(':');
        fields += hidesField(command, field, record) ? Hidden : record.field(field);
        fields += QStringLiteral(" | ");
    }
    // Takes off the separator left after the last field: "FUNCTIE:KL:00:00 | INV_3:21.5 | " ends
    // at "21.5". Bars and blanks at the end of the last value itself go too.
    qsizetype start = 0;
    qsizetype end = fields.size();
    const auto isTrimmed = [](QChar c) { return c == QLatin1Char('|') || c == QLatin1Char(' '); };
    while (start < end && isTrimmed(fields[start]))
        ++start;
    while (end > start && isTrimmed(fields[end - 1]))
        --end;
    return ControllerCommandName(command) + QString::asprintf(" (%02X) ", command & 0xFF) +
           fields.mid(start, end - start) + QString::asprintf(" (%04X)", mask);
}

void RequestTrace::traceSend(int command, int mask, const FunctionRecord& record)
{
    // noquote keeps QDebug from putting the line in quotes and escaping its characters.
    if (lcRequestTrace().isDebugEnabled())
        qCDebug(lcRequestTrace).noquote() << QStringLiteral("SEND:") +
                                                 DescribeRequest(command, mask, record);
}

void RequestTrace::traceReceive(int command, int mask, const FunctionRecord& record)
{
    if (lcRequestTrace().isDebugEnabled())
        qCDebug(lcRequestTrace).noquote() << QStringLiteral("RECV:") +
                                                 DescribeRequest(command, mask, record);
}
