/*
 * Exercises a drawing's settings dialog and its fill pattern command from the menu command through
 * to the resulting state. A test prepares the document or control, queues an answer for the dialog
 * to come, and then issues the command, in that order, because the dialog opens and closes inside
 * the command call. What was written back is read from the control and the document, and in some
 * tests also from pixels of an exported PNG or from a saved and reopened page file. Each test
 * builds its own Drawing, so nothing carries over between tests or data rows.
 */
#include "EditorFixture.h"

#include "drawing/DrawingControl.h"
#include "editor/CSettingsDlg.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using namespace vexdraw;

namespace {

// Finds a control by the numeric id used as its object name. findChild gives null when the name or
// the type W doesn't match, and callers dereference the result at once, so W has to fit the real
// widget class.
template <class W>
W* child(QDialog& dialog, const char* id)
{
    return dialog.findChild<W*>(QLatin1String(id));
}

} // namespace

class TestDrawingSettings : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with the slot of the same name without _data and runs that slot once per
    // row. Both rows make the same edits and differ only in how the dialog is closed.
    void settingsShownAndWritten_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }
    void settingsShownAndWritten()
    {
        QFETCH(bool, ok);
        Drawing d;
        QVERIFY(d.start());
        // The control is dereferenced only after start() has been verified.
        DrawingControl& c = *d.control;
        PageSettings given = c.settings();
        given.gridShown = true;
        given.gridAlign = false;
        given.gridWidth = 40;
        given.gridHeight = 30;
        given.markerSize = 7;
        given.gradient = 2;
        c.setSettings(given);
        // Outline moving is left out of the flags, so "1052" must appear checked. The box is the
        // inverse of that flag, just as "1010" is the inverse of refresh mode 1.
        c.setEditFlags(kEditPointsByClicks);
        c.setRefreshMode(1);
        // The checks in this lambda run while the dialog is open. A failing QVERIFY or QCOMPARE
        // leaves only the lambda, not the test function.
        NextDialog<CSettingsDlg> step([&](CSettingsDlg& dialog) {
            // Shown: full drag (bit 8 clear), slow refresh, the grid.
            QVERIFY(child<QCheckBox>(dialog, "1052")->isChecked());
            QVERIFY(!child<QCheckBox>(dialog, "1010")->isChecked());
            QVERIFY(child<QCheckBox>(dialog, "1053")->isChecked());
            QVERIFY(!child<QCheckBox>(dialog, "1054")->isChecked());
            QCOMPARE(child<QLineEdit>(dialog, "1055")->text(), QStringLiteral("40"));
            QCOMPARE(child<QLineEdit>(dialog, "1056")->text(), QStringLiteral("30"));
            QCOMPARE(child<QLineEdit>(dialog, "1057")->text(), QStringLiteral("7"));
            // The background section is never shown.
            for (const char* id : {"1059", "1060", "1061", "1062", "1063", "1064"})
                QVERIFY2(!dialog.findChild<QWidget*>(QLatin1String(id))->isVisible(), id);
            QCOMPARE(child<QComboBox>(dialog, "1064")->currentIndex(), 2);
            // The placement list is offset by one from m_nBackgroundPos: -1 is index 0, and 7
            // would be index 8.
            QCOMPARE(child<QComboBox>(dialog, "1060")->currentIndex(), 0);
            // Every value is changed from what was shown, so OK must write them all and Cancel
            // must discard them all.
            child<QCheckBox>(dialog, "1052")->setChecked(false);
            child<QCheckBox>(dialog, "1010")->setChecked(true);
            child<QCheckBox>(dialog, "1053")->setChecked(false);
            child<QCheckBox>(dialog, "1054")->setChecked(true);
            child<QLineEdit>(dialog, "1055")->setText(QStringLiteral("25"));
            child<QLineEdit>(dialog, "1056")->setText(QStringLiteral("100"));
            child<QLineEdit>(dialog, "1057")->setText(QStringLiteral("9.5"));
            ok ? NextDialog<CSettingsDlg>::ok(dialog) : NextDialog<CSettingsDlg>::cancel(dialog);
        });
        QVERIFY(d.run.command(CPlanyxDoc::ID_SETTINGS));
        // Proves the handler ran exactly once; without it, a dialog that never opened would skip
        // the checks above unnoticed.
        QCOMPARE(step.seen, 1);
        const PageSettings now = c.settings();
        if (!ok) {
            QCOMPARE(now, given);
            QCOMPARE(c.editFlags(), kEditPointsByClicks);
            QCOMPARE(c.refreshMode(), 1);
            return;
        }
        // Unchecking "1052" adds the outline flag while the existing edit flag must survive, and
        // checking "1010" turns refresh mode 1 into 0.
        QCOMPARE(c.editFlags(), kEditPointsByClicks | kEditOutlineMoving);
        QCOMPARE(c.refreshMode(), 0);
        QVERIFY(!now.gridShown);
        QVERIFY(now.gridAlign);
        QCOMPARE(now.gridWidth, 25.0);
        QCOMPARE(now.gridHeight, 100.0);
        QCOMPARE(now.markerSize, 9.5);
        // The hidden background controls are written back too, so OK must leave these values as
        // they were.
        QCOMPARE(now.gradient, 2);
        QCOMPARE(now.backgroundColour, given.backgroundColour);
        QCOMPARE(now.pictureColour, given.pictureColour);
        QCOMPARE(d.doc->m_nBackgroundPos, -1);
    }

    // With an empty grid width, OK shows one message and leaves the dialog open. The handler must
    // then cancel so that the command can return, and the width stays at its starting 50.
    void emptiedGridBoxKeepsTheDialogOpen()
    {
        Drawing d;
        QVERIFY(d.start());
        platform::MessageBoxScript boxes;
        bool stillOpen = false;
        NextDialog<CSettingsDlg> step([&](CSettingsDlg& dialog) {
            child<QLineEdit>(dialog, "1055")->clear();
            NextDialog<CSettingsDlg>::ok(dialog);
            stillOpen = dialog.isVisible();
            NextDialog<CSettingsDlg>::cancel(dialog);
        });
        QVERIFY(d.run.command(CPlanyxDoc::ID_SETTINGS));
        QVERIFY(stillOpen);
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(d.control->settings().gridWidth, 50.0);
    }

    // The hidden section still carries the placement and file; a new file is loaded behind the
    // drawing and goes with it into the page file.
    void backgroundPictureSavedAndLoaded()
    {
        Drawing d;
        QVERIFY(d.start());
        const QString picture = d.run.path("achter.png");
        QVERIFY(writePicture(picture, QColor(0, 200, 0), "PNG", {40, 20}));
        d.doc->m_nBackgroundPos = 7;
        NextDialog<CSettingsDlg> step([&](CSettingsDlg& dialog) {
            QCOMPARE(child<QComboBox>(dialog, "1060")->currentIndex(), 8);
            // The file box accepts typing because a placement is set; with placement -1 it is
            // read-only.
            QVERIFY(!child<QLineEdit>(dialog, "1059")->isReadOnly());
            child<QLineEdit>(dialog, "1059")->setText(picture);
            NextDialog<CSettingsDlg>::ok(dialog);
        });
        QVERIFY(d.run.command(CPlanyxDoc::ID_SETTINGS));
        QCOMPARE(d.doc->m_strBackgroundFile, picture);
        QCOMPARE(d.control->settings().backgroundPicture.size(), QSize(40, 20));
        QCOMPARE(d.control->settings().backgroundPlacement, 7);
        // Centred on the 1000 x 590 page: green in the middle, the page's colour at the corner.
        const QString png = d.run.path("shown.png");
        QVERIFY(d.control->exportPicture(png, PictureFormat::Png));
        QImage shown(png);
        QCOMPARE(shown.pixelColor(500, 295), QColor(0, 200, 0));
        QCOMPARE(shown.pixelColor(5, 5), d.control->settings().pictureColour);

        const QString path = d.run.path("plan.mdp");
        QVERIFY(d.doc->DoSave(path));
        auto* opened = qobject_cast<CPlanyxDoc*>(d.run.app->OpenDocumentFile(path));
        // A distinct document shows that the settings below come from the file and not from the
        // one still open.
        QVERIFY(opened && opened != d.doc);
        const PageSettings read = opened->control()->settings();
        QCOMPARE(read.backgroundPlacement, 7);
        // QImage equality also compares the pixel format, which may change on the way through the
        // file, so both sides are converted to RGB32 first.
        QCOMPARE(read.backgroundPicture.convertToFormat(QImage::Format_RGB32),
                 d.control->settings().backgroundPicture.convertToFormat(QImage::Format_RGB32));
    }

    void backgroundPlacementNoneDropsThePicture()
    {
        Drawing d;
        QVERIFY(d.start());
        const QString picture = d.run.path("achter.png");
        QVERIFY(writePicture(picture, QColor(0, 200, 0), "PNG"));
        // A picture is loaded first so that there is something for OK to remove; otherwise the
        // final null check would pass without proving anything.
        QVERIFY(d.doc->LoadBackgroundPicture(picture));
        d.doc->m_nBackgroundPos = -1;
        d.doc->m_strBackgroundFile = picture;
        NextDialog<CSettingsDlg> step([&](CSettingsDlg& dialog) {
            // "Geen": the box is emptied and read-only, "..." disabled.
            QCOMPARE(child<QLineEdit>(dialog, "1059")->text(), QString());
            QVERIFY(child<QLineEdit>(dialog, "1059")->isReadOnly());
            QVERIFY(!dialog.findChild<QWidget*>(QStringLiteral("1061"))->isEnabled());
            NextDialog<CSettingsDlg>::ok(dialog);
        });
        QVERIFY(d.run.command(CPlanyxDoc::ID_SETTINGS));
        QCOMPARE(d.doc->m_strBackgroundFile, QString());
        QVERIFY(d.control->settings().backgroundPicture.isNull());
    }

    void unreadableBackgroundIsTold()
    {
        Drawing d;
        QVERIFY(d.start());
        const QString bad = d.run.path("kapot.png");
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("geen plaatje");
        // Closing flushes the text to disk before the loader reads it.
        file.close();
        platform::MessageBoxScript boxes;
        QVERIFY(!d.doc->LoadBackgroundPicture(bad));
        QCOMPARE(boxes.shown().size(), 1);
        QVERIFY(d.control->settings().backgroundPicture.isNull());
    }

    void fillPattern_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("selection") << true << true;
        QTest::newRow("new objects") << false << true;
        QTest::newRow("cancel") << true << false;
    }
    void fillPattern()
    {
        QFETCH(bool, selected);
        QFETCH(bool, chosen);
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        const QString bmp = d.run.path("raster.bmp");
        QVERIFY(writePicture(bmp, QColor(200, 0, 0), "BMP", {8, 8}));
        const int id = d.add(ObjectKind::Rectangle, 1000, 1000, 3000, 3000);
        c.setProperty(ObjectProperty::FillStyle, kFillSolid);
        c.setSelection(selected ? QList<int>{id} : QList<int>{});
        // The cancel row answers the file dialog with a null string instead of a path.
        platform::FileDialogScript files({chosen ? bmp : QString()});
        QVERIFY(d.run.command(CPlanyxDoc::ID_FILL_PATTERN));
        QCOMPARE(files.asked().size(), 1);
        QVERIFY(files.asked().front().filter.contains(QStringLiteral("*.bmp")));
        // The check mark is read after an update pass and before setCurrentObject, so it reflects
        // the selection as the command left it.
        d.run.frame()->RunUpdatePass();
        QCOMPARE(d.run.frame()->commandAction(CPlanyxDoc::ID_FILL_PATTERN)->isChecked(), chosen);
        // property() is read for the current object, and in the row without a selection there is
        // none until this call.
        c.setCurrentObject(id);
        if (!chosen) {
            QCOMPARE(c.property(ObjectProperty::FillStyle).toInt(), kFillSolid);
            return;
        }
        if (!selected) {
            // New objects get the pattern.
            const int drawn = d.add(ObjectKind::Ellipse, 4000, 1000, 6000, 3000);
            c.setCurrentObject(drawn);
            QCOMPARE(c.property(ObjectProperty::FillStyle).toInt(), kFillPattern);
            return;
        }
        QCOMPARE(c.property(ObjectProperty::FillStyle).toInt(), kFillPattern);
        const QString png = d.run.path("shown.png");
        QVERIFY(c.exportPicture(png, PictureFormat::Png));
        // The sampled pixel must fall inside the rectangle, so move the two together. The bitmap
        // is one plain colour, so the alignment of the tiles doesn't matter.
        QCOMPARE(QImage(png).pixelColor(200, 200), QColor(200, 0, 0));
        // The pattern goes with the drawing.
        const QString path = d.run.path("raster.mdp");
        QVERIFY(d.doc->DoSave(path));
        auto* opened = qobject_cast<CPlanyxDoc*>(d.run.app->OpenDocumentFile(path));
        QVERIFY(opened);
        // This export overwrites the earlier PNG, so the second sample shows the reopened
        // document's drawing.
        QVERIFY(opened->control()->exportPicture(png, PictureFormat::Png));
        QCOMPARE(QImage(png).pixelColor(200, 200), QColor(200, 0, 0));
    }
};

// Supplies main() and the application object that widgets need. The .moc include follows because a
// Q_OBJECT class is defined in this .cpp, and the test slots are found through its meta-object.
QTEST_MAIN(TestDrawingSettings)
#include "tst_drawingsettings.moc"
