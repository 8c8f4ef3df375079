#include "WindowFixture.h"
#include "datastore/DatabaseFixture.h"

#include "installations/Inst_kz.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>

// The installation window's frame: the program's first window, tree on the left and form on
// the right, filling the main window, and never closed by the operator.
class TestChildFrame : public QObject
{
    Q_OBJECT

    DatabaseFixture m_fixture;
    std::shared_ptr<datastore::DataSource> m_db;

private Q_SLOTS:
    void init()
    {
        m_db = m_fixture.fresh(QString::fromLatin1(DatabaseFixture::kSqlite));
        QVERIFY2(m_db, qPrintable(m_fixture.error()));
        QVERIFY(DatabaseFixture::addInstallation(m_db, 12, "Ketelhuis"));
    }
    void cleanup() { m_db.reset(); }
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    void firstWindowWithTwoPanes()
    {
        WindowFixture w(m_db);
        QVERIFY(w.start());
        CChildFrame* frame = w.window();
        QVERIFY(frame);
        QCOMPARE(w.frame()->mdiArea()->subWindowList().size(), 1);
        QCOMPARE(*w.frame()->GetInstallationTreeOpen(), 1);
        QSplitter* splitter = frame->splitter();
        QCOMPARE(splitter->count(), 2);
        QCOMPARE(splitter->widget(0), static_cast<QWidget*>(w.tree()));
        QCOMPARE(splitter->widget(1), static_cast<QWidget*>(w.form()));
        QCOMPARE(w.tree()->GetDocument(), w.form()->GetDocument());
        // Commands go to the form first.
        w.frame()->activateWindow();
        QTRY_COMPARE(frame->GetActiveView(), static_cast<platform::CView*>(w.form()));
    }

    void cannotBeClosed()
    {
        WindowFixture w(m_db);
        QVERIFY(w.start());
        CChildFrame* frame = w.window();
        QVERIFY(!(frame->windowFlags() & Qt::WindowCloseButtonHint));
        for (QAction* action : frame->systemMenu()->actions())
            QVERIFY(action->shortcut() != QKeySequence(QKeySequence::Close));
        QVERIFY(!frame->close());
        w.frame()->mdiArea()->closeAllSubWindows();
        QCoreApplication::processEvents();
        QVERIFY(w.window() == frame);
        QVERIFY(frame->isVisible());
        QCOMPARE(*w.frame()->GetInstallationTreeOpen(), 1);
    }

    void fillsTheMainWindowWhenShown_data()
    {
        QTest::addColumn<QSize>("mainWindow");
        QTest::newRow("800 x 600") << QSize(800, 600);
        QTest::newRow("1280 x 1024") << QSize(1280, 1024);
    }
    // The main window's client area (below the menu bar: tool bar, windows and status bar)
    // less 4 by 54 pixels, but never reaching under the status bar.
    void fillsTheMainWindowWhenShown()
    {
        QFETCH(QSize, mainWindow);
        WindowFixture w(m_db);
        QVERIFY(w.start());
        CMainFrame* main = w.frame();
        main->showNormal();
        main->resize(mainWindow);
        QTRY_COMPARE(main->size(), mainWindow);
        QCOMPARE(*main->GetClientWidth(), mainWindow.width());
        QCOMPARE(*main->GetClientHeight(), mainWindow.height() - main->menuBar()->height());

        CChildFrame* frame = w.window();
        frame->setGeometry(40, 40, 300, 200);
        frame->hide();
        frame->show();
        const QSize area = main->mdiArea()->viewport()->size();
        const QSize expected = QSize(*main->GetClientWidth() - 4, *main->GetClientHeight() - 54).boundedTo(area);
        QCOMPARE(frame->geometry(), QRect(QPoint(0, 0), expected));
        QCOMPARE(frame->width(), mainWindow.width() - 4);
        const QRect status = main->statusBar()->geometry();
        QVERIFY(main->mdiArea()->viewport()->mapTo(main, frame->geometry().bottomLeft()).y() < status.top());
    }

    // No close button in the title bar, maximised or not: the title bar draws one wherever it
    // has a system menu or other buttons.
    void showsNoCloseButton()
    {
        WindowFixture w(m_db);
        QVERIFY(w.start());
        CChildFrame* frame = w.window();
        const Qt::WindowFlags buttons = Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                        Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint;
        QCOMPARE(frame->windowFlags() & buttons, Qt::WindowFlags());
        QVERIFY(frame->windowFlags() & Qt::WindowTitleHint);
        QStyleOptionTitleBar option;
        option.initFrom(frame);
        option.titleBarFlags = frame->windowFlags();
        option.subControls = QStyle::SC_All;
        option.rect = QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame));
        QVERIFY(frame->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, frame).isEmpty());
    }

    void goesWithTheMainWindow()
    {
        auto w = std::make_unique<WindowFixture>(m_db);
        QVERIFY(w->start());
        QPointer<CChildFrame> frame = w->window();
        // Destroyed while the main window lives: the flag that keeps File New off drops.
        int* open = w->frame()->GetInstallationTreeOpen();
        delete frame.data();
        QCOMPARE(*open, 0);
        QVERIFY(!theInstallationForm);
        // And the program's end takes a live one along without touching the main window.
        w.reset();
        w = std::make_unique<WindowFixture>(m_db);
        QVERIFY(w->start());
        frame = w->window();
        w.reset();
        QVERIFY(!frame);
    }
};

QTEST_MAIN(TestChildFrame)
#include "tst_childframe.moc"
