// The main window's first size on a screen of 1280 x 1024: every tool bar whole, no button
// behind the bar's extension; a window shown at a size of its own grows to hold its bars.
// Run by hand under Xvfb with QT_QPA_PLATFORM=xcb it shows the bare X server too, where no
// window manager maximises the window.
#include "support/ConnectedProgram.h"

#include "datastore/DatabaseFixture.h"
#include "shell/TempDirFiles.h"
#include "platform/CMDIFrameWnd.h"
#include "platform/CToolBar.h"
#include "shell/CMainFrame.h"

#include <QAction>
#include <QScreen>
#include <QTest>
#include <QToolBar>

namespace {

// Empty when every button of every top bar of `window` is shown; else the first one hidden.
QString hiddenButton(QMainWindow* window)
{
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
        if (bar->isHidden())
            continue;
        for (QAction* action : bar->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            QWidget* button = bar->widgetForAction(action);
            if (!button || !button->isVisible() || !bar->rect().contains(button->geometry()))
                return QStringLiteral("%1: %2 (%3) behind the extension, bar %4 of %5 pixels, window %6")
                    .arg(bar->objectName(), action->toolTip(), action->statusTip())
                    .arg(bar->width()).arg(bar->sizeHint().width()).arg(window->width());
        }
    }
    return QString();
}

} // namespace

class TestFirstWindow : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1280, 1024));
    }

    void oveltHoldsItsToolBars()
    {
        InTempDir folder;
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConnectedProgram program(db);
        QString error;
        QVERIFY2(program.startProgram(&error), qPrintable(error));
        CMainFrame* frame = program.frame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        const QString why = hiddenButton(frame);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QVERIFY(frame->screen()->availableGeometry().contains(frame->frameGeometry()));
    }

    // A window that opens at a size of its own, narrower than its bars.
    void aNarrowWindowGrowsToItsBars()
    {
        platform::CMDIFrameWnd window;
        QList<unsigned> ids;
        for (unsigned id = 40000; id < 40012; ++id)
            ids << id;
        platform::CToolBar* bar = window.addCommandToolBar(QStringLiteral("wide"), ids);
        for (unsigned id : ids)
            window.commandAction(id)->setText(QStringLiteral("Knop %1").arg(id - 40000));
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int screenWidth = window.screen()->availableGeometry().width();
        QVERIFY(window.width() >= std::min(bar->sizeHint().width(), screenWidth));
        if (bar->sizeHint().width() <= screenWidth) {
            const QString why = hiddenButton(&window);
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
    }
};

QTEST_MAIN(TestFirstWindow)
#include "tst_firstwindow.moc"
