// The terminal's line commands: dial, hang-up, the settings command and controller detection.
#include "panels/UlvoView.h"

#include "link/FieldMask.h"
#include "link/ModelFamily.h"
#include "link/TheLinks.h"
#include "link/TypeAndVersion.h"
#include "panels/TerminalSettings.h"
#include "panels/UlvoBellen.h"
#include "panels/UlvoCommInstel.h"
#include "panels/UlvoEdit.h"
#include "platform/CStatusBar.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/Win1252.h"
#include "shell/CMainFrame.h"

using namespace platform;

namespace {
constexpr unsigned kDialHint = 63434;
constexpr unsigned kHangUpText = 63435;
constexpr unsigned kDialled = 63440;
constexpr unsigned kHungUp = 63441;
constexpr unsigned kTcpOpenFailed = 63743;
constexpr unsigned kDetecting = 63426;
constexpr unsigned kFound = 63427;
constexpr unsigned kServiceWord = 63428;
constexpr unsigned kNothingFound = 63429;
constexpr unsigned kSeraloName = 63344;
constexpr unsigned kIdentification = 55;
constexpr unsigned kSystemIdentification = 27;
constexpr unsigned kReadFunction = 2;
} // namespace

// Builds the modem's dial line: InitString "Z", tone dialling and number "123" give "ATZDT123\r".
// Any DialMode that doesn't start with a capital P, an empty one included, dials with T.
QByteArray UlvoView::DialCommand(const TerminalSettings& s)
{
    const char letter = s.DialMode.startsWith(QLatin1Char('P')) ? 'P' : 'T';
    QByteArray command = "AT" + toWin1252(s.InitString) + 'D' + letter + toWin1252(s.PhoneNumber) + '\r';
    // The limit covers the whole line, so a long InitString leaves less room for the number. An
    // empty result means too long, and callers must test for it.
    return command.size() > kMaxDialCommand ? QByteArray() : command;
}

void UlvoView::OnDial()
{
    m_DialogOpen = 1;
    TerminalSettings& s = *m_pSettings;
    {
        // The number is refused while it does not fit the dial command.
        TerminalSettings before = s;
        for (;;) {
            UlvoBellen dialog(&s, this);
            if (dialog.DoModal() != IDOK) {
                // Cancelling puts back only the phone number, also after rounds refused as too
                // long; m_AwaitingPrompt is left as it was.
                s.PhoneNumber = before.PhoneNumber;
                m_DialogOpen = 0;
                RestartIdleCountdown();
                return;
            }
            if (!DialCommand(s).isEmpty())
                break;
            MessageBox(LoadString(kPromptOverlongNumber), MB_OK | MB_ICONEXCLAMATION);
        }
    }
    const QByteArray command = DialCommand(s);
    Insert(fromWin1252(command.chopped(1)) + QStringLiteral("\r\n") + LoadString(kDialHint));
    unsigned error = 0;
    // Only a write timeout is shown to the operator. Whatever the outcome, the dialling is logged
    // and m_AwaitingPrompt goes to 1.
    if (!theLink.TerminalCommand(command, nullptr, false, m_ModelText, &error) && error == comm::kTerminalWriteTimeout)
        MessageBox(LoadString(comm::kTerminalWriteTimeout), MB_OK);
    Log(kDialled, s.PhoneNumber);
    m_AwaitingPrompt = 1;
    m_DialogOpen = 0;
    RestartIdleCountdown();
}

void UlvoView::OnHangUp()
{
    Insert(LoadString(kHangUpText));
    unsigned error = 0;
    // A modem in a connection reads commands only after the escape, so that comes before the
    // hang-up. Each step runs whatever the previous one returned, and the state below is reset
    // regardless.
    theLink.ModemEscape(m_pSettings->Retries, &error);
    theLink.ModemHangUp(m_pSettings->Retries, &error);
    theLink.PulseDtr(&error);
    Log(kHungUp);
    *m_pTerminalLineOpen = 0;
    m_AwaitingPrompt = 0;
    RestartIdleCountdown();
}

void UlvoView::OnSettings()
{
    RestartIdleCountdown();
    m_DialogOpen = 1;
    TerminalSettings& s = *m_pSettings;
    bool confirmed = false;
    {
        UlvoCommInstel dialog(&s, m_pLog, this);
        confirmed = dialog.DoModal() == IDOK;
    }
    if (confirmed) {
        // m_LineKindText holds the UseTcp value last applied, as text. With "0" stored and UseTcp
        // now 1, the kind has changed, and the old line is closed before the new one opens.
        const bool kindChanged = m_LineKindText != QString::asprintf("%d", s.UseTcp);
        bool good = true;
        unsigned error = 0;
        if (s.UseTcp != 0) {
            if (kindChanged) {
                theLink.ClosePort(&error);
                s.FirstWait = 0;
            }
            m_pStatusBar->SetPaneText(2, TcpStatusText(s.IpAddress, s.TcpPort));
            if (kindChanged || s.IpAddress != m_OpenIpAddress || s.TcpPort != m_OpenTcpPort) {
                theLink.CloseTcp(&error);
                if (!theLink.ConnectTcp(s.IpAddress, s.TcpPort, &error)) {
                    MessageBox(FormatString(kTcpOpenFailed, {s.IpAddress, s.TcpPort, static_cast<long>(error)}),
                               MB_OK | MB_ICONEXCLAMATION);
                    good = false;
                } else {
                    // Stored only once connected, so a new address that failed still differs from
                    // these and is tried again at the next OK.
                    m_OpenIpAddress = s.IpAddress;
                    m_OpenTcpPort = s.TcpPort;
                }
            }
            m_LineKindText = QString::asprintf("%d", s.UseTcp);
        } else {
            if (kindChanged)
                theLink.CloseTcp(&error);
            m_pStatusBar->SetPaneText(2, SerialStatusText(s.Port, s.BaudRate, s.DataBits, s.Parity, s.StopBits));
            if (kindChanged || s.Port != m_OpenPortName) {
                theLink.ClosePort(&error);
                if (!theLink.OpenPort(s.Port, &error)) {
                    ShowLineMessage(QStringLiteral("Poort niet te openen"));
                    good = false;
                }
                m_OpenPortName = s.Port;
            }
            m_LineKindText = QString::asprintf("%d", s.UseTcp);
            if (s.FirstWait < 1)
                s.FirstWait = 1;
            // Runs even when the port stayed the same, since the baud rate or framing may have
            // changed.
            if (!ApplySerialSettings())
                good = false;
        }
        if (s.DetectOnOpen != 0 && good)
            IdentifyController();
        else
            ShowControllerStatus(s.ControllerType, s.SoftwareVersion);
    }
    m_DialogOpen = 0;
    RestartIdleCountdown();
}

// Finds the controller's type in two steps: ReadVersion gives the software version, and the
// version decides which further read, if any, tells the model. The type starts empty, and a path
// that recognises nothing leaves it so, which ends in the kNothingFound text.
void UlvoView::IdentifyController()
{
    RestartIdleCountdown();
    TerminalSettings& s = *m_pSettings;
    s.ControllerType.clear();
    Insert(LoadString(kDetecting));
    QString version;
    int screenKind = 0;
    char flag = 0;
    unsigned id = 0;
    if (theLink.ReadVersion(&version, &screenKind, &flag, s.Retries, &id)) {
        // Brings the version into the form the tests below need: "01:23" becomes " 1:23", then
        // "1:23" and at last "1.23".
        if (version.startsWith(QLatin1Char('0'))) {
            version[0] = QLatin1Char(' ');
            version = version.trimmed();
            if (version.size() > 1 && version.at(1) == QLatin1Char(':'))
                version[1] = QLatin1Char('.');
        }
        s.SoftwareVersion = version;
        // Versions are compared as text, character by character, which follows their number order
        // while one digit stands before the dot.
        if (version >= QLatin1String("1.20") && version <= QLatin1String("1.24")) {
            m_Detect = FunctionRecord();
            if (theLink.Transact(kIdentification, FieldMask::Omsch, &m_Detect, version, QStringLiteral("QM7A"), 0,
                                 s.Retries, true, &id)) {
                // The model stands in the four columns after the first two, as at connecting.
                const QString model = m_Detect.TEKST.mid(2, 4);
                if (IsSmallModel(model))
                    s.ControllerType = model;
                for (int dot = 0; dot < 4; ++dot) {
                    Insert(dot < 3 ? QStringLiteral("..") : QStringLiteral("..\r\n"));
                    Clock::pause(500);
                }
            } else {
                // Without an answer the type falls back to the model the request was made with.
                s.ControllerType = QStringLiteral("QM7A");
            }
        } else if (version == QLatin1String("1.25")) {
            s.ControllerType = QStringLiteral("QM7B");
        } else if (version >= QLatin1String("4.50")) {
            // The test for this branch has to come before the one for "2.00", which a version such
            // as "4.60" would meet too.
            m_Detect = FunctionRecord();
            if (theLink.Transact(kSystemIdentification, 0, &m_Detect, version, QStringLiteral("QM8A"), 0, s.Retries,
                                 true, &id)) {
                // From "5.00" on the type text begins one column further. Up to 20 characters from
                // there are split, and only the model part is kept.
                const int from = version >= QLatin1String("5.00") ? 5 : 4;
                QString model;
                TypeAndVersion::SplitTypeAndVersion(m_Detect.TEKST.mid(from, 20), &model, nullptr);
                s.ControllerType = model;
            }
        } else if (version >= QLatin1String("2.00")) {
            m_Detect = FunctionRecord();
            m_Detect.FUNCTIE = QStringLiteral("SE:00:29");
            // Versions from "2.00" up to "4.50" count as QM9A only if the reply holds the service
            // word; a failed read or another reply leaves the type empty.
            if (theLink.Transact(kReadFunction, FieldMask::Inv3, &m_Detect, version, QStringLiteral("QM8A"), 0,
                                 s.Retries, true, &id)
                && m_Detect.INV_3.contains(LoadString(kServiceWord)))
                s.ControllerType = QStringLiteral("QM9A");
        }
    } else if (id == comm::kSeraloScreen) {
        QString identity;
        // Until here id held ReadVersion's error; now it takes ReadIdentity's outcome.
        // kSeraloVersion100 stands for "1.00"; otherwise the first five characters of the identity
        // are the version.
        if (theLink.ReadIdentity(&identity, &id))
            s.SoftwareVersion = id == comm::kSeraloVersion100 ? QStringLiteral("1.00") : identity.left(5).trimmed();
        else
            s.SoftwareVersion.clear();
        s.ControllerType = LoadString(kSeraloName);
    }
    ShowControllerStatus(s.ControllerType, s.SoftwareVersion);
    if (s.ControllerType.isEmpty())
        Insert(LoadString(kNothingFound));
    else
        Insert(FormatString(kFound, {s.ControllerType, s.SoftwareVersion}));
    m_Edit->viewport()->update();
    RestartIdleCountdown();
}
