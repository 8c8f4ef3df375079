/*
 * Works the editor's style bar, zoom bar, toolbar and colour button the way a user would, then
 * reads the outcome back from the drawing control, the widgets' fields and grabbed pixels. Every
 * test but the colour button's starts its own Drawing and reaches the bars through d.run.frame().
 * Choices go through pick(), and the tests check the selection and the defaults of new objects
 * separately, because one choice has to reach both. A modal colour dialog holds up the step that
 * opens it, so its NextDialog answer must exist before that step.
 */
#include "EditorFixture.h"

#include "drawing/DrawingControl.h"
#include "editor/CBackStyleButton.h"
#include "editor/CColorComboBox.h"
#include "editor/CMainFrame.h"
#include "editor/CStyleBar.h"
#include "editor/CZoomBar.h"
#include "editor/HPColorButton.h"
#include "platform/CToolBar.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace vexdraw;

namespace {

// Qt sends activated() only for a user's choice, not for setCurrentIndex(). The signal is
// therefore emitted by hand after the index has changed, so that slots reading currentIndex()
// already see the new entry.
void pick(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// If the property holds nothing that converts to a colour, value<QColor>() gives an invalid
// QColor, so a comparison with a real colour fails instead of passing by accident.
QColor selected(Drawing& d, ObjectProperty property)
{
    return d.control->targetProperty(ObjectTarget::Selection, property).value<QColor>();
}

QColor defaults(Drawing& d, ObjectProperty property)
{
    return d.control->targetProperty(ObjectTarget::NewObjects, property).value<QColor>();
}

// Picks "Overig" and answers the colour dialog: a colour, or Cancel when it is invalid.
void pickCustom(CColorComboBox* list, const QColor& answer, QColor* offered = nullptr)
{
    NextDialog<QColorDialog> step([&](QColorDialog& dialog) {
        // Read before setCurrentColor() below, which would overwrite the colour the dialog opened
        // with.
        if (offered)
            *offered = dialog.currentColor();
        if (answer.isValid()) {
            dialog.setCurrentColor(answer);
            dialog.accept();
        } else {
            dialog.reject();
        }
    });
    pick(list, CColorComboBox::kCustomEntry);
    // Proves that the custom entry really opened one dialog. A failing QCOMPARE returns from this
    // helper only; the calling test runs on but is still reported as failed.
    QCOMPARE(step.seen, 1);
}

} // namespace

class TestToolBars : public QObject
{
    Q_OBJECT

private slots:
    void styleBarAtStart()
    {
        Drawing d;
        QVERIFY(d.start());
        CStyleBar* bar = d.run.frame()->styleBar();
        const struct
        {
            CColorComboBox* list;
            const char* id;
            const char* label;
            const char* labelId;
            // The style bits are separate powers of two, one per list: 1 line, 2 fill, 4 text, 8
            // background. The entry is the table colour chosen at the start, 0 for black and 15
            // for white.
            int bit;
            int entry;
        } lists[]{{bar->lineList(), "410", "Lijn kleur :", "411", 1, 0},
                  {bar->fillList(), "420", "Vul kleur :", "421", 2, 15},
                  {bar->textList(), "460", "Tekst kleur :", "461", 4, 0},
                  {bar->backList(), "430", "Achtergrondkleur :", "431", 8, 15}};
        for (const auto& l : lists) {
            QCOMPARE(l.list->objectName(), QLatin1String(l.id));
            // Sixteen table colours take entries 0 to 15 and the custom entry follows at 16, where
            // the item data equals the index.
            QCOMPARE(l.list->count(), 17);
            QCOMPARE(l.list->itemData(16).toInt(), 16);
            QCOMPARE(l.list->styleBit(), l.bit);
            QCOMPARE(l.list->currentIndex(), l.entry);
            QCOMPARE(bar->findChild<QLabel*>(QLatin1String(l.labelId))->text(), QLatin1String(l.label));
        }
        QCOMPARE(bar->GetLineColor(), QColor(0, 0, 0));
        QCOMPARE(bar->GetFillColor(), QColor(255, 255, 255));
        QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("441"))->text(), QStringLiteral("Achtergrondstijl :"));
        CBackStyleButton* button = bar->backStyleButton();
        QCOMPARE(button->objectName(), QStringLiteral("440"));
        QCOMPARE(button->width(), button->height());
        QCOMPARE(bar->backStyle(), 0);
        QCOMPARE(CColorComboBox::ColorTable()[1], QColor(128, 0, 0));
        QCOMPARE(CColorComboBox::ColorTable()[8], QColor(192, 192, 192));
        // The colour dialog's custom colours start as sixteen greys.
        for (int i = 0; i < 16; ++i)
            QCOMPARE(QColorDialog::customColor(i), QColor(17 * i, 17 * i, 17 * i));
    }

    void tableColourGoesToSelectionAndDefaults()
    {
        Drawing d;
        QVERIFY(d.start());
        const int id = d.add(ObjectKind::Rectangle, 100, 100, 900, 900);
        d.control->setSelection({id});
        CStyleBar* bar = d.run.frame()->styleBar();
        // Entry 9 is pure red in the colour table. The rectangle was selected beforehand, so the
        // choice has an object to change as well as the defaults.
        pick(bar->lineList(), 9);
        QCOMPARE(selected(d, ObjectProperty::LineColor), QColor(255, 0, 0));
        QCOMPARE(defaults(d, ObjectProperty::LineColor), QColor(255, 0, 0));
        pick(bar->textList(), 4);
        QCOMPARE(selected(d, ObjectProperty::TextColor), QColor(0, 0, 128));
        // Only the list's own property changes.
        QCOMPARE(selected(d, ObjectProperty::FillColor), QColor(255, 255, 255));
        QCOMPARE(bar->lineList()->m_nSel, 9);
        // The closed list shows its colour.
        const QImage shown = bar->lineList()->grab().toImage();
        // Samples the middle row ten pixels from the left, inside the colour that the closed list
        // paints.
        QCOMPARE(shown.pixelColor(10, shown.height() / 2), QColor(255, 0, 0));
    }

    void customColourCancelledStillApplies()
    {
        Drawing d;
        QVERIFY(d.start());
        const int id = d.add(ObjectKind::Rectangle, 100, 100, 900, 900);
        d.control->setProperty(ObjectProperty::FillColor, QColor(1, 2, 3));
        d.control->setSelection({id});
        CStyleBar* bar = d.run.frame()->styleBar();
        QColor offered;
        // An invalid answer makes pickCustom() cancel. The dialog opens with the fill list's own
        // custom colour, white, and not with the 1, 2, 3 set on the control above. Cancelling
        // still applies that white to the selection.
        pickCustom(bar->fillList(), QColor(), &offered);
        QCOMPARE(offered, QColor(255, 255, 255));
        QCOMPARE(selected(d, ObjectProperty::FillColor), QColor(255, 255, 255));
        QCOMPARE(bar->fillList()->m_crCustom, QColor(255, 255, 255));
    }

    void eachListKeepsItsCustomColour()
    {
        Drawing d;
        QVERIFY(d.start());
        const int id = d.add(ObjectKind::Text, 100, 100, 900, 900);
        d.control->setSelection({id});
        CStyleBar* bar = d.run.frame()->styleBar();
        pickCustom(bar->textList(), QColor(10, 200, 30));
        QCOMPARE(selected(d, ObjectProperty::TextColor), QColor(10, 200, 30));
        QCOMPARE(bar->GetTextColor(), QColor(10, 200, 30));
        QColor offered;
        // The background list must not pick up the 10, 200, 30 just chosen in the text list: each
        // keeps its own m_crCustom, so white is offered here.
        pickCustom(bar->backList(), QColor(), &offered);
        QCOMPARE(offered, QColor(255, 255, 255));
        QCOMPARE(selected(d, ObjectProperty::BackgroundColor), QColor(255, 255, 255));
        // Back to the text list: its own colour is offered again.
        pickCustom(bar->textList(), QColor(), &offered);
        QCOMPARE(offered, QColor(10, 200, 30));
        const QImage shown = bar->textList()->grab().toImage();
        QCOMPARE(shown.pixelColor(10, shown.height() / 2), QColor(10, 200, 30));
    }

    void backStyleButtonTwice()
    {
        Drawing d;
        QVERIFY(d.start());
        const int id = d.add(ObjectKind::Text, 100, 100, 900, 900);
        d.control->setSelection({id});
        CBackStyleButton* button = d.run.frame()->styleBar()->backStyleButton();
        // Grabbed before the first click, to serve as the reference for the transparent look at
        // the end.
        const QImage transparent = button->grab().toImage();
        button->click();
        QCOMPARE(button->m_bOpaque, 1);
        QCOMPARE(d.control->targetProperty(ObjectTarget::Selection, ObjectProperty::BackgroundOpaque), QVariant(true));
        QCOMPARE(d.control->targetProperty(ObjectTarget::NewObjects, ObjectProperty::BackgroundOpaque), QVariant(true));
        const QImage opaque = button->grab().toImage();
        // The blue square is filled only while opaque.
        const QRect box = button->rect().adjusted(1, 0, -1, 0);
        const int dd = box.width() / 8;
        // The sample point follows the button's size. With a width of 26, for example, box starts
        // at x 1 and is 24 wide, dd is 3, and the point lies at x 1 + 3 + 2 = 6, just within the
        // square.
        const QPoint inside(box.left() + dd + 2, box.top() + dd + 2);
        QCOMPARE(opaque.pixelColor(inside), QColor(0, 0, 255));
        QVERIFY(transparent.pixelColor(inside) != QColor(0, 0, 255));
        button->click();
        QCOMPARE(button->m_bOpaque, 0);
        QCOMPARE(d.control->targetProperty(ObjectTarget::Selection, ObjectProperty::BackgroundOpaque), QVariant(false));
        // The whole picture is compared, so the second click has to bring back every pixel and not
        // only the one sampled above.
        QCOMPARE(button->grab().toImage(), transparent);
    }

    void hiddenMainToolBarLeavesBothBars()
    {
        Drawing d;
        QVERIFY(d.start());
        CMainFrame* frame = d.run.frame();
        QVERIFY(frame->mainToolBar()->isVisible());
        QVERIFY(d.run.command(CMainFrame::ID_VIEW_TOOLBAR));
        QVERIFY(!frame->mainToolBar()->isVisible());
        QVERIFY(frame->styleBar()->isVisible());
        QVERIFY(frame->zoomBar()->isVisible());
    }

    void zoomBox()
    {
        Drawing d;
        QVERIFY(d.start());
        CZoomBar* bar = d.run.frame()->zoomBar();
        QComboBox* box = bar->box();
        // Entries 0 to 12 are the fixed percentages; entry 13 holds whatever was typed or last
        // applied.
        QCOMPARE(box->count(), 14);
        QCOMPARE(box->itemText(0), QStringLiteral("10 %"));
        QCOMPARE(box->itemText(12), QStringLiteral("1000 %"));
        const QSizeF original = d.control->pixelSize();
        // Typing 150 rewrites the last entry without zooming.
        box->lineEdit()->setText(QStringLiteral("150"));
        QCOMPARE(box->itemText(13), QStringLiteral("150 %"));
        QCOMPARE(box->lineEdit()->text(), QStringLiteral("150"));
        // An empty display size counts as not zoomed, so either that or the original size passes
        // here.
        QCOMPARE(d.control->displaySize().isEmpty() ? original : d.control->displaySize(), original);
        // Choosing the typed entry is what applies it: 150 % makes the display size 1.5 times the
        // original pixel size.
        pick(box, 13);
        QCOMPARE(d.control->displaySize(), original * 1.5);
        QCOMPARE(box->currentIndex(), 13);
        QCOMPARE(box->itemText(13), QStringLiteral("150 %"));
        // abc is no number: an empty last entry.
        box->lineEdit()->setText(QStringLiteral("abc"));
        QCOMPARE(box->itemText(13), QString());
        QCOMPARE(d.control->displaySize(), original * 1.5);
        // Choosing 25 %: the last entry shows it too, and is selected.
        pick(box, 1);
        QCOMPARE(d.control->displaySize(), original * 0.25);
        QCOMPARE(box->itemText(1), QStringLiteral("25 %"));
        QCOMPARE(box->itemText(13), QStringLiteral("25 %"));
        // Although entry 1 was picked, the selection moves on to entry 13, so the box always rests
        // on the last entry after a choice.
        QCOMPARE(box->currentIndex(), 13);
        QCOMPARE(bar->GetZoomPercent(), 25);
    }

    void colourButton()
    {
        HPColorButton button(QStringLiteral("Kleur"));
        // The button is never shown, so its size is set by hand; the sample points below depend on
        // 60 by 24.
        button.resize(60, 24);
        button.setColor(QColor(0, 128, 128));
        const QImage shown = button.grab().toImage();
        QCOMPARE(shown.pixelColor(30, 12), QColor(0, 128, 128));
        QCOMPARE(shown.pixelColor(6, 12), QColor(0, 128, 128));
        // The colour fills the inside only: x 6 and x 30 lie within it, while x 2 belongs to the
        // edge.
        QVERIFY(shown.pixelColor(2, 12) != QColor(0, 128, 128));
        {
            // The inner block ends this answer before the next one is set up, so the two dialogs
            // cannot be mixed up.
            NextDialog<QColorDialog> cancel([](QColorDialog& d) {
                QCOMPARE(d.currentColor(), QColor(0, 128, 128));
                d.reject();
            });
            QVERIFY(!button.ChooseColor());
        }
        QCOMPARE(button.m_crColor, QColor(0, 128, 128));
        NextDialog<QColorDialog> ok([](QColorDialog& d) {
            d.setCurrentColor(QColor(200, 10, 10));
            d.accept();
        });
        QVERIFY(button.ChooseColor());
        QCOMPARE(button.m_crColor, QColor(200, 10, 10));
    }
};

QTEST_MAIN(TestToolBars)
#include "tst_toolbars.moc"
