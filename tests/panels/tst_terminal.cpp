/*
 * Drives the terminal window through the real main window and compares three things: the bytes a
 * simulated controller received, the text on the screen and the state of the main window. A case
 * writes the settings file, starts the program, opens the terminal by its menu command and then
 * types or routes commands. Without a connection the terminal works on a line of its own, and a
 * typed character goes out at once. On a connected installation it shares the link, holds typed
 * text back until a command key and refuses some texts. The global link outlives a case, so the
 * clean-up closes it between program and simulators.
 */
#include "shell/ConnectedProgram.h"

#include "link/TheLinks.h"
#include "panels/UlvoCommInstel.h"
#include "panels/UlvoBellen.h"
#include "panels/UlvoStp.h"
#include "panels/UlvoFont.h"
#include "panels/UlvoView.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CStatusBar.h"
#include "platform/CToolBar.h"
#include "simulator/ClockScale.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <limits>

using namespace platform;
using namespace connect_rig;
using namespace connected_program;

namespace {

// Answers the next modal dialog of class T with `fill` and then OK.
template <class T> void answerDialog(std::function<void(T&)> fill, bool ok = true)
{
    // To be called before the command that opens the dialog, because that command does not return
    // until the dialog is closed. The timers started here run in the dialog's own event loop and
    // look every 2 ms whether it is there.
    QTimer::singleShot(0, [fill, ok] {
        QTimer* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, fill, ok] {
            // The cast gives null while no modal window is up or while another kind of dialog is
            // in front; the timer then simply tries again.
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before the dialog is touched, so that events handled while filling it in
            // cannot start a second round. The timer is deleted later because this code runs
            // inside its own signal.
            poll->stop();
            poll->deleteLater();
            // An empty function is allowed and leaves the dialog as it opened;
            // settingsWithoutChangeOnSerial confirms an untouched dialog in this way.
            if (fill)
                fill(*dialog);
            // The OK button is found by its object name, "1". Clicking it, unlike accepting the
            // dialog from outside, also runs whatever the dialog does on OK.
            if (ok)
                dialog->template findChild<QPushButton*>(QStringLiteral("1"))->click();
            else
                dialog->reject();
        });
        poll->start(2);
    });
}

} // namespace

// The terminal window on the program's main window, against the simulator over TCP, a
// pseudo-terminal and its modem.
class TestTerminal : public QObject
{
    Q_OBJECT

    std::unique_ptr<sim::ClockScale> m_scale;
    // The simulator behind the installation the program connects to, or behind its serial port. It
    // has to outlive m_program.
    std::unique_ptr<Rig> m_rig;
    // Started by startProgram and the first thing to be destroyed in cleanup, while the link and
    // the simulators it talks to still exist.
    std::unique_ptr<Program> m_program;
    // A second simulator on TCP, used only by cases that call ownController. It is apart from the
    // one in m_rig, so its received bytes are those of the own line alone.
    std::unique_ptr<sim::Simulator> m_own;

    // The program, not connected, with "Ulvo.stp" set by `settings`.
    bool startProgram(const std::function<void(TerminalSettings&)>& settings, RigOptions options = {})
    {
        // The order matters: first the rig, then the settings file, then the program, which has to
        // find the file in place.
        m_rig = makeRig(options);
        // A case changes only the settings it cares about; the others keep their defaults. An
        // empty function leaves all of them at the default.
        TerminalSettings s = UlvoStp::Defaults();
        if (settings)
            settings(s);
        QFile file(UlvoStp::kFileName);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(UlvoStp::Encode(s));
        // Closed before the program starts, so that the whole contents are on disk when it reads
        // the file.
        file.close();
        m_program = Program::start(*m_rig);
        return m_program != nullptr;
    }
    // A controller of its own on TCP for the own line.
    bool ownController(const QString& model, const QString& firmware,
                       const std::function<void(sim::ControllerSim&)>& setup = {})
    {
        sim::Simulator::Options o;
        o.transport = sim::Simulator::Transport::Tcp;
        o.model = model;
        o.firmware = firmware;
        o.answerFunctions = true;
        m_own = std::make_unique<sim::Simulator>(o);
        if (!m_own->start())
            return false;
        // The extra setup runs once the simulator is up, and through withController instead of on
        // the controller directly.
        if (setup)
            m_own->withController(setup);
        return true;
    }
    auto tcpTo(const sim::Simulator& s)
    {
        // The port is known only once the simulator has started, so ownController has to come
        // before this call. The returned function keeps the port as text and no reference to the
        // simulator.
        const QString port = QString::number(s.tcpPort());
        return [port](TerminalSettings& t) {
            t.UseTcp = 1;
            t.IpAddress = QStringLiteral("127.0.0.1");
            t.TcpPort = port;
            t.FirstWait = 0;
        };
    }
    UlvoView* open()
    {
        // The terminal command can end in any of three document templates, depending on the kind
        // of line. The loop takes the one that got a document, so a case need not know which it
        // is.
        m_program->frame->RouteCommand(32828);
        for (auto* t : {GetApp()->m_pTerminalTemplate, GetApp()->m_pTerminalSharedDocTemplate,
                        GetApp()->m_pTerminalOwnDocTemplate}) {
            // The last document is the newest. The static cast relies on these three templates
            // creating no view other than UlvoView.
            if (!t->documents().isEmpty())
                return static_cast<UlvoView*>(t->documents().last()->views().first());
        }
        // Reached when the command opened no window. Callers check for it before they use the
        // view.
        return nullptr;
    }
    QString text(UlvoView* v) const { return v->editor()->toPlainText(); }
    // The terminal's text has the keyboard, as after a click into it.
    static bool focusText(UlvoView* v)
    {
        // A window that is not active cannot give its editor the keyboard, so activation is
        // awaited first. Cases that type into QApplication::focusWidget() depend on this; the
        // others send their keys straight to the editor.
        v->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(v->window()))
            return false;
        v->editor()->setFocus(Qt::MouseFocusReason);
        return QTest::qWaitFor([v] { return QApplication::focusWidget() == v->editor(); });
    }
    // Pane 1 shows the detected controller and pane 2 the line in use; pane 2 is empty again once
    // the terminal is closed.
    QString pane(int n) const { return m_program->frame->GetStatusBar()->GetPaneText(n); }

private Q_SLOTS:
    // The scale is in place before a case makes its rig and program, and cleanup takes it away
    // after both are gone.
    void init() { m_scale = std::make_unique<sim::ClockScale>(0.05); }
    void cleanup()
    {
        // The program goes first, since it still uses the link. theLink is global, so it is closed
        // here even if a case stopped halfway; otherwise the next case would start with a socket
        // or port already open. The simulators go only after that.
        m_program.reset();
        unsigned error = 0;
        theLink.CloseTcp(&error);
        theLink.ClosePort(&error);
        m_own.reset();
        m_rig.reset();
        m_scale.reset();
    }

    void ownLineOverTcp()
    {
        QVERIFY(ownController(QStringLiteral("QM7B"), QStringLiteral("01:25")));
        QVERIFY(startProgram([this](TerminalSettings& t) {
            tcpTo(*m_own)(t);
            // The first entry is the font height and the fifth the weight. A negative height gives
            // the character size in pixels, so -20 becomes a pixel size of 20, and 700 is bold.
            t.LogFont[0] = -20;
            t.LogFont[4] = 700;
        }));
        UlvoView* v = open();
        QVERIFY(v);
        // Mode 0 is a line of the terminal's own; linkMode expects 2 for the shared link.
        QCOMPARE(v->LineMode(), 0);
        QCOMPARE(v->editor()->font().pixelSize(), 20);
        QVERIFY(v->editor()->font().bold());
        QCOMPARE(v->GetDocument()->GetTitle(), QStringLiteral("Quiterm"));
        QCOMPARE(pane(2), QStringLiteral("IP: 127.0.0.1  Poort: %1").arg(m_own->tcpPort()));
        QCOMPARE(*m_program->frame->GetTerminalOpen(), 1);
        QCOMPARE(m_program->frame->GetToolBar()->GetItemID(0), 32833u);
        QVERIFY(theLink.HasSocket());
        // Closing has to undo what opening changed: the socket is shut, the status pane emptied
        // and the main tool bar given its own buttons back.
        v->GetParentFrame()->close();
        QTRY_COMPARE(*m_program->frame->GetTerminalOpen(), 0);
        QVERIFY(!theLink.HasSocket());
        QCOMPARE(pane(2), QString());
        QCOMPARE(m_program->frame->GetToolBar()->GetItemID(0), CMainFrame::ToolBarButtons().first());
    }

    void tcpThatDoesNotAnswer()
    {
        // Listening for a moment and closing again yields a port number on which nothing answers,
        // without a fixed number that another program might be using.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString port = QString::number(closed.serverPort());
        closed.close();
        QVERIFY(startProgram([port](TerminalSettings& t) {
            t.UseTcp = 1;
            t.IpAddress = QStringLiteral("127.0.0.1");
            t.TcpPort = port;
            // Detection on opening is asked for, to show that it is left out when the connection
            // fails: the state is -1 and no detection text appears.
            t.DetectOnOpen = 1;
        }));
        UlvoView* v = open();
        QVERIFY(v);
        QCOMPARE(v->DetectState(), -1);
        const QString boxes = m_program->boxes->texts().join(QLatin1Char('|'));
        // The text is compared only up to the error code, since that number differs between
        // systems.
        QVERIFY2(boxes.contains(
                     QStringLiteral("Openen van internetverbinding (IP-adres: 127.0.0.1  Poort: %1) mislukt (foutcode = ").arg(port)),
                 qPrintable(boxes));
        // Something that must not happen cannot be waited for, so a detection gets 50 ms to show
        // itself before the screen is checked.
        QTest::qWait(50);
        QVERIFY(!text(v).contains(QStringLiteral("Detecteer")));
        v->GetParentFrame()->DestroyWindow();
    }

    void serialStatusText_data()
    {
        QTest::addColumn<QString>("parity");
        QTest::addColumn<QString>("expected");
        // The expected text ends in 19 blanks, so they are part of the comparison.
        const QString blanks(19, QLatin1Char(' '));
        // The letter between data bits and stop bits comes from the Dutch setting: Oneven gives O,
        // Even gives E and Geen gives N. With 8 data bits and 1 stop bit, odd parity reads 8O1.
        QTest::newRow("odd") << "Oneven" << QStringLiteral("Quiterm COM1 2400 8O1") + blanks;
        QTest::newRow("even") << "Even" << QStringLiteral("Quiterm COM1 2400 8E1") + blanks;
        QTest::newRow("none") << "Geen" << QStringLiteral("Quiterm COM1 2400 8N1") + blanks;
    }
    void serialStatusText()
    {
        QFETCH(QString, parity);
        QFETCH(QString, expected);
        // The function is static and takes the line settings as arguments, so no window, port or
        // program is needed here.
        QCOMPARE(UlvoView::SerialStatusText(QStringLiteral("COM1"), 2400, 8, parity, 1), expected);
    }

    // Every key, character and button in own-line mode, against the bytes the controller got.
    void ownLineKeys_data()
    {
        // A row holds either a key with its modifiers or a button number. Button 0 means that the
        // key is to be pressed; in the button rows the key is 0 and is not used.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<unsigned>("button");
        QTest::addColumn<QByteArray>("sent");
        const int none = Qt::NoModifier;
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << 0u << QByteArray("B:1\r");
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << 0u << QByteArray("B:0\r");
        QTest::newRow("Home") << int(Qt::Key_Home) << none << 0u << QByteArray("#\r");
        QTest::newRow("End") << int(Qt::Key_End) << none << 0u << QByteArray("#\r");
        QTest::newRow("Left") << int(Qt::Key_Left) << none << 0u << QByteArray("S:-1:0\r");
        QTest::newRow("Up") << int(Qt::Key_Up) << none << 0u << QByteArray("S:0:-1\r");
        QTest::newRow("Ctrl+Up") << int(Qt::Key_Up) << ctrl << 0u << QByteArray("S:U\r");
        QTest::newRow("Right") << int(Qt::Key_Right) << none << 0u << QByteArray("S:1:0\r");
        QTest::newRow("Down") << int(Qt::Key_Down) << none << 0u << QByteArray("S:0:1\r");
        QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << ctrl << 0u << QByteArray("S:D\r");
        QTest::newRow("Insert") << int(Qt::Key_Insert) << none << 0u << QByteArray("C:3\r");
        QTest::newRow("Delete") << int(Qt::Key_Delete) << none << 0u << QByteArray("C:4\r");
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << ctrl << 0u << QByteArray("A:1\r");
        QTest::newRow("Ctrl+B") << int(Qt::Key_B) << ctrl << 0u << QByteArray("LE:E\r");
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << 0u << QByteArray("LE:+\r");
        QTest::newRow("Ctrl+E") << int(Qt::Key_E) << ctrl << 0u << QByteArray("$\r");
        QTest::newRow("Ctrl+F") << int(Qt::Key_F) << ctrl << 0u << QByteArray("@\r");
        // Backspace and plain characters go out as the single byte, without a CR. Most command
        // keys add a CR themselves.
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << 0u << QByteArray("\x08");
        QTest::newRow("Ctrl+H") << int(Qt::Key_H) << ctrl << 0u << QByteArray("PA:\r");
        QTest::newRow("Enter") << int(Qt::Key_Return) << none << 0u << QByteArray("\r");
        // The byte does not follow from the letter: Ctrl+O sends 05 and Ctrl+P sends 06, each with
        // a CR, not the usual control codes 0F and 10.
        QTest::newRow("Ctrl+O") << int(Qt::Key_O) << ctrl << 0u << QByteArray("\x05\r");
        QTest::newRow("Ctrl+P") << int(Qt::Key_P) << ctrl << 0u << QByteArray("\x06\r");
        QTest::newRow("Ctrl+R") << int(Qt::Key_R) << ctrl << 0u << QByteArray("R:0\r");
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl << 0u << QByteArray("SP:\r");
        QTest::newRow("Ctrl+T") << int(Qt::Key_T) << ctrl << 0u << QByteArray("%\r");
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << ctrl << 0u << QByteArray("R:-1\r");
        QTest::newRow("letter") << int(Qt::Key_Q) << none << 0u << QByteArray("q");
        // The buttons from here on send fixed texts. Several repeat a key above, so this one must
        // give the same bytes as Down.
        QTest::newRow("Functie omlaag") << 0 << none << 32834u << QByteArray("S:0:1\r");
        QTest::newRow("Functie omhoog") << 0 << none << 32835u << QByteArray("S:0:-1\r");
        QTest::newRow("Functie naar links") << 0 << none << 32836u << QByteArray("S:-1:0\r");
        QTest::newRow("Functie naar rechts") << 0 << none << 32838u << QByteArray("S:1:0\r");
        QTest::newRow("Blokstap omlaag") << 0 << none << 32844u << QByteArray("S:D\r");
        QTest::newRow("Blokstap omhoog") << 0 << none << 32845u << QByteArray("S:U\r");
        QTest::newRow("Display") << 0 << none << 32846u << QByteArray("#\r");
        QTest::newRow("Cursor links") << 0 << none << 32847u << QByteArray("C:3\r");
        QTest::newRow("Cursor rechts") << 0 << none << 32848u << QByteArray("C:4\r");
        QTest::newRow("Blokkeer") << 0 << none << 32849u << QByteArray("B:1\r");
        QTest::newRow("Deblokkeer") << 0 << none << 32850u << QByteArray("B:0\r");
        QTest::newRow("Begin actuele alarmen") << 0 << none << 32851u << QByteArray("A:1\r");
        QTest::newRow("Laat meest recente") << 0 << none << 32859u << QByteArray("SP:\r");
        QTest::newRow("Laat volgende") << 0 << none << 32860u << QByteArray("PA:\r");
        QTest::newRow("F:") << 0 << none << 32840u << QByteArray("F:\r");
        QTest::newRow("G:") << 0 << none << 32841u << QByteArray("G:\r");
        QTest::newRow("H:") << 0 << none << 32842u << QByteArray("H:\r");
        QTest::newRow("I:") << 0 << none << 32843u << QByteArray("I:\r");
        QTest::newRow("E:") << 0 << none << 32854u << QByteArray("E:\r");
        QTest::newRow("W:") << 0 << none << 32856u << QByteArray("W:\r");
        // Six at signs without a CR. On the terminal's own line this is allowed; the same text
        // typed in link mode is refused, see linkModeRefusedTexts.
        QTest::newRow("naar Seralo") << 0 << none << 32857u << QByteArray("@@@@@@");
        QTest::newRow("terug uit Seralo") << 0 << none << 32858u << QByteArray("VHY -991\r");
    }
    void ownLineKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(unsigned, button);
        QFETCH(QByteArray, sent);
        QVERIFY(ownController(QStringLiteral("QM8A"), QStringLiteral("4.40")));
        QVERIFY(startProgram(tcpTo(*m_own)));
        UlvoView* v = open();
        QVERIFY(v);
        // Opening the window may already have sent something. Only the bytes of the one key or
        // button below are to be compared.
        m_own->clearReceived();
        if (button)
            v->OnCmdMsg(button);
        else
            QTest::keyClick(v->editor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY2(m_own->waitForReceived(sent, 2000), m_own->received().toHex().constData());
        // The wait above ends as soon as the expected bytes are in. The extra 30 ms let surplus
        // bytes arrive too, so that the exact comparison can catch them.
        QTest::qWait(30);
        QCOMPARE(m_own->received(), sent);
        v->GetParentFrame()->DestroyWindow();
    }

    void upperCaseForSmallModels()
    {
        QVERIFY(ownController(QStringLiteral("QM7B"), QStringLiteral("01:25")));
        QVERIFY(startProgram([this](TerminalSettings& t) {
            tcpTo(*m_own)(t);
            // The controller type in the settings decides the conversion: the key gives a small a
            // on the screen but a capital A on the line.
            t.ControllerType = QStringLiteral("QM7B");
        }));
        UlvoView* v = open();
        m_own->clearReceived();
        QTest::keyClick(v->editor(), Qt::Key_A);
        QVERIFY(m_own->waitForReceived("A", 2000));
        QVERIFY(text(v).endsWith(QLatin1Char('a')));
        v->GetParentFrame()->DestroyWindow();
    }

    void reception()
    {
        QVERIFY(ownController(QStringLiteral("QM8A"), QStringLiteral("4.40")));
        QVERIFY(startProgram(tcpTo(*m_own)));
        UlvoView* v = open();
        m_own->sendFromController("PROMPT\r\n");
        // CR and LF each start a new line, so the pair CR LF leaves an empty line behind the text.
        QTRY_COMPARE(text(v), QStringLiteral("PROMPT\n\n"));
        v->editor()->clear();
        // Byte F8 has to appear as a degree sign and a zero byte as a blank. The zero is added as
        // a QByteArray of its own because a zero inside a plain literal would end the text there.
        m_own->sendFromController(QByteArray("a\xF8") + QByteArray(1, '\0') + "b");
        QTRY_COMPARE(text(v), QString::fromUtf8("a° b"));
        v->editor()->clear();
        // 250 bytes in one go have to arrive complete and in order, with no line break put in
        // between.
        const QByteArray burst(250, 'x');
        m_own->sendFromController(burst);
        QTRY_COMPARE(text(v), QString::fromLatin1(burst));
        v->GetParentFrame()->DestroyWindow();
    }

    void promptAfterDialling_data()
    {
        QTest::addColumn<QByteArray>("screen");
        QTest::addColumn<int>("lineOpen");
        QTest::newRow("function address") << QByteArray("00KL:00:00  Tijd\r") << 1;
        // After its first colon this line has only the four characters "23:4", so it does not
        // count as a function address and the line is not reported open. The row above has a full
        // address, 00:00, after KL and its colon.
        QTest::newRow("four after the colon") << QByteArray("1:23:4\r") << 0;
    }
    void promptAfterDialling()
    {
        QFETCH(QByteArray, screen);
        QFETCH(int, lineOpen);
        RigOptions options;
        options.transport = sim::Simulator::Transport::Pty;
        options.modem = true;
        QVERIFY(startProgram([](TerminalSettings& t) {
            t.DialMode = QStringLiteral("Pulse");
            t.FirstWait = 1;
        }, options));
        UlvoView* v = open();
        QVERIFY(v);
        QCOMPARE(v->LineMode(), 0);
        // The number is entered in the dial dialog. The answer is prepared first, because
        // RouteCommand returns only when that dialog has been closed.
        answerDialog<UlvoBellen>([](UlvoBellen& d) { d.findChild<QLineEdit*>(QStringLiteral("1408"))->setText(QStringLiteral("0,123")); });
        m_program->frame->RouteCommand(UlvoView::ID_DIAL);
        QCOMPARE(v->AwaitingPrompt(), 1);
        // The command is AT, the initialisation string, DP for pulse dialling and the number. The
        // screen shows a line break where the line itself gets a CR, as the next check on the
        // simulator shows.
        QVERIFY(text(v).startsWith(QStringLiteral("ATE0Q0V1L2&D2\\N1DP0,123\nOnderbreek bellen")));
        QVERIFY(m_rig->simulator->waitForReceived("ATE0Q0V1L2&D2\\N1DP0,123\r", 2000));
        QVERIFY(m_program->logText().contains(QStringLiteral("Modemnummer 0,123 gebeld met Quiterm.")));
        QTest::qWait(300);
        m_rig->simulator->sendFromController(screen);
        // An open line can be waited for. In the other case nothing may change, so the test lets
        // 300 ms pass and then looks.
        if (lineOpen)
            QTRY_COMPARE(*m_program->frame->GetTerminalLineOpen(), 1);
        else
            QTest::qWait(300);
        QCOMPARE(*m_program->frame->GetTerminalLineOpen(), lineOpen);
        if (lineOpen) {
            // The close box asks; No keeps the window.
            m_program->boxes->answer(IDNO);
            v->GetParentFrame()->close();
            QTest::qWait(20);
            QCOMPARE(m_program->boxes->texts().last(),
                     QStringLiteral("Er is nog verbinding met een installatie.\n\nWilt U toch doorgaan met afsluiten ?"));
            QCOMPARE(*m_program->frame->GetTerminalOpen(), 1);
            // Hanging up clears the open-line state, after which the window no longer has a reason
            // to ask before it closes.
            m_program->frame->RouteCommand(UlvoView::ID_HANGUP);
            QCOMPARE(*m_program->frame->GetTerminalLineOpen(), 0);
            QVERIFY(m_program->logText().contains(QStringLiteral("Verbinding verbroken met Quiterm.")));
        }
        // F9 closes at once.
        const int shown = static_cast<int>(m_program->boxes->shown().size());
        QTest::keyClick(v->editor(), Qt::Key_F9);
        QTRY_COMPARE(*m_program->frame->GetTerminalOpen(), 0);
        // An unchanged number of boxes proves that F9 asked nothing. In both data rows the line is
        // no longer open, or never was, when the key is pressed.
        QCOMPARE(m_program->boxes->shown().size(), shown);
    }

    void overlongNumberIsRefused()
    {
        TerminalSettings s = UlvoStp::Defaults();
        s.PhoneNumber = QString(90, QLatin1Char('1'));
        QVERIFY(UlvoView::DialCommand(s).isEmpty());
        // The longest command is 100 characters: 2 for AT, the initialisation string, 2 for the
        // dial command, the number and 1 for the CR. The number is given just the length that is
        // left, and the command is accepted; with 90 digits it came back empty.
        s.PhoneNumber = QString(100 - 2 - s.InitString.size() - 2 - 1, QLatin1Char('1'));
        QCOMPARE(UlvoView::DialCommand(s).size(), 100);
    }

    void detection_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("status");
        // The controller reports 01:25, which is stored and shown as 1.25: the leading zero goes
        // and the colon becomes a point. The blanks at the start of the status text belong to it.
        QTest::newRow("01:25") << "QM7B" << "01:25" << "QM7B" << "1.25" << "    Brixor QM7B V1.25";
        QTest::newRow("Seralo 1.00") << "Seralo" << "1.00" << "Seralo" << "1.00" << " Brixor Seralo V1.00";
    }
    void detection()
    {
        QFETCH(QString, model);
        QFETCH(QString, firmware);
        QFETCH(QString, type);
        QFETCH(QString, version);
        QFETCH(QString, status);
        // The small family shows its version on the short screen.
        QVERIFY(ownController(model, firmware, [](sim::ControllerSim& c) { c.console().shortScreens = true; }));
        QVERIFY(startProgram(tcpTo(*m_own)));
        UlvoView* v = open();
        // The results are checked directly after this call, so the detection has to be finished
        // when the command returns.
        m_program->frame->RouteCommand(UlvoView::ID_DETECT);
        const TerminalSettings& s = *m_program->frame->GetTerminalSettings();
        QCOMPARE(s.ControllerType, type);
        QCOMPARE(s.SoftwareVersion, version);
        QVERIFY2(text(v).contains(QStringLiteral("Aangesloten Brixor %1 SW versie %2.").arg(type, version)), qPrintable(text(v)));
        QCOMPARE(pane(1), status);
        v->GetParentFrame()->DestroyWindow();
    }

    void detectionWithoutController()
    {
        QVERIFY(startProgram([](TerminalSettings& t) {
            t.UseTcp = 1;
            t.IpAddress = QStringLiteral("127.0.0.1");
            // The case relies on nothing listening on port 1 of the local machine, so the
            // connection fails and detection has no line to work on.
            t.TcpPort = QStringLiteral("1");
        }));
        UlvoView* v = open();
        m_program->frame->RouteCommand(UlvoView::ID_DETECT);
        QVERIFY(text(v).endsWith(QStringLiteral("Geen verbinding of onbekend apparaat aangesloten.\n")));
        // Question marks take the place of type and version, so that the pane does not keep
        // showing an earlier controller.
        QCOMPARE(pane(1), QStringLiteral("    Brixor ??? V?.??"));
        v->GetParentFrame()->DestroyWindow();
    }

    void settingsToTcp()
    {
        QVERIFY(ownController(QStringLiteral("QM8A"), QStringLiteral("4.40")));
        RigOptions options;
        options.transport = sim::Simulator::Transport::Pty;
        // A first wait of 40 is set so that its change is visible: choosing TCP in the dialog has
        // to bring it to 0.
        QVERIFY(startProgram([](TerminalSettings& t) { t.FirstWait = 40; }, options));
        UlvoView* v = open();
        QVERIFY(theLink.HasPort());
        const QString port = QString::number(m_own->tcpPort());
        // The port text is copied into the function, because the function runs later, from a
        // timer, when the dialog has appeared.
        answerDialog<UlvoCommInstel>([port](UlvoCommInstel& d) {
            d.findChild<QCheckBox*>(QStringLiteral("1381"))->click();
            d.findChild<QLineEdit*>(QStringLiteral("1389"))->setText(QStringLiteral("127.0.0.1"));
            d.findChild<QLineEdit*>(QStringLiteral("1390"))->setText(port);
        });
        QTest::keyClick(v->editor(), Qt::Key_F2);
        const TerminalSettings& s = *m_program->frame->GetTerminalSettings();
        QCOMPARE(s.UseTcp, 1);
        QCOMPARE(s.FirstWait, 0);
        // Changing the kind of line has to close the serial port as well as open the socket; the
        // terminal must not hold both.
        QVERIFY(!theLink.HasPort());
        QVERIFY(theLink.HasSocket());
        QCOMPARE(pane(2), QStringLiteral("IP: 127.0.0.1  Poort: %1").arg(port));
        QVERIFY(m_program->logText().contains(QStringLiteral("Instellingen van Quiterm gewijzigd.")));
        v->GetParentFrame()->DestroyWindow();
    }

    void settingsWithoutChangeOnSerial()
    {
        RigOptions options;
        options.transport = sim::Simulator::Transport::Pty;
        // A first wait of 0 does not suit a serial line, and confirming the dialog raises it to 1.
        // That correction is not a change by the operator and must not be logged as one.
        QVERIFY(startProgram([](TerminalSettings& t) { t.FirstWait = 0; t.BaudRate = 9600; }, options));
        UlvoView* v = open();
        QVERIFY(theLink.HasPort());
        answerDialog<UlvoCommInstel>({});
        m_program->frame->RouteCommand(UlvoView::ID_SETTINGS);
        QCOMPARE(m_program->frame->GetTerminalSettings()->FirstWait, 1);
        quint32 baud = 0;
        SerialPort::Parity parity{};
        int stop = 0, data = 0;
        // The speed is read back from the simulator's end of the pseudo-terminal, which shows what
        // the program really set on the port and not just what it stored.
        QVERIFY(m_rig->simulator->lineSettings(&baud, &parity, &stop, &data));
        QCOMPARE(baud, 9600u);
        QVERIFY(!m_program->logText().contains(QStringLiteral("Instellingen van Quiterm gewijzigd.")));
        v->GetParentFrame()->DestroyWindow();
    }

    // Link mode: the terminal on the connected installation.
    void linkMode()
    {
        QVERIFY(startProgram({}));
        // Connecting before the terminal is opened is what puts it in link mode; the same command
        // without a connection opens a line of its own.
        QVERIFY(m_program->connect());
        UlvoView* v = open();
        QVERIFY(v);
        QCOMPARE(v->LineMode(), 2);
        QCOMPARE(GetApp()->m_pTerminalSharedDocTemplate->documents().size(), 1);
        QVERIFY(v->ownToolBar());
        QVERIFY(v->GetDocument()->GetTitle().startsWith(QStringLiteral("Terminal - Verbinding met ")));
        QCOMPARE(m_program->frame->GetToolBar()->GetItemID(0), CMainFrame::ToolBarButtons().first());

        m_rig->simulator->clearReceived();
        // In link mode typed characters are collected in TypedText. Home then sends them together
        // with its own command as one text, KL:00:01#, and empties the collection.
        QTest::keyClicks(v->editor(), QStringLiteral("KL:00:01"));
        QCOMPARE(v->TypedText(), QStringLiteral("KL:00:01"));
        QTest::keyClick(v->editor(), Qt::Key_Home);
        QVERIFY(m_rig->simulator->received().contains("KL:00:01#\r"));
        QVERIFY(v->TypedText().isEmpty());
        QVERIFY(text(v).contains(QStringLiteral("KL:00:01")));

        // The guarded Home: "@@@@@" with Ctrl+F would switch the link to a Seralo.
        m_rig->simulator->clearReceived();
        // Five at signs and the one of Ctrl+F would make six in a row. The typed ones are
        // therefore dropped, and only the command of the key itself goes out.
        QTest::keyClicks(v->editor(), QStringLiteral("@@@@@"));
        QTest::keyClick(v->editor(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(m_rig->simulator->waitForReceived("@\r", 2000));
        QCOMPARE(m_rig->simulator->received(), QByteArray("@\r"));

        // 105 characters: the first 100 go with the next command.
        m_rig->simulator->clearReceived();
        const QString many = QString(105, QLatin1Char('7'));
        QTest::keyClicks(v->editor(), many);
        // The collection stops at 100 characters: of the 105 sevens typed, the last five are lost.
        // The check for 101 sevens below makes sure that they do not reach the line in another
        // way.
        QCOMPARE(v->TypedText().size(), 100);
        QTest::keyClick(v->editor(), Qt::Key_End);
        QVERIFY(m_rig->simulator->received().contains(QByteArray(100, '7') + "#\r"));
        QVERIFY(!m_rig->simulator->received().contains(QByteArray(101, '7')));

        // F2 to F4 do nothing while connected; Ctrl+P sends ACK and inserts nothing.
        const QString before = text(v);
        m_rig->simulator->clearReceived();
        QTest::keyClick(v->editor(), Qt::Key_F4);
        QTest::keyClick(v->editor(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(m_rig->simulator->waitForReceived("\x06\r", 2000));
        QCOMPARE(m_rig->simulator->received(), QByteArray("\x06\r"));
        QTest::qWait(50);
        // The answer to the ACK may start a new line, so one extra line break is accepted. Other
        // text would mean that a key had inserted something.
        QVERIFY(text(v) == before || text(v) == before + QLatin1Char('\n'));

        // The link ends: the window closes by itself.
        QPointer<UlvoView> window = v;
        *m_program->frame->GetLinkState() = 0;
        QTRY_COMPARE_WITH_TIMEOUT(*m_program->frame->GetTerminalOpen(), 0, 3000);
        QTRY_VERIFY(!window);

    }

    // On an X session without a desktop (theme and fallback "hicolor", as Qt's X platform
    // names them) every button of the terminal's own bar still shows a picture.
    void ownToolBarShowsPicturesOnABareXSession()
    {
        const QString theme = QIcon::themeName();
        const QString fallback = QIcon::fallbackThemeName();
        // The next cases get the program's theme back, also after a failed check here.
        const auto restore = qScopeGuard([&] {
            QIcon::setThemeName(theme);
            QIcon::setFallbackThemeName(fallback);
        });
        // Set before the program starts, so that the bar is built while no desktop theme can
        // supply its pictures.
        QIcon::setThemeName(QStringLiteral("hicolor"));
        QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
        QVERIFY(startProgram({}));
        QVERIFY(m_program->connect());
        UlvoView* v = open();
        QVERIFY(v && v->ownToolBar());
        int buttons = 0;
        for (QAction* action : v->ownToolBar()->actions()) {
            // A separator has no button and would fail the check on the picture.
            if (action->isSeparator())
                continue;
            auto* button = qobject_cast<QToolButton*>(v->ownToolBar()->widgetForAction(action));
            QVERIFY2(button && !button->icon().isNull(), qPrintable(action->toolTip()));
            ++buttons;
        }
        // If the bar were empty the loop would check nothing and the case would pass. The count
        // rules that out.
        QVERIFY(buttons > 20);
        v->GetParentFrame()->DestroyWindow();
    }

    // Every refused text, in any case and inside a longer command: only the CR goes, and the
    // screen says why.
    void linkModeRefusedTexts_data()
    {
        QTest::addColumn<QString>("typed");
        for (const char* typed : {"@@@@@@", "x@@@@@@", "VHY -991", "vhy -991", "COM1", "com1", "Com2", "RS", "pars",
                                  "DEF -30", "def -30"})
            QTest::newRow(typed) << QString::fromLatin1(typed);
    }
    void linkModeRefusedTexts()
    {
        QFETCH(QString, typed);
        QVERIFY(startProgram({}));
        QVERIFY(m_program->connect());
        UlvoView* v = open();
        QVERIFY(v);
        const QString refused = QStringLiteral("Commando niet toegestaan binnen terminal.");
        // The message must not be on the screen yet; otherwise the check at the end would prove
        // nothing.
        QVERIFY(!text(v).contains(refused));
        m_rig->simulator->clearReceived();
        QTest::keyClicks(v->editor(), typed);
        QTest::keyClick(v->editor(), Qt::Key_Return);
        QVERIFY(m_rig->simulator->waitForReceived("\r", 2000));
        // An exact comparison: not a single character of the refused text may have gone to the
        // controller, neither while typing nor with Enter.
        QCOMPARE(m_rig->simulator->received(), QByteArray("\r"));
        QVERIFY(text(v).contains(refused));
        v->GetParentFrame()->DestroyWindow();
    }

    // Link mode: a command key of its own drops the typed text, so the next Home shows the
    // function the controller is on.
    void linkModeKeyDropsTypedText_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("Down") << int(Qt::Key_Down) << QByteArray("S:0:1\r");
        QTest::newRow("Up") << int(Qt::Key_Up) << QByteArray("S:0:-1\r");
        QTest::newRow("Left") << int(Qt::Key_Left) << QByteArray("S:-1:0\r");
        QTest::newRow("Right") << int(Qt::Key_Right) << QByteArray("S:1:0\r");
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << QByteArray("B:1\r");
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << QByteArray("B:0\r");
        QTest::newRow("Insert") << int(Qt::Key_Insert) << QByteArray("C:3\r");
        QTest::newRow("Delete") << int(Qt::Key_Delete) << QByteArray("C:4\r");
    }
    void linkModeKeyDropsTypedText()
    {
        QFETCH(int, key);
        QFETCH(QByteArray, sent);
        QVERIFY(startProgram({}));
        QVERIFY(m_program->connect());
        UlvoView* v = open();
        QVERIFY(v);
        QVERIFY(focusText(v));
        m_rig->simulator->clearReceived();
        // The keys go to the widget that has the focus, as with a real keyboard, so the case also
        // notices when the focus is not on the terminal's text.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("AL:00:01"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY(m_rig->simulator->waitForReceived(sent, 2000));
        QVERIFY(v->TypedText().isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        // The command of the first key has to be followed directly by "#\r". Typed text that had
        // been kept would stand between the two.
        QVERIFY(m_rig->simulator->waitForReceived(sent + "#\r", 2000));
        QVERIFY2(!m_rig->simulator->received().contains("AL:00:01"), m_rig->simulator->received().constData());
        v->GetParentFrame()->DestroyWindow();
    }

    // Own-line mode: Enter starts the line of the reply as the other command keys do.
    void ownLineEnterBreaksTheLine()
    {
        QVERIFY(ownController(QStringLiteral("QM8A"), QStringLiteral("4.40")));
        QVERIFY(startProgram(tcpTo(*m_own)));
        UlvoView* v = open();
        QVERIFY(v);
        QVERIFY(focusText(v));
        m_own->clearReceived();
        // On the terminal's own line these characters are sent one by one as they are typed, and
        // Enter adds only the CR.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("KL:00:01#"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(m_own->waitForReceived("KL:00:01#\r", 2000));
        QVERIFY2(text(v).startsWith(QStringLiteral("KL:00:01#\n")), qPrintable(text(v)));
        // Enter on an empty line sends the CR alone and adds no empty line.
        v->editor()->clear();
        m_own->clearReceived();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(m_own->waitForReceived("\r", 2000));
        // Only the start of the text is checked, because the controller's reply to the CR may
        // already be on the screen.
        QVERIFY(!text(v).startsWith(QLatin1Char('\n')));
        v->GetParentFrame()->DestroyWindow();
    }

    // The window's place and size are kept in "Ulvo.stp" and used at the next opening.
    void windowPlaceKept_data()
    {
        QTest::addColumn<bool>("maximise");
        QTest::newRow("moved and resized") << false;
        QTest::newRow("maximised") << true;
    }
    void windowPlaceKept()
    {
        QFETCH(bool, maximise);
        QVERIFY(ownController(QStringLiteral("QM8A"), QStringLiteral("4.40")));
        QVERIFY(startProgram([this](TerminalSettings& t) {
            tcpTo(*m_own)(t);
            t.WindowX = 10;
            t.WindowY = 35;
            // Position and size belong to different things: the position is that of the frame,
            // while width and height are those of the view inside it. The checks after opening
            // compare them in the same way.
            t.WindowWidth = 300;
            t.WindowHeight = 200;
        }));
        UlvoView* v = open();
        QVERIFY(v);
        CMDIChildWnd* frame = v->GetParentFrame();
        QTRY_VERIFY(frame->isVisible());
        QCOMPARE(frame->pos(), QPoint(10, 35));
        QCOMPARE(v->size(), QSize(300, 200));
        if (maximise) {
            frame->showMaximized();
        } else {
            frame->move(40, 60);
            // The frame is made 50 narrower and 40 lower. Its border stays the same, so the view
            // goes from 300 by 200 to 250 by 160.
            frame->resize(frame->size() + QSize(-50, -40));
        }
        QTRY_VERIFY(maximise ? frame->isMaximized() : frame->pos() == QPoint(40, 60));
        const QPoint place = frame->pos();
        const QSize client = v->size();
        if (!maximise)
            QCOMPARE(client, QSize(250, 160));
        // Closing with F9 is what writes the place to the file; it is read back from disk below,
        // independently of the running program.
        QTest::keyClick(v->editor(), Qt::Key_F9);
        QTRY_COMPARE(*m_program->frame->GetTerminalOpen(), 0);
        QFile file(UlvoStp::kFileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const TerminalSettings stored = UlvoStp::Decode(file.readAll(), UlvoStp::Defaults());
        QCOMPARE(QPoint(stored.WindowX, stored.WindowY), place);
        QCOMPARE(QSize(stored.WindowWidth, stored.WindowHeight), client);

        // Opened again in the same program, so the stored place has to be applied at each opening
        // and not only at the start.
        v = open();
        QVERIFY(v);
        QTRY_VERIFY(v->GetParentFrame()->isVisible());
        if (maximise) {
            // A window as large as the main window's room, with its border inside it.
            QCOMPARE(v->GetParentFrame()->geometry(), QRect(place, client));
        } else {
            QCOMPARE(v->GetParentFrame()->pos(), place);
            QCOMPARE(v->size(), client);
        }
        v->GetParentFrame()->DestroyWindow();
    }

    // Numbers in "Ulvo.stp" that no dialog gives: the window opens, its font and place as the
    // dialogs and the main window allow.
    void extremeSettingsOpen_data()
    {
        QTest::addColumn<int>("number");
        // The lowest int has no positive counterpart, so a negative font height cannot simply have
        // its sign turned round here.
        QTest::newRow("lowest") << std::numeric_limits<int>::min();
        QTest::newRow("highest") << std::numeric_limits<int>::max();
    }
    void extremeSettingsOpen()
    {
        QFETCH(int, number);
        QVERIFY(ownController(QStringLiteral("QM8A"), QStringLiteral("4.40")));
        QVERIFY(startProgram([&](TerminalSettings& t) {
            tcpTo(*m_own)(t);
            t.LogFont[UlvoFont::Height] = number;
            t.LogFont[UlvoFont::Weight] = number;
            t.WindowX = t.WindowY = t.WindowWidth = t.WindowHeight = number;
        }));
        UlvoView* v = open();
        QVERIFY(v);
        CMDIChildWnd* frame = v->GetParentFrame();
        QTRY_VERIFY(frame->isVisible());
        const int height = QFontMetrics(v->editor()->font()).height();
        // The font has to end up with a height that can still be drawn, between 1 and 2000,
        // whichever extreme was stored.
        QVERIFY2(height >= 1 && height <= 2000, qPrintable(QString::number(height)));
        // The rectangle of the whole visible area of the main window, starting at 0,0. The frame
        // must lie entirely inside it, border included, or the operator could not reach it.
        const QRect area(QPoint(0, 0), frame->mdiArea()->viewport()->size());
        QVERIFY2(area.contains(frame->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame->x()).arg(frame->y()).arg(frame->width()).arg(frame->height())));
        // Two typed letters reach the controller, which shows that the window is usable and not
        // merely visible.
        QTest::keyClicks(v->editor(), QStringLiteral("ok"));
        QVERIFY(m_own->waitForReceived("ok", 2000));
        v->GetParentFrame()->DestroyWindow();
    }

    void linkModeCarrierLost()
    {
        RigOptions options;
        options.transport = sim::Simulator::Transport::Pty;
        options.modem = true;
        QVERIFY(startProgram({}, options));
        QVERIFY(m_program->connect());
        UlvoView* v = open();
        QVERIFY(v);
        // A QPointer turns null when its object is destroyed, so the test can wait for the window
        // to go without touching a deleted view.
        QPointer<UlvoView> window = v;
        m_rig->simulator->dropLine();
        QTRY_VERIFY_WITH_TIMEOUT(!window, 5000);
        QVERIFY(m_program->boxes->texts().contains(
            QStringLiteral("Modemverbinding is weggevallen.\nVerbreek de verbinding en probeer opnieuw verbinding te maken.")));
        QVERIFY(m_program->logText().contains(QStringLiteral("Modemverbinding is weggevallen.")));
    }

    void linkModeSwapsTheMainBar()
    {
        RigOptions options;
        // With this model the terminal has no tool bar of its own in link mode and takes over the
        // main window's bar instead, as on its own line. linkMode covers the opposite case, where
        // the main bar is left alone.
        options.model = QStringLiteral("QM5A");
        QVERIFY(startProgram({}, options));
        QVERIFY(m_program->connect());
        UlvoView* v = open();
        QVERIFY(v);
        QVERIFY(!v->ownToolBar());
        QCOMPARE(m_program->frame->GetToolBar()->GetItemID(0), 32833u);
        QCOMPARE(m_program->frame->GetToolBar()->GetItemID(15), 63580u);
        v->GetParentFrame()->DestroyWindow();
        // The window may still be on its way out when DestroyWindow returns, so the test waits for
        // the open flag before it looks at the bar.
        QTRY_COMPARE(*m_program->frame->GetTerminalOpen(), 0);
        // Given back on closing, also for a QM5.
        QCOMPARE(m_program->frame->GetToolBar()->GetItemID(0), CMainFrame::ToolBarButtons().first());
    }
};

// The moc code of the class above is generated from this source file and therefore has to be
// included here, after the class.
QTEST_MAIN(TestTerminal)
#include "tst_terminal.moc"
