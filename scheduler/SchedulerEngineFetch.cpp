// The actions of an item: its free-function pages, read and printed one after the other, and
// its trend loggers, read into [Plots].
#include "scheduler/SchedulerEngine.h"

#include "datastore/AgendaTabel.h"
#include "datastore/PlotsToevoeg.h"
#include "datastore/VrijeFunNaam.h"
#include "datastore/VrijeFuncties.h"
#include "link/Blanks.h"
#include "link/ControllerCommand.h"
#include "link/FieldMask.h"
#include "link/FirmwareVersion.h"
#include "link/ModelFamily.h"
#include "link/TextNumber.h"
#include "link/TrendRecord.h"
#include "platform/Clock.h"
#include "platform/MessageFormat.h"
#include "platform/StringTable.h"
#include "scheduler/CAgendaView.h"
#include "shell/CWinPrinter.h"

using platform::Clock;
using platform::formatMessage;
using platform::LoadString;

namespace scheduler {

namespace {

constexpr unsigned kReadFailed = 63093;
constexpr unsigned kNoInputs = 63507;
constexpr unsigned kFetchingTrends = 63615;
constexpr unsigned kFromLogger = 63516;
constexpr unsigned kTotal = 63517;
constexpr unsigned kEndOfData = 60850;
constexpr unsigned kPageFetched = 63639;
// A logger entry has a fixed width and the list has no separators: the code reads a subsystem
// number from positions 0 and 1 and another number from positions 5 and 6.
constexpr int kLoggerEntry = 7;
constexpr quint8 kAllFields = 254;
// Before any value a controller can hold.
const QDateTime kNothingStored(QDate(1980, 1, 1), QTime(0, 0, 0), Qt::UTC);

// Pads to `width` but does not cut: a longer text keeps its full length and pushes the columns
// after it to the right.
QString Left(const QString& text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '));
}

} // namespace

// ---- DispatchActions -----------------------------------------------------------------------

void SchedulerEngine::Dispatch()
{
    // The item comes back here after its pages and after each logger, and the two flags tell how
    // far it is. With pages and two loggers (14 characters), pass 1 starts the pages, passes 2 and
    // 3 each take 7 characters, and pass 4 finds none left and goes to kResetKeyLevel.
    const QString& loggers = m_pItem->m_RamplottersOphalen;
    if (!m_bPagesDone) {
        m_bPagesDone = true;
        if (!m_pItem->m_VrijeFunctiePaginaOphalen.isEmpty()) {
            m_strPagesLeft = m_pItem->m_VrijeFunctiePaginaOphalen;
            m_nState = kPageStart;
            return ArmTimer(m_nInterval);
        }
    } else if (!m_bLoggersStarted && loggers.size() < kLoggerEntry) {
        // Only an item that had pages gets here, since without pages the first pass goes on to the
        // loggers at once. Having no loggers is therefore a normal end and not a failure.
        m_nState = kResetKeyLevel;
        return ArmTimer(m_nInterval);
    }
    // Cleared for each logger, so that no interval is measured between the last record of one
    // logger and the first of the next.
    m_nInputIndex = 0;
    m_nPrevRecordTime = 0;
    if (!m_bLoggersStarted) {
        if (loggers.size() < kLoggerEntry) {
            // Neither pages nor loggers: the item has nothing to do.
            m_bItemFailed = true;
            m_nState = kResetKeyLevel;
            return ArmTimer(m_nInterval);
        }
        m_strLoggersLeft = loggers;
        m_bLoggersStarted = true;
    }
    // A remainder shorter than one entry counts as the end of the list.
    if (m_strLoggersLeft.size() < kLoggerEntry) {
        m_nState = kResetKeyLevel;
    } else {
        m_strLogger = m_strLoggersLeft.left(kLoggerEntry);
        m_strLoggersLeft.remove(0, kLoggerEntry);
        m_bPlotWriteFailed = false;
        m_nState = kLoggerInputs;
    }
    ArmTimer(m_nInterval);
}

// ---- FetchTrendLogger ----------------------------------------------------------------------

void SchedulerEngine::LoggerInputs()
{
    // One request per tick, eight per logger, with m_nInputIndex keeping the place between ticks.
    // Each answer names two of the sixteen inputs: index 3 asks for the entry with ":05" behind it
    // and fills inputs 3 and 11.
    const int subsystem = TextNumber::decimalAt(m_strLogger, 0, 2);
    FunctionRecord record;
    record.FUNCTIE = m_strLogger + QStringLiteral(":%1").arg(m_nInputIndex + 2, 2, 10, QLatin1Char('0'));
    unsigned id = 0;
    if (!m_Comm.TransactOnSubsystem(OUTP_M_RET, FieldMask::Ing3 | FieldMask::Ing4, &record, m_Installation.m_Versie,
                                    m_Installation.m_Brix_type, 0, Retries(), false, &id)) {
        // The next state bypasses Dispatch, so the loggers still in the list are not tried after
        // this failure.
        Fail(kResetKeyLevel, kReadFailed, record.FUNCTIE, false);
        m_nInputIndex = 0;
        return ArmTimer(m_nInterval);
    }
    const QString line3 = Blanks::trimmedRight(record.ING_3);
    const QString line4 = Blanks::trimmedRight(record.ING_4);
    // The names of the previous logger must go before the first answer is stored, because `take`
    // leaves a slot untouched when the controller gives no name for it.
    if (m_nInputIndex == 0) {
        m_strInputName.fill(QString());
        m_nInputSubsys.fill(0);
    }
    // An empty name marks an input as not in use; the later steps skip such inputs when they look
    // up and store values.
    const auto take = [&](const QString& name, int input) {
        if (name.isEmpty() || name == QLatin1String("?"))
            return;
        m_strInputName[input] = name;
        m_nInputSubsys[input] = subsystem;
    };
    take(line3, m_nInputIndex);
    take(line4, m_nInputIndex + kInputs / 2);
    const QString& name3 = m_strInputName[m_nInputIndex];
    const QString& name4 = m_strInputName[m_nInputIndex + kInputs / 2];
    ShowStep((name3.isEmpty() ? QStringLiteral("? ") : name3 + QStringLiteral("   ")) +
             (name4.isEmpty() ? QStringLiteral(" ?") : name4));
    // Indexes 0 to 6 stay in this state for the next request. After index 7 the counter is 8 and
    // the complete set of names is judged below.
    if (++m_nInputIndex <= kInputs / 2 - 1)
        return ArmTimer(m_nInterval);
    // An input function address, with its subsystem in front from firmware 5.00 on.
    bool usable = false;
    // One name of the right form is enough: 8 characters, or 10 characters starting with two
    // digits.
    for (const QString& name : m_strInputName)
        usable = usable || name.size() == 8 || (name.size() == 10 && TextNumber::isDigit(name, 0) &&
                                                TextNumber::isDigit(name, 1));
    if (!usable) {
        // A logger without usable inputs is logged and passed over; Dispatch then takes the next
        // one.
        ShowStep(WriteLog(kNoInputs, subsystem, TextNumber::decimalAt(m_strLogger, 5, 2)));
        m_nState = kDispatch;
    } else {
        m_nInputIndex = 0;
        m_nState = kLoggerStart;
    }
    ArmTimer(m_nInterval);
}

// Prepares the reading of one logger: the reset request where the controller takes it, then for
// each named input the time from which values are still to be stored.
void SchedulerEngine::LoggerStart()
{
    const int subsystem = TextNumber::decimalAt(m_strLogger, 0, 2);
    m_nRecordCount = 0;
    // Other controllers get no reset request and go straight to the records.
    if (FirmwareVersion::from(m_Installation.m_Versie, QStringLiteral("3.00")) ||
        IsQM5Family(m_Installation.m_Brix_type)) {
        FunctionRecord record;
        unsigned id = 0;
        // The parameter declared as `mask` carries the subsystem number here, as it does in the
        // record request of LoggerRecord.
        if (!Transact(RESET_RP_PNTR_M_RET, quint8(subsystem), &record, false, &id)) {
            Fail(kResetKeyLevel, id, QString(), false);
            m_nInputIndex = 0;
            return ArmTimer(m_nInterval);
        }
    }
    m_nState = kLoggerRecord;
    m_view.m_strStatus = LoadString(kFetchingTrends);
    // Stays open over all the ticks that read this logger, until LoggerRecord calls ClosePlots.
    m_pPlots = std::make_unique<datastore::PlotsToevoeg>();
    for (int k = 0; k < kInputs; ++k) {
        // Set before the lookup, so that an input for which no stored time is found takes every
        // record later than 1980.
        m_LastPlotTime[k] = kNothingStored;
        if (m_strInputName[k].isEmpty())
            continue;
        // Each input's own newest value: a second logger of the subsystem, or an input added
        // to a logger later, still gets its older values.
        QDateTime newest = kNothingStored;
        int msgId = 0;
        if (m_pPlots->FindLastPlotTime(m_Installation.m_InstalNr, m_nInputSubsys[k], m_strInputName[k], newest,
                                       msgId))
            m_LastPlotTime[k] = TrendRecord::WallClock(newest);
    }
    UpdateForm();
    ArmTimer(m_nInterval);
}

// Reads one record per tick and stays in this state as long as the request succeeds. The end of
// the data also arrives as an unsuccessful request, told apart by its message id.
void SchedulerEngine::LoggerRecord()
{
    const int subsystem = TextNumber::decimalAt(m_strLogger, 0, 2);
    FunctionRecord record;
    record.FUNCTIE = QString(QChar(3));
    unsigned id = 0;
    if (Transact(RAM_PLOT_M_RET, quint8(subsystem), &record, false, &id)) {
        TrendRecord trend;
        QDateTime time;
        // A record that cannot be parsed or gives no time is neither stored nor counted, and the
        // reading goes on with the next one.
        if (trend.Parse(record.TEKST) && trend.Time(m_nZoneBias, &time)) {
            // The bias is in minutes and the record time in seconds: a bias of -60 shifts the time
            // by -3600.
            const qint64 corrected = trend.seconds() + qint64(m_nZoneBias) * 60;
            if (m_nPrevRecordTime > 0) {
                const qint64 d = corrected - m_nPrevRecordTime;
                // Zero means that nothing has been measured yet, so the first distance is taken as
                // it is. Distances of 900 and then 600 seconds leave 600.
                if (m_nMinRecordInterval == 0 || d < m_nMinRecordInterval)
                    m_nMinRecordInterval = int(d);
            }
            m_nPrevRecordTime = corrected;
            QList<datastore::PlotsToevoeg::Value> values;
            for (int k = 0; k < kInputs; ++k) {
                // Strictly later only: with 10:00 as the newest stored value, the record of 10:00
                // is left out and that of 10:10 is stored. Records that are read again are thus
                // not added twice.
                if (!m_strInputName[k].isEmpty() && m_LastPlotTime[k] < time)
                    values.append({m_nInputSubsys[k], m_strInputName[k], trend.value(k)});
            }
            int msgId = 0;
            QString refused;
            // AddPlots has to stay in front of the flag test: the `&&` would otherwise skip the
            // write itself for all records after the first refusal.
            if (!m_pPlots->AddPlots(m_Installation.m_InstalNr, time, values, msgId, &refused) &&
                !m_bPlotWriteFailed) {
                // Once per logger: a table that refuses one row refuses the next as well.
                m_bPlotWriteFailed = true;
                // Passing the current state as the next one keeps the reading going, although the
                // item now counts as failed.
                Fail(m_nState, unsigned(msgId), refused, false);
            }
            // Counts every record with a usable time, also one that held nothing new for the
            // table.
            ++m_nRecordCount;
            ShowStep(QStringLiteral("%1  ").arg(m_nRecordCount) + time.toString(QStringLiteral("dd-MM-yyyy HH:mm")) +
                     QLatin1Char(' ') + trend.valuesText());
        }
        return ArmTimer(m_nInterval);
    }
    ClosePlots();
    m_nInputIndex = 0;
    if (id == kEndOfData) {
        const QString total = formatMessage(LoadString(kTotal), {long(m_nRecordCount)});
        ShowStep(WriteLog(kFromLogger, -1, -1, m_strLogger + QLatin1Char(' ') + total));
        m_strLogger.clear();
    } else {
        // The range test relies on the port errors having consecutive ids. For these the log line
        // names the port, for others the function.
        const bool portError = id >= comm::kWriteFailed && id <= comm::kReadCountWrong;
        ShowStep(WriteLog(id, -1, -1, portError ? ConfiguredPortName() : record.FUNCTIE));
    }
    m_nState = kDispatch;
    ArmTimer(m_nInterval);
}

// ---- FetchPages ----------------------------------------------------------------------------

bool SchedulerEngine::DropPage()
{
    // The id is searched with its comma. From "12, 7," page 12 leaves "7,"; dropping page 7 then
    // reaches the end of the text, which returns false and leaves the list as it was.
    const qsizetype at = m_strPagesLeft.indexOf(m_strPageId + QLatin1Char(','));
    const qsizetype end = at < 0 ? -1 : at + m_strPageId.size() + 1;
    if (end < 0 || end >= m_strPagesLeft.size())
        return false;
    m_strPagesLeft = m_strPagesLeft.mid(end);
    while (m_strPagesLeft.startsWith(QLatin1Char(' ')))
        m_strPagesLeft.remove(0, 1);
    return !m_strPagesLeft.isEmpty();
}

// Fills rows 0 to 2, above the functions that start at row 4. Without the time, row 2 stays empty
// and the functions keep their rows.
void SchedulerEngine::PrintPageHeader(bool withTime)
{
    m_pPrinter->PrintText(QStringLiteral("Installatie: ") + Left(m_Installation.m_Naam, 60) + QLatin1Char(' ') +
                              QString::number(m_nPrintPage).rightJustified(5, QLatin1Char(' ')),
                          0, 0);
    m_pPrinter->PrintText(QStringLiteral("Overzicht  : ") + Left(m_strPageName, 60), 1, 0);
    if (withTime)
        m_pPrinter->PrintText(QStringLiteral("Tijdstip   : ") +
                                  Clock::now().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")),
                              2, 0);
}

// Opens the front page of the list and fetches its first function. The page stays in the list
// until NextPage drops it.
void SchedulerEngine::PageStart()
{
    const qsizetype comma = m_strPagesLeft.indexOf(QLatin1Char(','));
    // An id counts only with a comma behind it; text without one ends the pages.
    if (comma < 0) {
        ClosePage();
        m_nState = kDispatch;
        return ArmTimer(m_nInterval);
    }
    // Kept with any blanks around it, because DropPage looks for this exact text; only the number
    // is taken from the trimmed form.
    m_strPageId = m_strPagesLeft.left(comma);
    const long id = m_strPageId.trimmed().toLong();
    int msgId = 0;
    {
        datastore::VrijeFunNaam names;
        if (!names.GetPageName(id, m_strPageName, msgId))
            m_strPageName = QStringLiteral("Leeg");
    }
    m_pPageFunctions = std::make_unique<datastore::VrijeFuncties>();
    int position = 0;
    // A page without functions gets no sheet and no log line, and the next page follows directly.
    if (!m_pPageFunctions->FirstFunction(id, m_strPageFunction, position, msgId)) {
        m_pPageFunctions->CloseIfOpen();
        m_pPageFunctions.reset();
        m_nState = NextPage();
        return ArmTimer(m_nInterval);
    }
    m_nState = kPageFunction;
    // The item's pages are one print job, each overview on a sheet of its own: printed to a
    // file, the job keeps them all.
    if (!m_pPrinter) {
        m_pPrinter = std::make_unique<CWinPrinter>();
        // When printing does not start, the pages are still read and shown. The printer object
        // remains, so later pages do not try again.
        m_bPrinting = m_pPrinter->StartPrinting();
    } else if (m_bPrinting) {
        m_pPrinter->EndPage();
        m_bPrinting = m_pPrinter->NewPage();
    }
    if (m_bPrinting) {
        // Sheet numbers and rows start anew for each overview.
        m_nPrintPage = 1;
        m_nPrintLine = 0;
        PrintPageHeader(true);
    }
    ArmTimer(m_nInterval);
}

// Handles one function per tick and then fetches the next, which waits in m_strPageFunction for
// the following tick. Names shorter than 8 characters are neither requested nor given a place on
// the sheet.
void SchedulerEngine::PageFunction()
{
    if (m_strPageFunction.size() >= 8) {
        FunctionRecord record;
        record.FUNCTIE = m_strPageFunction;
        unsigned id = 0;
        const bool read = m_Comm.TransactOnSubsystem(OUTP_M_RET, kAllFields, &record, m_Installation.m_Versie,
                                                     m_Installation.m_Brix_type, 0, Retries(), false, &id);
        // Two rows per function: the first of a sheet is on rows 4 and 5, the 31st on 64 and 65,
        // and the 32nd is back on row 4.
        const int row = 4 + 2 * (m_nPrintLine % kSheetFunctions);
        if (read) {
            if (m_bPrinting) {
                m_pPrinter->PrintText(Left(record.FUNCTIE, 10) + QStringLiteral("           ") +
                                          Left(record.KOP_L, 10) + QLatin1Char(' ') + Left(record.KOP_R, 10),
                                      row, 0);
                m_pPrinter->PrintText(Left(record.OMSCH, 20) + QLatin1Char(' ') + Left(record.INV_3, 10) +
                                          QLatin1Char(' ') + Left(record.INV_4, 10) + QLatin1Char(' ') +
                                          Left(record.ING_3, 10) + QLatin1Char(' ') + Left(record.ING_4, 10),
                                      row + 1, 0);
            }
            ShowStep(Left(record.FUNCTIE, 10) + QLatin1Char(' ') + Left(record.INV_3, 10) + Left(record.INV_4, 10));
        } else if (m_bPrinting) {
            // A failed read takes up its two rows as well, and the page goes on with the next
            // function.
            m_pPrinter->PrintText(Left(record.FUNCTIE, 10) + QStringLiteral("            Ophalen mislukt."), row, 0);
            m_pPrinter->PrintText(QStringLiteral(" "), row + 1, 0);
        }
        if (m_bPrinting) {
            // m_nPrintLine counts on over the sheets of an overview, so the sheet is full at
            // counts 30, 61 and so on, tested before the increment.
            if ((m_nPrintLine + 1) % kSheetFunctions == 0) {
                m_pPrinter->EndPage();
                m_pPrinter->NewPage();
                ++m_nPrintPage;
                PrintPageHeader(false);
            }
            ++m_nPrintLine;
        }
    }
    int position = 0;
    int msgId = 0;
    if (!m_pPageFunctions->NextFunction(m_strPageFunction, position, msgId)) {
        m_nState = kPageEnd;
    } else {
        // Leading blanks would count in the length test of the next tick and go into the request.
        while (m_strPageFunction.startsWith(QLatin1Char(' ')))
            m_strPageFunction.remove(0, 1);
    }
    ArmTimer(m_nInterval);
}

void SchedulerEngine::PageEnd()
{
    if (m_pPageFunctions) {
        m_pPageFunctions->CloseIfOpen();
        m_pPageFunctions.reset();
    }
    ShowStep(WriteLog(kPageFetched, -1, -1, m_strPageName));
    m_nState = NextPage();
    ArmTimer(m_nInterval);
}

// Returns the state instead of setting it, and drops the finished page on the way, so it must be
// called exactly once per page.
int SchedulerEngine::NextPage()
{
    if (DropPage())
        return kPageStart;
    // The last page is done: the job is printed.
    ClosePage();
    return kDispatch;
}

} // namespace scheduler
