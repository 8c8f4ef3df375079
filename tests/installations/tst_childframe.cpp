#include "WindowFixture.h"
#include "datastore/DatabaseFixture.h"

#include "installations/Inst_kz.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiArea>
#include <QMenu>
#include <QSplitter>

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

    void fillsTheMainWindowWhenShown()
    {
        WindowFixture w(m_db);
        QVERIFY(w.start());
        *w.frame()->GetClientWidth() = 1024;
        *w.frame()->GetClientHeight() = 768;
        CChildFrame* frame = w.window();
        frame->setGeometry(40, 40, 300, 200);
        frame->hide();
        frame->show();
        QCOMPARE(frame->geometry(), QRect(0, 0, 1020, 714));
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
