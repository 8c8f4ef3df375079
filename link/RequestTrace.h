#pragma once

#include "link/FunctionRecord.h"

#include <QLoggingCategory>
#include <QString>

// The trace of controller requests and replies ("SEND:", "RECV:"). Off by default; on with
// QT_LOGGING_RULES="ovelt.link.trace.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcRequestTrace)

class RequestTrace
{
public:
    // "OUTP_M_RET (02) FUNCTIE:KL:00:00 | INV_3:21.5 (0004)": the command, the address and
    // the masked fields. An access code written to a key-level function, and every field of
    // a password request, shows as "****".
    static QString DescribeRequest(int command, int mask, const FunctionRecord& record);
    static void traceSend(int command, int mask, const FunctionRecord& record);
    static void traceReceive(int command, int mask, const FunctionRecord& record);

    static const QString Hidden;

private:
    static bool hidesField(int command, int field, const FunctionRecord& record);
};
