/*
 * Drives the editor's option, scale, arrange and hot-spot dialogs and checks what OK and Cancel
 * leave behind. Most slots start an editor, put known values into the active document's drawing
 * control, set up a NextDialog step and then run the menu command. The step has to exist before
 * the command, because it works the dialog's widgets and closes it while the command is still
 * running. The other slots build a dialog directly and queue the same work on a zero timer ahead
 * of DoModal. Rows ending in Cancel edit the widgets as well, so they show that edits are dropped.
 */
#include "EditorFixture.h"

#include "drawing/DrawingControl.h"
#include "editor/CArrangeRectDlg.h"
#include "editor/CExpoptDlg.h"
#include "editor/CInfoDlg.h"
#include "editor/CMainFrame.h"
#include "editor/CPicoptDlg.h"
#include "editor/CScaleDlg.h"
#include "editor/CZoomBar.h"
#include "editor/CPlanyxDoc.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

using namespace vexdraw;

namespace {

// The command also picks the settings: the drawing command reads pictureOptions, and any other
// command is taken as the export one.
quint32 optionsOf(DrawingControl& control, unsigned command)
{
    return command == CPlanyxDoc::ID_DRAWING_OPTIONS ? control.settings().pictureOptions
                                                     : control.exportSettings().outputOptions;
}

// Copies the whole settings struct, changes one field and hands it back, so the other settings
// keep their values.
void setOptions(DrawingControl& control, unsigned command, quint32 bits)
{
    if (command == CPlanyxDoc::ID_DRAWING_OPTIONS) {
        PageSettings settings = control.settings();
        settings.pictureOptions = bits;
        control.setSettings(settings);
    } else {
        ExportSettings settings = control.exportSettings();
        settings.outputOptions = bits;
        control.setExportSettings(settings);
    }
}

// Toggles one box of the next dialog and presses OK or Cancel.
template <class Dialog>
void runOptions(EditorRun& run, unsigned command, const QString& toggle, bool ok, int* seen,
                QStringList* wrong)
{
    // A missing box is noted in wrong instead of asserted here: a failing QVERIFY would only leave
    // the lambda, and the dialog would stay open with the command waiting on it.
    NextDialog<Dialog> step([&](Dialog& dialog) {
        if (auto* box = dialog.template findChild<QCheckBox*>(toggle))
            box->setChecked(!box->isChecked());
        else
            wrong->append(QStringLiteral("no box ") + toggle);
        ok ? NextDialog<Dialog>::ok(dialog) : NextDialog<Dialog>::cancel(dialog);
    });
    run.command(command);
    *seen = step.seen;
}

} // namespace

class TestDrawingDialogs : public QObject
{
    Q_OBJECT

private slots:
    // With 0xFFFFFFFF given, the drawing boxes cover 0x7FF3; switching 1012 off takes 0x10 away
    // and leaves 0x7FE3. The value 0x8004 lies wholly outside that mask, so OK with 1010 switched
    // on gives just 0x1, while Cancel must return 0x8004 untouched.
    void optionBits_data()
    {
        QTest::addColumn<unsigned>("command");
        QTest::addColumn<quint32>("given");
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<quint32>("expected");
        // Every bit set: the boxes' bits come back, all others are cleared (the hidden FoxPro
        // box keeps its bit).
        QTest::newRow("drawing, all set, background off")
            << CPlanyxDoc::ID_DRAWING_OPTIONS << 0xFFFFFFFFu << "1012" << true << 0x7FE3u;
        QTest::newRow("drawing, none, clip on") << CPlanyxDoc::ID_DRAWING_OPTIONS << 0u << "1021" << true << 0x2000u;
        QTest::newRow("drawing, unknown bits only") << CPlanyxDoc::ID_DRAWING_OPTIONS << 0x8004u << "1010" << true
                                                    << 0x1u;
        QTest::newRow("drawing, cancel") << CPlanyxDoc::ID_DRAWING_OPTIONS << 0x8004u << "1010" << false << 0x8004u;
        QTest::newRow("export, all set, background off")
            << CPlanyxDoc::ID_EXPORT_OPTIONS << 0xFFFFFFFFu << "1090" << true << 0x1FFu;
        QTest::newRow("export, none, pixels on") << CPlanyxDoc::ID_EXPORT_OPTIONS << 0u << "1015" << true << 0x20u;
        QTest::newRow("export, cancel") << CPlanyxDoc::ID_EXPORT_OPTIONS << 0x401u << "1015" << false << 0x401u;
    }
    void optionBits()
    {
        QFETCH(unsigned, command);
        QFETCH(quint32, given);
        QFETCH(QString, toggle);
        QFETCH(bool, ok);
        QFETCH(quint32, expected);
        EditorRun run;
        QVERIFY(run.start());
        DrawingControl& control = *run.active()->control();
        // Written past the dialog, so bits that no box stands for can be given too.
        setOptions(control, command, given);
        int seen = 0;
        QStringList wrong;
        if (command == CPlanyxDoc::ID_DRAWING_OPTIONS)
            runOptions<CPicoptDlg>(run, command, toggle, ok, &seen, &wrong);
        else
            runOptions<CExpoptDlg>(run, command, toggle, ok, &seen, &wrong);
        // Checked first because a Cancel row expects the given value back and would also pass if
        // no dialog had opened.
        QCOMPARE(seen, 1);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
        QCOMPARE(optionsOf(control, command), expected);
    }

    void optionBoxesShowTheBits()
    {
        CPicoptDlg dialog;
        // Three bits, matching the three members checked as true below. The hidden box's bit is
        // among them, so the round trip through Bits covers a value the user can't see.
        dialog.SetBits(0x10 | 0x800 | 0x4000);
        QVERIFY(dialog.m_bDrawingBackground);
        QVERIFY(dialog.m_bFoxProForm);
        QVERIFY(dialog.m_bConvertRotated);
        QVERIFY(!dialog.m_bSolidMetafile);
        // The timer fires once DoModal runs its event loop. Before that the dialog isn't shown and
        // isVisible would be false for each box.
        QTimer::singleShot(0, &dialog, [&] {
            QVERIFY(dialog.findChild<QCheckBox*>("1012")->isChecked());
            QVERIFY(!dialog.findChild<QCheckBox*>("1010")->isChecked());
            // FoxPro form is never shown.
            QVERIFY(!dialog.findChild<QCheckBox*>("1019")->isVisible());
            QVERIFY(dialog.findChild<QCheckBox*>("1022")->isVisible());
            dialog.reject();
        });
        QCOMPARE(dialog.DoModal(), int(platform::IDCANCEL));
        QCOMPARE(dialog.Bits(), 0x10u | 0x800u | 0x4000u);
        const QStringList texts{"Clipping", "Exporteer rechthoek", "Use type", "Use zoom", "Transparant",
                                "Pixels",   "Printing",            "Bitmap",   "Zichtbaar", "Achtergrond"};
        // This dialog is never shown; its boxes exist after construction. The comparison fixes
        // their order as well as their texts.
        CExpoptDlg expopt;
        QStringList shown;
        for (QCheckBox* box : expopt.findChildren<QCheckBox*>())
            shown.append(box->text());
        QCOMPARE(shown, texts);
    }

    // A zoom of -1 marks the fitted row, where the size follows from the window and has no fixed
    // percentage. The cancel row expects 200, the zoom that scale() sets up beforehand, not the
    // 150 that is typed.
    void scale_data()
    {
        QTest::addColumn<bool>("fit");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("sizeMode");
        QTest::newRow("150 %") << false << "150" << true << 150 << int(SizeMode::Display);
        QTest::newRow("25 %") << false << "25" << true << 25 << int(SizeMode::Display);
        QTest::newRow("cancel") << false << "150" << false << 200 << int(SizeMode::Display);
        QTest::newRow("fitted") << true << "150" << true << -1 << int(SizeMode::Fit);
    }
    void scale()
    {
        QFETCH(bool, fit);
        QFETCH(QString, percent);
        QFETCH(bool, ok);
        QFETCH(int, zoom);
        QFETCH(int, sizeMode);
        EditorRun run;
        QVERIFY(run.start());
        DrawingControl& control = *run.active()->control();
        // Twice the natural size, so the dialog must open with 200.
        control.setDisplaySize(control.pixelSize() * 2);
        // A zoom the drawing doesn't have. The last check can then pass only if the command
        // refreshed the bar, after Cancel too.
        run.frame()->zoomBar()->SetZoomPercent(77);
        QString shownPercent;
        NextDialog<CScaleDlg> step([&](CScaleDlg& dialog) {
            shownPercent = dialog.m_editPercent->text();
            // Fitting comes first and makes the box read-only, but setText still works on a
            // read-only line edit, so the fitted row also carries a typed 150 that must have no
            // effect on the size mode.
            if (fit)
                dialog.m_chkFitWindow->click();
            dialog.m_editPercent->setText(percent);
            ok ? NextDialog<CScaleDlg>::ok(dialog) : NextDialog<CScaleDlg>::cancel(dialog);
        });
        QVERIFY(run.command(CPlanyxDoc::ID_VIEW_SCALE));
        QCOMPARE(step.seen, 1);
        QCOMPARE(shownPercent, QStringLiteral("200"));
        QCOMPARE(int(control.sizeMode()), sizeMode);
        // For 150 the display size must be 1.5 times the pixel size.
        if (zoom > 0)
            QCOMPARE(control.displaySize(), control.pixelSize() * zoom / 100.0);
        // Cancel or not, the zoom bar shows the drawing's zoom.
        QCOMPARE(run.frame()->zoomBar()->GetZoomPercent(),
                 CMainFrame::ZoomPercent(control.pixelSize(), control.displaySize()));
    }

    // Clicks the fit box back and forth in one open dialog: the percentage locks and unlocks but
    // keeps its text.
    void scalePercentReadOnlyWhileFitted()
    {
        CScaleDlg dialog;
        dialog.m_nPercent = 120;
        dialog.m_bFitWindow = true;
        platform::MessageBoxScript messages;
        QTimer::singleShot(0, &dialog, [&] {
            QVERIFY(dialog.m_editPercent->isReadOnly());
            dialog.m_chkFitWindow->click();
            QVERIFY(!dialog.m_editPercent->isReadOnly());
            QCOMPARE(dialog.m_editPercent->text(), QStringLiteral("120"));
            dialog.m_chkFitWindow->click();
            QVERIFY(dialog.m_editPercent->isReadOnly());
            QCOMPARE(dialog.m_editPercent->text(), QStringLiteral("120"));
            // Fitted or not, the box must hold a number.
            dialog.m_editPercent->clear();
            // Button "1" is OK. With the box empty it must give one message and leave the dialog
            // open, so the steps below can go on.
            dialog.findChild<QPushButton*>("1")->click();
            QVERIFY(dialog.isVisible());
            QCOMPARE(messages.texts(), QStringList{platform::LoadString(40114)});
            dialog.m_chkFitWindow->click();
            // Sent as key presses, because setText would bypass the input check. The letters are
            // dropped and "90" remains.
            QTest::keyClicks(dialog.m_editPercent, "a9b0c");
            QCOMPARE(dialog.m_editPercent->text(), QStringLiteral("90"));
            dialog.findChild<QPushButton*>("1")->click();
        });
        QCOMPARE(dialog.DoModal(), int(platform::IDOK));
        QCOMPARE(dialog.m_nPercent, 90);
        QVERIFY(!dialog.m_bFitWindow);
    }

    // The dialog picks its scope from the selection: 1074 with nothing selected, 1073 otherwise.
    // The count that matters is the one within that scope, so one selected object out of three is
    // too few although the page holds more.
    void arrangeMessages_data()
    {
        QTest::addColumn<int>("objects");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QStringList>("messages");
        const QStringList tooFew{platform::LoadString(40116)};
        QTest::newRow("one object, container") << 1 << 0 << "1074" << tooFew;
        QTest::newRow("one of three selected") << 3 << 1 << "1073" << tooFew;
        QTest::newRow("three selected") << 3 << 3 << "1073" << QStringList();
    }
    void arrangeMessages()
    {
        QFETCH(int, objects);
        QFETCH(int, selected);
        QFETCH(QString, scope);
        QFETCH(QStringList, messages);
        EditorRun run;
        QVERIFY(run.start());
        DrawingControl& control = *run.active()->control();
        QList<int> ids;
        // Each object starts 1000 further right and ends 300 lower than the one before. Three of
        // them span 100, 200, 2600, 1300, and their left edges differ, so the one-column check at
        // the end can't pass without a real move.
        for (int i = 0; i < objects; ++i)
            ids.append(control.createObject(ObjectKind::Rectangle, 100 + 1000 * i, 200, 600 + 1000 * i, 700 + 300 * i));
        control.setSelection(ids.mid(0, selected));
        platform::MessageBoxScript shown;
        QString checkedScope;
        QList<int> rect;
        NextDialog<CArrangeRectDlg> step([&](CArrangeRectDlg& dialog) {
            for (const char* id : {"1073", "1074"}) {
                if (dialog.findChild<QRadioButton*>(id)->isChecked())
                    checkedScope = id;
            }
            // The ids are listed in the order left, top, right, bottom, to match the expected
            // list.
            for (const char* id : {"1066", "1068", "1067", "1069"})
                rect.append(dialog.findChild<QLineEdit*>(id)->text().toInt());
            dialog.findChild<QRadioButton*>("1079")->click();
            dialog.m_editParameter->setText("1");
            NextDialog<CArrangeRectDlg>::ok(dialog);
        });
        QVERIFY(run.command(CPlanyxDoc::ID_ARRANGE_OBJECTS));
        QCOMPARE(step.seen, 1);
        QCOMPARE(checkedScope, scope);
        // The rectangle is the bounds of all objects.
        QCOMPARE(rect, (QList<int>{100, 200, 600 + 1000 * (objects - 1), 700 + 300 * (objects - 1)}));
        QCOMPARE(shown.texts(), messages);
        if (messages.isEmpty()) {
            // One column: the objects stand above each other.
            QList<double> lefts;
            for (int id : ids) {
                control.setCurrentObject(id);
                lefts.append(control.objectBounds().left());
            }
            // Every left edge is compared with the first one; where the column stands is left
            // open.
            QCOMPARE(lefts, QList<double>(ids.size(), lefts.front()));
        }
    }

    void arrangeModeAndParameter()
    {
        CArrangeRectDlg dialog;
        dialog.m_nParameter = 4;
        QTimer::singleShot(0, &dialog, [&] {
            for (const char* id : {"1077", "1078", "1079"})
                QVERIFY(!dialog.findChild<QRadioButton*>(id)->isChecked());
            QVERIFY(!dialog.m_editParameter->isReadOnly());
            NextDialog<CArrangeRectDlg>::ok(dialog);
        });
        QCOMPARE(dialog.DoModal(), int(platform::IDOK));
        // With no radio button checked the group's index is -1, and OK accepts that.
        QCOMPARE(dialog.m_nArrangeMode, -1);
        QCOMPARE(dialog.m_nObjectScope, -1);

        // Queued only after the first DoModal has returned; any earlier and it would have fired in
        // the first run. The same dialog object is shown again.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.findChild<QRadioButton*>("1079")->click();
            QVERIFY(!dialog.m_editParameter->isReadOnly());
            dialog.m_editParameter->setText("7");
            dialog.findChild<QRadioButton*>("1077")->click();
            // Leaving mode 1079 locks the parameter but keeps its text, and OK still stores the 7.
            // The mode becomes 0 because 1077 is the first button of its group.
            QVERIFY(dialog.m_editParameter->isReadOnly());
            QCOMPARE(dialog.m_editParameter->text(), QStringLiteral("7"));
            NextDialog<CArrangeRectDlg>::ok(dialog);
        });
        QCOMPARE(dialog.DoModal(), int(platform::IDOK));
        QCOMPARE(dialog.m_nArrangeMode, 0);
        QCOMPARE(dialog.m_nParameter, 7);
    }

    // Bits without a box must survive OK. In the first row 0x42 gains 0x4 from box 1087 and
    // becomes 0x46; in the second the five boxes take 0x40F out of 0xC0F and 0x800 stays.
    void hotSpotInfo_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("toggle");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("expected");
        QTest::newRow("label keeps bit 64") << (64 | 0x2) << QStringList{"1087"} << true << (64 | 0x2 | 0x4);
        QTest::newRow("all off") << (0x40F | 0x800) << QStringList{"1080", "1081", "1087", "1088", "1089"} << true
                                 << 0x800;
        QTest::newRow("cancel") << 0x1 << QStringList{"1080"} << false << 0x1;
    }
    void hotSpotInfo()
    {
        QFETCH(int, flags);
        QFETCH(QStringList, toggle);
        QFETCH(bool, ok);
        QFETCH(int, expected);
        EditorRun run;
        QVERIFY(run.start());
        CPlanyxDoc* doc = run.active();
        DrawingControl& control = *doc->control();
        const int id = control.createObject(ObjectKind::Rectangle, 100, 100, 900, 900);
        control.setProperty(ObjectProperty::HotSpotFlags, flags);
        control.setTag(QStringLiteral("Pomp 1"));
        control.setProperty(ObjectProperty::Url, QStringLiteral("http://a/b"));
        control.setSelection({id});
        // With no current object, the dialog has to find its object through the selection.
        control.setCurrentObject(kNoObject);
        // Creating the object marked the document as modified. Without this reset the cancel row
        // could not show that the dialog left it alone.
        doc->SetModifiedFlag(false);
        QString shownTag;
        bool shownVisible = false;
        NextDialog<CInfoDlg> step([&](CInfoDlg& dialog) {
            shownTag = dialog.findChild<QPlainTextEdit*>("1082")->toPlainText();
            shownVisible = dialog.findChild<QCheckBox*>("1010")->isChecked();
            for (const QString& name : toggle)
                dialog.findChild<QCheckBox*>(name)->click();
            dialog.findChild<QPlainTextEdit*>("1082")->setPlainText("Pomp 2");
            dialog.findChild<QLineEdit*>("1083")->setText("https://c/d");
            ok ? NextDialog<CInfoDlg>::ok(dialog) : NextDialog<CInfoDlg>::cancel(dialog);
        });
        QVERIFY(run.command(CPlanyxDoc::ID_HOTSPOT_INFO));
        QCOMPARE(step.seen, 1);
        QCOMPARE(shownTag, QStringLiteral("Pomp 1"));
        QVERIFY(shownVisible);
        // Properties and tag are read from the current object, which was cleared above.
        control.setCurrentObject(id);
        QCOMPARE(control.property(ObjectProperty::HotSpotFlags).toInt(), expected);
        QCOMPARE(control.tag(), ok ? QStringLiteral("Pomp 2") : QStringLiteral("Pomp 1"));
        QCOMPARE(control.property(ObjectProperty::Url).toString(), ok ? "https://c/d" : "http://a/b");
        QCOMPARE(doc->IsModified(), ok);
    }

    // In the tag box Ctrl+Return starts a new line and plain Return presses OK. The expected
    // "a\nb" shows that the closing Return added no line of its own.
    void hotSpotEnterPressesOk()
    {
        CInfoDlg dialog;
        dialog.m_strObjectTag = QStringLiteral("a");
        QTimer::singleShot(0, &dialog, [&] {
            auto* tag = dialog.findChild<QPlainTextEdit*>("1082");
            tag->setFocus();
            // A text set by program leaves the cursor at its start, and the new line would land
            // before the "a".
            tag->moveCursor(QTextCursor::End);
            QTest::keyClick(tag, Qt::Key_Return, Qt::ControlModifier);
            QTest::keyClicks(tag, "b");
            QTest::keyClick(tag, Qt::Key_Return);
        });
        QCOMPARE(dialog.DoModal(), int(platform::IDOK));
        QCOMPARE(dialog.m_strObjectTag, QStringLiteral("a\nb"));
    }
};

QTEST_MAIN(TestDrawingDialogs)
#include "tst_drawingdialogs.moc"
