/*
 * Ends a connection as a small state machine driven by a timer. DisconnectStep runs the case for
 * m_Step, stores the step that follows and sets the timer again, so the window can repaint between
 * steps. The path goes from waiting for other screens, through giving back the key level and the
 * password, the exchange with the reporter and the modem hang-up, to closing the line; connection
 * kind, modem number and Seralo mode decide which parts are skipped. Finish then resets the main
 * window's state, which this view reaches through pointers handed out by CMainFrame.
 */
#include "shell/Verbreek_verb.h"

#include "installations/Inst_geg.h"
#include "link/FunctionRecord.h"
#include "link/KeyLevelCodeTable.h"
#include "link/ControllerProtocol.h"
#include "link/ModelFamily.h"
#include "link/TheLinks.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/CStatusBar.h"
#include "platform/CToolBar.h"
#include "platform/Clock.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/Update_param.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

using namespace platform;

namespace {
constexpr unsigned kTitle = 63333;
constexpr unsigned kKeyLevelBack = 63126;
constexpr unsigned kKeyLevelZero = 63323;
constexpr unsigned kAccessBack = 63049;
constexpr unsigned kLeaveReporter = 63122;
constexpr unsigned kLeaveReporterResult = 63123;
constexpr unsigned kCloseReporter = 63124;
constexpr unsigned kCloseReporterResult = 63125;
constexpr unsigned kDisconnecting = 63048;
constexpr unsigned kCarrierQueryFailed = 63317;
constexpr unsigned kDisconnected = 63321;
constexpr unsigned kTerminalCommand = 32828;
constexpr int kTerminalButton = 15;
constexpr int kTerminalImage = 11;
// The same number as Hint::SessionEnded in Update_param.h; the two have to stay equal.
constexpr long kHintDisconnected = 4;
const QString kReporter = QStringLiteral("Sorvane");

bool IsSeraloModel(const QString& model)
{
    return model == QLatin1String("Seralo");
}
} // namespace

Verbreek_verb::Verbreek_verb()
    : m_Timers([this](unsigned) { DisconnectStep(); })
{
    m_Status = new QLabel(this);
    m_Status->setObjectName(QStringLiteral("1026"));
    m_Status->setGeometry(7, 10, 305, 30);
    m_Ok = new QPushButton(QStringLiteral("OK"), this);
    m_Ok->setObjectName(QStringLiteral("1028"));
    m_Ok->resize(75, 23);
    m_Timers.setParent(this);
}

Verbreek_verb::~Verbreek_verb() = default;

void Verbreek_verb::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    m_Progress = new QProgressBar(this);
    m_Progress->setGeometry(QRect(QPoint(7, 47), QPoint(312, 67)));
    m_Progress->setRange(0, 0); // marquee
    m_Progress->show();
    m_Ok->move(128, 80);
    // Without an application object the pointer stays null, and DisconnectStep then returns before
    // doing anything.
    m_pFrame = GetApp() ? GetApp()->GetMainFrame() : nullptr;
    setMinimumSize(320, 110);
    if (CMDIChildWnd* frame = GetParentFrame()) {
        frame->setWindowTitle(LoadString(kTitle));
        frame->show();
        frame->adjustSize();
    }
    m_Step = 0;
    m_Timers.SetTimer(kTimerId, 10);
}

void Verbreek_verb::Status(unsigned id)
{
    m_StatusText = LoadString(id);
    m_Status->setText(m_StatusText);
    // Painted at once, because the link call that follows in the same step would otherwise run
    // before the event loop gets to show the text.
    m_Status->repaint();
}

void Verbreek_verb::Log(unsigned id, int num1, const QString& text1)
{
    QString out;
    m_pFrame->GetLogfile()->WriteLog(num1, -1, text1, QString(), &out, QString(), id);
}

// A modem connection with an empty number is treated like a direct line: no carrier check at the
// start and no escape or hang-up at the end.
bool Verbreek_verb::ModemWithNumber() const
{
    const auto& i = *m_pFrame->GetInstallation();
    return i.m_SoortVerbinding == 1 && !i.m_Modemnummer.isEmpty();
}

bool Verbreek_verb::CarrierPresent()
{
    // A socket has no carrier.
    if (m_pFrame->GetInstallation()->m_SoortVerbinding == 2)
        return false;
    bool carrier = false;
    unsigned error = 0;
    if (!theLink.IsCarrierPresent(&carrier, &error)) {
        Log(kCarrierQueryFailed);
        return true;
    }
    return carrier;
}

bool Verbreek_verb::ScreensOpen() const
{
    return *m_pFrame->GetPanelCount() > 0 || *m_pFrame->GetCurrentAlarmsOpen()
           || *m_pFrame->GetFetchConfigOpen();
}

// Closes the windows of every template but the installation window's, and but this one's.
void Verbreek_verb::CloseOtherScreens()
{
    COrvelixApp* app = GetApp();
    QPointer<CMDIChildWnd> own = GetParentFrame();
    // The windows are collected first, since destroying one can change the document and view lists
    // being walked. A QPointer turns null when a window disappears together with an earlier one.
    QList<QPointer<CMDIChildWnd>> frames;
    for (const auto& t : app->templates()) {
        if (t.get() == app->m_pInstallationTemplate)
            continue;
        for (CDocument* d : t->documents())
            for (CView* v : d->views())
                if (CMDIChildWnd* w = v->GetParentFrame(); w && w != own && !frames.contains(w))
                    frames.append(w);
    }
    for (const auto& w : frames)
        if (w)
            w->DestroyWindow();
}

// Returns the step to go to. With Seralo mode off it does one transaction and goes to 2. With the
// mode on, a model other than Seralo jumps to 8, past the password step, and a Seralo does its
// transaction only on a direct line or a modem without a number. The outcome of a transaction
// decides just whether a log line is written, so a failure does not hold up the disconnect.
int Verbreek_verb::KeyLevelStep()
{
    auto& i = *m_pFrame->GetInstallation();
    const int retries = m_pFrame->GetSetup()->m_Retries;
    FunctionRecord record;
    record.INV_3 = QString::fromLatin1(KeyLevelCodeTable::kDropToZero);
    unsigned id = 0;
    if (*m_pFrame->GetSeraloMode() == 0) {
        Status(kKeyLevelBack);
        // The same function the connect raised the key level on.
        record.FUNCTIE = IsLargeOrQM5(i.m_Brix_type) ? QStringLiteral("SE:00:03")
                                                     : QStringLiteral("I0:00:00");
        if (theLink.Transact(1, 0x04, &record, i.m_Versie, i.m_Brix_type, ControllerProtocol::Choose,
                             retries, false, &id))
            Log(kKeyLevelZero);
        return 2;
    }
    if (!IsSeraloModel(i.m_Brix_type))
        return 8;
    if (i.m_SoortVerbinding == 0 || (i.m_SoortVerbinding == 1 && i.m_Modemnummer.isEmpty())) {
        Status(kKeyLevelBack);
        record.FUNCTIE = QStringLiteral("MK:00:07");
        if (theLink.TransactSeralo(59, 0, &record, retries, &id))
            Log(kKeyLevelZero);
    }
    return 2;
}

// Kind 2 closes the socket and kind 1 the port of the modem. For the other kinds the port is
// closed only while the owner is above 0, and the owner is then put back to 0. The result is kEnd
// in each case, so Finish runs on the next tick even if nothing had to be closed.
int Verbreek_verb::CloseLine()
{
    const auto& i = *m_pFrame->GetInstallation();
    int& owner = *m_pFrame->GetLineOwner();
    unsigned error = 0;
    if (i.m_SoortVerbinding == 2) {
        if (owner > 0) {
            theLink.CloseTcp(&error);
            owner = 0;
        }
    } else if (i.m_SoortVerbinding == 1) {
        theLink.ClosePort(&error);
    } else if (owner > 0) {
        // A line the direct alarm reception holds (owner below 0) stays open.
        theLink.ClosePort(&error);
        owner = 0;
    }
    return kEnd;
}

void Verbreek_verb::DisconnectStep()
{
    if (m_Finished || !m_pFrame)
        return;
    auto& inst = *m_pFrame->GetInstallation();
    const int retries = m_pFrame->GetSetup()->m_Retries;
    const bool seralo = *m_pFrame->GetSeraloMode() != 0;
    unsigned id = 0;
    // A case that leaves next alone is run again on the next tick; step 0 waits this way.
    int next = m_Step;
    switch (m_Step) {
    case 0:
        // At 50 ms a tick, 600 ticks make a wait of at least 30 seconds before the screens are
        // closed by force.
        if (ScreensOpen() && m_WaitTicks < kMaxWaitTicks) {
            ++m_WaitTicks;
            break;
        }
        if (ScreensOpen())
            CloseOtherScreens();
        // A dialled connection whose carrier is already gone has nobody left to answer, so it goes
        // straight to closing the line.
        next = ModemWithNumber() ? (CarrierPresent() ? 1 : 11) : 1;
        break;
    case 1:
        next = KeyLevelStep();
        break;
    case 2:
        if (!inst.m_Wachtwoord.isEmpty()) {
            Status(kAccessBack);
            if (!theLink.ResetPassword(retries, &id))
                Log(id);
        }
        // The number is tested here without the connection kind; step 8 checks both before it
        // touches the modem.
        next = seralo ? 8 : inst.m_Modemnummer.isEmpty() ? 11 : 3;
        break;
    case 3:
    case 5: {
        // Steps 3 and 5 share this body: 3 sends "stop" and 4 waits for its answer, 5 sends "code"
        // and 6 waits for its answer. Another dialler type, or a failed send, goes on to step 7.
        const bool leave = m_Step == 3;
        next = 7;
        if (inst.m_TypeModemKiezer == kReporter) {
            Status(leave ? kLeaveReporter : kCloseReporter);
            if (theLink.SendSlow(leave ? QStringLiteral("stop") : QStringLiteral("code"), &id)) {
                if (leave)
                    m_ReporterCount = 0;
                next = m_Step + 1;
            }
        }
        break;
    }
    case 4: {
        Status(kLeaveReporterResult);
        QString expected = QStringLiteral("stop ok.");
        if (theLink.WaitForText(&expected, &id)) {
            m_ReporterCount = 0;
            next = 5;
        } else if (m_ReporterCount >= retries) {
            next = 7;
        } else {
            ++m_ReporterCount;
            next = 3;
        }
        break;
    }
    case 6: {
        Status(kCloseReporterResult);
        QString expected = QStringLiteral("CODE?");
        if (theLink.WaitForText(&expected, &id)) {
            // When each "code" is answered, the count rises from 0 to 4 over four answers and the
            // fifth one ends the exchange. Missed answers raise the same counter, so they use up
            // part of both limits.
            if (m_ReporterCount > 3) {
                Clock::pause(1500);
                next = 7;
            } else {
                ++m_ReporterCount;
                next = 5;
            }
        } else if (m_ReporterCount >= retries) {
            next = 7;
        } else {
            ++m_ReporterCount;
            next = 5;
        }
        break;
    }
    case 7:
        Clock::pause(300);
        // Hanging up is needed only while the carrier is still there; if the far end has already
        // dropped it, steps 8 to 10 are skipped.
        next = CarrierPresent() ? 8 : 11;
        break;
    case 8:
        if (ModemWithNumber()) {
            Status(kDisconnecting);
            // The results of the escape, the hang-up and the DTR pulse are not looked at, so each
            // next means is tried whatever the one before it reported.
            theLink.ModemEscape(retries, &id);
            next = 9;
        } else {
            next = 11;
        }
        break;
    case 9:
        theLink.ModemHangUp(retries, &id);
        next = 10;
        break;
    case 10:
        theLink.PulseDtr(&id);
        next = 11;
        break;
    case 11:
        next = CloseLine();
        break;
    case kEnd:
        Finish();
        // Returns instead of breaking, because Finish has closed the window and no new timer may
        // be set.
        return;
    default:
        return;
    }
    m_Step = next;
    m_Timers.SetTimer(kTimerId, 50);
}

void Verbreek_verb::Finish()
{
    // Set before anything else, so a tick that still arrives while the windows are being closed
    // does nothing.
    m_Finished = true;
    CMainFrame& f = *m_pFrame;
    *f.GetAlarmOnConnect() = 0;
    *f.GetSeraloMode() = 0;
    m_Timers.KillTimer(kTimerId);
    auto& inst = *f.GetInstallation();
    Log(kDisconnected, inst.m_InstalNr, inst.m_Naam);
    Update_param param;
    // The name is copied before it is cleared below, because the views that get the hint need to
    // know which installation was connected.
    param.a = inst.m_Naam;
    inst.m_Naam.clear();
    *f.GetSessionActive() = 0;
    // The installation window's form takes the installation out of its connected state, its
    // tree the bold entry and the title.
    if (theInstallationForm && theInstallationForm->GetDocument())
        theInstallationForm->GetDocument()->UpdateAllViews(nullptr, kHintDisconnected, &param);
    f.GetStatusBar()->SetPaneText(1, QString());
    f.GetStatusBar()->SetPaneText(2, QString());
    if (QAction* terminal = f.commandAction(kTerminalCommand))
        terminal->setText(QStringLiteral("Quiterm"));
    f.GetToolBar()->SetButtonInfo(kTerminalButton, kTerminalCommand, f.GetToolBar()->image(kTerminalImage));

    CloseOtherScreens();
    // This window goes last: destroying it may take the view along, so nothing after this may use
    // a member.
    if (CMDIChildWnd* own = GetParentFrame())
        own->DestroyWindow();
}
