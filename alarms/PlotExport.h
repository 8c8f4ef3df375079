#pragma once

#include "alarms/TrendExportFile.h"
#include "datastore/TrendFunctionList.h"
#include "platform/CView.h"
#include "platform/WindowTimers.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <memory>

class CGridCtrl;
class Logfile;
class PlotExportForm;
class setup;
struct GraphRequest;
namespace datastore {
class Orvelix_db;
class PlotsQuery;
} // namespace datastore

// The runs of the trend export view.
enum PlotExportMode
{
    Idle = -1,
    Export = 0,
    Delete = 1,
    ExportAndDelete = 2,
};

// The trend export (form 349): the operator picks an installation, a period and up to 30 of
// its stored trend functions, and exports their values to a text file, deletes them, does
// both, or hands them to the graph. Works on the database only, with or without a connection.
// A run handles one stored row per tick of timer 1.
class PlotExport : public platform::CView
{
    Q_OBJECT

public:
    static constexpr unsigned kTimerId = 1;
    static constexpr int kMaxFunctions = 30;

    PlotExport();
    ~PlotExport() override;

    void OnInitialUpdate() override;
    void OnDestroy() override;

    void RefreshFunctions();
    void OnAddFunction();
    void OnRemoveFunction();
    void OnBeginEditDescription(int row, int column, int* result);
    void OnEndEditDescription(int row, int column, int* result);
    void OnGraph();

    void OnExport();
    void OnDelete();
    void OnExportAndDelete();
    void OnCancel();

    PlotExportForm& form() const { return *m_form; }
    int mode() const { return m_mode; }
    long lineCount() const { return m_lineCount; }

    // The function entry of a chosen cell: a 14-character cell gives its characters 3 to 13,
    // any other its whole text; empty for a cell without a usable address.
    static QString FunctionEntry(const QString& cell);
    // Description text from the shadow file: OMSCH with the header appended (in the list
    // "Waarde" and an empty header are left out; after clearing an edit only an empty one),
    // the rest of the text after the first character in lower case.
    static QString ShadowDescription(const QString& omsch, const QString& header, bool listed);

private:
    // The installation number at the front of the list's text; 0 when none is chosen.
    int InstallationNumber() const;
    QDateTime From() const;
    QDateTime To() const;
    void SetColumnWidths(CGridCtrl* grid);
    void SetHeader(CGridCtrl* grid);
    bool FillInstallations();
    QString Description(int instalNr, long subSysNr, const QString& functie);
    void ClearGrids();
    void UpdateCount();
    void RestartIdleCountdown();
    // Moves the selected row of from to the end of to; the row index moved, or -1.
    int MoveSelected(CGridCtrl* from, CGridCtrl* to);
    void SelectAfterMove(CGridCtrl* grid, int row);
    // The function list of a run, from the chosen rows, and the header columns of the rows
    // that gave an entry.
    void FillFunctionList(QStringList* columns);

    // ---- the runs
    void ExportPlots();
    bool OpenExportFile();
    void StartRun();
    void OnTimer(unsigned id);
    void ExportStep();
    void DeleteStep();
    // Writes the pending time stamp's line; in export-and-delete the rows behind it are then
    // deleted. False after a failure, already reported.
    bool FlushPendingLine();
    void StopRun();
    void RunFailed(const QString& text);
    QString ResultText() const;
    void LogResult(const QString& text);
    void EnableControls(bool enable);
    void ArmTimer() { m_Timers.SetTimer(kTimerId, 1); }

    PlotExportForm* m_form = nullptr;
    platform::WindowTimers m_Timers;

    setup* m_pSetup = nullptr;
    Logfile* m_pLogfile = nullptr;
    int* m_pLinkState = nullptr;
    datastore::Orvelix_db* m_pInstallation = nullptr;
    int* m_pIdleCountdown = nullptr;
    int* m_pTrendExportOpen = nullptr;
    GraphRequest* m_pGraphRequest = nullptr;
    int* m_pGraphCount = nullptr;

    std::unique_ptr<datastore::PlotsQuery> m_plots;
    std::array<QString, kMaxFunctions + 1> m_functionList;
    datastore::TrendFunctionList m_entries; // m_functionList, for the column of a stored row
    QString m_oldDescription;

    int m_mode = Idle;
    TrendExportFile m_exportFile;
    QString m_fileName;
    QDateTime m_currentTime;
    std::array<float, kMaxFunctions> m_values{};
    long m_lineCount = 0;
    bool m_firstRowSeen = false;
    // Rows read for the pending time stamp, deleted once its line is in the file.
    int m_pendingRows = 0;
    int m_instalNr = 0;
};
