#include "EditorFixture.h"

#include "drawing/DrawingControl.h"
#include "editor/CExpoptDlg.h"
#include "editor/CPicoptDlg.h"
#include "editor/CPlanyxDoc.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QtTest>

using namespace vexdraw;

namespace {

quint32 optionsOf(DrawingControl& control, unsigned command)
{
    return command == CPlanyxDoc::ID_DRAWING_OPTIONS ? control.settings().pictureOptions
                                                     : control.exportSettings().outputOptions;
}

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
        setOptions(control, command, given);
        int seen = 0;
        QStringList wrong;
        if (command == CPlanyxDoc::ID_DRAWING_OPTIONS)
            runOptions<CPicoptDlg>(run, command, toggle, ok, &seen, &wrong);
        else
            runOptions<CExpoptDlg>(run, command, toggle, ok, &seen, &wrong);
        QCOMPARE(seen, 1);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
        QCOMPARE(optionsOf(control, command), expected);
    }

    void optionBoxesShowTheBits()
    {
        CPicoptDlg dialog;
        dialog.SetBits(0x10 | 0x800 | 0x4000);
        QVERIFY(dialog.m_bDrawingBackground);
        QVERIFY(dialog.m_bFoxProForm);
        QVERIFY(dialog.m_bConvertRotated);
        QVERIFY(!dialog.m_bSolidMetafile);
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
        CExpoptDlg expopt;
        QStringList shown;
        for (QCheckBox* box : expopt.findChildren<QCheckBox*>())
            shown.append(box->text());
        QCOMPARE(shown, texts);
    }
};

QTEST_MAIN(TestDrawingDialogs)
#include "tst_drawingdialogs.moc"
