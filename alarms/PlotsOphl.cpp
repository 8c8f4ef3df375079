// The trend-logger fetch view and the choice of its loggers; the fetch itself is in
// PlotsOphlFetch.cpp.
#include "alarms/PlotsOphl.h"

#include "alarms/PlotsOphlForm.h"
#include "alarms/TrendInputDescriptions.h"
#include "link/TrendRecord.h"
#include "common/CGridCtrl.h"
#include "datastore/Orvelix_db.h"
#include "datastore/PlotsToevoeg.h"
#include "datastore/subgrp_db.h"
#include "datastore/subsys_db.h"
#include "link/FirmwareVersion.h"
#include "link/ModelFamily.h"
#include "link/TextNumber.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CProgressCtrl.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/TableFailureReport.h"
#include "shell/setup.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;

namespace {

constexpr unsigned kIdSubgroupHeader = 63389;
constexpr unsigned kIdNameHeader = 63390;
constexpr unsigned kIdTitle = 63506;
constexpr unsigned kIdConnectedTo = 63343;
constexpr int kIdCannotOpen = 63544;
constexpr int kIdCannotRequery = 63543;

constexpr int kFrameWidth = 715;
constexpr int kFrameHeight = 465;
// The chosen grid alone, where the installation has one logger at most.
constexpr int kCompactShrink = 90;

void SetHeader(CGridCtrl* grid)
{
    grid->SetItemText(0, 0, LoadString(kIdSubgroupHeader));
    grid->SetItemText(0, 1, LoadString(kIdNameHeader));
}

} // namespace

// The grids do not exist yet, so only the buttons are connected here; the grids' double clicks
// follow in OnInitialUpdate.
PlotsOphl::PlotsOphl()
    : m_Timers([this](unsigned id) { OnTimer(id); }),
      m_zoneBias(TrendRecord::SystemZoneBias()),
      m_descriptions(std::make_unique<TrendInputDescriptions>())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_form = new PlotsOphlForm(this);
    layout->addWidget(m_form);
    connect(m_form->addButton(), &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_form->removeButton(), &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_form->startButton(), &QPushButton::clicked, this, [this] { OnStartStop(); });
    connect(m_form->cancelButton(), &QPushButton::clicked, this, [this] { OnCancelButton(); });
}

PlotsOphl::~PlotsOphl()
{
    // The flag belongs to the main frame, so it is cleared only while that frame still exists.
    COrvelixApp* app = GetApp();
    if (m_pTrendFetchOpen && app && app->GetMainFrame())
        *m_pTrendFetchOpen = 0;
}

// ---- opening and closing ----------------------------------------------------------------------

void PlotsOphl::OnInitialUpdate()
{
    // The grids have to be created before their headers are set and their signals connected.
    m_form->CreateGrids();
    CGridCtrl* loggers = m_form->loggerGrid();
    CGridCtrl* chosen = m_form->chosenGrid();
    SetHeader(loggers);
    SetHeader(chosen);
    connect(loggers, &CGridCtrl::gridDoubleClick, this, [this](int, int) { OnAdd(); });
    connect(chosen, &CGridCtrl::gridDoubleClick, this, [this](int, int) { OnRemove(); });
    CView::OnInitialUpdate();

    COrvelixApp* app = GetApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    // Without a main frame the pointers stay null and no timer is armed, which is why
    // RestartIdleCountdown and OnStartStop test theirs.
    if (!frame)
        return;
    m_pSetup = frame->GetSetup();
    m_pLogfile = frame->GetLogfile();
    m_pLinkState = frame->GetLinkState();
    m_pIdleCountdown = frame->GetIdleCountdown();
    m_pInstallation = frame->GetInstallation();
    m_pTrendFetchOpen = frame->GetTrendFetchOpen();
    *m_pTrendFetchOpen = 1;
    RestartIdleCountdown();

    const QString title = LoadString(kIdTitle) + QStringLiteral(" - ") + LoadString(kIdConnectedTo) +
                          QLatin1Char(' ') + m_pInstallation->m_Naam;
    if (CDocument* document = GetDocument())
        document->SetTitle(title);
    if (CMDIChildWnd* child = GetParentFrame()) {
        child->setWindowTitle(title);
        child->adjustSize();
    }

    // The frame is on the screen already; fitting it to the form has moved it.
    if (CMDIChildWnd* child = GetParentFrame(); child && child->isVisible())
        PlaceFrame();

    m_form->currentText()->clear();
    if (!FillLoggers()) {
        // Without the loggers there is nothing to fetch, but the view must still close with
        // the connection.
        m_step = FetchIdle;
        ArmTimer(kIdleMs);
        return;
    }
    SetColumnWidths(loggers);
    SetColumnWidths(chosen);
    m_form->progress()->SetRange(0, 100);
    m_form->progress()->SetStep(1);
    m_step = FetchIdle;
    // The count includes the header, so fewer than 3 rows means one logger at most and nothing to
    // choose.
    if (loggers->GetRowCount() < 3)
        CompactLayout();
    ArmTimer(kIdleMs);
}

// Asks for each address from 1 up to the highest one and adds a row where a subsystem with an RP
// subgroup exists; gaps in the addresses are skipped. On false the rows added so far stay in the
// grid.
bool PlotsOphl::FillLoggers()
{
    CGridCtrl* loggers = m_form->loggerGrid();
    const datastore::Orvelix_db& installation = *m_pInstallation;
    datastore::subsys_db subsystems;
    datastore::subgrp_db subgroups;
    // Only the first matching subgroup is used, so the order decides which one: the lowest
    // SubGroepID.
    subgroups.m_strSort = QStringLiteral("SubGroepID ASC");
    const auto read = [this](datastore::RecordSet& set, const QString& table) {
        // The same two record sets serve all addresses: the first read opens a set, later ones
        // requery it with the new filter. The failure message differs accordingly.
        const bool open = set.IsOpen();
        if (open ? set.Requery() : set.Open())
            return true;
        ReportTableFailure(*m_pLogfile, open ? kIdCannotRequery : kIdCannotOpen, table,
                           set.lastError());
        return false;
    };
    for (int n = 1; n <= installation.m_Hoogste_lan_adress; ++n) {
        subsystems.setFilter(QStringLiteral("InstalNr = ? And SubsysNr = ?"),
                             {installation.m_InstalNr, n});
        if (!read(subsystems, QStringLiteral("Subsystems")))
            return false;
        if (subsystems.IsEOF())
            continue;
        const QString cnf = subsystems.m_Subsys_cnf;
        subgroups.setFilter(QStringLiteral("SubsysID = ? And SubGroepVlmID LIKE ?"),
                            {qlonglong(subsystems.m_SubsysID), QStringLiteral("RP%")});
        if (!read(subgroups, QStringLiteral("Subgroepen")))
            return false;
        if (subgroups.IsEOF())
            continue;
        const int row = loggers->InsertRow(
            LoggerId(installation.m_Brix_type, n, subgroups.m_SubGroepVlmID));
        loggers->SetItemText(row, 1, subgroups.m_SubGroepNaam);
        // The flag travels with the row as item data; NextLogger turns 0 into a lookup of the
        // inputs' subsystems.
        loggers->SetItemData(row, 0, PrefixFlag(installation, cnf));
    }
    return true;
}

// Gives the first column a quarter of the width after a margin of 14 or 18. A width of 300 leaves
// 282, split into 70 and 212; at 260 it is 246, split into 61 and 185.
void PlotsOphl::SetColumnWidths(CGridCtrl* grid)
{
    const int w = grid->contentsRect().width();
    const int s = w <= 260 ? 14 : 18;
    // A first column of width 0 stays that way, and the second takes the room.
    if (grid->GetColumnWidth(0) == 0) {
        grid->SetColumnWidth(1, w - s);
        return;
    }
    const int first = (w - s) / 4;
    grid->SetColumnWidth(0, first);
    grid->SetColumnWidth(1, w - s - first);
}

// Stretches the chosen grid over the place of both, moves the single logger into it if there is
// one, and hides the controls for choosing.
void PlotsOphl::CompactLayout()
{
    CGridCtrl* loggers = m_form->loggerGrid();
    CGridCtrl* chosen = m_form->chosenGrid();
    const int width = m_form->addButton()->contentsRect().width() +
                      2 * chosen->contentsRect().width() - kCompactShrink;
    chosen->setGeometry(10, 0, width, chosen->height());
    SetColumnWidths(chosen);
    if (loggers->GetRowCount() > 1) {
        // OnAdd works on the selection, so the row under the header is selected first.
        loggers->SetSelectedRange(1, 0, 1, 1);
        OnAdd();
    }
    m_form->addButton()->hide();
    // This hidden state is also tested elsewhere: OnRemove then ignores double clicks, and
    // EndOfLogger leaves the row in the chosen grid.
    m_form->removeButton()->hide();
    loggers->hide();
}

void PlotsOphl::showEvent(QShowEvent* event)
{
    CView::showEvent(event);
    PlaceFrame();
}

void PlotsOphl::PlaceFrame()
{
    if (CMDIChildWnd* frame = GetParentFrame()) {
        frame->setGeometry(0, 0, kFrameWidth, kFrameHeight);
        frame->lower();
        frame->show();
    }
}

// The timers stop first, so that no tick can reach the table once it is released.
void PlotsOphl::OnDestroy()
{
    m_Timers.KillAll();
    if (m_plotsTable) {
        m_plotsTable->CloseIfOpen();
        m_plotsTable.reset();
    }
    COrvelixApp* app = GetApp();
    if (m_pTrendFetchOpen && app && app->GetMainFrame())
        *m_pTrendFetchOpen = 0;
    CView::OnDestroy();
}

// The tick is stopped before the window goes. Callers do nothing more with the view after this.
void PlotsOphl::CloseFrame()
{
    KillTimer();
    if (CMDIChildWnd* child = GetParentFrame())
        child->DestroyWindow();
}

void PlotsOphl::OnCancelButton()
{
    RestartIdleCountdown();
    KillTimer();
    CloseFrame();
}

void PlotsOphl::RestartIdleCountdown()
{
    if (m_pSetup)
        m_pSetup->RestartIdleCountdown(m_pIdleCountdown);
}

// ---- the choice -----------------------------------------------------------------------------

QString PlotsOphl::LoggerId(const QString& model, int subsystem, const QString& subgroupId)
{
    // Subsystem 3 with subgroup "RP:01" gives "03RP:01" for these models and "RP:01" for others.
    // LoggerNumber and LoggerSubgroup take the id apart again by testing for two leading digits.
    if (IsLargeOrQM5(model))
        return QString::asprintf("%02d", subsystem) + subgroupId;
    return subgroupId;
}

int PlotsOphl::PrefixFlag(const datastore::Orvelix_db& installation, const QString& subsysCnf)
{
    const QString& version = installation.m_Versie;
    // The comparison includes "5.00" itself, so that version is excluded separately.
    const bool above500 = FirmwareVersion::from(version, QStringLiteral("5.00")) &&
                          version != QLatin1String("5.00");
    // Both the model or version and the configuration must agree. A text "0003" yields 3, which
    // has the bit of value 2, so the result is 0; "0001" or an empty text gives 1.
    const bool namesWithoutPrefix = (above500 || IsQM5Family(installation.m_Brix_type)) &&
                                    !subsysCnf.isEmpty() &&
                                    (TextNumber::decimalAt(subsysCnf, 2, 2) & 2) != 0;
    return namesWithoutPrefix ? 0 : 1;
}

int PlotsOphl::ProgressTop(const datastore::Orvelix_db& installation, int rows)
{
    const QString& model = installation.m_Brix_type;
    const bool manyRecords =
        (IsLargeFamily(model) && FirmwareVersion::from(installation.m_Versie, QStringLiteral("3.00"))) ||
        IsQM5Family(model);
    // The header row is taken off: 3 rows are two loggers, giving 2 * 250 + 25 = 525, or 225 with
    // the smaller count.
    return (rows - 1) * (manyRecords ? 250 : 100) + kInputSteps;
}

// Copies everything before deleting, since deletion shifts the rows below. The text colour, which
// marks a logger as read, is not carried over.
void PlotsOphl::MoveRow(CGridCtrl* from, int row, CGridCtrl* to)
{
    if (to->GetItemText(0, 0).isEmpty() && to->GetItemText(0, 1).isEmpty())
        SetHeader(to);
    const int added = to->InsertRow(from->GetItemText(row, 0));
    to->SetItemText(added, 1, from->GetItemText(row, 1));
    to->SetItemData(added, 0, from->GetItemData(row, 0));
    from->DeleteRow(row);
}

void PlotsOphl::SetProgressRange()
{
    if (!m_pInstallation)
        return;
    const int rows = m_form->chosenGrid()->GetRowCount();
    // With the header alone there is no logger to count, and the range stays as it was.
    if (rows > 1)
        m_form->progress()->SetRange(0, ProgressTop(*m_pInstallation, rows));
}

void PlotsOphl::OnAdd()
{
    RestartIdleCountdown();
    CGridCtrl* loggers = m_form->loggerGrid();
    const int row = loggers->GetSelectedCellRange().GetMaxRow();
    // The header row cannot be moved, nor can an index past the end.
    if (row >= 1 && row < loggers->GetRowCount()) {
        MoveRow(loggers, row, m_form->chosenGrid());
        SetProgressRange();
        const int last = loggers->GetRowCount() - 1;
        if (last >= 1) {
            // The row that moved up into the gap is selected, so repeated adding walks down the
            // list. After moving row 3 of rows 1 to 3, row 2 is selected.
            const int select = std::min(row, last);
            loggers->SetSelectedRange(select, 0, select, 1);
        }
    }
}

// The counterpart of OnAdd, also reached by a double click, which a hidden button does not
// prevent; hence the test.
void PlotsOphl::OnRemove()
{
    if (m_form->removeButton()->isHidden())
        return;
    RestartIdleCountdown();
    CGridCtrl* chosen = m_form->chosenGrid();
    const int row = chosen->GetSelectedCellRange().GetMaxRow();
    if (row >= 1 && row < chosen->GetRowCount()) {
        MoveRow(chosen, row, m_form->loggerGrid());
        SetProgressRange();
        const int last = chosen->GetRowCount() - 1;
        if (last >= 1) {
            const int select = std::min(row, last);
            chosen->SetSelectedRange(select, 0, select, 1);
        }
    }
}

bool PlotsOphl::NextLogger(QString* id, bool* lookUpInputSubsystem) const
{
    CGridCtrl* chosen = m_form->chosenGrid();
    for (int row = 1; row < chosen->GetRowCount(); ++row) {
        // A changed colour means the logger was read, so the grid itself keeps the place between
        // fetches.
        if (chosen->GetItemFgColour(row, 0) != CLR_DEFAULT)
            continue;
        *id = chosen->GetItemText(row, 0);
        *lookUpInputSubsystem = chosen->GetItemData(row, 0) == 0;
        return true;
    }
    return false;
}

void PlotsOphl::ShowProgress()
{
    m_form->progress()->SetPos(m_progressCount);
}
