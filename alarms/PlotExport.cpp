// The trend export view: the installation, the period, the functions and the graph; the runs
// are in PlotExportRun.cpp.
#include "alarms/PlotExport.h"

#include "alarms/GraphRequest.h"
#include "alarms/PlotExportForm.h"
#include "common/CGridCtrl.h"
#include "datastore/Connection.h"
#include "datastore/FunctiesGebruikersOmschQuery.h"
#include "datastore/FunctiesQuery.h"
#include "datastore/Orvelix_db.h"
#include "datastore/PlotsQuery.h"
#include "link/FunctionRecord.h"
#include "link/ModelFamily.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/setup.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace platform;

namespace {

constexpr unsigned kIdFunctionHeader = 63099;
constexpr unsigned kIdDescriptionHeader = 63100;
constexpr unsigned kIdTitle = 63524;
constexpr unsigned kIdConnectedTo = 63343;
constexpr unsigned kIdTooManyFunctions = 63526;
constexpr unsigned kIdTooManyGraphs = 63682;

// The field code picks the header text of a function: kLine3 goes with KOP_L, kLine4 with KOP_R.
// In a stored address ':' stands for the first and '-' for the second.
constexpr quint8 kLine3 = 4;
constexpr quint8 kLine4 = 8;

// Where a stored address has its subgroup code: after the subsystem number, when it has one.
struct Address
{
    bool valid = false;
    QString group;
    int number = 0;
    quint8 field = 0;
};

// Takes an address apart: eight characters start with the group at once, any other length has two
// characters before it. "ABCDE:07" gives group ABCDE, number 7 and kLine3; "12ABCDE-07" the same
// group and number with kLine4. A text too short to hold the separator, or with another character
// in its place, leaves valid false.
Address DescriptionAddress(const QString& functie)
{
    const int k = functie.size() == 8 ? 0 : 2;
    Address a;
    if (functie.size() <= k + 5)
        return a;
    const QChar separator = functie.at(k + 5);
    if (separator == QLatin1Char(':'))
        a.field = kLine3;
    else if (separator == QLatin1Char('-'))
        a.field = kLine4;
    else
        return a;
    a.valid = true;
    a.group = functie.mid(k, 5);
    a.number = functie.mid(k + 6, 2).toInt();
    return a;
}

// Decides which installations FillInstallations offers; the others are left out even when they
// have stored plots.
bool ListedModel(const QString& model)
{
    return IsLargeFamily(model) || IsQM5Family(model);
}

} // namespace

// Only the buttons are connected here. The grids do not exist until OnInitialUpdate has the form
// create them, so their signals and contents wait for that.
PlotExport::PlotExport() : m_Timers([this](unsigned id) { OnTimer(id); })
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_form = new PlotExportForm(this);
    layout->addWidget(m_form);
    m_values.fill(TrendExportFile::kNoValue);
    PlotExportForm& f = *m_form;
    connect(f.addButton(), &QPushButton::clicked, this, [this] { OnAddFunction(); });
    connect(f.removeButton(), &QPushButton::clicked, this, [this] { OnRemoveFunction(); });
    connect(f.graphButton(), &QPushButton::clicked, this, [this] { OnGraph(); });
    connect(f.exportButton(), &QPushButton::clicked, this, [this] { OnExport(); });
    connect(f.deleteButton(), &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(f.exportDeleteButton(), &QPushButton::clicked, this, [this] { OnExportAndDelete(); });
    connect(f.cancelButton(), &QPushButton::clicked, this, [this] { OnCancel(); });
}

// Clears the open flag here as well as in OnDestroy, for a view that is deleted without passing
// through it. The pointer came from the main frame, so it is written through only while the
// application still has one.
PlotExport::~PlotExport()
{
    COrvelixApp* app = GetApp();
    if (m_pTrendExportOpen && app && app->GetMainFrame())
        *m_pTrendExportOpen = 0;
}

// ---- opening and closing ----------------------------------------------------------------------

void PlotExport::OnInitialUpdate()
{
    // Comes first: until this call the form's grid pointers are null, and the connections below
    // need them.
    m_form->CreateGrids();
    CGridCtrl* available = m_form->availableGrid();
    CGridCtrl* chosen = m_form->chosenGrid();
    // A double click in column 1 adds nothing, as that is the column whose text can be edited; row
    // 0 is passed on, but OnAddFunction goes by the selected row and refuses the header.
    connect(available, &CGridCtrl::gridDoubleClick, this, [this](int row, int column) {
        if (row >= 0 && column >= 0 && column != 1)
            OnAddFunction();
    });
    connect(chosen, &CGridCtrl::gridDoubleClick, this, [this](int, int) { OnRemoveFunction(); });
    connect(available, &CGridCtrl::beginLabelEdit, this, &PlotExport::OnBeginEditDescription);
    connect(available, &CGridCtrl::endLabelEdit, this, &PlotExport::OnEndEditDescription);
    CView::OnInitialUpdate();

    COrvelixApp* app = GetApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    // Without a main frame the shared pointers stay null and the form stays empty;
    // RestartIdleCountdown and OnGraph test theirs for that reason.
    if (!frame)
        return;
    m_pSetup = frame->GetSetup();
    m_pLogfile = frame->GetLogfile();
    m_pLinkState = frame->GetLinkState();
    m_pInstallation = frame->GetInstallation();
    m_pIdleCountdown = frame->GetIdleCountdown();
    m_pTrendExportOpen = frame->GetTrendExportOpen();
    m_pGraphRequest = frame->GetGraphRequest();
    m_pGraphCount = frame->GetGraphCount();
    *m_pTrendExportOpen = 1;
    RestartIdleCountdown();

    QString title = LoadString(kIdTitle);
    if (*m_pLinkState == 1)
        title += QStringLiteral(" - ") + LoadString(kIdConnectedTo) + QLatin1Char(' ') +
                 m_pInstallation->m_Naam;
    if (CDocument* document = GetDocument())
        document->SetTitle(title);
    if (CMDIChildWnd* child = GetParentFrame()) {
        child->setWindowTitle(title);
        child->adjustSize();
    }

    SetColumnWidths(available);
    SetColumnWidths(chosen);
    // The chosen grid gets its header texts in OnAddFunction, with its first function.
    SetHeader(available);
    FillInstallations();

    const QDateTime now = QDateTime::currentDateTime();
    PlotExportForm& f = *m_form;
    // The period starts at midnight thirty days back and ends at the present moment.
    f.beginDate()->setDate(now.date().addDays(-30));
    f.beginTime()->setTime(QTime(0, 0));
    f.endDate()->setDate(now.date());
    f.endTime()->setTime(now.time());
    f.graphButton()->setEnabled(false);
    // Connected after the defaults are in: nothing is chosen yet.
    connect(f.installationBox(), &QComboBox::currentIndexChanged, this, [this] { RefreshFunctions(); });
    // The casts give the list one element type, which the loop needs to deduce it from date and
    // time editors together.
    for (QDateTimeEdit* edit : {static_cast<QDateTimeEdit*>(f.beginDate()), static_cast<QDateTimeEdit*>(f.beginTime()),
                                static_cast<QDateTimeEdit*>(f.endDate()), static_cast<QDateTimeEdit*>(f.endTime())})
        connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this] { RefreshFunctions(); });
}

// The timer goes first, so that no further step of a run is started once the export file and the
// query are closed.
void PlotExport::OnDestroy()
{
    m_Timers.KillAll();
    m_exportFile.Close();
    if (m_plots) {
        m_plots->CloseIfOpen();
        m_plots.reset();
    }
    COrvelixApp* app = GetApp();
    if (m_pTrendExportOpen && app && app->GetMainFrame())
        *m_pTrendExportOpen = 0;
    CView::OnDestroy();
}

void PlotExport::RestartIdleCountdown()
{
    if (m_pSetup)
        m_pSetup->RestartIdleCountdown(m_pIdleCountdown);
}

// The two widths together are always 4 pixels less than the contents. For 264 pixels s is 18, the
// first column 264 / 3 - 18 = 70 and the second 264 - 70 - 4 = 190.
void PlotExport::SetColumnWidths(CGridCtrl* grid)
{
    const int w = grid->contentsRect().width();
    const int s = w > 260 ? 18 : 14;
    const int first = w / 3 - s;
    grid->SetColumnWidth(0, first);
    grid->SetColumnWidth(1, w - first - 4);
}

void PlotExport::SetHeader(CGridCtrl* grid)
{
    grid->SetItemText(0, 0, LoadString(kIdFunctionHeader));
    grid->SetItemText(0, 1, LoadString(kIdDescriptionHeader));
}

// Lists the installations that have stored plots. False means that the database could not be
// opened or read; an empty list is still true.
bool PlotExport::FillInstallations()
{
    datastore::Connection db;
    if (!datastore::OpenDatabase(db))
        return false;
    QSqlQuery query = db.query();
    if (!db.exec(query, QStringLiteral("SELECT [InstalNr], [Naam], [Brix_type] FROM [Installaties] "
                                       "WHERE [InstalNr] IN (SELECT [InstalNr] FROM [Plots]) "
                                       "ORDER BY [InstalNr]")))
        return false;
    QComboBox* box = m_form->installationBox();
    QStringList entries;
    while (query.next()) {
        // The entry's layout is relied on elsewhere: InstallationNumber reads the first five
        // characters and OnGraph takes the name from the seventh. For number 42 it starts with
        // "00042 "; the leading zeros also make the text sort follow the numbers.
        if (ListedModel(query.value(2).toString()))
            entries << QString::asprintf("%05d ", query.value(0).toInt()) + query.value(1).toString();
    }
    query.finish();
    entries.sort();
    box->addItems(entries);
    // A combo box selects its first item when it is filled. Taking that back makes
    // InstallationNumber give 0 until the operator chooses.
    box->setCurrentIndex(-1);
    return true;
}

// ---- the available functions ------------------------------------------------------------------

int PlotExport::InstallationNumber() const
{
    return m_form->installationBox()->currentText().left(5).toInt();
}

QDateTime PlotExport::From() const
{
    return QDateTime(m_form->beginDate()->date(), m_form->beginTime()->time());
}

QDateTime PlotExport::To() const
{
    return QDateTime(m_form->endDate()->date(), m_form->endTime()->time());
}

// The header rows are fixed and stay. With the chosen functions gone their count has to go too.
void PlotExport::ClearGrids()
{
    m_form->availableGrid()->DeleteNonFixedRows();
    m_form->chosenGrid()->DeleteNonFixedRows();
    m_form->countText()->clear();
}

// Lists every function with a stored value in the period, one row each. It runs at each change of
// installation, date or time, and clears the chosen grid as well, so a choice does not outlive the
// period it was made for. During a run it does nothing, which leaves the run's grids and m_plots
// alone.
void PlotExport::RefreshFunctions()
{
    if (m_mode != Idle)
        return;
    int instalNr = InstallationNumber();
    if (instalNr <= 0)
        return;
    const QDateTime from = From();
    const QDateTime to = To();
    // The graph's period and installation are set only here; OnGraph adds the name, the functions
    // and the descriptions.
    if (m_pGraphRequest) {
        m_pGraphRequest->from = from;
        m_pGraphRequest->to = to;
        m_pGraphRequest->instalNr = instalNr;
    }
    // Both grids are about to be emptied, and the graph needs at least one chosen function.
    m_form->graphButton()->setEnabled(false);
    m_plots = std::make_unique<datastore::PlotsQuery>();
    int msgId = 0;
    const bool opened = m_plots->OpenForPeriod(instalNr, from, to, datastore::PlotsQuery::kInstallation,
                                               {}, false, msgId);
    ClearGrids();
    if (!opened) {
        m_plots.reset();
        return;
    }
    CGridCtrl* available = m_form->availableGrid();
    int rowInstalNr = 0;
    long subSysNr = 0;
    QString functie;
    QDateTime time;
    float value = 0;
    while (m_plots->ReadPlot(rowInstalNr, subSysNr, functie, time, value, true, msgId)) {
        // The cell is the function's key from here on: subsystem 3 with "ABCDE:07" becomes
        // "03ABCDE:07". A function can have many rows in the period, of which the first makes the
        // grid row and the others are skipped.
        const QString cell = QString::asprintf("%02ld", subSysNr) + functie;
        if (available->FindInColumn(0, cell))
            continue;
        const int row = available->InsertRow(cell);
        available->SetItemText(row, 1, Description(instalNr, subSysNr, functie));
    }
    m_plots->CloseIfOpen();
    m_plots.reset();
    // Row 0 is the header, so a count of 1 means that nothing was found.
    if (available->GetRowCount() > 1)
        available->SetSelectedRange(1, 0, 1, 1);
    available->SetSortColumn(0);
}

// The header is added before the lower case is applied, so it loses its capitals too.
// "TEMPERATUUR" with "Zone" gives "Temperatuur zone"; with "Waarde" it gives "Temperatuur" in the
// list and "Temperatuur waarde" outside it. A blank omsch gives an empty text whatever the header
// is.
QString PlotExport::ShadowDescription(const QString& omsch, const QString& header, bool listed)
{
    if (omsch.trimmed().isEmpty())
        return QString();
    QString text = omsch;
    const bool append = listed ? !header.trimmed().isEmpty() && header.trimmed() != QLatin1String("Waarde")
                               : !header.isEmpty();
    if (append)
        text += QLatin1Char(' ') + (listed ? header.trimmed() : header);
    return text.left(1) + text.mid(1).toLower();
}

// The user's own description goes before the one of the shadow file; one of spaces only counts as
// none. The result is empty when the address cannot be taken apart or neither source has a text.
QString PlotExport::Description(int instalNr, long subSysNr, const QString& functie)
{
    const Address a = DescriptionAddress(functie);
    if (!a.valid)
        return QString();
    int msgId = 0;
    {
        // The 1 asks for the stored text; OnEndEditDescription passes 2 to store one. The block
        // ends this query's life before the shadow query is made.
        datastore::FunctiesGebruikersOmschQuery users;
        QString text;
        if (users.GetUserDescription(1, instalNr, int(subSysNr), a.group, a.number, a.field, text, msgId) &&
            !text.trimmed().isEmpty())
            return text;
    }
    datastore::FunctiesQuery shadow;
    FunctionRecord rec;
    if (!shadow.GetSetShadowFunction(1, instalNr, int(subSysNr), a.group, a.number, 0, QString(), 0, rec, msgId))
        return QString();
    return ShadowDescription(rec.OMSCH, a.field == kLine3 ? rec.KOP_L : rec.KOP_R, true);
}

// ---- moving functions -------------------------------------------------------------------------

void PlotExport::UpdateCount()
{
    const int chosen = m_form->chosenGrid()->GetRowCount() - 1;
    if (chosen > 0)
        m_form->countText()->setText(QString::number(chosen));
    else
        m_form->countText()->clear();
}

// Takes the highest selected row and refuses the header row or a row outside the grid. Both texts
// are copied before the row is deleted, since the key in column 0 and a description edited in
// column 1 move along.
int PlotExport::MoveSelected(CGridCtrl* from, CGridCtrl* to)
{
    const int row = from->GetSelectedCellRange().GetMaxRow();
    if (row < 1 || row >= from->GetRowCount())
        return -1;
    const int added = to->InsertRow(from->GetItemText(row, 0));
    to->SetItemText(added, 1, from->GetItemText(row, 1));
    from->DeleteRow(row);
    return row;
}

// After a deletion the same index holds the next function, so repeated clicks work down the list.
// When the last row went, the new last one is taken: of five functions the fifth removed selects
// row 4. With only the header left nothing is selected.
void PlotExport::SelectAfterMove(CGridCtrl* grid, int row)
{
    const int last = grid->GetRowCount() - 1;
    if (last >= 1) {
        const int select = std::min(row, last);
        grid->SetSelectedRange(select, 0, select, 1);
    }
}

void PlotExport::OnAddFunction()
{
    RestartIdleCountdown();
    CGridCtrl* available = m_form->availableGrid();
    CGridCtrl* chosen = m_form->chosenGrid();
    // Tested before anything changes, so a click without a usable selection neither enables the
    // graph button nor shows the message, and MoveSelected below finds a valid row.
    const int row = available->GetSelectedCellRange().GetMaxRow();
    if (row < 1 || row >= available->GetRowCount())
        return;
    m_form->graphButton()->setEnabled(true);
    // The header row is not a function. With thirty chosen the thirty-first is refused and both
    // grids stay as they are.
    if (chosen->GetRowCount() - 1 >= kMaxFunctions) {
        MessageBox(FormatString(kIdTooManyFunctions, {kMaxFunctions}));
        return;
    }
    MoveSelected(available, chosen);
    SetHeader(chosen);
    UpdateCount();
    SelectAfterMove(available, row);
}

void PlotExport::OnRemoveFunction()
{
    RestartIdleCountdown();
    CGridCtrl* chosen = m_form->chosenGrid();
    const int row = MoveSelected(chosen, m_form->availableGrid());
    if (row < 0)
        return;
    SelectAfterMove(chosen, row);
    UpdateCount();
    // Only the header is left, so there is nothing to draw.
    if (chosen->GetRowCount() <= 1)
        m_form->graphButton()->setEnabled(false);
}

// ---- editing a description --------------------------------------------------------------------

void PlotExport::OnBeginEditDescription(int row, int column, int* result)
{
    // Column 0 holds the key from which the address is read back, so its edit is refused with -1.
    if (column != 1) {
        *result = -1;
        return;
    }
    // Kept for OnEndEditDescription, which compares the new text with it and puts it back when
    // storing fails.
    m_oldDescription = m_form->availableGrid()->GetItemText(row, column);
    *result = 0;
}

// Stores an edited description for the chosen installation. Nothing is stored for an unchanged
// text, without an installation, or for a cell that is not 10 or 12 characters long, the lengths
// of a subsystem number followed by an address of 8 or 10.
void PlotExport::OnEndEditDescription(int row, int column, int* result)
{
    *result = 0;
    if (column != 1)
        return;
    CGridCtrl* available = m_form->availableGrid();
    const QString text = available->GetItemText(row, column);
    const int instalNr = InstallationNumber();
    const QString cell = available->GetItemText(row, 0);
    if (text == m_oldDescription || instalNr <= 0 || (cell.size() != 10 && cell.size() != 12))
        return;
    // The stored address is the cell's last eight characters, after the subsystem number.
    const int subsystem = cell.left(2).toInt();
    // For "0312ABCDE-07" k is 4: the group is ABCDE, the separator at position 9 gives kLine4 and
    // the number is 7. The subsystem is 3, from the first two characters.
    const int k = cell.size() - 8;
    const quint8 field = cell.at(k + 5) == QLatin1Char(':') ? kLine3 : kLine4;
    const QString group = cell.mid(k, 5);
    const int number = cell.mid(k + 6, 2).toInt();
    datastore::FunctiesGebruikersOmschQuery users;
    QString stored = text;
    int msgId = 0;
    if (!users.GetUserDescription(2, instalNr, subsystem, group, number, field, stored, msgId)) {
        available->SetItemText(row, column, m_oldDescription);
        return;
    }
    // An emptied description falls back on the shadow file's text, shown at once in the row; if
    // that cannot be read the cell stays empty.
    if (!text.isEmpty())
        return;
    datastore::FunctiesQuery shadow;
    FunctionRecord rec;
    if (shadow.GetSetShadowFunction(1, instalNr, subsystem, group, number, 0, QString(), 0, rec, msgId))
        available->SetItemText(row, column,
                               ShadowDescription(rec.OMSCH, field == kLine3 ? rec.KOP_L : rec.KOP_R, false));
}

// ---- the graph --------------------------------------------------------------------------------

void PlotExport::OnGraph()
{
    // Fills the shared request and opens the graph document. The period and installation are
    // already in it from RefreshFunctions.
    if (!m_pGraphRequest || !m_pGraphCount)
        return;
    // One graph at a time: the request is shared, so it is left untouched while a graph is
    // counted.
    if (*m_pGraphCount >= 1) {
        MessageBox(LoadString(kIdTooManyGraphs));
        return;
    }
    // Emptied first, so that a shorter choice leaves no functions or descriptions of an earlier
    // graph behind.
    m_functionList.fill(QString());
    m_pGraphRequest->descriptions.fill(QString());
    CGridCtrl* chosen = m_form->chosenGrid();
    int entry = 0;
    // entry moves on only for a usable cell, so a skipped row leaves no gap and a function and its
    // description share one index. The list has one place more than kMaxFunctions, which stays
    // empty.
    for (int row = 1; row < chosen->GetRowCount() && entry < kMaxFunctions; ++row) {
        const QString function = FunctionEntry(chosen->GetItemText(row, 0));
        if (function.isEmpty())
            continue;
        m_functionList[size_t(entry)] = function;
        m_pGraphRequest->descriptions[size_t(entry)] = chosen->GetItemText(row, 1);
        ++entry;
    }
    const QString listText = m_form->installationBox()->currentText();
    // Skips the five digits and the space: "00042 Name" gives "Name".
    m_pGraphRequest->name = listText.size() > 6 ? listText.mid(6) : QString();
    m_pGraphRequest->functions = m_functionList;
    // Counted before the graph starts, which reads the request; a graph that did not open
    // takes its count back.
    ++*m_pGraphCount;
    COrvelixApp* app = GetApp();
    if (!app || !app->m_pGraphTemplate || !app->m_pGraphTemplate->OpenDocumentFile())
        --*m_pGraphCount;
}
