/*
 * Runs a fetch as a chain of single timer ticks. OnTimer stops the timer, checks the connection
 * and calls Step, which has to arm the timer again for the chain to go on. OnInitialUpdate must
 * come before the first tick, because it collects the main window's pointers that the ticks, the
 * log methods and the idle countdown work on. After a database failure the ticks continue without
 * Step, until the connection goes or the view is closed.
 */
#include "installations/config/ConfigFetchView.h"

#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CProgressCtrl.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/LinkFailureLog.h"
#include "shell/Logfile.h"
#include "shell/ModemCarrierCheck.h"
#include "shell/TableFailureReport.h"
#include "shell/setup.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;

namespace {

constexpr unsigned kIdTitle = 63294;
constexpr unsigned kIdModemLostLog = 63358;
constexpr unsigned kIdModemLostBox = 63357;
// OnTimer lifts a countdown below 30 to this value, so a countdown of 12 becomes 31 and one of 45
// stays.
constexpr int kMinimumFetchSeconds = 31;
// A halted fetch only watches the connection.
constexpr int kHaltedTickMs = 1000;

} // namespace

ConfigFetchView::ConfigFetchView() : m_Timers([this](unsigned id) { OnTimer(id); })
{
    auto* layout = new QVBoxLayout(this);
    m_statusLine = new QLabel(this);
    // The control number doubles as the object name, which lets a widget be found by its number.
    m_statusLine->setObjectName(QString::number(kStatusId));
    m_statusLine->setAlignment(Qt::AlignCenter);
    m_statusLine->setMinimumWidth(300);
    m_progress = new CProgressCtrl(this);
    m_progress->setObjectName(QString::number(kProgressId));
    m_progress->setTextVisible(false);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QString::number(kPictureId));
    m_stopButton = new QPushButton(QStringLiteral("Stoppen"), this);
    m_stopButton->setObjectName(QString::number(kStopButtonId));
    layout->addWidget(m_statusLine);
    layout->addWidget(m_progress);
    layout->addWidget(m_picture);
    layout->addWidget(m_stopButton, 0, Qt::AlignHCenter);
    connect(m_stopButton, &QPushButton::clicked, this, [this] { OnStop(); });
}

ConfigFetchView::~ConfigFetchView() = default;

void ConfigFetchView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    m_picture->hide();
    COrvelixApp* app = GetApp();
    m_pMainFrame = app ? app->GetMainFrame() : nullptr;
    // Without a main window the pointers stay null, and OnTimer then closes the frame because it
    // finds no link state.
    if (!m_pMainFrame)
        return;
    m_pSetup = m_pMainFrame->GetSetup();
    m_pLogfile = m_pMainFrame->GetLogfile();
    m_pLinkState = m_pMainFrame->GetLinkState();
    m_pFetchConfigOpen = m_pMainFrame->GetFetchConfigOpen();
    m_pOutdatedConfig = m_pMainFrame->GetOutdatedConfig();
    m_pIdleCountdown = m_pMainFrame->GetIdleCountdown();
    m_pInstallation = m_pMainFrame->GetInstallation();
    RestartIdleCountdown();
    DoDataExchange();
}

void ConfigFetchView::OnDestroy()
{
    // Comes first so that no tick can start a step while the view is being taken down.
    m_Timers.KillAll();
    // While the program ends the main window is going as well; its members need nothing then.
    COrvelixApp* app = GetApp();
    if (m_pFetchConfigOpen && app && app->GetMainFrame())
        *m_pFetchConfigOpen = 0;
    CView::OnDestroy();
}

void ConfigFetchView::OnTimer(unsigned id)
{
    if (id != kTimerId)
        return;
    // Stopped before anything else, so the next tick comes when a step has armed it and steps do
    // not overlap.
    KillTimer();
    RestartIdleCountdown();
    // Tested before the halted state, so a halted fetch closes as well once the connection has
    // gone.
    if (!m_pLinkState || *m_pLinkState == 0) {
        CloseFrame();
        return;
    }
    // The automatic disconnect never comes during a fetch.
    if (*m_pIdleCountdown < 30)
        *m_pIdleCountdown = kMinimumFetchSeconds;
    if (m_Halted) {
        ArmTimer(kHaltedTickMs);
        return;
    }
    Step();
}

void ConfigFetchView::DoDataExchange()
{
    m_statusLine->setText(m_Status);
}

void ConfigFetchView::SetStatus(const QString& text)
{
    m_Status = text;
    DoDataExchange();
}

void ConfigFetchView::RestartIdleCountdown()
{
    if (m_pSetup)
        m_pSetup->RestartIdleCountdown(m_pIdleCountdown);
}

void ConfigFetchView::CloseFrame()
{
    KillTimer();
    if (CMDIChildWnd* child = GetParentFrame())
        child->DestroyWindow();
}

void ConfigFetchView::ShowFetchTitle()
{
    const QString title = LoadString(kIdTitle);
    if (CDocument* document = GetDocument())
        document->SetTitle(title);
    if (CMDIChildWnd* child = GetParentFrame()) {
        child->setWindowTitle(title);
        child->adjustSize();
    }
}

bool ConfigFetchView::ModemCarrierPresent()
{
    // Without an installation there is no line to check, and the carrier counts as present.
    if (!m_pInstallation || m_CarrierCheck.Present(*m_pInstallation, *m_pLogfile))
        return true;
    Log(kIdModemLostLog);
    MessageBox(LoadString(kIdModemLostBox), MB_OK);
    return false;
}

void ConfigFetchView::HaltOnDatabaseFailure(int messageId, const QString& table,
                                            const QString& detail)
{
    // Later failures return here, so the operator gets one report per view.
    if (m_Halted)
        return;
    m_Halted = true;
    ReportTableFailure(*m_pLogfile, messageId, table, detail);
    // The failed step may not have armed the timer; without this the view would no longer notice a
    // lost connection.
    ArmTimer(kHaltedTickMs);
}

QString ConfigFetchView::Log(unsigned msgId, const QString& text1, int num2)
{
    QString text;
    m_pLogfile->WriteLog(-1, num2, text1, QString(), &text, QString(), msgId);
    return text;
}

QString ConfigFetchView::LogLinkFailure(unsigned messageId, const QString& address)
{
    return LinkFailureLog::Write(*m_pLogfile, *m_pInstallation, *m_pSetup, messageId, address);
}
