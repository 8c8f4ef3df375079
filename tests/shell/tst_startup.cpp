/*
 * Drives the application object and its main window through start-up, tool bar, clock pane and
 * closing. Tests that need the window start a COrvelixApp with a MessageBoxScript already in
 * place, reach the window through GetMainFrame() and finish with ExitInstance(); the rest call
 * static functions on fixed rows. The current folder, the icon theme, theLink and the Clock scale
 * belong to the whole process, so a test that changes one of them has to think of the tests after
 * it.
 */
#include "datastore/DataSource.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/CStatusBar.h"
#include "platform/CToolBar.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/TemplateTable.h"
#include "shell/ToolBarImages.h"

#include "link/TheLinks.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace platform;

// Start-up and the main window, run in a fresh data folder each time.
class TestStartup : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // A log that cannot be opened reads as empty, so a search for a line in it simply finds
    // nothing.
    QByteArray readLog() const
    {
        QFile log(m_dir->filePath("Ovelt.log"));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

private Q_SLOTS:
    // QtTest calls this before each test function and before each data row, so no row sees the
    // files of the row before.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // The application is given no folder by these tests; they look for Ovelt.log and Ovelt.stp
        // in m_dir, which works because it is the current folder.
        QDir::setCurrent(m_dir->path());
        // Start-up opens the installation window on the database of this folder.
        datastore::DataSource::setCurrent(nullptr);
    }
    // The database connections go while Qt's SQL layer is still there.
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    // Only a final ".hlp", dot included and in whatever case, is exchanged for a lower-case
    // ".html"; the rest of the path keeps its case. So "/opt/OVELT/OVELT.HLP" becomes
    // "/opt/OVELT/OVELT.html", and "/opt/Oveltxhlp" stays as it is.
    void helpPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lower") << "/opt/ovelt/Ovelt.hlp" << "/opt/ovelt/Ovelt.html";
        QTest::newRow("capitals keep their case") << "/opt/OVELT/OVELT.HLP" << "/opt/OVELT/OVELT.html";
        QTest::newRow("mixed extension") << "/opt/Ovelt.Hlp" << "/opt/Ovelt.html";
        QTest::newRow("other extension unchanged") << "/opt/Ovelt.CHM" << "/opt/Ovelt.CHM";
        QTest::newRow("no extension unchanged") << "/opt/Ovelt" << "/opt/Ovelt";
        QTest::newRow("hlp without dot unchanged") << "/opt/Oveltxhlp" << "/opt/Oveltxhlp";
    }
    void helpPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(COrvelixApp::HelpFilePathFor(path), expected);
    }

    // Resource numbers repeat (275 is in rows 3 and 14, 340 in rows 19, 20 and 23), so they cannot
    // tell rows apart. What must be unique is the member a row points to, and each row is compared
    // with those before it.
    void templateTableKeepsTheOrder()
    {
        const auto& rows = TemplateTable::rows();
        const unsigned resources[] = {129, 336, 275, 335, 335, 333, 333, 281, 334, 331, 337, 332,
                                      338, 275, 338, 339, 341, 341, 340, 340, 343, 342, 340};
        // The loop runs to RowCount and indexes resources with the same counter, so a row added to
        // the table needs its number in that list as well.
        for (int i = 0; i < TemplateTable::RowCount; ++i) {
            QCOMPARE(rows[i].number, i + 1);
            QCOMPARE(rows[i].resource, resources[i]);
            for (int j = 0; j < i; ++j)
                QVERIFY(rows[i].member != rows[j].member);
        }
        // Indexes count from 0 and row numbers from 1: these are the rows numbered 16 and 18.
        QCOMPARE(QString(rows[15].document), QString("UlvoDoc"));
        QCOMPARE(QString(rows[17].document), QString("UlvoDoc"));
    }

    void startUpShowsOneHelpMessageAndTheMaximisedWindow()
    {
        // The script has to exist before InitInstance(), because start-up itself raises the
        // message about the help file.
        MessageBoxScript boxes;
        COrvelixApp app;
        QVERIFY(app.GetMainFrame() == nullptr);
        QVERIFY(app.InitInstance());
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(boxes.texts()[0].startsWith("Help file not found:\r\n"));
        QVERIFY(boxes.texts()[0].endsWith(".html"));

        CMainFrame* frame = app.GetMainFrame();
        QVERIFY(frame);
        QVERIFY(frame->windowState() & Qt::WindowMaximized);

        // The screens that are built register in the order of the table; the first one
        // names the document type.
        QVERIFY(app.m_pInstallationTemplate && app.m_pAgendaTemplate && app.m_pGraphTemplate);
        QCOMPARE(app.templates().front().get(), app.m_pInstallationTemplate);
        // Guards the reverse index below, which reads the last template but one.
        QVERIFY(app.templates().size() >= 2);
        QCOMPARE(app.templates().rbegin()[1].get(), app.m_pAgendaTemplate);
        QCOMPARE(app.templates().back().get(), app.m_pGraphTemplate);
        QCOMPARE(app.registeredFileTypeId(), QString("Ovelt.Document"));

        // Tool bar 129 with its 35 entries in order, each with a picture and a tool tip.
        CToolBar* bar = frame->GetToolBar();
        // The count includes the entries with id 0, which are compared for their place here and
        // passed over in the loop for pictures and tool tips.
        QCOMPARE(bar->GetCount(), 35);
        for (int i = 0; i < bar->GetCount(); ++i)
            QCOMPARE(bar->GetItemID(i), CMainFrame::ToolBarButtons()[i]);
        for (unsigned id : CMainFrame::ToolBarButtons()) {
            if (id != 0) {
                QVERIFY(!frame->commandAction(id)->icon().isNull());
                QVERIFY2(!frame->commandAction(id)->toolTip().isEmpty(), qPrintable(QString::number(id)));
            }
        }
        // Four panes, the three indicators sized by their texts, the clock pane empty.
        CStatusBar* panes = frame->GetStatusBar();
        QCOMPARE(panes->paneCount(), 4);
        QCOMPARE(panes->GetItemID(1), 63432u);
        QCOMPARE(panes->GetItemID(2), 63430u);
        QCOMPARE(panes->GetItemID(3), 63052u);
        // Nothing is connected yet, so the clock pane has no time to show.
        QCOMPARE(panes->GetPaneText(3), QString());

        QVERIFY(QFile::exists(m_dir->filePath("Ovelt.stp")));
        app.ExitInstance();
    }

    // Every command of the tool bar, and the terminal button after connect, shows a picture
    // that is its own: from the icon theme by its name, or ours where the theme has none.
    // No desktop at all (the offscreen platform), and an X session without a desktop, whose
    // theme is only "hicolor".
    void everyToolBarButtonHasAPictureOfItsOwn_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("no desktop") << QString();
        QTest::newRow("bare X session") << QStringLiteral("hicolor");
    }
    void everyToolBarButtonHasAPictureOfItsOwn()
    {
        // The theme names hold for the whole application, so the old ones are kept and put back at
        // the end for later tests.
        QFETCH(QString, theme);
        const QString before = QIcon::themeName();
        const QString beforeFallback = QIcon::fallbackThemeName();
        // As Qt's X platform names them there.
        QIcon::setThemeName(theme);
        // Both names are set before the application starts, so its icons are looked up under this
        // theme and no other fallback theme fills a gap.
        QIcon::setFallbackThemeName(theme);
        MessageBoxScript boxes;
        COrvelixApp app;
        QVERIFY(app.InitInstance());
        CMainFrame* frame = app.GetMainFrame();
        // The buttons as the screen shows them: pictures, the words only as tool tips, and the
        // bar whole where the screen is wide enough for it.
        CToolBar* bar = frame->GetToolBar();
        for (QAction* action : bar->actions()) {
            if (action->isSeparator())
                continue;
            // The cast gives null when the action has no tool button, and the check below then
            // stops the test before the button is used.
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
            QVERIFY2(button && !button->icon().isNull(), qPrintable(action->toolTip()));
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        }
        // On a narrower screen Qt rightly moves the last buttons behind an extension button, so
        // the check applies only where the whole bar fits.
        if (bar->sizeHint().width() <= frame->screen()->availableGeometry().width()) {
            // This is the object name Qt itself gives the extension button. It may exist and stay
            // hidden, so both a missing and an invisible one count as a whole bar.
            auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
            QVERIFY(!more || !more->isVisible());
        }

        QMap<unsigned, QIcon> icons;
        for (unsigned id : CMainFrame::ToolBarButtons()) {
            if (id != 0)
                icons.insert(id, frame->commandAction(id)->icon());
        }
        icons.insert(1320, frame->terminalButtonImage());
        // A repeated id would overwrite its entry in the map, so 28 is the number of different
        // ids, with 1320 among them.
        QCOMPARE(icons.size(), 28);

        QMap<unsigned, QImage> pictures;
        for (auto it = icons.cbegin(); it != icons.cend(); ++it) {
            const QString which = QString::number(it.key());
            const QString name = ToolBarImages::themeName(it.key());
            const QString own = ToolBarImages::ownPicture(it.key());
            // An id with neither a theme name nor a picture of its own has nowhere to get an icon
            // from.
            QVERIFY2(!name.isEmpty() || !own.isEmpty(), qPrintable(which));
            // The default theme is found without a desktop; ours are in the resources.
            QVERIFY2(name.isEmpty() || QIcon::hasThemeIcon(name) || QFile::exists(own), qPrintable(which));
            QVERIFY2(!it.value().isNull(), qPrintable(which));
            // One common format lets the images be compared pixel by pixel, transparency included.
            // The size is checked as well, since pixmap() may return a smaller picture than was
            // asked for.
            const QImage image = it.value().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(image.size(), QSize(24, 24));
            int painted = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
            // An icon can be non-null and still blank. Of the 576 pixels more than 24 must be at
            // least partly opaque: 24 fails, 25 passes.
            QVERIFY2(painted > 24, qPrintable(which));
            // Each picture is compared with the ones already stored, so every pair is compared
            // once; the message names both ids.
            for (auto other = pictures.cbegin(); other != pictures.cend(); ++other)
                QVERIFY2(other.value() != image, qPrintable(which + " looks like " + QString::number(other.key())));
            pictures.insert(it.key(), image);
        }
        app.ExitInstance();
        QIcon::setThemeName(before);
        QIcon::setFallbackThemeName(beforeFallback);
    }

    // State 0 gives an empty text however long the time. Otherwise a time under an hour is minutes
    // and seconds after a blank, and from 3600 seconds on the hours come in front. Hours do not
    // wrap at 24: 25 * 3600 + 61 seconds is "25:01:01".
    void clockPane_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("not connected") << 0 << 5 << "";
        QTest::newRow("five seconds") << 2 << 5 << " 00:05";
        QTest::newRow("just under an hour") << 1 << 3599 << " 59:59";
        QTest::newRow("one hour") << 2 << 3600 << "01:00:00";
        QTest::newRow("a day and an hour") << 2 << 25 * 3600 + 61 << "25:01:01";
    }
    void clockPane()
    {
        QFETCH(int, state);
        QFETCH(int, seconds);
        QFETCH(QString, expected);
        const QDateTime start(QDate(2026, 12, 21), QTime(10, 0));
        // Start and present time are both arguments, so the row needs neither a window nor any
        // waiting.
        QCOMPARE(CMainFrame::ConnectionTimeText(state, start, start.addSecs(seconds)), expected);
    }

    // The link state and start time are written straight into the frame, without a real
    // connection. The QTRY macros run the event loop while they wait, which lets the pane update
    // with no command given.
    void clockPaneTicksWhileIdle()
    {
        MessageBoxScript boxes;
        COrvelixApp app;
        QVERIFY(app.InitInstance());
        CMainFrame* frame = app.GetMainFrame();
        *frame->GetLinkState() = 2;
        *frame->GetLinkStartTime() = Clock::now().addSecs(-5);
        // The start lies 5 seconds back, so the prefix fits from 5 to 9 seconds; even after the
        // full wait of 3 seconds the time is still within it.
        QTRY_VERIFY_WITH_TIMEOUT(frame->GetStatusBar()->GetPaneText(3).startsWith(" 00:0"), 3000);
        const QString first = frame->GetStatusBar()->GetPaneText(3);
        QTRY_VERIFY_WITH_TIMEOUT(frame->GetStatusBar()->GetPaneText(3) != first, 3000);
        app.ExitInstance();
    }

    void closeQuestions_data()
    {
        QTest::addColumn<int>("modified");
        QTest::addColumn<int>("linkState");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("closes");
        QTest::newRow("nothing to ask") << 0 << 0 << QList<int>{} << 0 << true;
        // The link state is 2 here too, yet only one question is expected: no to the first one
        // ends the closing before the connection is asked about.
        QTest::newRow("modified, no") << 1 << 2 << QList<int>{IDNO} << 1 << false;
        QTest::newRow("modified, yes") << 1 << 0 << QList<int>{IDYES} << 1 << true;
        QTest::newRow("connected, no") << 0 << 2 << QList<int>{IDNO} << 1 << false;
        QTest::newRow("connected, yes") << 0 << 1 << QList<int>{IDYES} << 1 << true;
        QTest::newRow("both, yes yes") << 1 << 2 << QList<int>{IDYES, IDYES} << 2 << true;
    }
    void closeQuestions()
    {
        QFETCH(int, modified);
        QFETCH(int, linkState);
        QFETCH(QList<int>, answers);
        QFETCH(int, questions);
        QFETCH(bool, closes);

        // Takes the message of start-up, so that the second script, made later, counts only the
        // questions asked by close().
        MessageBoxScript startBoxes;
        COrvelixApp app;
        QVERIFY(app.InitInstance());
        CMainFrame* frame = app.GetMainFrame();
        *frame->GetInstallationModified() = modified;
        *frame->GetLinkState() = linkState;

        MessageBoxScript boxes(answers);
        QCOMPARE(frame->close(), closes);
        QCOMPARE(boxes.texts().size(), questions);
        if (modified)
            QVERIFY(boxes.texts()[0].startsWith("Er zijn installatiegegevens gewijzigd ."));
        // The connection question is expected when nothing was modified or the first answer was
        // yes. For an empty list value(0) gives 0, which is not IDYES.
        if (linkState && (!modified || answers.value(0) == IDYES))
            QVERIFY(boxes.texts().last().startsWith("Er is nog verbinding met een installatie."));
        // The closing line must be in the log when the window closed and must be missing when the
        // user kept it open.
        QCOMPARE(readLog().contains("  Ovelt afgesloten.\r\n"), closes);
        app.ExitInstance();
    }

    // Yes to the connection question hangs the modem up and closes the operator's port.
    void closingWhileConnectedHangsUpAndClosesThePort()
    {
        // A pseudo-terminal takes the place of the modem line: the program opens the slave end as
        // its port and the test reads from the master end what was sent. O_NOCTTY keeps it from
        // becoming the controlling terminal of the test.
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        // The slave end can be opened only after grantpt() and unlockpt(), and the order of the &&
        // keeps both from running on a failed descriptor.
        QVERIFY(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
        unsigned error = 0;
        QVERIFY(theLink.OpenPort(QString::fromLatin1(ptsname(master)), &error));
        platform::Clock::setScale(0.001);

        MessageBoxScript startBoxes;
        COrvelixApp app;
        QVERIFY(app.InitInstance());
        *app.GetMainFrame()->GetLinkState() = 2;
        // One answer is enough, because nothing was modified and only the connection question
        // comes.
        MessageBoxScript boxes({IDYES});
        QVERIFY(app.GetMainFrame()->close());
        QVERIFY(!theLink.HasPort());

        QByteArray sent;
        char buffer[256];
        // Without O_NONBLOCK the last read() could wait for ever; now it returns -1 once nothing
        // is left, and that ends the loop.
        fcntl(master, F_SETFL, O_NONBLOCK);
        for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;)
            sent.append(buffer, n);
        // The line may carry other bytes around the command, so the test looks for it anywhere in
        // what was sent.
        QVERIFY2(sent.contains("ATH"), sent.constData());
        QVERIFY(readLog().endsWith("  Ovelt afgesloten.\r\n"));
        platform::Clock::setScale(1.0);
        app.ExitInstance();
        ::close(master);
    }
};

// Makes the QApplication that the widgets need. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
