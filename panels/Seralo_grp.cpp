/*
 * Fills a grid with the functions of the selected group and keeps it current over the link. While
 * the page is shown, a timer drives PollStep, which reads one function per tick: first by counting
 * function numbers up, then by going round the rows found. Edits go through WriteEditedValue,
 * which stops the timer, because polling and writing share m_Record. Create must have succeeded
 * before polling starts, since PollStep uses the main window's members unchecked.
 */
#include "panels/Seralo_grp.h"

#include "common/CGridCtrl.h"
#include "common/ColorRef.h"
#include "datastore/FunctiesQuery.h"
#include "datastore/Orvelix_db.h"
#include "link/TheLinks.h"
#include "panels/SeraloShared.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CView.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/MessageFormat.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/LinkFailureLog.h"
#include "shell/Logfile.h"
#include "shell/ModemCarrierCheck.h"
#include "shell/setup.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

using namespace platform;

namespace {
constexpr unsigned kRead = 58;
constexpr unsigned kWrite = 59;
constexpr unsigned kPrint = 32824;
constexpr unsigned kPrintList = 32869;
constexpr unsigned kCloseCommand = 32875;
constexpr unsigned kReserve = 63342;
constexpr unsigned kAlarm = 63208;
constexpr unsigned kNotReturned = 63000;
constexpr unsigned kUnknownLength = 63006;
constexpr unsigned kCarrierLost = 63358;
constexpr unsigned kCarrierLostBox = 63357;
constexpr unsigned kCommunicationFault = 63519;
constexpr unsigned kGoOn = 63499;
constexpr unsigned kWritten = 63353;
constexpr unsigned kWrittenDetail = 63326;
constexpr quint8 kInvoer3 = 0x04;
const QString kKeyLevelAddress = QStringLiteral("MK:00:07");
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Compares with the ASCII ranges only, so an accented letter does not count.
bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}
} // namespace

Seralo_grp::Seralo_grp() : m_Timers([this](unsigned) { PollStep(); })
{
    m_Timers.setParent(this);
}

Seralo_grp::~Seralo_grp() = default;

bool Seralo_grp::Create(QWidget* parent)
{
    setParent(parent);
    hide();
    m_Grid = new CGridCtrl(0, 0, 0, 0);
    m_Grid->Create(QRect(0, 0, 400, 400), this, kGridId);
    m_Grid->setObjectName(QString::number(kGridId));
    m_Grid->SetColumnCount(3);
    m_Grid->SetRedraw(true, false);
    m_Grid->SetAutoRedraw(true);
    m_Grid->EnableSelection(false);
    m_Grid->SetEditable(true);
    connect(m_Grid, &CGridCtrl::beginLabelEdit, this,
            [this](int row, int column, int* result) { OnBeginLabelEdit(row, column, result); });
    connect(m_Grid, &CGridCtrl::endLabelEdit, this,
            [this](int row, int, int* result) { WriteEditedValue(row, result); });
    // The dialog's own button, created hidden; the command also comes from the menu.
    m_Print = new QPushButton(QStringLiteral("Afdrukken"), this);
    m_Print->setObjectName(QString::number(kPrint));
    m_Print->setGeometry(2, 19, 75, 23);
    m_Print->hide();
    connect(m_Print, &QPushButton::clicked, this, [this] { OnPrint(); });

    CMainFrame* frame = GetApp() ? GetApp()->GetMainFrame() : nullptr;
    if (!frame)
        return false;
    m_pSetup = frame->GetSetup();
    m_pLogfile = frame->GetLogfile();
    m_pSeraloMode = frame->GetSeraloMode();
    m_pLinkState = frame->GetLinkState();
    m_pInstallation = frame->GetInstallation();
    m_pIdleCountdown = frame->GetIdleCountdown();
    m_ScrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_ScrollBarHeight = m_ScrollBarWidth;
    RestartIdleCountdown();
    m_FunctionNumber = 0;
    m_Row = 0;
    m_RowCount = 0;
    m_FirstPassDone = 0;
    SeraloReloadFlags.fill(0);
    m_ReserveWord = LoadString(kReserve);
    // In capitals because IsAlarmValue compares case-sensitively.
    m_AlarmWord = LoadString(kAlarm).toUpper();
    return true;
}

void Seralo_grp::RestartIdleCountdown()
{
    if (m_pSetup)
        m_pSetup->RestartIdleCountdown(m_pIdleCountdown);
}

bool Seralo_grp::Usable(const QString& omsch, const QString& reserveWord)
{
    // The empty test must come before at(0), which needs at least one character.
    return !omsch.contains(reserveWord) && !omsch.isEmpty() && isAsciiLetterOrDigit(omsch.at(0));
}

QString Seralo_grp::Description(const QString& omsch)
{
    if (omsch.isEmpty())
        return omsch;
    // Only the part after the first character is trimmed and lowered: "KAMER TEMP  " becomes
    // "Kamer temp".
    QString rest = omsch.mid(1);
    while (!rest.isEmpty() && rest.back().isSpace())
        rest.chop(1);
    return omsch.at(0) + rest.toLower();
}

bool Seralo_grp::IsAlarmValue(const QString& value, const QString& alarmWord)
{
    // With the word "ALARM", "ALARM1" passes (6 characters, limit 6) and "ALARM 12" does not (8).
    return value.startsWith(alarmWord) && value.size() <= alarmWord.size() + 1;
}

int Seralo_grp::NumberOf(const QString& address)
{
    // In "MK:03:12" the second colon is at index 5, so the two characters from index 6 give 12.
    // Text without a second colon gives 0, as do characters that are not a number.
    const qsizetype second = address.indexOf(QLatin1Char(':'), address.indexOf(QLatin1Char(':')) + 1);
    return second < 0 ? 0 : address.mid(second + 1, 2).toInt();
}

QString Seralo_grp::Address(int function) const
{
    // Both numbers are padded to two digits, as NumberOf expects: group 3 and function 7 give
    // "MK:03:07".
    return QString::asprintf("MK:%02d:%02d", SeraloSelectedGroup, function);
}

int Seralo_grp::FunctionOfRow(int row) const
{
    // The address in column 0 is the only link from a row to its function. Row and function
    // numbers differ as soon as the first pass skips a function.
    return NumberOf(m_Grid->GetItemText(row, 0));
}

void Seralo_grp::Reset()
{
    // The rows and the pass state must be cleared together: the first pass appends rows, so rows
    // left standing would appear twice.
    m_Grid->DeleteNonFixedRows();
    m_FunctionNumber = 0;
    m_Row = 0;
    m_RowCount = 0;
    m_FirstPassDone = 0;
}

void Seralo_grp::RestartAtFirstRow()
{
    m_Row = 0;
    // Function 0 stands in when the first pass found no rows.
    m_FunctionNumber = m_Grid->GetRowCount() > 0 ? FunctionOfRow(0) : 0;
}

void Seralo_grp::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    OnShowWindow(true);
}

void Seralo_grp::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    OnShowWindow(false);
}

void Seralo_grp::OnShowWindow(bool shown)
{
    RestartIdleCountdown();
    // Show and size events can arrive before Create has made the grid.
    if (!m_Grid)
        return;
    if (!shown) {
        // Only the timer stops. The poll position stays, so a page shown again goes on where it
        // was unless its reload flag is set.
        m_Timers.KillTimer(kTimerId);
        return;
    }
    const int group = SeraloSelectedGroup;
    // The range test guards the index: group 0 has no flag, and group 8 uses index 7.
    if (group >= 1 && group <= 8 && SeraloReloadFlags[std::size_t(group - 1)] == 1) {
        Reset();
        SeraloReloadFlags[std::size_t(group - 1)] = 0;
    }
    m_Timers.SetTimer(kTimerId, kTickMs);
}

void Seralo_grp::Log(unsigned msgId, int num2, const QString& text1, const QString& text2)
{
    QString out;
    m_pLogfile->WriteLog(-1, num2, text1, text2, &out, QString(), msgId);
}

void Seralo_grp::WriteRow(int row, bool skipValueWhileEditing)
{
    m_Grid->SetItemText(row, 0, m_Record.FUNCTIE);
    m_Grid->SetItemText(row, 1, Description(m_Record.OMSCH));
    // The flag covers the value's text and colour together; address and description are written in
    // any case.
    m_Grid->SetItemText(row, 2, m_Record.INV_3, skipValueWhileEditing);
    m_Grid->SetItemBkColour(row, 2, IsAlarmValue(m_Record.INV_3, m_AlarmWord) ? kRed : kWhite,
                            skipValueWhileEditing);
}

void Seralo_grp::ColourAddresses(int current, int before)
{
    // Blue marks the row being read, and the row marked before it goes back to black.
    m_Grid->SetItemFgColour(current, 0, kBlue, true);
    m_Grid->SetItemFgColour(before, 0, kBlack, true);
}

void Seralo_grp::PollStep()
{
    // Stopped for the whole step and armed again only at the end, so no tick starts while the link
    // or a message box is busy, and the closing paths leave it stopped.
    m_Timers.KillTimer(kTimerId);
    if (*m_pLinkState == 0) {
        OnClose();
        return;
    }
    // Tested before the read, so a lost carrier gets its own log entry and box rather than the
    // communication fault below.
    if (!m_CarrierCheck.Present(*m_pInstallation, *m_pLogfile)) {
        Log(kCarrierLost);
        MessageBox(LoadString(kCarrierLostBox), MB_OK);
        OnClose();
        return;
    }

    m_Record.FUNCTIE = Address(m_FunctionNumber);
    unsigned id = 0;
    if (theLink.TransactSeralo(kRead, 7, &m_Record, m_pSetup->m_Retries, &id)) {
        if (Usable(m_Record.OMSCH, m_ReserveWord)) {
            // In the first pass m_Row counts the rows added, while m_FunctionNumber runs ahead of
            // it over functions that give no row.
            if (!m_FirstPassDone) {
                const int row = m_Grid->InsertRow(QString());
                WriteRow(row, true);
                ++m_FunctionNumber;
                ++m_Row;
            } else {
                // At row 0 the previous mark is on the last row read: with m_RowCount 12, row 11
                // turns black.
                ColourAddresses(m_Row, m_Row == 0 ? m_RowCount - 1 : m_Row - 1);
                WriteRow(m_Row, true);
                if (m_Row + 1 < m_Grid->GetRowCount()) {
                    ++m_Row;
                    m_FunctionNumber = FunctionOfRow(m_Row);
                } else {
                    // A whole pass over the rows: the row read last is the last row.
                    m_RowCount = m_Grid->GetRowCount();
                    RestartAtFirstRow();
                }
            }
        } else if (!m_FirstPassDone) {
            // A function without a usable description gets no row; the next tick tries the next
            // number.
            m_FunctionNumber = NumberOf(m_Record.FUNCTIE) + 1;
        }
        // Reached through either branch above, so the pass also ends when function 98 gives no
        // row.
        if (m_FunctionNumber >= kFunctionLimit) {
            m_FirstPassDone = 1;
            m_RowCount = m_Row;
            RestartAtFirstRow();
        }
    } else {
        // A failed read ends the pass, the first one too, so the grid then keeps only the rows
        // found so far. m_RowCount takes the failing row's index because the blue mark is on the
        // row before it: a failure at row 5 gives 5, and row 0 later blackens row 4.
        m_RowCount = m_Row;
        RestartAtFirstRow();
        m_FirstPassDone = 1;
        // These two results are passed over without log or question, and polling simply starts
        // again at the first row.
        if (id != kNotReturned && id != kUnknownLength) {
            const QString text = LinkFailureLog::Write(*m_pLogfile, *m_pInstallation, *m_pSetup, id,
                                                       m_Record.FUNCTIE);
            // The page can be destroyed while the box is open, so no member may be touched before
            // this pointer is tested.
            QPointer<Seralo_grp> alive(this);
            const int answer = MessageBox(LoadString(kCommunicationFault) + text + LoadString(kGoOn),
                                          MB_YESNO | MB_ICONQUESTION);
            if (!alive)
                return;
            if (answer == IDNO) {
                OnClose();
                return;
            }
        }
    }
    m_Timers.SetTimer(kTimerId, kTickMs);
}

void Seralo_grp::OnBeginLabelEdit(int, int column, int* result)
{
    // Only the value column may be edited; -1 refuses the others.
    if (column != 2) {
        *result = -1;
        return;
    }
    RestartIdleCountdown();
}

void Seralo_grp::MovePollingRowTo(int row)
{
    if (m_Grid->GetRowCount() == 0)
        return;
    // Must run before m_Row changes, because the marked row is derived from the old position: with
    // m_Row 7, row 6 is blackened.
    m_Grid->SetItemFgColour(m_Row == 0 ? m_RowCount - 1 : m_Row - 1, 0, kBlack, true);
    // Callers pass the edited row less 2, which is negative for the first two rows.
    m_Row = std::max(row, 0);
    m_FunctionNumber = FunctionOfRow(m_Row);
}

void Seralo_grp::WriteEditedValue(int row, int* result)
{
    RestartIdleCountdown();
    m_Record.FUNCTIE = Address(FunctionOfRow(row));
    m_Record.INV_3 = m_Grid->GetItemText(row, 2);
    // A copy of its own, because m_Record is handed to the link by pointer and the shadow update
    // needs the text as typed.
    const QString typed = m_Record.INV_3;
    // Stopped before the transaction, since a tick would overwrite m_Record.
    m_Timers.KillTimer(kTimerId);
    unsigned id = 0;
    if (!theLink.TransactSeralo(kWrite, 4, &m_Record, m_pSetup->m_Retries, &id)) {
        // The value was not taken: say why, as for a failed read, and show what the Seralo
        // holds now instead of the typed text.
        LinkFailureLog::Write(*m_pLogfile, *m_pInstallation, *m_pSetup, id, m_Record.FUNCTIE);
        // The address is built again for the read, and readId keeps this read's result apart from
        // that of the failed write.
        m_Record.FUNCTIE = Address(FunctionOfRow(row));
        unsigned readId = 0;
        if (theLink.TransactSeralo(kRead, 4, &m_Record, m_pSetup->m_Retries, &readId)
            && Usable(m_Record.OMSCH, m_ReserveWord))
            WriteRow(row, false);
        else
            *result = -1;
        // During the first pass the position must stay put: moving it back would add the same
        // functions as rows again.
        if (m_FirstPassDone)
            MovePollingRowTo(row - 2);
        m_Timers.SetTimer(kTimerId, kTickMs);
        return;
    }

    // The address is split for the shadow: "MK:03:12" goes in as "MK:03" and 12.
    if (m_pSetup->m_KeepShadowCurrent == 1) {
        datastore::FunctiesQuery query;
        FunctionRecord before;
        int msgId = 0;
        // Subsystem 0 holds the Seralo's groups.
        query.GetSetShadowFunction(2, m_pInstallation->m_InstalNr, 0, m_Record.FUNCTIE.left(5),
                                   NumberOf(m_Record.FUNCTIE), kInvoer3, typed, 0, before, msgId);
    }
    m_Timers.SetTimer(kTimerId, kTickMs);
    const QString detail =
        formatMessage(LoadString(kWrittenDetail),
                      {m_Record.FUNCTIE + QLatin1Char(' ') + m_Grid->GetItemText(row, 1), m_Record.INV_3});
    Log(kWritten, m_pInstallation->m_InstalNr, m_pInstallation->m_Naam, detail);

    // This address lies in group 0, which has no reload flag, so the page on screen is reset
    // directly. The flags make the pages of groups 1 to 8 rebuild their rows when next shown.
    if (m_Record.FUNCTIE == kKeyLevelAddress) {
        Reset();
        SeraloReloadFlags.fill(1);
    } else if (m_FirstPassDone) {
        // Polling resumes just above the edited row: after an edit in row 5 it reads rows 3 and 4,
        // then 5, which shows the value now held.
        MovePollingRowTo(row - 2);
    } else {
        // The first pass will not come back to this row, so the value is read back here after a
        // short wait.
        Clock::pause(100);
        if (theLink.TransactSeralo(kRead, 4, &m_Record, m_pSetup->m_Retries, &id))
            WriteRow(row, true);
    }
}

void Seralo_grp::contextMenuEvent(QContextMenuEvent* event)
{
    RestartIdleCountdown();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("296"));
    QAction* print = menu.addAction(QStringLiteral("Afdrukken lijst"));
    print->setData(kPrint);
    QAction* close = menu.addAction(QStringLiteral("Afsluiten"));
    close->setData(kCloseCommand);
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == print)
        OnPrint();
    else if (chosen == close)
        OnClose();
}

void Seralo_grp::OnPrint()
{
    RestartIdleCountdown();
    m_Grid->Print(false);
}

void Seralo_grp::OnClose()
{
    m_Timers.KillTimer(kTimerId);
    QWidget* w = parentWidget();
    // The page sits at some depth inside the frame, so the parents are climbed until a
    // CMDIChildWnd turns up. If there is none, only the polling stops.
    while (w) {
        if (auto* frame = qobject_cast<platform::CMDIChildWnd*>(w)) {
            frame->DestroyWindow();
            return;
        }
        w = w->parentWidget();
    }
}

void Seralo_grp::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    OnSize(width(), height());
}

void Seralo_grp::OnSize(int cx, int cy)
{
    RestartIdleCountdown();
    if (!m_Grid)
        return;
    // The weights share out the width: cx 600 with a 15 pixel scroll bar gives 615 * 10 / 30 = 205
    // for each column.
    const int sum = m_ColumnWeights[0] + m_ColumnWeights[1] + m_ColumnWeights[2];
    int widths[3];
    for (int i = 0; i < 3; ++i)
        widths[i] = (cx + m_ScrollBarWidth) * m_ColumnWeights[i] / sum;
    // Takes one pixel from each column in turn until 20 pixels are free: 205, 205, 205 shrinks to
    // 193, 193, 194, together 580. Below a cx of 20 that target is negative, so the loop ends once
    // all widths are 0; the bound on i limits it in any case.
    for (int i = 0; widths[0] + widths[1] + widths[2] > cx - 20 && i < 3 * std::max(cx, 1) + 100; ++i) {
        int& w = widths[i % 3];
        if (w > 0)
            --w;
        else if (widths[0] + widths[1] + widths[2] == 0)
            break;
    }
    m_Grid->SetColumnWidth(0, widths[0]);
    m_Grid->SetColumnWidth(1, widths[1]);
    m_Grid->SetColumnWidth(2, std::max(widths[2] - 5, 0));
    m_Grid->setGeometry(0, 0, cx, std::max(cy - 30, 0));
    m_Grid->show();
}
