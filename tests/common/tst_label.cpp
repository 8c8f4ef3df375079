/*
 * Tests CLabel as a Qt widget: the colour and font setters have to reach the palette, the font and
 * the painted pixels, and link mode decides whether a left click emits linkClicked. Each test
 * builds its own label, so the two share no state. The click test changes link mode and the
 * enabled state in turn while one signal spy keeps counting.
 */
#include "common/CLabel.h"

#include <QSignalSpy>
#include <QTest>

class TestLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void looks()
    {
        CLabel label;
        QCOMPARE(label.GetBkColor(), CLR_DEFAULT);
        label.SetText("Vorozi is actief").SetTextColor(RGB(0, 0, 255)).SetFontBold(true);
        QCOMPARE(label.text(), QString("Vorozi is actief"));
        QCOMPARE(label.GetTextColor(), RGB(0, 0, 255));
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(label.font().bold());
        label.SetFontUnderline(true);
        QVERIFY(label.font().underline());
        QVERIFY(label.font().bold());

        label.SetBkColor(RGB(10, 20, 30));
        QCOMPARE(label.GetBkColor(), RGB(10, 20, 30));
        QVERIFY(label.autoFillBackground());
        QCOMPARE(label.palette().color(QPalette::Window), QColor(10, 20, 30));
        // Grabbing paints the label into an image, so the colour is checked as drawn and not just
        // as stored.
        const QImage shown = label.grab().toImage();
        QCOMPARE(shown.pixelColor(1, 1), QColor(10, 20, 30));
    }

    void linkNotifiesParent()
    {
        CLabel label;
        label.SetDlgCtrlID(1533);
        label.resize(80, 20);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QSignalSpy clicked(&label, &CLabel::linkClicked);

        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);

        label.SetLink(true, true).SetLinkCursor(QCursor(Qt::PointingHandCursor));
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(&label, Qt::LeftButton);
        QTest::mouseClick(&label, Qt::RightButton);
        // Only the left click counts, and the signal carries the control ID 1533.
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), 1533);

        label.setEnabled(false);
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);

        label.setEnabled(true);
        // Leaving link mode also has to take back the hand cursor.
        label.SetLink(false, true);
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
    }
};

QTEST_MAIN(TestLabel)
#include "tst_label.moc"
