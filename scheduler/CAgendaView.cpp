/*
 * Shows the agenda as a grid and keeps it current, either on word from the main program over two
 * TCP links or, when polling, by reading again as the view is activated. The constructor makes
 * labels and connects signals; OnInitialUpdate then makes the grid, loads it, opens the links and
 * starts the engine. Link handlers change the state texts and m_nLineLinkWait, and UpdateForm puts
 * the texts on the labels. Each refresh is a load followed by ColourRows. OnDestroy ends the
 * engine before the links.
 */
#include "scheduler/CAgendaView.h"

#include "common/CGridCtrl.h"
#include "datastore/Connection.h"
#include "datastore/SqlDialect.h"
#include "platform/CStatusBar.h"
#include "platform/Clock.h"
#include "platform/MessageFormat.h"
#include "platform/StringTable.h"
#include "scheduler/AgdSetup.h"
#include "scheduler/SchedulerEngine.h"
#include "shell/Logfile.h"

#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QResizeEvent>
#include <QSqlQuery>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

using platform::Clock;

namespace scheduler {
namespace {

// LoadAgendaGrid takes the columns by position, v[0] for AgendaID up to v[10] for RedenInactief,
// so a change in this list must be followed there and in the size of its Record.
const QString kAgendaSql = QStringLiteral(
    "SELECT AgendaID, InstalNr, Datum, Naam, SoortPeriode, Periode, Actief, SoortPeriodeTekst,"
    "RamplottersOphalen, VrijeFunctiePaginaOphalen, RedenInactief FROM AgendaQuery ORDER BY SoortPeriode ASC");
const QByteArray kReloadWord = QByteArrayLiteral("Ovelt");
const QByteArray kReady = QByteArrayLiteral("Ready");
const QByteArray kBusy = QByteArrayLiteral("Busy");
const QByteArray kOk = QByteArrayLiteral("OK");
// At most this many bytes are taken per arrival; the longest of the words above has five.
constexpr qint64 kMaxWord = 10;
// Stands for a row without a date. Zero would not do, as it is a real moment: the start of 1970 in
// UTC.
constexpr qintptr kNoDate = std::numeric_limits<qintptr>::min();
constexpr int kKindOnce = 0;
constexpr int kKindSelfLearning = 8;
constexpr unsigned kListenFailed = 64703;
constexpr unsigned kListenRestored = 64704;
constexpr unsigned kChannelTaken = 64705;
constexpr unsigned kListenFailedBoth = 64706;

// The locale's date and time; a due time of exactly midnight shows the date alone.
QString dueText(const QDateTime& due)
{
    if (!due.isValid())
        return QString();
    const QLocale locale = QLocale::system();
    const QString date = locale.toString(due.date(), QLocale::ShortFormat);
    if (due.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + locale.toString(due.time(), QStringLiteral("HH:mm:ss"));
}

// Many cells changed as one: no repaint per cell, one at the end.
class BulkChange
{
public:
    // The grid's auto-redraw setting is remembered before it is switched off, so the destructor
    // can give back what the caller had instead of simply turning it on.
    explicit BulkChange(CGridCtrl& grid) : m_grid(grid), m_autoRedraw(grid.GetAutoRedraw())
    {
        m_grid.SetAutoRedraw(false);
        m_grid.SetRedraw(false);
    }
    ~BulkChange()
    {
        m_grid.SetAutoRedraw(m_autoRedraw);
        m_grid.SetRedraw(true);
        m_grid.viewport()->update();
    }
    BulkChange(const BulkChange&) = delete;
    BulkChange& operator=(const BulkChange&) = delete;

private:
    CGridCtrl& m_grid;
    bool m_autoRedraw;
};

} // namespace

// Only the labels and connections are made here. Grid and engine follow in OnInitialUpdate, so
// methods that use them must not be called before it. The setup, status bar and item pointers are
// kept, not owned, and are used for as long as the view lives.
CAgendaView::CAgendaView(AgdSetup* pSetup, CAgendaDoc* pDocument, platform::CStatusBar* pStatusBar,
                         int* pItemRunning, LinkPorts ports, QWidget* parent)
    : QWidget(parent),
      m_pSetup(pSetup),
      m_pStatusBar(pStatusBar),
      m_pItemRunning(pItemRunning),
      m_pDocument(pDocument),
      m_ports(ports),
      m_ReloadLink({kReloadWord}),
      m_LineLink({kReady, kBusy, kOk})
{
    setObjectName(QString::number(kFormId));
    m_ReloadLink.setObjectName(QStringLiteral("1005"));
    m_LineLink.setObjectName(QStringLiteral("1007"));
    m_status = AddStatic(1000, QStringLiteral("StatusVerbinding"));
    m_step = AddStatic(1003, QStringLiteral("Data"));
    m_step->setWordWrap(true);
    m_step->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_itemStatus = AddStatic(1004, QStringLiteral("Status"));
    m_itemStart = AddStatic(1002, QString());
    m_itemStart->hide();
    m_reloadState = AddStatic(1006, QStringLiteral("ConnectState"));
    m_lineState = AddStatic(1008, QStringLiteral("ConnectStateGetAl"));
    m_toggle = AddStatic(1009, QStringLiteral("."));
    // A QLabel has no clicked signal, so the press is caught in eventFilter.
    m_toggle->installEventFilter(this);
    m_reloadState->hide();
    m_lineState->hide();
    // The state members take over the label texts, so that the first UpdateForm does not blank
    // them.
    m_strReloadLinkState = m_reloadState->text();
    m_strLineLinkState = m_lineState->text();

    connect(&m_ReloadLink, &CoordinationLink::ConnectionRequest, this, &CAgendaView::OnConnectionRequestReloadLink);
    connect(&m_ReloadLink, &CoordinationLink::DataArrival, this, &CAgendaView::OnDataArrivalReloadLink);
    connect(&m_ReloadLink, &CoordinationLink::LinkConnected, this, &CAgendaView::OnConnectReloadLink);
    connect(&m_ReloadLink, &CoordinationLink::LinkError, this,
            [this](int number, const QString&) { OnErrorReloadLink(number); });
    connect(&m_ReloadLink, &CoordinationLink::LinkClosed, this, &CAgendaView::OnCloseReloadLink);
    connect(&m_LineLink, &CoordinationLink::ConnectionRequest, this, &CAgendaView::OnConnectionRequestLineLink);
    connect(&m_LineLink, &CoordinationLink::DataArrival, this, &CAgendaView::OnDataArrivalLineLink);
    connect(&m_LineLink, &CoordinationLink::LinkConnected, this, &CAgendaView::OnConnectLineLink);
    connect(&m_LineLink, &CoordinationLink::LinkError, this,
            [this](int number, const QString&) { OnErrorLineLink(number); });
    connect(&m_LineLink, &CoordinationLink::LinkClosed, this, &CAgendaView::OnCloseLineLink);
    for (CoordinationLink* link : {&m_ReloadLink, &m_LineLink}) {
        connect(link, &CoordinationLink::ListenFailed, this, &CAgendaView::OnListenFailed);
        connect(link, &CoordinationLink::ListenRestored, this, &CAgendaView::OnListenRestored);
    }
    // Single shot: the first reload word starts the wait, and one refresh ends it.
    m_reloadPending.setSingleShot(true);
    m_reloadPending.setInterval(kReloadGatherMs);
    connect(&m_reloadPending, &QTimer::timeout, this, &CAgendaView::OnReloadPending);
    // The statics show their members from the start, not their template texts.
    UpdateForm();
}

QString CAgendaView::Report(unsigned msgId, int number, const QString& text)
{
    // Dead links are worth knowing about: the main program can neither reload nor hand over its
    // line, nor raise this scheduler. Said on standard error, in the log and in the status bar's
    // message pane.
    Logfile log;
    // The log takes pointers, so the settings are copied into locals that last until the message
    // has been written.
    const int fullMode = m_pSetup->m_LogFullMode;
    const long maxKB = m_pSetup->m_MaxLogKB;
    log.SetLogFile(QStringLiteral("Vorozi.log"), &fullMode, &maxKB);
    QString message;
    // WriteLog fills in the message, and that same text goes to standard error and back to the
    // caller for the status bar.
    log.WriteLog(number, -1, text, QString(), &message, QString(), msgId);
    std::fprintf(stderr, "Vorozi: %s\n", message.toLocal8Bit().constData());
    return message;
}

// Builds the pane's text anew from the stored messages at each call, so callers first change the
// members and then call this. A taken channel comes first, then the failed ports; a restored port
// is mentioned only when no failure is left.
void CAgendaView::ShowProblems()
{
    if (!m_pStatusBar)
        return;
    QStringList parts;
    if (!m_channelMessage.isEmpty())
        parts << m_channelMessage;
    // Key 0 is the reload link and key 1 the line link, so with both present first() and last()
    // are those two, in that order.
    if (m_listenFailures.size() == 2) {
        // One text names both ports: the pane is too narrow for two.
        const ListenFailure& reload = m_listenFailures.first();
        const ListenFailure& line = m_listenFailures.last();
        // The same cause is named once: "in use" for both ports gives "in use", two different
        // causes are joined with "; ".
        const QString description = reload.description == line.description
                                        ? reload.description
                                        : reload.description + QStringLiteral("; ") + line.description;
        parts << platform::FormatString(kListenFailedBoth, {int(reload.port), int(line.port), description});
    } else if (!m_listenFailures.isEmpty()) {
        parts << m_listenFailures.first().message;
    } else if (!m_restoredMessage.isEmpty()) {
        parts << m_restoredMessage;
    }
    m_pStatusBar->SetPaneText(0, parts.join(QLatin1Char(' ')));
}

void CAgendaView::ReportChannelTaken(const QString& channel)
{
    m_channelMessage = Report(kChannelTaken, -1, channel);
    ShowProblems();
}

void CAgendaView::OnListenFailed(quint16 port, const QString& description)
{
    const QString message = Report(kListenFailed, port, description);
    // A repeated failure of a link replaces its earlier entry. sender() tells the links apart, so
    // this must be reached through the signal and not by a direct call.
    m_listenFailures.insert(sender() == &m_ReloadLink ? 0 : 1, {port, description, message});
    ShowProblems();
}

void CAgendaView::OnListenRestored(quint16 port)
{
    m_restoredMessage = Report(kListenRestored, port, QString());
    // Taken out before ShowProblems, which would otherwise go on reporting the failure and leave
    // the good news out.
    m_listenFailures.remove(sender() == &m_ReloadLink ? 0 : 1);
    ShowProblems();
    // Pairs each link with its own state text, so that just the restored one goes back to
    // "Listen".
    for (auto [link, text] : {std::pair{&m_ReloadLink, &m_strReloadLinkState}, std::pair{&m_LineLink, &m_strLineLinkState}}) {
        if (sender() == link)
            *text = QStringLiteral("Listen");
    }
    UpdateForm();
}

CAgendaView::~CAgendaView() = default;

// Needs the engine, which exists from OnInitialUpdate on.
void CAgendaView::SchedulerTick()
{
    m_engine->SchedulerTick();
}

QLabel* CAgendaView::AddStatic(int id, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::number(id));
    return label;
}

bool CAgendaView::TcpIp() const
{
    // Without a settings object the view behaves as when polling.
    return m_pSetup && m_pSetup->TcpIp();
}

// ---- the grid -----------------------------------------------------------------------------

void CAgendaView::CreateGrid()
{
    m_Grid = new CGridCtrl;
    m_Grid->setObjectName(QString::number(kGridId));
    m_Grid->Create(QRect(0, 0, 1000, 800), this, kGridId);
    m_Grid->setFrameShape(QFrame::Box);
    m_Grid->setFocusPolicy(Qt::TabFocus);
    m_Grid->SetColumnCount(kColumnCount);
    m_Grid->SetRedraw(true, false);
    m_Grid->SetAutoRedraw(true);
    m_Grid->EnableSelection(false);
    m_Grid->SetEditable(false);
    m_Grid->SetFixedRowCount(1);
    // All columns start with no width and four get one below. The others stay out of sight but
    // hold values the code reads back, such as the kind of period and whether the row is active.
    for (int column = 0; column < kColumnCount; ++column)
        m_Grid->SetColumnWidth(column, 0);
    m_Grid->SetColumnWidth(ColDatum, 180);
    m_Grid->SetColumnWidth(ColNaam, 180);
    m_Grid->SetColumnWidth(ColSoortPeriodeTekst, 150);
    m_Grid->SetColumnWidth(ColPeriode, 130);
    m_Grid->SetItemText(0, ColDatum, QStringLiteral("Datum"));
    m_Grid->SetItemText(0, ColNaam, QStringLiteral("Installatienaam"));
    m_Grid->SetItemText(0, ColSoortPeriodeTekst, QStringLiteral("Herhaling"));
    m_Grid->SetItemText(0, ColPeriode, QStringLiteral("Periode"));
    m_Grid->show();
}

void CAgendaView::LoadAgendaGrid()
{
    // Counts every attempt, also one where the database does not open.
    ++m_nGridReads;
    // Nothing is reported: without the database the grid shows its header and nothing is due.
    datastore::Connection db;
    const bool opened = datastore::OpenDatabase(db);
    std::unique_ptr<QSqlQuery> rows;
    if (opened) {
        rows = std::make_unique<QSqlQuery>(db.query());
        // The rows are walked once from first to last, so the driver need not keep those already
        // passed.
        rows->setForwardOnly(true);
        if (!db.exec(*rows, kAgendaSql))
            rows.reset();
    }
    struct Record
    {
        QVariant values[11];
    };
    // The rows are copied out first: their number is needed to size the grid, and the query can be
    // let go before the slower work on the cells begins.
    std::vector<Record> records;
    while (rows && rows->next()) {
        Record& record = records.emplace_back();
        for (int i = 0; i < 11; ++i)
            record.values[i] = rows->value(i);
    }
    rows.reset();

    // Filled without a repaint per cell: the grid is drawn once, when it is complete. The rows
    // it has are written over rather than made anew, which spares the cells' allocations.
    BulkChange bulk(*m_Grid);
    // Row 0 is the header, so three records give four rows with data in 1 to 3, and none leaves
    // the header alone. Rows beyond the new count disappear here.
    m_Grid->SetRowCount(1 + int(records.size()));
    int row = 1;
    for (const Record& record : records) {
        const QVariant* v = record.values;
        // A cell that stays empty is only written when it held a text.
        const auto put = [this, row](int column, const QString& text) {
            // An empty text must still be written over an old one, since a reused row would
            // otherwise show a value of the record it held before.
            if (!text.isEmpty() || !m_Grid->GetItemText(row, column).isEmpty())
                m_Grid->SetItemText(row, column, text);
        };
        const QDateTime due = datastore::SqlDialect::dateFromStorage(v[2]);
        const QString actief = v[6].toBool() ? QStringLiteral("1") : QStringLiteral("0");
        put(ColAgendaID, QString::number(v[0].toLongLong()));
        put(ColInstalNr, QString::number(v[1].toInt()));
        put(ColDatum, dueText(due));
        // The exact moment is kept beside the text in milliseconds, so DueTime need not parse a
        // date written in the locale's format.
        m_Grid->SetItemData(row, ColDatum, due.isValid() ? qintptr(due.toMSecsSinceEpoch()) : kNoDate);
        put(ColNaam, v[3].toString());
        put(ColSoortPeriode, QString::number(v[4].toInt()));
        put(ColSoortPeriodeTekst, v[7].toString());
        put(ColPeriode, QString::number(v[5].toInt()));
        put(ColRamplottersOphalen, v[8].toString());
        put(ColActief, actief);
        // The flag goes into two columns; ColourRows goes by this one, not by ColActief.
        put(ColActiefForEngine, actief);
        put(ColVrijeFunctiePaginaOphalen, v[9].toString());
        put(ColRedenInactief, v[10].toString());
        // A row written over loses the colour it had.
        if (m_Grid->GetItemBkColour(row, ColNaam) != CLR_DEFAULT)
            m_Grid->SetRowBkColour(row, CLR_DEFAULT);
        ++row;
    }
}

// Gives an invalid time for the header, for a row outside the grid and for a row without a date,
// so callers have to test isValid() before comparing.
QDateTime CAgendaView::DueTime(int row) const
{
    if (row < 1 || row >= m_Grid->GetRowCount())
        return {};
    const qintptr value = m_Grid->GetItemData(row, ColDatum);
    return value == kNoDate ? QDateTime() : QDateTime::fromMSecsSinceEpoch(qint64(value));
}

void CAgendaView::ColourRows()
{
    BulkChange bulk(*m_Grid);
    for (int row = 1; row < m_Grid->GetRowCount(); ++row) {
        const int kind = m_Grid->GetItemText(row, ColSoortPeriode).toInt();
        // For these two kinds the number in the period column is blanked. The load writes it again
        // each time, so this has to run after every load.
        if (kind == kKindOnce || kind == kKindSelfLearning)
            m_Grid->SetItemText(row, ColPeriode, QString());
        // Rows are coloured right after they were read, with the grid's own background
        // (m_GridBackColour) already: only the inactive ones change.
        const bool inactive = m_Grid->GetItemText(row, ColActiefForEngine).toInt() == 0;
        if (inactive)
            m_Grid->SetRowBkColour(row, kInactiveColour);
        // Why a row went red is its reason, shown over its visible cells.
        const QString reason = inactive ? m_Grid->GetItemText(row, ColRedenInactief) : QString();
        // An active row has an empty reason, which also clears the tip that a reused row may still
        // carry. Tips that already match are left alone.
        for (int column : {int(ColDatum), int(ColNaam), int(ColSoortPeriodeTekst), int(ColPeriode)}) {
            if (m_Grid->GetItemToolTip(row, column) != reason)
                m_Grid->SetItemToolTip(row, column, reason);
        }
    }
}

void CAgendaView::RefreshAgendaGrid()
{
    // The order matters: loading writes the periods and takes old colours away, and colouring then
    // works on the fresh texts.
    LoadAgendaGrid();
    ColourRows();
}

// ---- the view -----------------------------------------------------------------------------

void CAgendaView::OnInitialUpdate()
{
    CreateGrid();
    LoadAgendaGrid();
    // The colours are taken from the grid while its rows still have their own background, before
    // ColourRows marks the inactive ones.
    m_GridTextColour = m_Grid->GetTextColor();
    m_GridBackColour = m_Grid->GetTextBkColor();
    ColourRows();
    // Resize events before this point found no grid to place, so the layout is done once more now
    // that there is one.
    OnSize(width(), height());
    m_LastGridRead = Clock::now();
    if (TcpIp())
        StartLinks();
    UpdateForm();
    // Made last, as it is handed this view and should find the grid filled and the links
    // listening. When the engine is not enabled it exists all the same, so SchedulerTick can still
    // be called.
    m_engine = std::make_unique<SchedulerEngine>(*this);
    if (m_bEngineEnabled)
        m_engine->Start();
}

void CAgendaView::OnDestroy()
{
    // An item under way ends as at its end: its line closed and given back.
    if (m_engine)
        m_engine->EndNow();
    // A re-read still waiting would otherwise run on a view that is being taken down.
    m_reloadPending.stop();
    if (TcpIp())
        StopLinks();
}

// Handlers change the string members and then call this; a member changed without it stays unseen
// until the next call.
void CAgendaView::UpdateForm()
{
    m_status->setText(m_strStatus);
    m_step->setText(m_strStep);
    m_reloadState->setText(m_strReloadLinkState);
    m_lineState->setText(m_strLineLinkState);
}

void CAgendaView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    OnSize(event->size().width(), event->size().height());
}

// Places everything by fixed offsets. A view of 800 by 600 gives a grid of 713 by 470 at (16,
// 100), with 71 free at the right and 30 below. The label widths are held at zero or more for a
// very narrow window.
void CAgendaView::OnSize(int cx, int cy)
{
    m_status->setGeometry(16, 8, qMax(0, cx - 40), 18);
    m_step->setGeometry(16, 30, qMax(0, cx - 40), 34);
    m_itemStatus->setGeometry(16, 66, qMax(0, cx / 2 - 16), 16);
    m_reloadState->setGeometry(16, 82, 300, 16);
    m_lineState->setGeometry(330, 82, 300, 16);
    m_toggle->setGeometry(qMax(0, cx - 14), 4, 10, 16);
    // Resizing can happen before OnInitialUpdate has made the grid.
    if (!m_Grid)
        return;
    m_Grid->setGeometry(16, 100, cx - 87, cy - 130);
    m_Grid->raise();
    m_Grid->show();
}

void CAgendaView::OnFilePrint()
{
    // One row means just the header, and then nothing is printed.
    if (m_Grid && m_Grid->GetRowCount() > 1)
        m_Grid->Print(true);
}

void CAgendaView::OnAgendaSetup()
{
    // The dialog is the settings record itself, so the old value has to be saved before exec().
    // After a cancel both are equal and the links stay untouched.
    const int before = m_pSetup->m_Coordination;
    m_pSetup->exec();
    if (m_pSetup->m_Coordination == before)
        return;
    if (m_pSetup->TcpIp()) {
        StartLinks();
        UpdateForm();
        return;
    }
    StopLinks();
    // The move to polling starts a new interval from now, because the grid was kept current by the
    // reload link until this moment.
    m_LastGridRead = Clock::now();
    m_bLinkStatesShown = false;
    m_reloadState->hide();
    m_lineState->hide();
    UpdateForm();
}

void CAgendaView::OnActivateView(bool activate)
{
    // With TCP/IP the main program sends word of changes, so only polling needs a read here.
    if (TcpIp() || !activate)
        return;
    const QDateTime now = Clock::now();
    // Quick changes of focus cost one read: a second activation 0.4 seconds after a read does
    // nothing. The absolute value makes a clock that was set back count as time passed too;
    // otherwise reading would stop until the old time was reached again.
    if (std::llabs(m_LastGridRead.secsTo(now)) >= 1) {
        RefreshAgendaGrid();
        m_LastGridRead = now;
    }
}

bool CAgendaView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_toggle && event->type() == QEvent::MouseButtonPress)
        OnToggleLinkStates();
    // The press is only watched, not taken, so the label still gets it.
    return QWidget::eventFilter(watched, event);
}

void CAgendaView::OnToggleLinkStates()
{
    if (!TcpIp())
        return;
    // The flag is what the next press turns round, so OnAgendaSetup resets it when it hides the
    // labels on a change to polling.
    m_bLinkStatesShown = !m_bLinkStatesShown;
    m_reloadState->setVisible(m_bLinkStatesShown);
    m_lineState->setVisible(m_bLinkStatesShown);
}

// ---- the links ----------------------------------------------------------------------------

void CAgendaView::StartLink(CoordinationLink& link, quint16 port, QString& stateText)
{
    // A link still in use is stopped first, so that the new port is set on a closed one. This lets
    // StartLinks be called again at any time.
    if (link.State() != CoordinationLink::Closed)
        link.StopListening();
    link.SetLocalPort(port);
    link.Listen();
    stateText = QStringLiteral("Listen");
}

void CAgendaView::StartLinks()
{
    StartLink(m_ReloadLink, m_ports.reload, m_strReloadLinkState);
    StartLink(m_LineLink, m_ports.line, m_strLineLinkState);
    UpdateForm();
}

void CAgendaView::StopLinks()
{
    // Closed links are passed over, so stopping twice does no harm.
    for (CoordinationLink* link : {&m_ReloadLink, &m_LineLink}) {
        if (link->State() != CoordinationLink::Closed)
            link->StopListening();
    }
}

void CAgendaView::SendWord(CoordinationLink& link, const QByteArray& word)
{
    // A word for a link without a connection is dropped, and the caller gets no sign of it.
    if (link.State() == CoordinationLink::Connected)
        link.SendData(word);
}

void CAgendaView::OnConnectionRequestReloadLink(int requestId)
{
    // Signals that come in after a change to polling are ignored; the same test opens the other
    // link handlers.
    if (!TcpIp())
        return;
    // The link holds one connection at a time, so the listening or older one is closed to make
    // room and the newest caller wins.
    if (m_ReloadLink.State() != CoordinationLink::Closed)
        m_ReloadLink.Close();
    m_ReloadLink.Accept(requestId);
    m_strReloadLinkState = QStringLiteral("Accepted");
    UpdateForm();
    // What changed while nobody was connected is seen now.
    RefreshAgendaGrid();
}

void CAgendaView::OnDataArrivalReloadLink(qint64 bytesTotal)
{
    if (!TcpIp())
        return;
    // Reads no more than ten bytes, whatever the peer sent. Only the exact reload word counts;
    // other data changes neither the state text nor the grid.
    const QByteArray text = m_ReloadLink.GetData(qMin(bytesTotal, kMaxWord));
    if (text != kReloadWord)
        return;
    // UpdateForm is not called here: the text appears when OnReloadPending has read the table, so
    // the label changes along with the grid.
    m_strReloadLinkState = QStringLiteral("Data ontvangen");
    // Words that come while a re-read is pending are served by that one re-read, so a flood of
    // them costs one read of the table, not one each.
    if (!m_reloadPending.isActive())
        m_reloadPending.start();
}

void CAgendaView::OnReloadPending()
{
    RefreshAgendaGrid();
    UpdateForm();
}

void CAgendaView::OnConnectReloadLink()
{
    if (!TcpIp())
        return;
    const int state = m_ReloadLink.State();
    // If the link has already left the connected state, its number is shown behind the word, as in
    // "Connected 8" for state 8.
    m_strReloadLinkState = state == CoordinationLink::Connected
                               ? QStringLiteral("Connected")
                               : platform::formatMessage(QStringLiteral("Connected %d"), {state});
    UpdateForm();
}

void CAgendaView::OnCloseReloadLink()
{
    // Without this test a close that follows the change to polling would set the link listening
    // again.
    if (!TcpIp())
        return;
    // The old connection is closed before Listen(), so that the main program can connect again
    // after it was restarted.
    if (m_ReloadLink.State() != CoordinationLink::Closed)
        m_ReloadLink.Close();
    m_ReloadLink.Listen();
    m_strReloadLinkState = QStringLiteral("Closed Listen");
    UpdateForm();
}

void CAgendaView::OnErrorReloadLink(int number)
{
    if (!TcpIp())
        return;
    if (m_ReloadLink.State() != CoordinationLink::Closed)
        m_ReloadLink.Close();
    // An error does not end the service: the link listens again, and the error number stays
    // readable in its state text.
    m_ReloadLink.Listen();
    m_strReloadLinkState = platform::formatMessage(QStringLiteral("Listen Fout=%ld"), {number});
    UpdateForm();
}

void CAgendaView::OnConnectionRequestLineLink(int requestId)
{
    if (!TcpIp())
        return;
    // As on the reload link a new caller replaces the old one, but the grid is not read, since
    // this link is about the phone line and not the agenda.
    if (m_LineLink.State() != CoordinationLink::Closed)
        m_LineLink.Close();
    m_LineLink.Accept(requestId);
    m_strLineLinkState = QStringLiteral("Accepted");
    UpdateForm();
}

void CAgendaView::OnDataArrivalLineLink(qint64 bytesTotal)
{
    if (!TcpIp())
        return;
    const QByteArray text = m_LineLink.GetData(qMin(bytesTotal, kMaxWord));
    // "Ready" and "OK" both mean that the line is free and differ only in the text shown. "Busy"
    // marks it as taken, and an unknown word leaves m_nLineLinkWait as it was.
    if (text == kReady) {
        m_nLineLinkWait = kLineFree;
        m_strLineLinkState = QStringLiteral("Data ontvangen: Ready");
    } else if (text == kBusy) {
        m_nLineLinkWait = kLineBusy;
        m_strLineLinkState = QStringLiteral("Data ontvangen: Busy");
    } else if (text == kOk) {
        m_nLineLinkWait = kLineFree;
        m_strLineLinkState = QStringLiteral("Data ontvangen: OK");
    }
    UpdateForm();
}

void CAgendaView::OnConnectLineLink()
{
    if (!TcpIp())
        return;
    // The state is asked for once, so the test and the number in the text cannot disagree.
    const int state = m_LineLink.State();
    m_strLineLinkState = state == CoordinationLink::Connected
                             ? QStringLiteral("Connected")
                             : platform::formatMessage(QStringLiteral("Connected %d"), {state});
    UpdateForm();
}

void CAgendaView::OnCloseLineLink()
{
    if (!TcpIp())
        return;
    if (m_LineLink.State() != CoordinationLink::Closed)
        m_LineLink.Close();
    m_LineLink.Listen();
    m_strLineLinkState = QStringLiteral("Closed Listen");
    // An engine waiting for an answer goes on as if the line were free.
    m_nLineLinkWait = kLineFree;
    UpdateForm();
}

void CAgendaView::OnErrorLineLink(int number)
{
    if (!TcpIp())
        return;
    if (m_LineLink.State() != CoordinationLink::Closed)
        m_LineLink.Close();
    // Listening is resumed after the close, so the next connection request can still be accepted.
    m_LineLink.Listen();
    m_strLineLinkState = platform::formatMessage(QStringLiteral("Listen Fout=%ld"), {number});
    UpdateForm();
}

} // namespace scheduler
