#pragma once

#include "link/FunctionRecord.h"
#include "platform/CToolBar.h"
#include "platform/CView.h"
#include "platform/WindowTimers.h"
#include "shell/ModemCarrierCheck.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>

class CMainFrame;
class Logfile;
class QPlainTextEdit;
class UlvoEdit;
class setup;
struct TerminalSettings;
namespace datastore {
class Orvelix_db;
}
namespace platform {
class CStatusBar;
class CToolBar;
} // namespace platform

// The terminal window (Quiterm): a plain-text console on a controller. Without a connected
// installation it opens a line of its own (serial port, modem or TCP) and sends every typed
// character raw ("own-line mode"); on a connected installation it sends console commands over
// the operator's link and inserts the reply screens ("link mode").
class UlvoView : public platform::CView
{
    Q_OBJECT

public:
    static constexpr unsigned kTimerId = 1;
    // The view's own bar takes the id of the standard tool bar.
    static constexpr unsigned kOwnToolBarId = 59392;
    static constexpr int kMaxTypedText = 100;
    // The reception tick while the own line is not open.
    static constexpr int kNoLineInterval = 100;
    // "AT", the init string, the dial letters, the number and the CR must fit this.
    static constexpr int kMaxDialCommand = 100;
    static constexpr unsigned kPromptOverlongNumber = 63966;

    enum Command : unsigned {
        ID_DIAL = 32830,
        ID_HANGUP = 32831,
        ID_FONT = 32832,
        ID_SETTINGS = 32833,
        ID_FUNCTION_DOWN = 32834,
        ID_FUNCTION_UP = 32835,
        ID_FUNCTION_LEFT = 32836,
        ID_FUNCTION_RIGHT = 32838,
        ID_DETECT = 32839,
        ID_INPUTS_ON = 32840,
        ID_INPUTS_OFF = 32841,
        ID_HEADERS_ON = 32842,
        ID_HEADERS_OFF = 32843,
        ID_BLOCK_DOWN = 32844,
        ID_BLOCK_UP = 32845,
        ID_DISPLAY = 32846,
        ID_CURSOR_LEFT = 32847,
        ID_CURSOR_RIGHT = 32848,
        ID_BLOCK = 32849,
        ID_UNBLOCK = 32850,
        ID_ALARMS = 32851,
        ID_SUBSYSTEM_ON = 32854,
        ID_SUBSYSTEM_OFF = 32856,
        ID_TO_SERALO = 32857,
        ID_FROM_SERALO = 32858,
        ID_LAST_HISTORY = 32859,
        ID_NEXT_HISTORY = 32860,
        ID_CLOSE = 32875,
    };

    // Tool-bar resource 292 in order; 0 is a separator.
    static const QList<unsigned>& ToolBarButtons();
    // The models that get a bar of their own from firmware "2.00" on.
    static bool HasOwnToolBar(const QString& model, const QString& version);
    // The models whose window leaves the main tool bar alone.
    static bool KeepsMainToolBar(const QString& model);

    UlvoView();
    ~UlvoView() override;

    void OnInitialUpdate() override;
    void OnDestroy() override;

    // Key-down of a Qt key; true when the edit control's own handling runs after it.
    bool OnKeyDown(int key, bool fromButton = false);
    void OnKeyUp(int key);
    // A character code as a signed byte; `backspaceKey` tells the Backspace key from Ctrl+H.
    // True when the edit control shows or handles the character after it.
    bool OnChar(int code, bool backspaceKey);
    void OnTimerTick();
    void OnSetFocus();
    void OnKillFocus();

    void OnDial();
    void OnHangUp();
    void OnSettings();
    void OnFont();
    void IdentifyController();
    bool ShowControllerStatus(const QString& type, const QString& version);

    // The serial status text for pane 2: string 63431 filled in.
    static QString SerialStatusText(const QString& port, int baudRate, int dataBits,
                                    const QString& parity, int stopBits);
    static QString TcpStatusText(const QString& address, const QString& port);
    // The status text of pane 1 for a type and version.
    static QString ControllerStatusText(const QString& type, const QString& version);
    // The dial command with its CR, or empty when it exceeds kMaxDialCommand.
    static QByteArray DialCommand(const TerminalSettings& s);
    // Whether a text typed in link mode is one the terminal does not send.
    static bool IsRefused(const QString& text);

    QPlainTextEdit* editor() const;
    platform::CToolBar* ownToolBar() const { return m_OwnToolBar; }
    int DetectState() const { return m_DetectState; }
    int AwaitingPrompt() const { return m_AwaitingPrompt; }
    const QString& TypedText() const { return m_TypedText; }
    int LineMode() const { return m_LineMode; }
    const QString& ModelText() const { return m_ModelText; }

protected:
    // The frame's moves and the view's size changes, kept in the settings once the window is
    // set up.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class UlvoEdit;

    void RestartIdleCountdown();
    bool FrameAlive() const;
    void OpenOwnLine();
    void LoadSettings();
    void ApplyFont();
    // Places the frame where the settings say the window last stood, inside the main window.
    void PlaceWindow();
    void StoreWindowPlace();
    void LoadMainToolBar(const QList<unsigned>& buttons);
    void BindCommands();
    // The document title; the frame's caption follows it.
    void SetTitle(const QString& title);
    void PrepareInput();
    void ScrollToEnd();
    void Insert(const QString& text);
    void LineBreakFirst();
    // Sends the text on the link (reading the reply in link mode) and inserts the reply.
    bool CommandStep(const QByteArray& text, bool lineBreak = true, bool forceNoReply = false);
    // A key with a command of its own: in link mode the typed text is dropped after the reply.
    bool KeyCommand(const QByteArray& command);
    // Home, End, Ctrl+E, Ctrl+F, Ctrl+T: the typed text goes in front of `command` in link mode.
    void TypedCommand(const QByteArray& command);
    void OnEnter();
    void DisplayOption(const QByteArray& command);
    void Typing(int code);
    void RunButtonKey(int key);
    void RunButtonChar(int code);
    void ReadOwnLine();
    void SuperviseLink();
    void DestroyFrame();
    bool CanSettings() const;
    bool CanDial() const;
    int ConnectionState() const;
    void ShowLineMessage(const QString& text);
    bool ApplySerialSettings();
    void Log(unsigned messageId, const QString& text = QString());

    CMainFrame* m_pFrame = nullptr;
    setup* m_pSetup = nullptr;
    Logfile* m_pLog = nullptr;
    int* m_pLinkState = nullptr;
    datastore::Orvelix_db* m_pInstallation = nullptr;
    TerminalSettings* m_pSettings = nullptr;
    platform::CToolBar* m_pMainToolBar = nullptr;
    platform::CStatusBar* m_pStatusBar = nullptr;
    int* m_pTerminalOpen = nullptr;
    int* m_pTerminalLineOpen = nullptr;
    int* m_pIdleCountdown = nullptr;

    UlvoEdit* m_Edit = nullptr;
    QFont m_Font;
    unsigned m_TimerId = 0;
    unsigned m_Error = 0;
    int m_CtrlHeld = 0;
    QString m_OpenPortName;
    QString m_OpenIpAddress;
    QString m_OpenTcpPort;
    QString m_LineKindText;
    int m_Initialised = 0;
    int m_DialogOpen = 0;
    int m_DetectState = 1;
    int m_LineMode = 0;
    int m_AwaitingPrompt = 0;
    // Set while the main tool bar shows this window's buttons.
    bool m_HoldsMainToolBar = false;
    QPointer<platform::CToolBar> m_OwnToolBar;
    QString m_TypedText;
    QString m_ModelText;
    FunctionRecord m_Detect;
    ModemCarrierCheck m_CarrierCheck;
    platform::WindowTimers m_Timers;
};
