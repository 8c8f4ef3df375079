/*
 * Logs first, because WriteLog also formats the text that the box then shows; the driver's detail
 * goes into the box only.
 */
#include "shell/TableFailureReport.h"

#include "platform/MessageBox.h"
#include "shell/Logfile.h"

void ReportTableFailure(Logfile& log, int messageId, const QString& table, const QString& detail)
{
    QString text;
    // The two -1 values leave the numbers out, so the table name is the first value filled in.
    log.WriteLog(-1, -1, table, QString(), &text, QString(), unsigned(messageId));
    if (!detail.isEmpty())
        text += QStringLiteral("\n\n") + detail;
    platform::MessageBox(text, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}
