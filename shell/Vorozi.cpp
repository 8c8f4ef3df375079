/*
 * Shows the agenda as a grid with one row per item and lets the operator add, change, delete and
 * print. Load reads the items from the database, and WriteRow and ReadRow turn an item into cells
 * and back, so the grid itself holds the data the commands work on. A command runs the dialog or a
 * question, writes the table, logs, updates the grid and notifies the scheduler. Changes from
 * elsewhere come in through the link in TCP mode, otherwise by polling and on activation of the
 * window; both end in Reload. OnInitialUpdate has to run first, as it makes the grid and fetches
 * the main window's pointers.
 */
#include "shell/Vorozi.h"

#include "common/CGridCtrl.h"
#include "common/GridDate.h"
#include "datastore/AgendaTabel.h"
#include "datastore/SqlDialect.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/AgendaDetails.h"
#include "shell/AgendaSnapshot.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/ReloadLinkClient.h"

#include <QMdiArea>
#include <QMenu>
#include <QResizeEvent>
#include <cstdlib>
#include <limits>

using namespace platform;
using datastore::AgendaTabel;

namespace {

constexpr unsigned kIdTitle = 63603;
constexpr unsigned kIdConnectedTo = 63343;
constexpr unsigned kIdAgendaTable = 63592;
constexpr unsigned kIdAddedReason = 63751;
constexpr unsigned kIdChangedReason = 63750;
constexpr unsigned kIdAdded = 63595;
constexpr unsigned kIdChanged = 63596;
constexpr unsigned kIdDeleted = 63597;
constexpr unsigned kIdConfirmDelete = 63588;
constexpr unsigned kIdNoRow = 63549;

// The same word goes both ways: NotifyScheduler sends it and OnLinkDataArrival looks for it.
const QByteArray kReloadWord = QByteArrayLiteral("Ovelt");
const QString kLogDateFormat = QStringLiteral("dd-MM-yyyy HH:mm:ss");
// The columns that carry a width; the first base value belongs to none.
constexpr std::array<int, 4> kShownColumns = {Vorozi::ColDatum, Vorozi::ColNaam, Vorozi::ColSoortPeriodeTekst,
                                              Vorozi::ColPeriode};
// Marks a row without a valid date. Zero cannot do that, because it is a real moment, the start of
// 1970.
constexpr qintptr kNoDate = std::numeric_limits<qintptr>::min();

// Cuts the fraction, so 10:15:30.750 becomes 10:15:30.000; an invalid date passes through
// unchanged.
QDateTime wholeSeconds(const QDateTime& date)
{
    return date.isValid() ? date.addMSecs(-date.time().msec()) : date;
}

bool hasPeriod(int kind)
{
    return AgendaDetails::usesPeriod(kind);
}

} // namespace

// Starting at the epoch makes the refresh overdue at the first poll, unless activating the window
// has refreshed the list before that.
Vorozi::Vorozi() : m_LastRefresh(QDateTime::fromSecsSinceEpoch(0)), m_Timers([this](unsigned id) { OnTimer(id); })
{
    m_Link = new ReloadLinkClient(this);
    connect(m_Link, &ReloadLinkClient::LinkConnected, this, &Vorozi::OnLinkConnect);
    connect(m_Link, &ReloadLinkClient::DataArrival, this, &Vorozi::OnLinkDataArrival);
    connect(m_Link, &ReloadLinkClient::LinkClosed, this, &Vorozi::OnLinkClose);
    connect(m_Link, &ReloadLinkClient::LinkError, this, &Vorozi::OnLinkError);

    OnCommand(ID_AGENDA_ADD, [this] { OnAddItem(); });
    OnCommand(ID_AGENDA_CHANGE, [this] { OnChangeItem(); });
    OnCommand(ID_AGENDA_DELETE, [this] { OnDeleteItem(); });
    OnCommand(ID_PRINT_LIST, [this] { OnPrintList(); });
    OnCommand(ID_AGENDA_CLOSE, [this] {
        if (CMDIChildWnd* frame = GetParentFrame())
            frame->DestroyWindow();
    });
    OnUpdateCommand(ID_AGENDA_CHANGE, [this](CCmdUI& ui) { OnUpdateItemCommand(ui); });
    OnUpdateCommand(ID_AGENDA_DELETE, [this](CCmdUI& ui) { OnUpdateItemCommand(ui); });
}

Vorozi::~Vorozi()
{
    // The window is finally gone. While the program ends the main window is going as well and
    // no longer handed out; its flags then need no clearing.
    COrvelixApp* app = GetApp();
    if (m_pAgendaOpen && app && app->GetMainFrame())
        *m_pAgendaOpen = 0;
}

void Vorozi::CreateGrid()
{
    m_Grid = new CGridCtrl;
    m_Grid->setObjectName(QString::number(kGridId));
    m_Grid->Create(QRect(0, 0, 1000, 800), this, kGridId);
    m_Grid->setFrameShape(QFrame::Box);
    m_Grid->setFocusPolicy(Qt::StrongFocus);
    m_Grid->SetColumnCount(kColumnCount);
    m_Grid->SetRedraw(true);
    m_Grid->SetAutoRedraw(true);
    m_Grid->EnableSelection(false);
    m_Grid->SetEditable(false);
    m_Grid->SetFixedRowCount(1);
    m_Grid->SetHeaderSort(true);
    m_Grid->SetColumnSortMode(ColDatum, CGridCtrl::SortDate);
    // OnSize later gives a width to the four shown columns only. The others stay at 0 and carry
    // the values that ReadRow needs, such as the id and the reason.
    for (int column = 0; column < kColumnCount; ++column)
        m_Grid->SetColumnWidth(column, 0);

    connect(m_Grid, &CGridCtrl::gridDoubleClick, this, [this](int row, int column) {
        // Row 0 is the header, where a double click must not open an item.
        if (row < 1)
            return;
        m_ClickedCell = CCellID(row, column);
        OnChangeItem();
    });
    m_Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& inViewport) {
        // The signal gives a point in the viewport. The cell lookup is given grid coordinates,
        // which include the frame, and the menu needs screen coordinates.
        OnContextMenu(m_Grid->viewport()->mapTo(m_Grid, inViewport), m_Grid->viewport()->mapToGlobal(inViewport));
    });
}

void Vorozi::OnInitialUpdate()
{
    CreateGrid();
    CView::OnInitialUpdate();

    Load();

    if (COrvelixApp* app = GetApp(); app && app->GetMainFrame()) {
        CMainFrame& frame = *app->GetMainFrame();
        m_pSetup = frame.GetSetup();
        m_pLogfile = frame.GetLogfile();
        m_pInstallation = frame.GetInstallation();
        m_pLinkState = frame.GetLinkState();
        m_pAgendaOpen = frame.GetAgendaOpen();
        m_pIdleCountdown = frame.GetIdleCountdown();
        *m_pAgendaOpen = 1;
        RestartIdleCountdown();
    }
    SetTitle();

    // Read before the row rules run, because they write this colour back into the rows of active
    // items.
    m_DefaultCellBk = m_Grid->GetTextBkColor();
    ApplyRowRules();

    m_BaseWidths[0] = 0;
    // If the widths are still the 0 set in CreateGrid, each of these bases becomes -1. Their total
    // is then -4, and OnSize works out -1 / -4, an equal quarter for each column.
    for (std::size_t k = 0; k < kShownColumns.size(); ++k)
        m_BaseWidths[k + 1] = m_Grid->GetColumnWidth(kShownColumns[k]) - 1;
    m_Grid->SetItemText(0, ColDatum, QStringLiteral("Datum"));
    m_Grid->SetItemText(0, ColNaam, QStringLiteral("Installatienaam"));
    m_Grid->SetItemText(0, ColSoortPeriodeTekst, QStringLiteral("Herhaling"));
    m_Grid->SetItemText(0, ColPeriode, QStringLiteral("Periode"));

    // The base widths must be in place by now, since sizing the window leads to OnSize, which
    // divides them.
    if (CMDIChildWnd* frame = GetParentFrame()) {
        frame->setGeometry(22, 15, 770, 400);
        frame->raise();
        frame->show();
        if (QMdiArea* area = frame->mdiArea()) {
            // The area reports the activation of whichever window, and null when none is left, so
            // only this view's own frame counts as an activation.
            connect(area, &QMdiArea::subWindowActivated, this,
                    [this](QMdiSubWindow* window) { OnActivateView(window && window == GetParentFrame()); });
        }
    }

    // Only one source of reloads is started: the link, which reports changes itself, or the poll
    // timer.
    if (TcpMode())
        m_Link->Connect();
    else
        m_Timers.SetTimer(kTimerId, kPollMs);
}

void Vorozi::OnDestroy()
{
    m_Timers.KillAll();
    if (TcpMode() && m_Link->State() != ReloadLinkClient::Closed)
        m_Link->Close();
    CView::OnDestroy();
}

bool Vorozi::TcpMode() const
{
    // Without a main window there is no setup, and the view then falls back to polling.
    return m_pSetup && m_pSetup->m_AgendaLink == 0;
}

void Vorozi::RestartIdleCountdown()
{
    if (m_pSetup)
        m_pSetup->RestartIdleCountdown(m_pIdleCountdown);
}

void Vorozi::SetTitle()
{
    QString title = LoadString(kIdTitle);
    if (m_pLinkState && *m_pLinkState == 1 && m_pInstallation)
        title += QStringLiteral(" - ") + LoadString(kIdConnectedTo) + QLatin1Char(' ') + m_pInstallation->m_Naam;
    if (CDocument* document = GetDocument())
        document->SetTitle(title);
    if (CMDIChildWnd* frame = GetParentFrame())
        frame->setWindowTitle(title);
}

// ---- the list -------------------------------------------------------------------------------

bool Vorozi::Load()
{
    AgendaSnapshot snapshot;
    QSqlQuery* rows = snapshot.open(QStringLiteral(
        "SELECT AgendaID, InstalNr, Datum, Naam, SoortPeriode, Periode, Actief, SoortPeriodeTekst,"
        "RamplottersOphalen, VrijeFunctiePaginaOphalen, RedenInactief FROM AgendaQuery ORDER BY SoortPeriode ASC"));
    // A list that cannot be read again keeps what it shows.
    if (!rows)
        return false;
    m_Grid->DeleteNonFixedRows();
    while (rows->next()) {
        Item item;
        // The numbers passed to value() follow the order of the fields in the SELECT, so a field
        // added in the middle shifts those behind it.
        item.agendaId = long(rows->value(0).toLongLong());
        item.instalNr = rows->value(1).toInt();
        item.datum = datastore::SqlDialect::dateFromStorage(rows->value(2));
        item.naam = rows->value(3).toString();
        item.soortPeriode = rows->value(4).toInt();
        item.periode = rows->value(5).toInt();
        item.actief = rows->value(6).toBool();
        item.soortPeriodeTekst = rows->value(7).toString();
        item.ramplotters = rows->value(8).toString();
        item.paginas = rows->value(9).toString();
        item.reden = rows->value(10).toString();
        WriteRow(m_Grid->InsertRow(QString()), item);
    }
    return true;
}

void Vorozi::Reload()
{
    // Rows move and go when the list is read again; the chosen items are kept by their ids.
    const auto idOf = [this](int row) { return ValidItemRow(row) ? m_Grid->GetItemText(row, ColAgendaID).toLong() : -1L; };
    const CCellRange selected = m_Grid->GetSelectedCellRange();
    // Only the first row of the selection is remembered; a selection of several rows comes back as
    // one.
    const long selectedId = selected.IsValid() ? idOf(selected.GetMinRow()) : -1L;
    const long clickedId = idOf(m_ClickedCell.row);

    if (!Load())
        return;
    ApplyRowRules();
    // Load brings the rows in the order of the query, so the sort chosen by the operator is
    // applied again. It has to come before the ids are looked up, because sorting moves the rows.
    if (m_Grid->GetSortColumn() >= 0)
        m_Grid->SortItems(m_Grid->GetSortColumn(), m_Grid->GetSortAscending());

    const int clickedRow = clickedId < 0 ? -1 : RowOfItem(clickedId);
    // If the clicked item is gone the cell is cleared, so a later command does nothing instead of
    // hitting the item that moved into its place.
    m_ClickedCell = clickedRow >= 1 ? CCellID(clickedRow, m_ClickedCell.col) : CCellID();
    if (const int row = selectedId < 0 ? -1 : RowOfItem(selectedId); row >= 1)
        m_Grid->SetSelectedRange(row, selected.GetMinCol(), row, selected.GetMaxCol());
}

void Vorozi::WriteRow(int row, const Item& item)
{
    m_Grid->SetItemText(row, ColAgendaID, QString::number(item.agendaId));
    m_Grid->SetItemText(row, ColInstalNr, QString::number(item.instalNr));
    m_Grid->SetItemText(row, ColDatum, GridDate::text(item.datum));
    // The shown date is for reading only; the commands take the stored one.
    m_Grid->SetItemData(row, ColDatum, item.datum.isValid() ? qintptr(item.datum.toMSecsSinceEpoch()) : kNoDate);
    m_Grid->SetItemText(row, ColNaam, item.naam);
    m_Grid->SetItemText(row, ColSoortPeriode, QString::number(item.soortPeriode));
    m_Grid->SetItemText(row, ColSoortPeriodeTekst, item.soortPeriodeTekst);
    const bool noPeriod = item.soortPeriode == AgendaDetails::kKindOnce
                          || item.soortPeriode == AgendaDetails::kKindSelfLearning;
    m_Grid->SetItemText(row, ColPeriode, noPeriod ? QString() : QString::number(item.periode));
    m_Grid->SetItemText(row, ColRamplottersOphalen, item.ramplotters);
    m_Grid->SetItemText(row, ColActief, QString::number(item.actief ? 1 : 0));
    m_Grid->SetItemText(row, ColRedenInactief, item.reden);
    m_Grid->SetItemText(row, ColVrijeFunctiePaginaOphalen, item.paginas);
}

// The reverse of WriteRow, reading the hidden columns as well. The date comes from the item data
// and not from the shown text, and stays invalid for kNoDate. Where the kind uses no period the
// result is 1, not the 0 that an empty cell would convert to.
Vorozi::Item Vorozi::ReadRow(int row) const
{
    Item item;
    item.agendaId = m_Grid->GetItemText(row, ColAgendaID).toLong();
    item.instalNr = m_Grid->GetItemText(row, ColInstalNr).toInt();
    const qintptr stored = m_Grid->GetItemData(row, ColDatum);
    if (stored != kNoDate)
        item.datum = QDateTime::fromMSecsSinceEpoch(stored);
    item.naam = m_Grid->GetItemText(row, ColNaam);
    item.soortPeriode = m_Grid->GetItemText(row, ColSoortPeriode).toInt();
    item.soortPeriodeTekst = m_Grid->GetItemText(row, ColSoortPeriodeTekst);
    item.periode = hasPeriod(item.soortPeriode) ? m_Grid->GetItemText(row, ColPeriode).toInt() : 1;
    item.ramplotters = m_Grid->GetItemText(row, ColRamplottersOphalen);
    item.actief = m_Grid->GetItemText(row, ColActief).toInt() != 0;
    item.reden = m_Grid->GetItemText(row, ColRedenInactief);
    item.paginas = m_Grid->GetItemText(row, ColVrijeFunctiePaginaOphalen);
    return item;
}

// Excludes the header and the negative row of a cell that points nowhere, as well as rows that
// have since gone.
bool Vorozi::ValidItemRow(int row) const
{
    return m_Grid && row >= 1 && row < m_Grid->GetRowCount();
}

void Vorozi::ApplyRowRules()
{
    for (int row = 1; row < m_Grid->GetRowCount(); ++row)
        ApplyRowRules(row);
}

void Vorozi::ApplyRowRules(int row)
{
    const QString kind = m_Grid->GetItemText(row, ColSoortPeriode);
    if (kind == QLatin1String("0") || kind == QLatin1String("8"))
        m_Grid->SetItemText(row, ColPeriode, QString());
    const bool inactive = m_Grid->GetItemText(row, ColActief) == QLatin1String("0");
    // Set in both cases, so a row whose item has become active again loses the inactive colour.
    m_Grid->SetItemBkColour(row, ColSoortPeriodeTekst, inactive ? kInactiveColour : m_DefaultCellBk);
}

// ---- commands -------------------------------------------------------------------------------

Vorozi::Item Vorozi::FromDialog(const AgendaDetails& dialog)
{
    Item item;
    // The id and the reason are not taken from the dialog; the callers fill in what they need.
    item.instalNr = dialog.GetInstalNr();
    item.naam = dialog.GetInstallationName();
    item.datum = wholeSeconds(dialog.GetDate());
    item.soortPeriode = dialog.GetKind();
    item.soortPeriodeTekst = dialog.GetKindText();
    item.periode = hasPeriod(item.soortPeriode) ? dialog.GetPeriod() : 1;
    item.ramplotters = dialog.GetTrendLoggers();
    item.paginas = dialog.GetOverviews();
    item.actief = dialog.GetActive();
    return item;
}

// Fills the dialog completely before showing it and returns false on cancel. The caller keeps the
// dialog, because FromDialog reads the entered values from it afterwards.
bool Vorozi::RunDialog(AgendaDetails& dialog, const Item& item)
{
    dialog.SetInstalNr(item.instalNr);
    dialog.SetInstallationName(item.naam);
    dialog.SetDate(item.datum);
    dialog.SetKind(item.soortPeriode);
    dialog.SetKindText(item.soortPeriodeTekst);
    dialog.SetPeriod(item.periode);
    dialog.SetTrendLoggers(item.ramplotters);
    dialog.SetOverviews(item.paginas);
    dialog.SetActive(item.actief);
    dialog.SetReason(item.reden);
    return dialog.exec() == QDialog::Accepted;
}

bool Vorozi::Write(int mode, Item& item, int& msgId)
{
    // The table object exists only for the length of this call. After a false result the callers
    // use msgId to tell the operator why.
    m_pTable = std::make_unique<AgendaTabel>();
    const bool written =
        m_pTable->WriteAgendaItem(mode, item.agendaId, item.instalNr, item.datum, item.periode, item.soortPeriode,
                                  item.ramplotters, item.paginas, item.actief, item.reden, msgId);
    m_pTable.reset();
    return written;
}

void Vorozi::ReportTableFailure(int msgId)
{
    QString text;
    // The log file hands back the text it wrote, which is then shown; without a log file the text
    // is made here, so the operator gets a message either way.
    if (m_pLogfile)
        m_pLogfile->WriteLog(-1, -1, LoadString(kIdAgendaTable), QString(), &text, QString(), unsigned(msgId));
    else
        text = FormatString(unsigned(msgId), {LoadString(kIdAgendaTable)});
    MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void Vorozi::WriteLog(unsigned msgId, const Item& item)
{
    if (m_pLogfile)
        m_pLogfile->WriteLog(-1, -1, item.datum.toString(kLogDateFormat), item.naam, nullptr, QString(), msgId);
}

void Vorozi::NotifyScheduler()
{
    // Nothing is sent or kept for later when the view polls or the link is down.
    if (TcpMode() && m_Link->State() == ReloadLinkClient::Connected)
        m_Link->SendData(kReloadWord);
}

void Vorozi::OnAddItem()
{
    Item fresh;
    fresh.datum = Clock::now();
    fresh.periode = 2;
    fresh.actief = true;
    AgendaDetails dialog(this);
    if (!RunDialog(dialog, fresh))
        return;

    Item item = FromDialog(dialog);
    // A new item gets a dated note of its addition as its reason, made after the dialog is
    // accepted so that it carries that moment.
    item.reden = FormatString(kIdAddedReason, {Clock::now().toString(kLogDateFormat)});
    int msgId = 0;
    if (!Write(AgendaTabel::kAdd, item, msgId)) {
        ReportTableFailure(msgId);
        return;
    }
    WriteLog(kIdAdded, item);
    const int row = m_Grid->InsertRow(QString());
    WriteRow(row, item);
    // Only the new row is treated. It is not sorted in here; a chosen sort order is applied at the
    // next Reload.
    ApplyRowRules(row);
    m_Grid->SetSelectedRange(row, 0, row, kColumnCount - 1);
    NotifyScheduler();
}

void Vorozi::OnChangeItem()
{
    if (!ValidItemRow(m_ClickedCell.row))
        return;
    // Copied out of the grid, because the dialog runs its own event loop and a reload in that time
    // can move or remove the row.
    const Item before = ReadRow(m_ClickedCell.row);
    AgendaDetails dialog(this);
    if (!RunDialog(dialog, before))
        return;

    Item item = FromDialog(dialog);
    // The id has to be carried over from the row, or the change would be written without the item
    // it belongs to.
    item.agendaId = before.agendaId;
    item.reden = FormatString(kIdChangedReason, {Clock::now().toString(kLogDateFormat)});
    int msgId = 0;
    if (!Write(AgendaTabel::kChange, item, msgId)) {
        ReportTableFailure(msgId);
        // The scheduler removed the item meanwhile (a one-off item that ran): show what is left.
        if (msgId == int(kIdNoRow))
            Reload();
        return;
    }
    WriteLog(kIdChanged, item);
    // The list may have been read again while the dialog was open.
    const int row = RowOfItem(item.agendaId);
    if (row >= 1) {
        WriteRow(row, item);
        ApplyRowRules(row);
    } else {
        // The change is in the table but its row is no longer found, so the list is read again to
        // show what the table holds.
        Reload();
    }
    NotifyScheduler();
}

void Vorozi::OnDeleteItem()
{
    if (!ValidItemRow(m_ClickedCell.row))
        return;
    // Taken before the question is asked: the list may be reloaded while the box is open, which is
    // why the row is looked up again by id before it is removed.
    Item item = ReadRow(m_ClickedCell.row);
    const QString question = FormatString(kIdConfirmDelete, {item.datum.toString(kLogDateFormat), item.naam});
    if (MessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    int msgId = 0;
    if (!Write(AgendaTabel::kDelete, item, msgId)) {
        ReportTableFailure(msgId);
        return;
    }
    WriteLog(kIdDeleted, item);
    NotifyScheduler();
    if (const int row = RowOfItem(item.agendaId); row >= 1)
        m_Grid->DeleteRow(row);
    // After the deletion the old row number can belong to the next item, so a second delete must
    // not find it still set.
    m_ClickedCell = CCellID();
}

// Gives the present row of an item, or -1 if the id is not found or the hit lies in the header.
// Row numbers change with each sort and reload; the id does not.
int Vorozi::RowOfItem(long agendaId) const
{
    CCellID cell;
    if (!m_Grid->FindInColumn(ColAgendaID, QString::number(agendaId), &cell) || cell.row < 1)
        return -1;
    return cell.row;
}

void Vorozi::OnPrintList()
{
    RestartIdleCountdown();
    // The header counts as a row, so more than 1 means that there is at least one item.
    if (m_Grid && m_Grid->GetRowCount() > 1)
        m_Grid->Print(true);
}

void Vorozi::OnUpdateItemCommand(CCmdUI& ui)
{
    ui.Enable(m_Grid && m_Grid->GetRowCount() > 1);
}

QMenu* Vorozi::ContextMenu()
{
    // Built at first use and kept. Its entries go through OnCmdMsg and so reach the handlers
    // registered in the constructor.
    if (m_ContextMenu)
        return m_ContextMenu;
    m_ContextMenu = new QMenu(this);
    m_ContextMenu->setObjectName(QStringLiteral("301"));
    const std::initializer_list<std::pair<unsigned, const char*>> items = {
        {ID_AGENDA_ADD, "Agendapunt &toevoegen"},   {ID_AGENDA_CHANGE, "Agendapunt wij&zigen"},
        {ID_AGENDA_DELETE, "Agendapunt ver&wijderen"}, {ID_PRINT_LIST, "Afdrukken lijst"},
        {ID_AGENDA_CLOSE, "Afsluiten"}};
    for (const auto& [id, text] : items) {
        QAction* action = m_ContextMenu->addAction(QString::fromUtf8(text));
        action->setObjectName(QString::number(id));
        // The copy in the capture is needed because C++17 does not let a lambda capture a
        // structured binding by its name alone.
        connect(action, &QAction::triggered, this, [this, id = id] { OnCmdMsg(id); });
    }
    connect(m_ContextMenu, &QMenu::aboutToShow, this, [this] {
        // Asked again each time the menu opens, because the list may have become empty or gained
        // items since. The object name holds the command id as text, and it is turned back into a
        // number here.
        for (QAction* action : m_ContextMenu->actions()) {
            CCmdUI ui(action->objectName().toUInt());
            if (OnUpdateCmdMsg(ui))
                action->setEnabled(ui.m_enabled);
        }
    });
    return m_ContextMenu;
}

void Vorozi::OnContextMenu(const QPoint& gridPoint, const QPoint& globalPoint)
{
    // Stored before the menu appears: popup returns at once, and the chosen command reads the cell
    // later. A click outside the items still opens the menu, and ValidItemRow then stops a change
    // or delete.
    m_ClickedCell = m_Grid->GetCellFromPt(gridPoint);
    ContextMenu()->popup(globalPoint);
}

// ---- size, activation, polling --------------------------------------------------------------

void Vorozi::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    OnSize(event->size().width(), event->size().height());
}

void Vorozi::OnSize(int cx, int cy)
{
    RestartIdleCountdown();
    if (!m_Grid)
        return;
    int total = 0;
    for (int base : m_BaseWidths)
        total += base;
    std::array<int, 5> share{};
    // With equal bases and a width of 770, each shown column gets 770 / 4 = 192.5, cut to 192, and
    // the first share, which belongs to no column, gets 0. A total of 0 is caught to avoid
    // dividing by it.
    for (std::size_t k = 0; k < share.size(); ++k)
        share[k] = total == 0 ? 0 : int(double(cx) / double(total) * double(m_BaseWidths[k]));
    int sum = 0;
    for (int s : share)
        sum += s;
    // Takes off one pixel at a time, going round the shares, until the sum is below cx - 17. In
    // the example 768 has to drop to 752, which is 16 steps: the first share ends at -4 and the
    // four others at 189.
    for (std::size_t k = 0; sum >= cx - 17; k = (k + 1) % share.size()) {
        --share[k];
        --sum;
    }
    // At least one pixel, since in a very narrow window the trimming can drive a share to zero or
    // below.
    for (std::size_t k = 0; k < kShownColumns.size(); ++k)
        m_Grid->SetColumnWidth(kShownColumns[k], std::max(share[k + 1], 1));
    m_Grid->setGeometry(0, 0, cx, cy);
    m_Grid->raise();
    m_Grid->show();
}

void Vorozi::OnActivateView(bool activate)
{
    // In TCP mode the link reports changes, so activating the window need not read the list.
    if (!activate || TcpMode() || !m_Grid)
        return;
    Reload();
    // Moves the next timed refresh on, so the poll does not read the list again right after this.
    m_LastRefresh = Clock::now();
}

void Vorozi::OnTimer(unsigned id)
{
    if (id != kTimerId)
        return;
    // Stopped during the work and set again at the end, so a slow reload is not followed at once
    // by ticks that piled up.
    m_Timers.KillTimer(kTimerId);
    const QDateTime now = Clock::now();
    // The absolute difference also covers a clock that was set back; otherwise refreshing would
    // stop until the time had caught up with the last refresh.
    if (std::llabs(m_LastRefresh.secsTo(now)) >= kRefreshSeconds) {
        Reload();
        m_LastRefresh = now;
    }
    m_Timers.SetTimer(kTimerId, kPollMs);
}

// ---- the reload link ------------------------------------------------------------------------

void Vorozi::OnLinkDataArrival(qint64 bytesTotal)
{
    m_LinkText += m_Link->GetData(bytesTotal);
    // The scheduler sends the one word; a read may carry it more than once, or a part of it.
    const qsizetype last = m_LinkText.lastIndexOf(kReloadWord);
    const bool reload = last >= 0;
    // Several words in one read lead to a single reload. After "OveltOveltOv" the last word starts
    // at 5, ten bytes are removed and "Ov" waits for its remaining "elt".
    if (reload)
        m_LinkText.remove(0, last + kReloadWord.size());
    // Drops leading bytes until the rest can be the start of the word: "xxOv" leaves "Ov" and
    // "Ovx" leaves nothing. The buffer therefore never keeps more than four bytes between reads.
    while (!m_LinkText.isEmpty() && !kReloadWord.startsWith(m_LinkText))
        m_LinkText.remove(0, 1);
    if (reload)
        Reload();
}

void Vorozi::OnLinkClose()
{
    if (m_Link->State() != ReloadLinkClient::Closed)
        m_Link->Close();
    // Half a word from the old connection must not join up with the first bytes of the new one.
    m_LinkText.clear();
    m_Link->Connect();
}

// Does not connect again itself; within this class that happens in OnLinkClose.
void Vorozi::OnLinkError()
{
    const int state = m_Link->State();
    if (state != ReloadLinkClient::Closed && state != ReloadLinkClient::Failed)
        m_Link->Close();
}
