#pragma once

#include <QDateTime>
#include <memory>

class CWinPrinter;
class Logfile;
namespace datastore {
class AlarmenTabel;
}

// The print-out of the alarms the direct alarm reception received: once at least a page of
// them waits, a poll without alarm prints every waiting alarm, four lines each, a page of
// `perPage`; each alarm is marked printed once its lines are on the page. A printer that
// cannot start a job suspends printing for more than an hour.
class AlarmPrintout
{
public:
    static constexpr int kLinesPerAlarm = 4;

    AlarmPrintout();
    ~AlarmPrintout();
    AlarmPrintout(const AlarmPrintout&) = delete;
    AlarmPrintout& operator=(const AlarmPrintout&) = delete;

    // The four lines of one alarm from `line` on; false when the printer refused a line.
    static bool PrintAlarm(CWinPrinter& printer, const datastore::AlarmenTabel& alarm, int line);
    // The alarms waiting, counted from the table (at most 5000); a failure other than "none"
    // is logged with the table's name.
    static int CountPending(Logfile* log);

    // The check of a poll without alarm: a batch when one is due, else nothing; `pending`
    // is counted anew after a batch and once a suspension is over.
    void Check(int& pending, int perPage, Logfile* log);

    bool suspended() const { return m_printFailed; }
    QDateTime failedAt() const { return m_printFailedAt; }

private:
    void PrintBatch(int& pending, int perPage, Logfile* log);

    std::unique_ptr<CWinPrinter> m_printer;
    bool m_printFailed = false;
    QDateTime m_printFailedAt;
};
