/*
 * Runs the scheduler's main window and its dialogs inside the test process and judges them by the
 * widgets they show. Window tests put a database and a settings file in place first and build the
 * frame afterwards, because the frame takes both up as it starts. A modal dialog blocks the test
 * that opens it, so its checks and clicks are queued beforehand and run in the dialog's own event
 * loop, leaving their findings in local variables. The current data source, the clock's scale and
 * offset, and TMPDIR belong to the whole process, so a test that changes one has to see it
 * restored before the next test runs.
 */
#include "SchedulerRig.h"

#include "common/CGridCtrl.h"

#include "common/CLabel.h"
#include "platform/CStatusBar.h"
#include "platform/Clock.h"
#include "platform/MfcArchive.h"
#include "platform/StringTable.h"
#include "scheduler/AgdMessageBox.h"
#include "scheduler/CAboutDlg.h"
#include "scheduler/CAgendaApp.h"
#include "scheduler/CMainFrame.h"
#include "scheduler/SchedulerEngine.h"
#include "shell/Logfile.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTcpServer>
#include <QToolBar>
#include <QTest>
#include <QTimer>
#include <QSet>
#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace platform;
using scheduler::AgdMessageBox;
using scheduler::CMainFrame;

namespace {

// Runs `act` on the first modal dialog once it is up.
void whenModal(const std::function<void(QDialog&)>& act)
{
    // Call this before the blocking call: the zero timer fires only once an event loop runs,
    // normally the dialog's own. `act` is captured by copy because the caller's function object
    // may be gone by then. If no dialog comes up, QTRY_VERIFY leaves just this lambda and `act`
    // never runs, so the caller's variables keep their starting values.
    QTimer::singleShot(0, [act] {
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) != nullptr);
        act(*dialog);
    });
}

void press(QDialog& dialog, const char* id)
{
    // Buttons carry their control number as object name, such as "6" for Ja, "2" for Nee and "1"
    // for OK. The dialog must have a button of that name.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(id)), Qt::LeftButton);
}

QString boxText(QDialog& dialog)
{
    return dialog.findChild<QLabel*>(QStringLiteral("1007"))->text();
}

// A main window on a fresh database in a folder of its own, in polling mode so that it listens
// on no port.
struct FrameRig
{
    explicit FrameRig(std::shared_ptr<datastore::DataSource> db, int coordination = AgdSetupRecord::kPolling)
    {
        // The data source and Vorozi.stp come before the frame, which picks its coordination while
        // it is being built; written later, they would not decide whether it listens.
        datastore::DataSource::setCurrent(std::move(db));
        QVERIFY(writeFile(dir.file("Vorozi.stp"), pollingSettings(coordination)));
        // Port 0 lets the system choose a free port when a test asks for kTcpIp, so parallel runs
        // do not collide; the port in use is then read back from the link.
        frame = std::make_unique<CMainFrame>(scheduler::LinkPorts{0, 0});
    }
    ~FrameRig()
    {
        // The frame goes first, by hand: members are destroyed after this body, so it would
        // otherwise still be alive when its data source is taken away.
        frame.reset();
        datastore::DataSource::setCurrent(nullptr);
    }
    static QByteArray pollingSettings(int coordination = AgdSetupRecord::kPolling)
    {
        // Only the coordination is set; the other fields keep the values of a newly made
        // AgdSetupRecord.
        AgdSetupRecord record;
        record.m_Coordination = coordination;
        MfcArchiveWriter writer;
        record.Write(writer);
        return writer.data();
    }
    InTempDir dir;
    std::unique_ptr<CMainFrame> frame;
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // The version is fixed here for the whole run, because aboutBox expects the text derived from
    // it.
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("2.3.0.0")); }
    // Runs after each test and each data row, failed ones too, so a shortened clock never reaches
    // the next test. The clock's offset is not restored here.
    void cleanup() { Clock::setScale(1.0); }

    void windowPanesAndTitle()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        FrameRig rig(db);
        CMainFrame& frame = *rig.frame;
        QCOMPARE(frame.windowTitle(), QStringLiteral(" - Vorozi"));
        CStatusBar& bar = *frame.GetStatusBar();
        QCOMPARE(bar.paneCount(), 4);
        QCOMPARE(bar.GetItemID(1), 63432u);
        QCOMPARE(bar.GetItemID(2), 63430u);
        QCOMPARE(bar.GetItemID(3), 63052u);
        QCOMPARE(LoadString(63432).size(), 62);
        QCOMPARE(LoadString(63430).size(), 51);
        // Only the hour is really compared: the expected text is the current hour followed by the
        // pane's own minutes and seconds. With the clock at 10:15:31 and the pane still at
        // 10:15:30, both sides read 10:15:30, so a second passing in between does no harm.
        QCOMPARE(bar.GetPaneText(3), Clock::now().toString(QStringLiteral("HH:mm:ss")).left(2) + bar.GetPaneText(3).mid(2));
        QVERIFY(QTime::fromString(bar.GetPaneText(3), QStringLiteral("HH:mm:ss")).isValid());
        for (unsigned id : {CMainFrame::ID_FILE_PRINT, CMainFrame::ID_FILE_PRINT_SETUP, CMainFrame::ID_APP_EXIT,
                            CMainFrame::ID_AGENDA_SETUP, CMainFrame::ID_VIEW_LOG, CMainFrame::ID_VIEW_TOOLBAR,
                            CMainFrame::ID_VIEW_STATUS_BAR, CMainFrame::ID_APP_ABOUT})
            QVERIFY2(frame.action(id), qPrintable(QString::number(id)));
        QCOMPARE(frame.action(CMainFrame::ID_FILE_PRINT)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QCOMPARE(frame.GetAgdSetup()->m_Coordination, 0);
    }

    // Idle, the form's statics show what their members hold: nothing yet.
    void idleFormShowsItsMembers()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        FrameRig rig(db);
        rig.frame->show();
        scheduler::CAgendaView& view = *rig.frame->GetView();
        auto* status = view.findChild<QLabel*>(QStringLiteral("1000"));
        auto* step = view.findChild<QLabel*>(QStringLiteral("1003"));
        QVERIFY(status && step);
        // Equality alone would also pass if label and member held the same stray text, so the
        // labels are checked for being empty as well.
        QCOMPARE(status->text(), view.m_strStatus);
        QCOMPARE(step->text(), view.m_strStep);
        QVERIFY(status->text().isEmpty());
        QVERIFY(step->text().isEmpty());
    }

    void clockRunsOnTheClockService()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        Clock::setScale(0.01);
        FrameRig rig(db);
        // The offset is set after the frame was built, so the pane can show it only by reading the
        // clock again on a later tick.
        Clock::setOffsetSeconds(3600);
        // The scaled clock runs fast, so the pane shows the hour ahead or a little after it.
        const QTime later = Clock::now().time();
        // Adding a day before the modulo carries the difference over midnight: from 23:59:50 to
        // 00:00:10 is -86380 s, which becomes 20. A pane still an hour behind gives -3600, which
        // becomes 82800 and fails the limit of 1800. The validity check is needed because secsTo
        // gives 0 for an unreadable time, which would look like a perfect match.
        const auto followsClock = [&] {
            const QTime shown = QTime::fromString(rig.frame->GetStatusBar()->GetPaneText(3), QStringLiteral("HH:mm:ss"));
            const int ahead = (later.secsTo(shown) + 86400) % 86400;
            return shown.isValid() && ahead < 1800;
        };
        QTRY_VERIFY(followsClock());
        // Put back here because cleanup restores only the scale.
        Clock::setOffsetSeconds(0);
    }

    void aFloodOfReloadWordsLeavesTheWindowRunning()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        FrameRig rig(db, AgdSetupRecord::kTcpIp);
        scheduler::CAgendaView& view = *rig.frame->GetView();
        // The engine is stopped before the item is added, and the item lies a day ahead, so no
        // item runs while the flood is measured.
        view.Engine().Stop();
        QVERIFY(DatabaseFixture::addInstallation(db, 7, QStringLiteral("Kantoor")));
        QVERIFY(SchedulerRig::addItem(db, 7, Clock::now().addDays(1), 4, 1, true) > 0);
        const quint16 port = view.ReloadLink().ServerPort();
        QVERIFY(port != 0);
        // Reads made while the window started are left out of the count by taking the difference
        // later.
        const int readsBefore = view.GridReads();

        // 100,000 words in one burst from another thread, as fast as the socket takes them.
        std::atomic<bool> sent{false};
        // Plain blocking sockets need no event loop in this thread. If the connection fails,
        // `sent` stays false and the loop below gives up after 30 seconds.
        std::thread flood([port, &sent] {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(port);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                const QByteArray words = QByteArray("Ovelt").repeated(100000);
                // One send may take only part of the 500,000 bytes, so the loop goes on from where
                // it stopped. MSG_NOSIGNAL turns a closed peer into an error return; without it
                // SIGPIPE could end the test program.
                for (qsizetype at = 0; at < words.size();) {
                    const ssize_t n = ::send(fd, words.constData() + at, size_t(words.size() - at), MSG_NOSIGNAL);
                    if (n <= 0)
                        break;
                    at += n;
                }
                sent = true;
                // Held open until the scheduler has had time to read it all.
                ::sleep(3);
            }
            if (fd >= 0)
                ::close(fd);
        });
        // Three different clock texts mean the pane ticked at least twice, which shows that timers
        // and painting still get their turn while the words pour in. The loop ends when the burst
        // is out and the three texts are seen, or after 30 seconds.
        QSet<QString> clockTexts;
        QElapsedTimer watch;
        watch.start();
        while (watch.elapsed() < 30000 && (!sent || clockTexts.size() < 3)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            clockTexts.insert(rig.frame->GetStatusBar()->GetPaneText(3));
        }
        // Joined before the first check: a failing QVERIFY returns from the test, and destroying a
        // thread that is still joinable ends the whole program. The thread also uses `sent`, which
        // lives on this stack.
        flood.join();
        QVERIFY(sent);
        QVERIFY2(clockTexts.size() >= 3, qPrintable(QStringList(clockTexts.values()).join(' ')));
        QTRY_COMPARE_WITH_TIMEOUT(view.m_strReloadLinkState, QStringLiteral("Closed Listen"), 30000);
        // Three gathering times leave room for a read still pending after the peer has gone, so
        // the count is final.
        QTest::qWait(scheduler::CAgendaView::kReloadGatherMs * 3);
        const int reads = view.GridReads() - readsBefore;
        // One read when the peer came, and a few for the burst: one per gathering time at most,
        // however slowly a loaded machine hands the burst over.
        QVERIFY2(reads >= 2 && reads <= 10, qPrintable(QString::number(reads)));
        QCOMPARE(view.Grid()->GetRowCount(), 2);
    }

    void placedOnEveryShow()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        FrameRig rig(db);
        rig.frame->show();
        QTRY_COMPARE(rig.frame->geometry(), CMainFrame::kPlacement);
        // The window is moved away, and the move confirmed, so that the last comparison can hold
        // only if the second show placed it again.
        rig.frame->setGeometry(200, 150, 800, 600);
        QCOMPARE(rig.frame->geometry(), QRect(200, 150, 800, 600));
        rig.frame->hide();
        rig.frame->show();
        QTRY_COMPARE(rig.frame->geometry(), CMainFrame::kPlacement);
    }

    // Both ports taken: the message pane names both, is cut to its width, and the window keeps
    // its place and size, its clock pane on the screen.
    void longStatusTextKeepsTheWindowOnTheScreen()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        // These two servers hold the ports for as long as the frame lives, so its own attempts to
        // listen on them fail. The frame is built without FrameRig, which would pass port 0 and
        // find free ones.
        QTcpServer reload;
        QTcpServer line;
        QVERIFY(reload.listen(QHostAddress::LocalHost, 0));
        QVERIFY(line.listen(QHostAddress::LocalHost, 0));
        InTempDir dir;
        datastore::DataSource::setCurrent(db);
        QVERIFY(writeFile(dir.file("Vorozi.stp"), FrameRig::pollingSettings(AgdSetupRecord::kTcpIp)));
        {
            CMainFrame frame(scheduler::LinkPorts{reload.serverPort(), line.serverPort()});
            frame.show();
            CStatusBar& bar = *frame.GetStatusBar();
            // The line port's number is awaited because the text is complete only when both
            // failures are in it.
            QTRY_VERIFY_WITH_TIMEOUT(bar.GetPaneText(0).contains(QString::number(line.serverPort())), 10000);
            const QString message = bar.GetPaneText(0);
            QVERIFY2(message.contains(QStringLiteral("poort %1 en %2").arg(reload.serverPort()).arg(line.serverPort())),
                     qPrintable(message));
            // Once the layouts of the pane, the bar and the window have taken the text in, each
            // asked for by the one before.
            for (int round = 0; round < 10; ++round) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
            }
            QCOMPARE(frame.geometry(), CMainFrame::kPlacement);
            const QRect screen = frame.screen()->availableGeometry();
            QVERIFY2(frame.frameGeometry().width() <= screen.width(), qPrintable(QString::number(frame.width())));
            auto* clock = bar.findChild<QLabel*>(QStringLiteral("pane63052"));
            QVERIFY(clock && clock->isVisible());
            // The label's own coordinates are turned into global ones, since the screen's
            // rectangle is in those.
            const QRect clockOnScreen(clock->mapToGlobal(QPoint(0, 0)), clock->size());
            QVERIFY2(screen.contains(clockOnScreen), qPrintable(QStringLiteral("%1 %2").arg(clockOnScreen.right()).arg(screen.right())));
            // The pane is narrower than its text: the text is cut, not the window widened.
            auto* pane = bar.findChild<QLabel*>(QStringLiteral("pane0"));
            QVERIFY(pane->width() < pane->fontMetrics().horizontalAdvance(message));
        }
        datastore::DataSource::setCurrent(nullptr);
    }

    // The desktop ends the program while the operator has the settings dialog open: the dialog
    // is closed and the program ends at once, as it does without one.
    void endedWithTheSettingsDialogOpen()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        InTempDir dir;
        // Set before the app starts, because the folder of the local channel follows TMPDIR.
        qputenv("TMPDIR", dir.path().toLocal8Bit());
        datastore::DataSource::setCurrent(db);
        QVERIFY(writeFile(dir.file("Vorozi.stp"), FrameRig::pollingSettings()));
        {
            // The inner block ends the app, and its window with it, before the data source is
            // withdrawn.
            scheduler::CAgendaApp app(scheduler::LinkPorts{0, 0});
            QVERIFY(app.InitInstance());
            CMainFrame& frame = *app.GetMainFrame();
            QTRY_VERIFY(frame.isVisible());
            auto* toolBar = frame.findChild<QToolBar*>(QStringLiteral("59392"));
            QWidget* settingsButton = toolBar->widgetForAction(frame.action(CMainFrame::ID_AGENDA_SETUP));
            QVERIFY(settingsButton);
            QElapsedTimer ending;
            bool dialogOpen = false;
            // The signal goes to this very process from inside the dialog's loop, so the dialog is
            // certain to be open when it arrives. The test relies on the started app handling
            // SIGTERM; by default that signal would end the test program.
            whenModal([&](QDialog& dialog) {
                dialogOpen = qobject_cast<scheduler::AgdSetup*>(&dialog) != nullptr;
                ending.start();
                ::kill(::getpid(), SIGTERM);
            });
            // The click returns only when the dialog has closed, so reaching the next line already
            // shows that the signal closed it.
            QTest::mouseClick(settingsButton, Qt::LeftButton);
            QVERIFY(dialogOpen);
            QTRY_VERIFY_WITH_TIMEOUT(!frame.isVisible(), 5000);
            const qint64 took = ending.elapsed();
            QVERIFY2(took < 5000, qPrintable(QString::number(took)));
            QVERIFY(!QApplication::activeModalWidget());
        }
        datastore::DataSource::setCurrent(nullptr);
        qunsetenv("TMPDIR");
    }

    void closeQuestion_data()
    {
        QTest::addColumn<int>("running");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<unsigned>("text");
        QTest::addColumn<bool>("closes");
        // The answer is the name of the button to press, and an empty one leaves the box to run
        // out. Whether an item is running chooses the question, 63613 when idle and 63604 when
        // running; only Ja closes the window.
        QTest::newRow("idle, Ja") << 0 << "6" << 63613u << true;
        QTest::newRow("idle, Nee") << 0 << "2" << 63613u << false;
        QTest::newRow("idle, no answer") << 0 << "" << 63613u << false;
        QTest::newRow("item running, Ja") << 1 << "6" << 63604u << true;
        QTest::newRow("item running, no answer") << 1 << "" << 63604u << false;
    }
    void closeQuestion()
    {
        QFETCH(int, running);
        QFETCH(QString, answer);
        QFETCH(unsigned, text);
        QFETCH(bool, closes);
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        // Without the short clock the rows that give no answer would wait out the full countdown.
        Clock::setScale(0.01);
        FrameRig rig(db);
        rig.frame->show();
        *rig.frame->GetItemRunning() = running;
        QString asked;
        // Both flags start at the opposite of what is expected, so the test fails if the box never
        // came up.
        bool yesShown = false;
        bool okShown = true;
        whenModal([&](QDialog& box) {
            asked = boxText(box);
            yesShown = box.findChild<QPushButton*>(QStringLiteral("6"))->isVisible();
            okShown = box.findChild<QPushButton*>(QStringLiteral("1"))->isVisible();
            if (!answer.isEmpty())
                press(box, answer.toLatin1().constData());
        });
        // close() stays inside the question until it is answered or runs out, then tells whether
        // the window accepted the closing.
        const bool closed = rig.frame->close();
        QCOMPARE(asked, LoadString(text));
        QVERIFY(yesShown);
        QVERIFY(!okShown);
        QCOMPARE(closed, closes);
        QCOMPARE(rig.frame->isVisible(), !closes);
    }

    void movementKeepsTheQuestionOpen()
    {
        AgdMessageBox box;
        box.SetMessage(63613, AgdMessageBox::kYesNo, 30);
        Clock::setScale(0.01);
        int moves = 0;
        QElapsedTimer open;
        QTimer mover;
        // Every 100 ms (a third of the scaled 30 seconds) the mouse moves over the box.
        connect(&mover, &QTimer::timeout, &box, [&] {
            // The counter goes on after the sixth move while the mouse rests, so a count above 6
            // at the end shows that the box outlasted all six moves. Each move goes to another
            // point, x from 11 to 16, because a move to the same place may not count as movement.
            // With the last move near 600 ms and a countdown of 300 ms, the box closes at about
            // 900 ms; without restarts it would have closed at about 300.
            if (moves++ < 6)
                QTest::mouseMove(&box, QPoint(10 + moves, 10));
        });
        // The mouse starts moving only once exec() runs its loop, so the time measured is the time
        // the box was open.
        QTimer::singleShot(0, &box, [&] {
            open.start();
            mover.start(100);
        });
        const int result = box.exec();
        const qint64 openFor = open.elapsed();
        QCOMPARE(result, AgdMessageBox::kResultCancel);
        QCOMPARE(moves > 6, true);
        // Six moves a tenth of a second apart: it stayed open well past one countdown.
        QVERIFY2(openFor >= 600, qPrintable(QString::number(openFor)));
    }

    void messageBoxKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        // The box returns a result of its own, not the button's number: Ja is button 6 but gives
        // 1, the same as OK, while Nee gives 2.
        QTest::newRow("OK only") << int(AgdMessageBox::kOkOnly) << "1" << 1;
        QTest::newRow("Ja") << int(AgdMessageBox::kYesNo) << "6" << 1;
        QTest::newRow("Nee") << int(AgdMessageBox::kYesNo) << "2" << 2;
    }
    void messageBoxKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, button);
        QFETCH(int, result);
        AgdMessageBox box;
        box.SetMessage(63612, kind, 30);
        QStringList visible;
        whenModal([&](QDialog& dialog) {
            // Visibility is read before the press, since the buttons of a closed box are no longer
            // visible. The order of the names matters too: it is the order in which the expected
            // list is written.
            for (const char* id : {"6", "1", "2"}) {
                if (dialog.findChild<QPushButton*>(QLatin1String(id))->isVisible())
                    visible << QLatin1String(id);
            }
            press(dialog, button.toLatin1().constData());
        });
        QCOMPARE(box.exec(), result);
        const QStringList expected = kind == AgdMessageBox::kOkOnly ? QStringList{"1"} : QStringList{"6", "2"};
        QCOMPARE(visible, expected);
        QCOMPARE(box.text(), LoadString(63612));
        QCOMPARE(box.countdown(), 30);
    }

    void messageBoxRunsOut()
    {
        Clock::setScale(0.01);
        AgdMessageBox box;
        // Five seconds at scale 0.01 are 50 ms. The limit of 3 seconds below lies under the
        // unscaled five, so it also shows that the countdown follows the scaled clock.
        box.SetMessage(-1, AgdMessageBox::kOkOnly, 5);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(box.exec(), AgdMessageBox::kResultCancel);
        QCOMPARE(box.text(), QStringLiteral("MLD1"));
        QVERIFY(timer.elapsed() < 3000);
    }

    void aboutBox()
    {
        Clock::setScale(0.01);
        scheduler::CAboutDlg about;
        QString version;
        bool redBold = false;
        bool shown = false;
        whenModal([&](QDialog& dialog) {
            // The findings are taken while the box is up, because visibility is lost once it
            // closes.
            version = dialog.findChild<QLabel*>(QStringLiteral("1008"))->text();
            auto* label = dialog.findChild<CLabel*>(QStringLiteral("1434"));
            shown = label->isVisible() && label->text() == QStringLiteral("Vorozi is actief");
            redBold = label->GetTextColor() == RGB(255, 0, 0) && label->font().bold();
        });
        // Left alone it closes itself.
        QCOMPARE(about.exec(), int(QDialog::Accepted));
        QCOMPARE(version, QStringLiteral("Ovelt agenda V2.30.0"));
        QVERIFY(shown);
        QVERIFY(redBold);
    }

    void versionSuffix_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("2.3.0.0") << "2.3.0.0" << " V2.30.0";
        QTest::newRow("1.0.5.12") << "1.0.5.12" << " V1.05.12";
        QTest::newRow("none") << "" << "";
        QTest::newRow("not a number") << "2.x" << "";
    }
    void versionSuffix()
    {
        QFETCH(QString, version);
        QFETCH(QString, suffix);
        // value_or makes a missing suffix and an empty one count as the same.
        QCOMPARE(scheduler::CAboutDlg::VersionSuffix(version).value_or(QString()), suffix);
    }

    void logViewerShowsTheSchedulerLog()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        FrameRig rig(db);
        // Set on the frame's own record, so the viewer shows these values only if OnViewLog hands
        // them over.
        rig.frame->GetAgdSetup()->m_MaxLogKB = 12;
        rig.frame->GetAgdSetup()->m_LogFullMode = 1;
        QVERIFY(writeFile(rig.dir.file("Vorozi.log"), "26-12-2026 10:00:00  Start agendapunt.\r\n"));
        Clock::setScale(0.01);
        QString title;
        QString text;
        whenModal([&](QDialog& viewer) {
            title = viewer.windowTitle();
            text = viewer.findChild<QPlainTextEdit*>(QStringLiteral("1098"))->toPlainText();
            // The cast is unchecked and relies on the viewer being the first modal dialog to come
            // up. A comparison that fails in here leaves only the lambda, but the test is still
            // marked as failed.
            auto* log = static_cast<Logfile*>(&viewer);
            QCOMPARE(log->m_MaxKB, 12);
            QCOMPARE(log->m_FullAction, 1);
            // The path is the bare file name, so it is resolved against the current folder, where
            // the rig wrote the log.
            QCOMPARE(log->FullPath(), QStringLiteral("Vorozi.log"));
        });
        // It closes itself, as every box of the scheduler does.
        rig.frame->OnViewLog();
        QCOMPARE(title, QStringLiteral("Vorozi logbestand"));
        QVERIFY(text.contains(QStringLiteral("Start agendapunt.")));
    }

private:
    // One fixture serves all tests of the class, and each test that needs a database asks it for a
    // fresh one.
    DatabaseFixture m_fixture;
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
