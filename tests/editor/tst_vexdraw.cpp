/*
 * Runs the whole editor from start to close and checks documents, page set-up, zoom, progress,
 * menus, recent files and the about box. An EditorRun supplies the application, its frame and the
 * paths for test files; arguments and files that the start must see are set before run.start().
 * Dialogs and message boxes are answered by objects created before the command that opens them,
 * and their counts show whether a question was asked at all. Pure calculations skip the editor and
 * run from tables of rows.
 */
#include "EditorFixture.h"

#include "drawing/DrawingControl.h"
#include "drawing/PageFile.h"
#include "editor/CAboutDlg.h"
#include "editor/CPlanyxDoc.h"
#include "editor/CColorComboBox.h"
#include "editor/CPageSetup.h"
#include "editor/CStyleBar.h"
#include "editor/CZoomBar.h"
#include "editor/DrawingFileTypes.h"
#include "platform/CProgressCtrl.h"
#include "platform/CStatusBar.h"
#include "platform/CToolBar.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/PrivateProfile.h"
#include "platform/StringTable.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>

using namespace vexdraw;

namespace {

// Writes a page with exactly one rectangle, so a test can tell a loaded drawing from an empty one
// by an object count of 1. The name is resolved through run.path(), and the full path is returned
// for use as an argument or for opening.
QString savedPage(EditorRun& run, const QString& name)
{
    DrawingPage page;
    page.create(ObjectKind::Rectangle, {100, 100}, {900, 900});
    const QString path = run.path(name);
    PageFile::Write(path, page);
    return path;
}

} // namespace

// Qt Test calls a slot once for each row that the slot of the same name ending in _data adds, and
// once when there is no such slot. The tests that need an editor build their own EditorRun, so
// open documents do not carry over.
class TestVexdraw : public QObject
{
    Q_OBJECT

private slots:
    void stringTableHasNoClashes()
    {
        // The problems are joined into the failure message, so a clash shows up by its text and
        // not just as a false condition.
        QVERIFY2(platform::StringTable::instance().problems().isEmpty(),
                 qPrintable(platform::StringTable::instance().problems().join('\n')));
        QCOMPARE(platform::LoadString(57344), QStringLiteral("Vodoza zedorizarov"));
        QCOMPARE(platform::LoadString(57345), QStringLiteral("Klaar"));
    }

    void firstDrawingHasTheDefaults()
    {
        EditorRun run;
        // Must exist before start(), or a page set-up opened during the start would go unanswered.
        // It should stay unused: seen is 0 because the first drawing takes its defaults without
        // asking.
        NextDialog<CPageSetup> never(NextDialog<CPageSetup>::cancel);
        QVERIFY(run.start());
        QCOMPARE(never.seen, 0);
        QCOMPARE(run.documents().size(), 1);
        CPlanyxDoc* doc = run.active();
        QVERIFY(doc);
        QCOMPARE(doc->GetTitle(), QStringLiteral("Nieuwe installatie tekening"));
        QVERIFY(!doc->IsModified());
        QVERIFY(doc->GetPathName().isEmpty());
        DrawingControl* control = doc->control();
        QCOMPARE(control->objectName(), QStringLiteral("400"));
        // Ten logical units make one pixel: 10000 by 5900 units are shown as 1000 by 590 pixels,
        // so the grid step of 50 units checked below is 5 pixels.
        QCOMPARE(control->logicalRect(), QRectF(0, 0, 10000, 5900));
        QCOMPARE(control->pixelSize(), QSizeF(1000, 590));
        QCOMPARE(control->displaySize(), QSizeF(1000, 590));
        QCOMPARE(control->sizeMode(), SizeMode::Display);
        QCOMPARE(control->tool(), EditTool::Select);
        const PageSettings settings = control->settings();
        QVERIFY(settings.gridShown);
        QVERIFY(!settings.gridAlign);
        QCOMPARE(settings.gridWidth, 50.0);
        QCOMPARE(settings.gridHeight, 50.0);
        QCOMPARE(settings.pictureColour, QColor(0xFFFFFF));
        QCOMPARE(settings.backgroundColour, QColor(0xA0A0A0));
        QCOMPARE(control->exportSettings().jpegQuality, 25);
        QCOMPARE(doc->m_nConnectorStyle, (std::array<qint16, 2>{0, 0}));
        QCOMPARE(doc->m_nBackgroundPos, -1);
        // The style bar's colours are the defaults of new objects.
        run.frame()->styleBar()->lineList()->m_crCustom = QColor(10, 20, 30);
        run.frame()->styleBar()->lineList()->setCurrentIndex(CColorComboBox::kCustomEntry);
        // Setting the index sends no activated(), so the style is applied by hand. Bit 1 is the
        // line colour; the null second argument still reaches the active drawing, as the next
        // check shows.
        run.frame()->ApplyStyleToDrawing(1, nullptr);
        QCOMPARE(control->targetProperty(ObjectTarget::NewObjects, ObjectProperty::LineColor),
                 QVariant(QColor(10, 20, 30)));
        QCOMPARE(run.frame()->zoomBar()->GetZoomPercent(), 100);
        QVERIFY(run.frame()->showsDrawingMenu());
        QVERIFY(run.frame()->windowTitle().contains(QStringLiteral("Nieuwe installatie tekening")));
    }

    void laterNewAsksForThePage()
    {
        EditorRun run;
        QVERIFY(run.start());
        {
            // The block limits this answer to the first command; the second command below needs a
            // dialog that is confirmed.
            NextDialog<CPageSetup> cancel(NextDialog<CPageSetup>::cancel);
            run.command(platform::CWinApp::ID_FILE_NEW);
            QCOMPARE(cancel.seen, 1);
        }
        // Cancel leaves no window behind.
        QTRY_COMPARE(run.documents().size(), 1);
        // Checked apart from the document count, since a cancelled New could drop the document and
        // yet leave an empty child window.
        QCOMPARE(run.frame()->mdiArea()->subWindowList().size(), 1);
        // Fields 1004 and 1005 hold the size in the chosen unit, 1002 and 1003 the logical size.
        // The start values are read before they are overwritten, which shows that the dialog opens
        // with the same defaults as the first drawing.
        NextDialog<CPageSetup> ok([](CPageSetup& d) {
            QCOMPARE(d.findChild<QLineEdit*>("1002")->text(), QStringLiteral("10000"));
            QCOMPARE(d.findChild<QLineEdit*>("1004")->text(), QStringLiteral("1000"));
            QVERIFY(d.findChild<QRadioButton*>("1009")->isChecked());
            d.findChild<QLineEdit*>("1004")->setText("800");
            d.findChild<QLineEdit*>("1005")->setText("400");
            d.findChild<QLineEdit*>("1002")->setText("8000");
            d.findChild<QLineEdit*>("1003")->setText("4000");
            NextDialog<CPageSetup>::ok(d);
        });
        run.command(platform::CWinApp::ID_FILE_NEW);
        QCOMPARE(ok.seen, 1);
        QCOMPARE(run.documents().size(), 2);
        CPlanyxDoc* doc = run.active();
        QCOMPARE(doc->GetTitle(), QStringLiteral("Nieuwe installatie tekening"));
        QVERIFY(!doc->IsModified());
        QCOMPARE(doc->control()->pixelSize(), QSizeF(800, 400));
        QCOMPARE(doc->control()->displaySize(), QSizeF(800, 400));
        QCOMPARE(doc->control()->logicalRect(), QRectF(0, 0, 8000, 4000));
    }

    void firstNewAfterAStartWithAFile()
    {
        EditorRun run;
        const QString path = savedPage(run, QStringLiteral("start.mdp"));
        // The arguments are read during start(), so the file must be written and named before it.
        run.app->setArguments({path});
        QVERIFY(run.start());
        QCOMPARE(run.active()->GetPathName(), path);
        QCOMPARE(run.active()->GetTitle(), QStringLiteral("start.mdp"));
        QCOMPARE(run.active()->control()->objectCount(), 1);
        {
            NextDialog<CPageSetup> first(NextDialog<CPageSetup>::cancel);
            run.command(platform::CWinApp::ID_FILE_NEW);
            // It is the first New that goes without the dialog, not the first document: the file
            // opened at the start does not use up that turn. The second New below does ask.
            QCOMPARE(first.seen, 0);
            QCOMPARE(run.documents().size(), 2);
        }
        NextDialog<CPageSetup> second(NextDialog<CPageSetup>::cancel);
        run.command(platform::CWinApp::ID_FILE_NEW);
        QCOMPARE(second.seen, 1);
        // The cancelled drawing may go only once events are handled, so the count is retried until
        // it is back to 2: the file and the first new drawing.
        QTRY_COMPARE(run.documents().size(), 2);
    }

    void startWithAnUnreadableFileFails()
    {
        EditorRun run;
        const QString path = run.path(QStringLiteral("kapot.mdp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{ niet af");
        // Closing flushes QFile's buffer; otherwise the start could find an empty file instead of
        // the broken text.
        file.close();
        run.app->setArguments({path});
        platform::MessageBoxScript boxes;
        QVERIFY(!run.start());
        QCOMPARE(boxes.shown().size(), 1);
        QVERIFY(boxes.shown().first().text.contains(QStringLiteral("kapot.mdp")));
        // A failed start leaves no main frame, so after start() returns false nothing may go
        // through run.frame().
        QVERIFY(!run.app->m_pMainFrame);
    }

    void unitsBecomePixels_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("expected");
        // No unit counts as pixels, so both rows keep 500. The others use the factors 96 per inch
        // and 4 per millimetre: 72 points and 1440 twips are one inch and give 96, 2 inches give
        // 192, and 10 millimetres give 40.
        QTest::newRow("geen") << int(CPageSetup::None) << 500 << 500.0;
        QTest::newRow("pixels") << int(CPageSetup::Pixels) << 500 << 500.0;
        QTest::newRow("punten 72") << int(CPageSetup::Points) << 72 << 96.0;
        QTest::newRow("twips 1440") << int(CPageSetup::Twips) << 1440 << 96.0;
        QTest::newRow("inch 2") << int(CPageSetup::Inch) << 2 << 192.0;
        QTest::newRow("millimeter 10") << int(CPageSetup::Millimetre) << 10 << 40.0;
    }

    void unitsBecomePixels()
    {
        QFETCH(int, unit);
        QFETCH(int, width);
        QFETCH(double, expected);
        const ScreenFactors factors{96, 96, 4, 4};
        // The same number goes in as width and height, and the factors are equal in both
        // directions, so one expected value serves both.
        const QSizeF size = CPlanyxDoc::ConvertToPixels(unit, width, width, factors);
        QVERIFY2(qAbs(size.width() - expected) < 0.001, qPrintable(QString::number(size.width())));
        QVERIFY(qAbs(size.height() - expected) < 0.001);
    }

    // The page set-up in points on the real screen: 72 points are an inch.
    void pointsThroughThePageSetUp()
    {
        EditorRun run;
        QVERIFY(run.start());
        NextDialog<CPageSetup> ok([](CPageSetup& d) {
            d.findChild<QLineEdit*>("1004")->setText("72");
            d.findChild<QLineEdit*>("1005")->setText("72");
            d.findChild<QRadioButton*>("1008")->setChecked(true);
            NextDialog<CPageSetup>::ok(d);
        });
        run.command(platform::CWinApp::ID_FILE_NEW);
        QCOMPARE(ok.seen, 1);
        // The expected width comes from the screen in use, not from a fixed 96. One inch is as
        // many pixels as the logical dots per inch, and the small tolerance absorbs rounding.
        const double dpi = run.frame()->screen()->logicalDotsPerInchX();
        QVERIFY(qAbs(run.active()->control()->pixelSize().width() - dpi) < 0.01);
        QVERIFY(qAbs(run.active()->control()->displaySize().width() - dpi) < 0.01);
    }

    void pageSetUpRefusesNoSize()
    {
        CPageSetup dialog;
        dialog.m_nOrigWidth = 0;
        dialog.m_nOrigHeight = 590;
        dialog.m_nWidth = 10000;
        dialog.m_nHeight = 5900;
        dialog.m_nUnit = CPageSetup::Pixels;
        platform::MessageBoxScript boxes;
        bool stillOpen = false;
        // OK is tried first with a width of 0 and must be refused with one message. Whether the
        // dialog is still visible is noted before Cancel ends it; stillOpen starts as false, so a
        // dialog that never appeared fails too.
        NextDialog<CPageSetup> step([&](CPageSetup& d) {
            NextDialog<CPageSetup>::ok(d);
            stillOpen = d.isVisible();
            NextDialog<CPageSetup>::cancel(d);
        });
        QCOMPARE(dialog.DoModal(), int(platform::IDCANCEL));
        QVERIFY(stillOpen);
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(dialog.m_nOrigWidth, 0);
    }

    void zoomPercent_data()
    {
        QTest::addColumn<QSizeF>("original");
        QTest::addColumn<QSizeF>("display");
        QTest::addColumn<int>("percent");
        QTest::newRow("both") << QSizeF(1000, 590) << QSizeF(2000, 1180) << 200;
        // The width gives 1000 / 1000 = 100 % and the height 250 / 500 = 50 %; the result is 50.
        QTest::newRow("height decides") << QSizeF(1000, 500) << QSizeF(1000, 250) << 50;
        // A side with an original size of 0 cannot be divided by and is left out: here only 295 /
        // 590 = 50 % counts, in the next row only 3000 / 1000 = 300 %. With neither side usable
        // the answer is 100.
        QTest::newRow("no width") << QSizeF(0, 590) << QSizeF(2000, 295) << 50;
        QTest::newRow("no height") << QSizeF(1000, 0) << QSizeF(3000, 0) << 300;
        QTest::newRow("neither") << QSizeF(0, 0) << QSizeF(500, 500) << 100;
        // 100 / 300 is 33.33 %, and the fraction is dropped.
        QTest::newRow("truncated") << QSizeF(300, 300) << QSizeF(100, 100) << 33;
    }

    void zoomPercent()
    {
        QFETCH(QSizeF, original);
        QFETCH(QSizeF, display);
        QFETCH(int, percent);
        QCOMPARE(CMainFrame::ZoomPercent(original, display), percent);
    }

    void zoomBarFollowsTheDrawing()
    {
        EditorRun run;
        QVERIFY(run.start());
        DrawingControl* control = run.active()->control();
        control->setDisplaySize({2000, 1180});
        run.frame()->UpdateZoomBar(nullptr);
        CZoomBar* bar = run.frame()->zoomBar();
        QCOMPARE(bar->GetZoomPercent(), 200);
        // The current percentage is shown in the last entry, whose index is kZoomCount, even when
        // it was set from the drawing and not chosen in the box.
        QCOMPARE(bar->box()->currentIndex(), CZoomBar::kZoomCount);
        QCOMPARE(bar->box()->currentText(), QStringLiteral("200 %"));
        // Choosing 25 % sizes the drawing and shows 25 % in the last entry as well.
        bar->box()->setCurrentIndex(1);
        emit bar->box()->activated(1);
        // 25 % of 1000 by 590 is 250 by 147.5; the half pixel is kept and not rounded away.
        QCOMPARE(control->displaySize(), QSizeF(250, 147.5));
        QCOMPARE(bar->box()->currentIndex(), CZoomBar::kZoomCount);
        QCOMPARE(bar->box()->itemText(CZoomBar::kZoomCount), QStringLiteral("25 %"));
        // Typing only rewrites the last entry.
        bar->box()->setEditText(QStringLiteral("150 procent"));
        QCOMPARE(bar->box()->itemText(CZoomBar::kZoomCount), QStringLiteral("150 %"));
        QCOMPARE(control->displaySize(), QSizeF(250, 147.5));
    }

    void progressPhases()
    {
        EditorRun run;
        QVERIFY(run.start());
        CMainFrame* frame = run.frame();
        platform::CProgressCtrl* first = frame->progressBar(0);
        platform::CProgressCtrl* second = frame->progressBar(1);
        short phase = 0;
        // Phase 0 hides bars that were never shown; no phase does nothing.
        frame->ShowProgress(5, &phase);
        // isHidden() tells the bar's own state. isVisible() would also be false while the frame
        // itself is not shown, and so would prove nothing here.
        QVERIFY(first->isHidden() && second->isHidden());
        // A null phase must be accepted without being read.
        frame->ShowProgress(5, nullptr);
        phase = 1;
        frame->ShowProgress(50, &phase);
        QVERIFY(!first->isHidden() && !second->isHidden());
        // Phase 1 shows both bars and takes the first bar's maximum from the number passed in; the
        // second bar has a maximum of 30 whatever that number is.
        QCOMPARE(first->maximum(), 50);
        QCOMPARE(second->maximum(), 30);
        const QRect bar = frame->statusPanes()->rect();
        QCOMPARE(first->geometry(), QRect(bar.left(), bar.top(), bar.width(), bar.height() / 2));
        // QRect::bottom() is the last row inside the rectangle, so one more is the row directly
        // below. The two halves touch without overlapping; with an odd height, say 21, each gets
        // 10 rows and one is left over.
        QCOMPARE(second->geometry().top(), first->geometry().bottom() + 1);
        QCOMPARE(second->height(), first->height());
        phase = 2;
        frame->ShowProgress(20, &phase);
        QCOMPARE(first->GetPos(), 20);
        phase = 4;
        frame->ShowProgress(7, &phase);
        QCOMPARE(second->GetPos(), 7);
        // Phase 2 moved the first bar and phase 4 the second. Phase 3 moves neither, so the 40
        // passed here must leave positions 20 and 7 as they are.
        phase = 3;
        frame->ShowProgress(40, &phase);
        QCOMPARE(first->GetPos(), 20);
        QCOMPARE(second->GetPos(), 7);
        QVERIFY(!first->isHidden());
        phase = 0;
        frame->ShowProgress(0, &phase);
        QVERIFY(first->isHidden() && second->isHidden());
    }

    void statusTextAndBars()
    {
        EditorRun run;
        QVERIFY(run.start());
        CMainFrame* frame = run.frame();
        QCOMPARE(frame->statusPanes()->GetPaneText(0), QStringLiteral("Klaar"));
        frame->SetStatusText(QStringLiteral("Positie : 10 - 20"));
        // An empty text is ignored, so the last position stays in the pane instead of being wiped.
        frame->SetStatusText(QString());
        QCOMPARE(frame->statusPanes()->GetPaneText(0), QStringLiteral("Positie : 10 - 20"));
        QCOMPARE(frame->statusPanes()->paneCount(), 4);

        // A child widget counts as visible only when its window is shown, so the checks on the
        // bars need this first.
        frame->show();
        QVERIFY(frame->mainToolBar()->isVisible());
        run.command(CMainFrame::ID_VIEW_TOOLBAR);
        QVERIFY(!frame->mainToolBar()->isVisible());
        QVERIFY(frame->styleBar()->isVisible());
        QVERIFY(frame->zoomBar()->isVisible());
        QAction* editBar = frame->findCommandAction(CMainFrame::ID_TOGGLE_EDITMODEBAR);
        QVERIFY(editBar->isChecked());
        run.command(CMainFrame::ID_TOGGLE_EDITMODEBAR);
        QVERIFY(!frame->editModeBar()->isVisible());
        QVERIFY(!editBar->isChecked());
        const QList<unsigned> modes{850, 861, 863, 32773, 32774, 0,   851, 865, 852, 853, 854,
                                    855, 856, 857, 858,   880,   859, 881, 860, 862, 0,   866};
        // The counts are compared first, so the loop stays within the bar. The zeros in the list
        // take up positions too, and a button that moves fails the test as much as one that is
        // gone.
        QCOMPARE(frame->editModeBar()->GetCount(), int(modes.size()));
        for (int i = 0; i < modes.size(); ++i)
            QCOMPARE(frame->editModeBar()->GetItemID(i), modes[i]);
    }

    void menusFollowTheActiveDrawing()
    {
        EditorRun run;
        QVERIFY(run.start());
        // Reads the menu bar again on each call, because its menus are exchanged when the last
        // drawing closes.
        auto titles = [&] {
            QStringList list;
            for (QAction* action : run.frame()->menuBar()->actions())
                list << action->text();
            return list;
        };
        QCOMPARE(titles(), (QStringList{"&Bestand", "&Invoegen", "&Wijzig", "Mode", "Ob&ject", "Te&kening", "&Toon",
                            "&Venster", "&Help"}));
        // Clears the modified flag so that closing asks nothing; no message box answer is prepared
        // here.
        run.active()->SetModifiedFlag(false);
        run.command(CPlanyxDoc::ID_FILE_CLOSE);
        QTRY_COMPARE(run.documents().size(), 0);
        QVERIFY(!run.frame()->showsDrawingMenu());
        QCOMPARE(titles(), (QStringList{"&Bestand", "&Toon", "&Help"}));
    }

    void closingAsksForModifiedDrawings()
    {
        EditorRun run;
        QVERIFY(run.start());
        run.frame()->show();
        // Adding an object is what marks the drawing as modified, and the three questions below
        // depend on it.
        run.active()->control()->createObject(ObjectKind::Rectangle, 100, 100, 500, 500);
        QVERIFY(run.active()->IsModified());
        {
            platform::MessageBoxScript boxes({platform::IDCANCEL});
            run.command(CPlanyxDoc::ID_FILE_CLOSE);
            QCOMPARE(boxes.shown().size(), 1);
            QVERIFY(boxes.shown().first().text.contains(QStringLiteral("Nieuwe installatie tekening")));
        }
        QCOMPARE(run.documents().size(), 1);
        {
            platform::MessageBoxScript boxes({platform::IDCANCEL});
            // Cancelling the question about one drawing must stop the whole window from closing,
            // so close() returns false and the frame stays visible.
            QVERIFY(!run.frame()->close());
            QCOMPARE(boxes.shown().size(), 1);
        }
        QVERIFY(run.frame()->isVisible());
        // Answering No drops the changes and lets the window close, after exactly one question for
        // the one modified drawing.
        platform::MessageBoxScript boxes({platform::IDNO});
        QVERIFY(run.frame()->close());
        QCOMPARE(boxes.shown().size(), 1);
    }

    void versionSuffix_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("2.3.0.0") << "2.3.0.0" << " V2.30.0";
        QTest::newRow("1.2.3.4") << "1.2.3.4" << " V1.23.4";
        QTest::newRow("3.0.0.12") << "3.0.0.12" << " V3.00.12";
        QTest::newRow("three parts") << "2.3.0" << QString();
        QTest::newRow("not a number") << "2.x.0.0" << QString();
    }

    void versionSuffix()
    {
        QFETCH(QString, version);
        QFETCH(QString, suffix);
        QCOMPARE(CAboutDlg::VersionSuffix(version).value_or(QString()), suffix);
    }

    void aboutBox()
    {
        // The version has to be set before the dialog is made. It belongs to the whole
        // application, so it would otherwise stay in force for later tests.
        QApplication::setApplicationVersion(QStringLiteral("2.3.0.0"));
        CAboutDlg dialog;
        QCOMPARE(dialog.lineText(), QStringLiteral("Vodoza zedorizarov V2.30.0"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Info"));
        // Nothing of the control's vendor is shown.
        for (QLabel* label : dialog.findChildren<QLabel*>())
            QVERIFY(!label->text().contains(QStringLiteral("Bennet")));
        QApplication::setApplicationVersion(QString());
        CAboutDlg unversioned;
        // With no version the line is not merely shorter: another text stands in place of the
        // string table's name.
        QCOMPARE(unversioned.lineText(), QStringLiteral("Vexdraw"));
    }

    void fourRecentFilesInTheCurrentFolder()
    {
        QStringList paths;
        {
            EditorRun run;
            for (int i = 1; i <= 5; ++i)
                paths << savedPage(run, QStringLiteral("tekening%1.mdp").arg(i));
            QVERIFY(run.start());
            for (const QString& path : paths)
                QVERIFY(run.app->OpenDocumentFile(path));
            // Five files are opened but four are kept, newest first. File1 is therefore the fifth
            // path, File4 the second, and the first path has dropped out.
            QCOMPARE(run.app->recentFiles().size(), 4);
            QCOMPARE(run.app->recentFiles().first(), paths.last());
            // The list is read from the ini file only after this call, since leaving the
            // application is the step that has to have saved it.
            run.app->ExitInstance();
            const platform::PrivateProfile profile(run.path(QStringLiteral("Vexdraw.ini")));
            QCOMPARE(profile.readString(QStringLiteral("Recent File List"), QStringLiteral("File1"), QString()),
                     paths[4]);
            QCOMPARE(profile.readString(QStringLiteral("Recent File List"), QStringLiteral("File4"), QString()),
                     paths[1]);
            QVERIFY(profile.readString(QStringLiteral("Recent File List"), QStringLiteral("File5"), QString()).isEmpty());
        }
    }

    void fileOpenMapsAGifName()
    {
        EditorRun run;
        QVERIFY(run.start());
        const QString gif = run.path(QStringLiteral("PLAN.GIF"));
        QFile file(gif);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(gifBytes());
        file.close();
        // Answers the file dialog with the GIF and also records the request, so the mode and the
        // filters can be checked afterwards.
        platform::FileDialogScript dialogs({gif});
        run.command(platform::CWinApp::ID_FILE_OPEN);
        QCOMPARE(dialogs.asked().size(), 1);
        QCOMPARE(dialogs.asked().first().mode, platform::FileDialogRequest::Open);
        QVERIFY(dialogs.asked().first().filter.contains(QStringLiteral("All files (*)")));
        QVERIFY(!dialogs.asked().first().filter.contains(QStringLiteral("wmf")));
        QCOMPARE(run.documents().size(), 2);
        // The document opened through the dialog is named PLAN.bmp although the bytes came from
        // PLAN.GIF, so the picture is read from the chosen file and not from the mapped name.
        QCOMPARE(run.active()->GetPathName(), run.path(QStringLiteral("PLAN.bmp")));
        // The drawing is the picture, at its own size.
        QCOMPARE(run.active()->control()->pixelSize(), QSizeF(1, 1));
        QCOMPARE(run.active()->control()->objectCount(), 1);
        QVERIFY(!run.active()->IsModified());
        // Opened from the list, a GIF keeps its name.
        QCOMPARE(run.app->recentFiles().first(), gif);
        QVERIFY(run.app->OpenDocumentFile(gif));
        QCOMPARE(run.active()->GetPathName(), gif);
    }

    void mapGifName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("mapped");
        QTest::newRow("PLAN.GIF") << "PLAN.GIF" << "PLAN.bmp";
        QTest::newRow("a.gif") << "a.gif" << "a.bmp";
        // The name must be longer than the three letters, so a bare gif stays as it is. The next
        // row shows that no dot is needed: xgif becomes xbmp. Case does not matter for the match,
        // and the new ending is in small letters.
        QTest::newRow("gif") << "gif" << "gif";
        QTest::newRow("xgif") << "xgif" << "xbmp";
        QTest::newRow("mixed case") << "/tmp/Plan.GiF" << "/tmp/Plan.bmp";
        QTest::newRow("png") << "plan.png" << "plan.png";
    }

    void mapGifName()
    {
        QFETCH(QString, path);
        QFETCH(QString, mapped);
        QCOMPARE(MapGifName(path), mapped);
    }
};

QTEST_MAIN(TestVexdraw)
#include "tst_vexdraw.moc"
