// The runs of the trend export view: export to a file, delete, or both, one stored row per
// tick of timer 1.
#include "alarms/PlotExport.h"

#include "alarms/PlotExportForm.h"
#include "common/CGridCtrl.h"
#include "datastore/PlotsQuery.h"
#include "platform/CMDIChildWnd.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/Logfile.h"
#include "shell/setup.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

using namespace platform;

namespace {

constexpr unsigned kIdCannotCreate = 63610;
constexpr unsigned kIdCannotWrite = 63527;
constexpr unsigned kIdAskDelete = 63609;
constexpr unsigned kIdExported = 63528;
constexpr unsigned kIdExportedDeleted = 63605;
constexpr unsigned kIdDeleted = 63604;
constexpr unsigned kIdFromInstallation = 63529;
constexpr unsigned kIdDeleting = 63606;
constexpr int kIdNoRow = 63511;

const QString kFilter = QStringLiteral("Tekst bestand (*.txt);;Alle bestanden (*.*)");

} // namespace

// A cell of 10 or 12 characters is taken as it stands. One of 14 loses its first three characters,
// leaving 11. Other lengths give an empty string, which FillFunctionList takes as a row to skip.
QString PlotExport::FunctionEntry(const QString& cell)
{
    if (cell.size() == 10 || cell.size() == 12)
        return cell;
    if (cell.size() == 14)
        return cell.mid(3);
    return QString();
}

// Rebuilds m_functionList from the chosen grid and, when `columns` is given, adds one heading per
// accepted row. A delete run writes no file and passes null.
void PlotExport::FillFunctionList(QStringList* columns)
{
    m_functionList.fill(QString());
    CGridCtrl* chosen = m_form->chosenGrid();
    int entry = 0;
    // Row 0 holds the grid's headings. Once kMaxFunctions entries are filled, the remaining rows
    // are left out.
    for (int row = 1; row < chosen->GetRowCount() && entry < kMaxFunctions; ++row) {
        const QString cell = chosen->GetItemText(row, 0);
        const QString function = FunctionEntry(cell);
        if (function.isEmpty())
            continue;
        // Entries are packed from index 0 without gaps, because FlushPendingLine counts the
        // columns up to the first empty entry.
        m_functionList[size_t(entry++)] = function;
        if (columns)
            *columns << cell + QLatin1Char(' ') + chosen->GetItemText(row, 1);
    }
}

void PlotExport::OnExport()
{
    m_mode = Export;
    ExportPlots();
}

void PlotExport::OnDelete()
{
    m_mode = Delete;
    ExportPlots();
}

void PlotExport::OnExportAndDelete()
{
    m_mode = ExportAndDelete;
    ExportPlots();
}

// Prepares a run in the mode its caller has just set. Each way out before StartRun puts m_mode
// back to Idle, since OnCancel takes any other mode for a run to break off.
void PlotExport::ExportPlots()
{
    const QString listText = m_form->installationBox()->currentText();
    if (listText.isEmpty() || m_form->countText()->text().isEmpty()) {
        m_mode = Idle;
        return;
    }
    // The number is the first five characters of the list text: "00012" gives 12, and text that is
    // no number gives 0.
    m_instalNr = listText.left(5).toInt();
    QStringList columns;
    if (m_mode == Delete) {
        if (MessageBox(LoadString(kIdAskDelete), MB_YESNO | MB_ICONQUESTION) != IDYES) {
            m_mode = Idle;
            return;
        }
        FillFunctionList(nullptr);
    } else {
        // The dialog may change the working folder; the program's stays what it was.
        const QString folder = QDir::currentPath();
        const QString path = GetSaveFileName(QString(), QString(), kFilter, QStringLiteral("txt"), this);
        if (path.isEmpty()) {
            QDir::setCurrent(folder);
            m_mode = Idle;
            return;
        }
        m_fileName = QFileInfo(path).fileName();
        // A failed Create is tried once more before the operator is told.
        if (!m_exportFile.Create(path) && !m_exportFile.Create(path)) {
            MessageBox(FormatString(kIdCannotCreate, {m_fileName}));
            QDir::setCurrent(folder);
            m_mode = Idle;
            return;
        }
        QDir::setCurrent(folder);
        FillFunctionList(&columns);
        // No timer runs yet, but the file is open, so the failure goes through RunFailed to get it
        // closed. StopRun allows for m_plots still being null here.
        if (!m_exportFile.WriteHeader(listText, QDateTime::currentDateTime(), columns)) {
            RunFailed(FormatString(kIdCannotWrite, {m_fileName, m_exportFile.ErrorString()}));
            return;
        }
    }
    m_plots = std::make_unique<datastore::PlotsQuery>();
    int instalNr = m_instalNr;
    int msgId = 0;
    const QStringList functions(m_functionList.begin(), m_functionList.end());
    m_entries = datastore::TrendFunctionList(functions);
    if (!m_plots->OpenForPeriod(instalNr, From(), To(), datastore::PlotsQuery::kFunctionList,
                                functions, false, msgId)) {
        // No value of these functions in the period: the file keeps its head only.
        m_exportFile.Close();
        m_plots.reset();
        m_mode = Idle;
        return;
    }
    // The delete run moves the query before its first tick; the export runs leave the first row to
    // ReadPlot.
    if (m_mode == Delete)
        m_plots->MoveNext();
    StartRun();
}

// Clears what the previous run left in the line buffer and counters before the first tick is
// armed. From here the run lives on ticks that re-arm themselves.
void PlotExport::StartRun()
{
    m_values.fill(TrendExportFile::kNoValue);
    m_lineCount = 0;
    m_firstRowSeen = false;
    m_pendingRows = 0;
    EnableControls(false);
    ArmTimer();
}

// No cancel control is in this list, so a run can still be broken off through OnCancel while the
// rest is disabled.
void PlotExport::EnableControls(bool enable)
{
    PlotExportForm& f = *m_form;
    for (QWidget* w : std::initializer_list<QWidget*>{
             f.installationBox(), f.availableGrid(), f.chosenGrid(), f.beginDate(), f.beginTime(),
             f.endDate(), f.endTime(), f.addButton(), f.removeButton(), f.deleteButton(),
             f.exportDeleteButton(), f.exportButton()})
        w->setEnabled(enable);
}

// The timer is stopped before the step, and a step re-arms it only when there is more to do. A
// slow step or an open message box therefore gets no second tick on top of it.
void PlotExport::OnTimer(unsigned id)
{
    if (id != kTimerId)
        return;
    m_Timers.KillTimer(kTimerId);
    if (m_mode == Export || m_mode == ExportAndDelete)
        ExportStep();
    else if (m_mode == Delete)
        DeleteStep();
}

// Gathers rows of one time stamp into m_values and writes them as one line when the time changes.
// With rows 10:00 A, 10:00 B and 10:05 A, the third tick writes the 10:00 line with two pending
// rows, then starts 10:05 with one.
void PlotExport::ExportStep()
{
    int instalNr = 0;
    long subSysNr = 0;
    QString functie;
    QDateTime time;
    float value = 0;
    int msgId = 0;
    // Read with the keep flag in both export modes: in export-and-delete a time stamp's rows
    // are deleted only once its line is in the file.
    const bool read = m_plots->ReadPlot(instalNr, subSysNr, functie, time, value, true, msgId);
    // Running out of rows comes back as a failed read with this id; another id is a real failure.
    const bool end = !read && msgId == kIdNoRow;
    if (!read && !end) {
        RunFailed(m_plots->failureText(msgId, QString::number(m_lineCount)));
        return;
    }
    if (read && !m_firstRowSeen) {
        m_currentTime = time;
        m_firstRowSeen = true;
    }
    // The end of the rows also flushes, as no later time stamp will push out the last line.
    // Without a first row there is no line to write.
    if (m_firstRowSeen && (end || time != m_currentTime)) {
        if (!FlushPendingLine())
            return;
        m_currentTime = time;
    }
    if (read) {
        if (const int k = m_entries.EntryOf(subSysNr, functie); k >= 0)
            m_values[size_t(k)] = value;
        // Counted after the flush, so the row that opens a new time stamp is not among those
        // deleted with the old line. Rows matching no column count too, as they were read as well.
        ++m_pendingRows;
    }
    if (end) {
        // Taken before StopRun, which sets the mode to Idle; the text depends on the mode.
        const QString result = ResultText();
        StopRun();
        MessageBox(result);
        return;
    }
    ArmTimer();
}

// Writes the gathered line and, in export-and-delete, then deletes its rows. On false RunFailed
// has already ended the run and released m_plots, so the caller must return at once.
bool PlotExport::FlushPendingLine()
{
    int used = 0;
    while (used < kMaxFunctions && !m_functionList[size_t(used)].isEmpty())
        ++used;
    const QString line = TrendExportFile::DataLine(m_currentTime, m_values.data(), used);
    if (!m_exportFile.WriteLine(line)) {
        RunFailed(FormatString(kIdCannotWrite, {m_fileName, m_exportFile.ErrorString()}));
        return false;
    }
    ++m_lineCount;
    // Back to "no value", or a function missing at the next time stamp would repeat this line's
    // number.
    std::fill(m_values.begin(), m_values.begin() + used, TrendExportFile::kNoValue);
    m_form->statusText()->setText(QString::number(m_lineCount) + QLatin1Char(' ') + line);
    if (m_mode == ExportAndDelete) {
        int msgId = 0;
        if (!m_plots->DeleteDelivered(m_pendingRows, msgId)) {
            RunFailed(m_plots->failureText(msgId, QString::number(m_lineCount)));
            return false;
        }
    }
    m_pendingRows = 0;
    return true;
}

// Deletes one row per tick; m_lineCount counts rows here, while in the export runs it counts
// lines.
void PlotExport::DeleteStep()
{
    int msgId = 0;
    if (m_plots->DeleteAndMoveNext(msgId)) {
        ++m_lineCount;
        m_form->statusText()->setText(FormatString(kIdDeleting, {qlonglong(m_lineCount)}));
        ArmTimer();
        return;
    }
    if (msgId == kIdNoRow) {
        const QString result = ResultText();
        StopRun();
        MessageBox(result);
        return;
    }
    RunFailed(m_plots->failureText(msgId, QString::number(m_lineCount)));
}

QString PlotExport::ResultText() const
{
    if (m_mode == Delete)
        return FormatString(kIdDeleted, {qlonglong(m_lineCount)});
    return FormatString(m_mode == Export ? kIdExported : kIdExportedDeleted,
                        {qlonglong(m_lineCount), m_fileName});
}

void PlotExport::LogResult(const QString& text)
{
    if (!m_pLogfile)
        return;
    QString out;
    m_pLogfile->WriteLog(-1, -1, m_form->installationBox()->currentText() + QLatin1Char(' ') + text,
                         QString(), &out, QString(), kIdFromInstallation);
}

// Ends the run before the box opens, so the view is already at rest behind it. The log gets the
// text as it came; the box shows it with a capital first letter.
void PlotExport::RunFailed(const QString& text)
{
    m_Timers.KillTimer(kTimerId);
    StopRun();
    LogResult(text);
    MessageBox(text.left(1).toUpper() + text.mid(1), MB_OK | MB_ICONEXCLAMATION);
}

// Shared end of finished, failed and cancelled runs. It resets the mode, so text depending on the
// mode must be built beforehand.
void PlotExport::StopRun()
{
    m_mode = Idle;
    EnableControls(true);
    m_exportFile.Close();
    if (m_plots) {
        m_plots->CloseIfOpen();
        m_plots.reset();
    }
    m_pendingRows = 0;
    m_form->statusText()->clear();
}

// Closes the view when idle; during a run it ends just the run and logs the count so far. Rows
// gathered for an unfinished line are then neither written nor deleted.
void PlotExport::OnCancel()
{
    m_Timers.KillTimer(kTimerId);
    if (m_mode == Idle) {
        RestartIdleCountdown();
        if (m_pTrendExportOpen)
            *m_pTrendExportOpen = 0;
        m_exportFile.Close();
        if (m_plots) {
            m_plots->CloseIfOpen();
            m_plots.reset();
        }
        if (CMDIChildWnd* child = GetParentFrame())
            child->DestroyWindow();
        return;
    }
    const QString result = ResultText();
    StopRun();
    LogResult(result);
}
