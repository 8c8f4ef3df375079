// The terminal's keys, characters and tool-bar commands.
#include "panels/UlvoView.h"

#include "link/TheLinks.h"
#include "panels/TerminalSettings.h"
#include "panels/UlvoEdit.h"
#include "panels/UlvoFont.h"
#include "platform/CMDIChildWnd.h"
#include "platform/StringTable.h"
#include "platform/Win1252.h"
#include "shell/CMainFrame.h"

#include <QApplication>
#include <QFontDialog>
#include <QScrollBar>

using namespace platform;

namespace {
constexpr unsigned kRefusedText = 63504;
constexpr unsigned kFontChanged = 63444;
constexpr char kEnq = 0x05;
constexpr char kAck = 0x06;
} // namespace

// Upper-casing the text makes the match ignore case, and a match anywhere counts: "hours" holds
// "RS" and is refused. Empty text passes.
bool UlvoView::IsRefused(const QString& text)
{
    const QString upper = text.toUpper();
    for (const char* refused : {"@@@@@@", "VHY -991", "COM1", "COM2", "RS", "DEF -30"})
        if (upper.contains(QLatin1String(refused)))
            return true;
    return false;
}

bool UlvoView::CanSettings() const
{
    return ConnectionState() == 0;
}

bool UlvoView::CanDial() const
{
    // The null test must come before UseTcp is read. Hang-up uses this same condition: ID_HANGUP
    // and F4 are barred on a TCP line just as dialling is.
    return ConnectionState() == 0 && m_pSettings && m_pSettings->UseTcp == 0;
}

void UlvoView::BindCommands()
{
    // Each button runs the code of its key, through RunButtonKey, so button and keyboard send the
    // same command. ID_DISPLAY, for one, acts as the Home key.
    const auto key = [this](unsigned id, int k) { OnCommand(id, [this, k] { RunButtonKey(k); }); };
    key(ID_FUNCTION_DOWN, Qt::Key_Down);
    key(ID_FUNCTION_UP, Qt::Key_Up);
    key(ID_FUNCTION_LEFT, Qt::Key_Left);
    key(ID_FUNCTION_RIGHT, Qt::Key_Right);
    key(ID_DISPLAY, Qt::Key_Home);
    key(ID_CURSOR_LEFT, Qt::Key_Insert);
    key(ID_CURSOR_RIGHT, Qt::Key_Delete);
    key(ID_BLOCK, Qt::Key_PageUp);
    key(ID_UNBLOCK, Qt::Key_PageDown);
    OnCommand(ID_BLOCK_DOWN, [this] {
        // The flag makes OnKeyDown choose "S:D\r" over "S:0:1\r". RunButtonKey can't serve here,
        // since it clears the flag first. Resetting it afterwards keeps later arrow keys plain.
        m_CtrlHeld = 1;
        OnKeyDown(Qt::Key_Down, true);
        m_CtrlHeld = 0;
    });
    OnCommand(ID_BLOCK_UP, [this] {
        m_CtrlHeld = 1;
        OnKeyDown(Qt::Key_Up, true);
        m_CtrlHeld = 0;
    });
    OnCommand(ID_ALARMS, [this] { RunButtonChar(0x01); });
    OnCommand(ID_LAST_HISTORY, [this] { RunButtonChar(0x13); });
    OnCommand(ID_NEXT_HISTORY, [this] { RunButtonChar(0x08); });
    const auto option = [this](unsigned id, const char* text) {
        OnCommand(id, [this, text] { DisplayOption(QByteArray(text)); });
    };
    option(ID_INPUTS_ON, "F:\r");
    option(ID_INPUTS_OFF, "G:\r");
    option(ID_HEADERS_ON, "H:\r");
    option(ID_HEADERS_OFF, "I:\r");
    option(ID_SUBSYSTEM_ON, "E:\r");
    option(ID_SUBSYSTEM_OFF, "W:\r");
    // These texts go straight to CommandStep and so past IsRefused, which would refuse both if
    // they were typed in line mode. The commands are enabled only while m_LineMode is 0.
    const auto seralo = [this](unsigned id, const char* text) {
        OnCommand(id, [this, text] {
            CommandStep(QByteArray(text));
            if (m_LineMode != 0)
                m_TypedText.clear();
        });
        OnUpdateCommand(id, [this](CCmdUI& ui) { ui.Enable(m_LineMode == 0); });
    };
    seralo(ID_TO_SERALO, "@@@@@@");
    seralo(ID_FROM_SERALO, "VHY -991\r");
    OnCommand(ID_DETECT, [this] { IdentifyController(); });
    // The empty handler still counts as an answer: OnUpdateCmdMsg returns true and the command
    // keeps its default, enabled.
    OnUpdateCommand(ID_DETECT, [](CCmdUI&) {});
    OnCommand(ID_SETTINGS, [this] { OnSettings(); });
    OnUpdateCommand(ID_SETTINGS, [this](CCmdUI& ui) { ui.Enable(CanSettings()); });
    OnCommand(ID_DIAL, [this] { OnDial(); });
    OnCommand(ID_HANGUP, [this] { OnHangUp(); });
    for (unsigned id : {ID_DIAL, ID_HANGUP})
        OnUpdateCommand(id, [this](CCmdUI& ui) { ui.Enable(CanDial()); });
    OnCommand(ID_FONT, [this] { OnFont(); });
    OnCommand(ID_CLOSE, [this] { DestroyFrame(); });
}

void UlvoView::PrepareInput()
{
    RestartIdleCountdown();
    ScrollToEnd();
}

void UlvoView::ScrollToEnd()
{
    QScrollBar* bar = m_Edit->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void UlvoView::Insert(const QString& text)
{
    // CR LF is one line end in the text, and so is a CR or an LF alone.
    QString lines = text;
    // The pair goes first. If the lone CR were replaced before it, one CR LF would turn into two
    // line ends.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_Edit->textCursor().insertText(lines);
    m_Edit->ensureCursorVisible();
}

void UlvoView::LineBreakFirst()
{
    if (m_Edit->textCursor().positionInBlock() != 0)
        Insert(QStringLiteral("\r\n"));
}

bool UlvoView::CommandStep(const QByteArray& text, bool lineBreak, bool forceNoReply)
{
    if (lineBreak)
        LineBreakFirst();
    // Only line mode asks for a reply and inserts it here. With m_LineMode at 0, or forceNoReply
    // set, nothing is inserted by this step.
    const bool wantReply = m_LineMode != 0 && !forceNoReply;
    QByteArray reply;
    const bool sent = theLink.TerminalCommand(text, &reply, wantReply, m_ModelText, &m_Error);
    if (wantReply && !reply.isEmpty())
        Insert(fromWin1252(reply));
    return sent;
}

// Sends a command that takes the typed text along: in line mode, typed "12" and the Home key go
// out as "12#\r". Outside line mode Typing has already sent each character, so the command goes
// alone.
void UlvoView::TypedCommand(const QByteArray& command)
{
    if (m_LineMode == 0) {
        CommandStep(command);
        return;
    }
    // The whole text that would go is checked: the typed text with what the key adds.
    const QString typed = m_TypedText;
    m_TypedText.clear();
    // The closing CR is left out of the check. Five typed "@" and the command "@\r" make "@@@@@@",
    // which is refused though neither part is refused alone.
    const QByteArray own = command.chopped(1);
    if (IsRefused(typed + QString::fromLatin1(own))) {
        LineBreakFirst();
        Insert(LoadString(kRefusedText) + QStringLiteral("\r\n"));
        // Only the typed text is held back; the key's own command still goes.
        CommandStep(command);
        return;
    }
    CommandStep(toWin1252(typed) + command);
}

void UlvoView::OnEnter()
{
    LineBreakFirst();
    // Refused text is replaced by nothing, so a bare CR still goes out. The test must run before
    // m_TypedText is cleared.
    const bool refused = IsRefused(m_TypedText);
    QByteArray text = refused ? QByteArray() : toWin1252(m_TypedText);
    text += '\r';
    m_TypedText.clear();
    if (refused)
        Insert(LoadString(kRefusedText) + QStringLiteral("\r\n"));
    CommandStep(text, false);
}

void UlvoView::DisplayOption(const QByteArray& command)
{
    LineBreakFirst();
    // The command shows as a line of its own.
    Insert(QString::fromLatin1(command.chopped(1)) + QStringLiteral("\n"));
    CommandStep(command, false);
    if (m_LineMode != 0)
        m_TypedText.clear();
    RestartIdleCountdown();
}

bool UlvoView::KeyCommand(const QByteArray& command)
{
    const bool sent = CommandStep(command);
    // Typed text goes only with a command that takes it.
    if (m_LineMode != 0)
        m_TypedText.clear();
    return sent;
}

// Returns true for keys it has no command for, Control among them. Down, Insert, F2 and F3 return
// true from the keyboard and false from a button; the other keys return false.
bool UlvoView::OnKeyDown(int key, bool fromButton)
{
    RestartIdleCountdown();
    // For a button the keyboard's real Control state is ignored, so only m_CtrlHeld, which the
    // button code sets itself, can choose "S:U\r" over "S:0:-1\r".
    const bool ctrl = m_CtrlHeld || (!fromButton && (QApplication::keyboardModifiers() & Qt::ControlModifier));
    switch (key) {
    case Qt::Key_Control:
        m_CtrlHeld = 1;
        return true;
    case Qt::Key_PageUp:
        KeyCommand("B:1\r");
        break;
    case Qt::Key_PageDown:
        KeyCommand("B:0\r");
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        TypedCommand("#\r");
        break;
    case Qt::Key_Left:
        KeyCommand("S:-1:0\r");
        break;
    case Qt::Key_Up:
        KeyCommand(ctrl ? "S:U\r" : "S:0:-1\r");
        break;
    case Qt::Key_Right:
        KeyCommand("S:1:0\r");
        break;
    case Qt::Key_Down:
        KeyCommand(ctrl ? "S:D\r" : "S:0:1\r");
        return !fromButton;
    case Qt::Key_Insert:
        KeyCommand("C:3\r");
        return !fromButton;
    case Qt::Key_Delete:
        KeyCommand("C:4\r");
        break;
    case Qt::Key_F2:
        if (CanSettings())
            OnSettings();
        return !fromButton;
    case Qt::Key_F3:
        if (CanDial()) {
            // OnDial sets this to 1 once it has dialled, so after a cancelled dialog it stays 0.
            m_AwaitingPrompt = 0;
            OnDial();
        }
        return !fromButton;
    case Qt::Key_F4:
        if (CanDial())
            OnHangUp();
        break;
    case Qt::Key_F9:
        DestroyFrame();
        break;
    default:
        return true;
    }
    return false;
}

void UlvoView::OnKeyUp(int key)
{
    if (key == Qt::Key_Control)
        m_CtrlHeld = 0;
}

void UlvoView::RunButtonKey(int key)
{
    // A Control key still marked as held would turn the Up or Down button into its "S:U\r" or
    // "S:D\r" form.
    m_CtrlHeld = 0;
    OnKeyDown(key, true);
}

void UlvoView::RunButtonChar(int code)
{
    m_CtrlHeld = 0;
    OnChar(code, false);
}

// Returns true only when the character counts as text: typed characters, and a backspace that was
// sent on or removed something. Control codes with a command of their own return false.
bool UlvoView::OnChar(int code, bool backspaceKey)
{
    RestartIdleCountdown();
    switch (code) {
    case 0x01:
        CommandStep("A:1\r");
        return false;
    case 0x02:
        CommandStep("LE:E\r");
        return false;
    case 0x03:
        CommandStep("LE:+\r");
        return false;
    case 0x04:
        LineBreakFirst();
        IdentifyController();
        return false;
    case 0x05:
        TypedCommand("$\r");
        return false;
    case 0x06:
        TypedCommand("@\r");
        return false;
    case 0x08:
        // The same code 0x08 arrives from the backspace key and as a control character; only
        // backspaceKey tells them apart.
        if (!backspaceKey) {
            CommandStep("PA:\r");
            return false;
        }
        if (m_LineMode == 0) {
            theLink.TerminalCommand(QByteArray(1, '\x08'), nullptr, false, m_ModelText, &m_Error);
            return true;
        }
        if (m_TypedText.isEmpty())
            return false;
        m_TypedText.chop(1);
        return true;
    case 0x0D:
        if (m_LineMode != 0)
            OnEnter();
        else
            CommandStep("\r");
        return false;
    case 0x0F:
        // Code 0x05 itself sends "$\r", so the raw byte needs this other code. The same holds for
        // 0x06 and 0x10 below.
        CommandStep(QByteArray(1, kEnq) + '\r');
        return false;
    case 0x10:
        CommandStep(QByteArray(1, kAck) + '\r', true, true);
        return false;
    case 0x12:
        CommandStep("R:0\r");
        return false;
    case 0x13:
        CommandStep("SP:\r");
        return false;
    case 0x14:
        TypedCommand("%\r");
        return false;
    case 0x16:
        CommandStep("R:-1\r");
        return false;
    default:
        Typing(code);
        return true;
    }
}

void UlvoView::Typing(int code)
{
    char c = static_cast<char>(code);
    if (m_LineMode != 0) {
        if (m_TypedText.size() < kMaxTypedText)
            m_TypedText += fromWin1252(c);
        return;
    }
    static const QStringList upperCaseModels = {QStringLiteral("QM4A"), QStringLiteral("QM7A"), QStringLiteral("QM7B"),
                                                QStringLiteral("QM7C"), QStringLiteral("QM7D"), QStringLiteral("QM7E")};
    // These models get capitals: 'c' is 2 past 'a', so it becomes 'A' + 2, which is 'C'. Letters
    // outside a to z, such as accented ones, go unchanged.
    if (c >= 'a' && c <= 'z' && m_pSettings && upperCaseModels.contains(m_pSettings->ControllerType))
        c = static_cast<char>(c - 'a' + 'A');
    theLink.TerminalCommand(QByteArray(1, c), nullptr, false, m_ModelText, &m_Error);
}

void UlvoView::OnFont()
{
    RestartIdleCountdown();
    // The flag stays up while the modal dialog runs, and is cleared on both the OK and the cancel
    // path.
    m_DialogOpen = 1;
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, m_Edit->font(), this);
    if (ok) {
        m_Font = chosen;
        Log(kFontChanged, chosen.family());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_Edit->setFont(m_Font);
        QApplication::restoreOverrideCursor();
        UlvoFont::FromFont(chosen, m_pSettings->LogFont, m_pSettings->FaceName);
    }
    m_DialogOpen = 0;
    RestartIdleCountdown();
}
