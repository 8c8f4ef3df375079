/*
 * Watches for an idle operator from a window that is kept hidden. IdleCountdownTick lowers the
 * counter owned by the main window once a second, refreshes the texts and, when the counter is
 * used up, opens the disconnect screen and closes itself. Moves, resizes and wheel turns of this
 * view put the counter back to its full time, as other code holding the same counter can do. Link
 * state 0 means that the connection has already ended.
 */
#include "shell/VerbrkTimeOut.h"

#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/Clock.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"

#include <QLabel>
#include <QPointer>
#include <limits>

using namespace platform;

namespace {
constexpr unsigned kTitle = 63410;
constexpr unsigned kParityNone = 61446;
constexpr unsigned kParityEven = 61447;
const int kControlIds[4] = {1289, 1290, 1291, 1292};
} // namespace

VerbrkTimeOut::VerbrkTimeOut()
    : m_Timers([this](unsigned) { IdleCountdownTick(); })
{
    m_Timers.setParent(this);
    for (int k = 0; k < 4; ++k) {
        m_Labels[k] = new QLabel(this);
        m_Labels[k]->setObjectName(QString::number(kControlIds[k]));
        m_Labels[k]->setGeometry(150, 8 + k * 20, 160, 18);
    }
    m_pFrame = GetApp() ? GetApp()->GetMainFrame() : nullptr;
}

VerbrkTimeOut::~VerbrkTimeOut() = default;

QString VerbrkTimeOut::SpeedText(int baudRate, int dataBits, const QString& parity, int stopBits)
{
    // 'O' remains when neither text contains the setting. An empty parity is contained in any
    // string and so gives 'N'. For example, 9600 baud, 8 data bits, no parity and 1 stop bit read
    // "9600 bps    8N1".
    char letter = 'O';
    if (LoadString(kParityNone).contains(parity))
        letter = 'N';
    else if (LoadString(kParityEven).contains(parity))
        letter = 'E';
    return QString::asprintf("%d bps    %d%c%d", baudRate, dataBits, letter, stopBits);
}

QString VerbrkTimeOut::DurationText(qint64 seconds)
{
    // Hours are not wrapped at a day: 3725 seconds give 01:02:05 and 360000 give 100:00:00.
    return QString::asprintf("%02lld:%02lld:%02lld", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

void VerbrkTimeOut::RestartIdleCountdown()
{
    if (m_pFrame)
        m_pFrame->GetSetup()->RestartIdleCountdown(m_pFrame->GetIdleCountdown());
}

void VerbrkTimeOut::ShowTexts()
{
    m_Labels[0]->setText(m_Seconds);
    m_Labels[1]->setText(m_Duration);
    m_Labels[2]->setText(m_Name);
    m_Labels[3]->setText(m_Speed);
}

void VerbrkTimeOut::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (!m_pFrame)
        return;
    RestartIdleCountdown();
    if (CMDIChildWnd* frame = GetParentFrame()) {
        frame->setWindowTitle(LoadString(kTitle));
        frame->showMinimized();
        frame->hide();
    }
    const auto& i = *m_pFrame->GetInstallation();
    m_Name = i.m_Naam;
    m_Speed = SpeedText(i.m_Baudrate, i.m_Lengtebits, i.m_Pariteit, i.m_Stopbits);
    ShowTexts();
    m_Timers.SetTimer(kTimerId, 10);
}

void VerbrkTimeOut::IdleCountdownTick()
{
    // Stopped for the length of the tick and set again only while time is left, so no tick can
    // arrive while the disconnect screen is being opened.
    m_Timers.KillTimer(kTimerId);
    int& counter = *m_pFrame->GetIdleCountdown();
    // The text shows the count before it is lowered. Starting at 60, the first tick shows 60 and
    // the sixtieth, 59 seconds later, shows 1, reaches 0 and disconnects.
    const int left = counter;
    // A countdown that starts below zero (minutes below zero in Ovelt.stp) ends at this tick;
    // held at the lowest int it is not counted past it.
    if (counter > std::numeric_limits<int>::min())
        --counter;
    m_Seconds = QString::number(left);
    // Held at zero for a clock that was set back to before the start of the link.
    m_Duration = DurationText(qMax<qint64>(0, m_pFrame->GetLinkStartTime()->secsTo(Clock::now())));
    ShowTexts();
    QPointer<CMDIChildWnd> frame = GetParentFrame();
    int& linkState = *m_pFrame->GetLinkState();
    if (linkState == 0) {
        // Ended some other way: no second disconnect.
        if (frame)
            frame->DestroyWindow();
        return;
    }
    if (counter > 0) {
        m_Timers.SetTimer(kTimerId, 1000);
        return;
    }
    linkState = 0;
    if (CMultiDocTemplate* t = GetApp()->m_pDisconnectTemplate)
        t->OpenDocumentFile();
    // Written again so that the state is 0 here, whatever opening the screen did to it.
    linkState = 0;
    if (frame)
        frame->DestroyWindow();
}

// The screen stays out of sight; moving or resizing it counts as an operator action.
void VerbrkTimeOut::showEvent(QShowEvent* event)
{
    CView::showEvent(event);
    if (CMDIChildWnd* frame = GetParentFrame()) {
        frame->setGeometry(0, 0, 480, 150);
        frame->hide();
    }
}

void VerbrkTimeOut::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    RestartIdleCountdown();
}

void VerbrkTimeOut::moveEvent(QMoveEvent* event)
{
    CView::moveEvent(event);
    RestartIdleCountdown();
}

// Scrolling the form.
void VerbrkTimeOut::wheelEvent(QWheelEvent* event)
{
    RestartIdleCountdown();
    CView::wheelEvent(event);
}
