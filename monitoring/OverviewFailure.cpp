#include "monitoring/OverviewFailure.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/Logfile.h"

namespace {
constexpr unsigned kSubject = 63550; // "overzicht"
}

QString OverviewFailure::Report(Logfile* log, int messageId)
{
    QString out;
    const QString subject = platform::LoadString(kSubject);
    if (log)
        log->WriteLog(-1, -1, subject, QString(), &out, QString(), unsigned(messageId));
    else
        out = platform::FormatString(unsigned(messageId), {subject});
    platform::MessageBox(out);
    return out;
}
