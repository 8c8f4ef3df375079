/*
 * Prints waiting alarms in batches once at least a page of them has gathered. Check is the way in:
 * it starts PrintBatch, which prints, marks each alarm in the table and counts again through
 * CountPending. A printer that fails to start sets m_printFailed, and Check then holds printing
 * back for a time.
 */
#include "alarms/AlarmPrintout.h"

#include "alarms/DirectAlarmRecord.h"
#include "alarms/ReceptionStep.h"
#include "datastore/AlarmenTabel.h"
#include "platform/Clock.h"
#include "platform/StringTable.h"
#include "shell/CWinPrinter.h"
#include "shell/Logfile.h"

namespace {

constexpr unsigned kIdTable = 63696;
constexpr unsigned kIdPrinterFailed = 63701;
constexpr int kNone = 63549;
constexpr int kNoMore = 63547;

void logTableFailure(Logfile* log, int msgId)
{
    if (log)
        log->WriteLog(-1, -1, platform::LoadString(kIdTable), QString(), nullptr, QString(), unsigned(msgId));
}

} // namespace

AlarmPrintout::AlarmPrintout() = default;
AlarmPrintout::~AlarmPrintout() = default;

// Uses four lines from the given one, the last a rule. The chain stops at the first line the
// printer refuses, and the caller then leaves the alarm unmarked.
bool AlarmPrintout::PrintAlarm(CWinPrinter& printer, const datastore::AlarmenTabel& alarm, int line)
{
    QString third = QStringLiteral("Prioriteit : ") + QString::number(alarm.m_AlPrio) + QLatin1Char(' ') + alarm.m_AlFlank;
    if (alarm.m_AlBevestiging)
        third += QStringLiteral("  Bevestigd op ") + DirectAlarmRecord::FormatTime(alarm.m_AlBevestDatumTijd);
    return printer.PrintText(QStringLiteral("Alarm      : ") + alarm.m_AlFunctie + QStringLiteral("  ") + alarm.m_AlOmschijving,
                             line, 0)
           && printer.PrintText(QStringLiteral("Datum/tijd : ") + DirectAlarmRecord::FormatTime(alarm.m_AlBrixorDatumTijd),
                                line + 1, 0)
           && printer.PrintText(third, line + 2, 0)
           && printer.PrintRule(line + 3, 0, 1, CWinPrinter::kColumns, CWinPrinter::PS_SOLID, true);
}

int AlarmPrintout::CountPending(Logfile* log)
{
    datastore::AlarmenTabel table;
    int count = 0;
    int msgId = 0;
    if (!table.CountUnprinted(count, ReceptionTiming::kMaxCounted, msgId)) {
        // kNone is not logged as a failure. In either case the count becomes 0, so no batch starts
        // on an unknown number.
        if (msgId != kNone)
            logTableFailure(log, msgId);
        count = 0;
    }
    table.CloseIfOpen();
    return count;
}

// The caller keeps the count in pending; perPage must be above zero because PrintBatch divides by
// it.
void AlarmPrintout::Check(int& pending, int perPage, Logfile* log)
{
    if (m_printFailed) {
        // More than 60 whole minutes.
        if (m_printFailedAt.secsTo(platform::Clock::now()) / 60 > ReceptionTiming::kPrintSuspendMinutes) {
            m_printFailed = false;
            pending = CountPending(log);
        }
        return;
    }
    if (pending >= perPage)
        PrintBatch(pending, perPage, log);
}

void AlarmPrintout::PrintBatch(int& pending, int perPage, Logfile* log)
{
    m_printer = std::make_unique<CWinPrinter>();
    if (!m_printer->StartPrinting()) {
        if (log)
            log->WriteLog(-1, -1, QString(), QString(), nullptr, QString(), kIdPrinterFailed);
        // Nothing has been marked yet, so the alarms and the count stay as they were.
        m_printFailed = true;
        m_printFailedAt = platform::Clock::now();
        m_printer.reset();
        return;
    }
    datastore::AlarmenTabel table;
    datastore::AlarmenTabel alarm;
    int msgId = 0;
    if (table.FirstUnprinted(alarm, msgId)) {
        // The whole backlog goes out, not just full pages: 45 alarms at 20 per page fill pages of
        // 20, 20 and 5.
        for (int i = 0; i < pending; ++i) {
            // A line the printer refused is not on paper: that alarm stays waiting.
            if (!PrintAlarm(*m_printer, alarm, kLinesPerAlarm * (i % perPage)))
                break;
            // Marks the record the table stands on, so it must come before NextUnprinted moves on.
            if (!table.MarkPrinted(msgId)) {
                logTableFailure(log, msgId);
                break;
            }
            // Leaves before the page change, so a batch that exactly fills its last page adds no
            // blank one.
            if (i + 1 == pending)
                break;
            if (!table.NextUnprinted(alarm, msgId)) {
                if (msgId != kNoMore)
                    logTableFailure(log, msgId);
                break;
            }
            if ((i + 1) % perPage == 0) {
                m_printer->EndPage();
                m_printer->NewPage();
            }
        }
    } else if (msgId != kNone) {
        logTableFailure(log, msgId);
    }
    m_printer->EndPrinting(true);
    m_printer.reset();
    table.CloseIfOpen();
    // Counted from the table again, which takes in alarms left over by an early stop and ones
    // added meanwhile.
    pending = CountPending(log);
}
