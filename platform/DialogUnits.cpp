/*
 * Measures a font once, in the constructor, and converts template places to pixels with the two
 * base units that gives. Fitting the texts uses no base units: it compares each widget's size hint
 * with its present geometry, so it has to run after the widgets have been placed and given their
 * texts and fonts.
 */
#include "platform/DialogUnits.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

namespace platform {
namespace {
constexpr int kTemplateBaseX = 6;
constexpr int kTemplateBaseY = 13;

// The alignment the text keeps when its control grows.
Qt::Alignment textAlignment(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->alignment();
    // Check boxes and radio buttons are abstract buttons too, but their text starts beside the
    // indicator, so they grow to the right.
    if (qobject_cast<const QAbstractButton*>(widget) && !widget->inherits("QCheckBox") &&
        !widget->inherits("QRadioButton"))
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

bool holdsText(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return !label->text().isEmpty() && !label->wordWrap() && label->pixmap().isNull();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return !button->text().isEmpty();
    return false;
}
} // namespace

DialogUnits::DialogUnits(const QFont& font)
{
    // The average of the letters, as the dialog manager measures a font.
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The 52 letters' width over 26 is twice the average, so adding 1 and halving rounds it: 338
    // pixels give 13, then 7. A small font never brings the form below the template's own size.
    m_baseX = std::max(kTemplateBaseX, (letters / 26 + 1) / 2);
    m_baseY = std::max(kTemplateBaseY, metrics.height());
}

QRect DialogUnits::rect(int x, int y, int width, int height) const
{
    // Multiplied before dividing, to keep the fraction: with a base of 7, 50 units are 350 / 4 =
    // 87 pixels.
    return QRect(x * m_baseX / 4, y * m_baseY / 8, width * m_baseX / 4, height * m_baseY / 8);
}

QSize DialogUnits::size(int width, int height) const
{
    return rect(0, 0, width, height).size();
}

QRect DialogUnits::pixels(const QRect& r) const
{
    const auto sx = [this](int v) { return v * m_baseX / kTemplateBaseX; };
    const auto sy = [this](int v) { return v * m_baseY / kTemplateBaseY; };
    return QRect(sx(r.x()), sy(r.y()), sx(r.width()), sy(r.height()));
}

void DialogUnits::fitTexts(QWidget* form)
{
    const QRect room = form->rect();
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        // A layout sets the geometry of its widgets itself and would undo a change made here.
        if (!holdsText(widget) || widget->parentWidget()->layout())
            continue;
        const QSize want = widget->sizeHint();
        QRect place = widget->geometry();
        if (want.width() > place.width()) {
            const int grow = want.width() - place.width();
            const Qt::Alignment align = textAlignment(widget);
            if (align & Qt::AlignRight)
                place.setLeft(place.left() - grow);
            else if (align & Qt::AlignHCenter)
                place.adjust(-grow / 2, 0, grow - grow / 2, 0);
            else
                place.setRight(place.right() + grow);
        }
        // Grows around the middle, the odd pixel going below: 5 missing pixels become 2 above and
        // 3 below.
        if (want.height() > place.height())
            place.adjust(0, -(want.height() - place.height()) / 2, 0,
                         (want.height() - place.height() + 1) / 2);
        // Inside the form: moved back where it would stand out.
        if (widget->parentWidget() == form) {
            // The left edge is put right last, so a text wider than the form still shows its
            // beginning.
            if (place.right() > room.right())
                place.moveRight(room.right());
            if (place.left() < room.left())
                place.moveLeft(room.left());
        }
        widget->setGeometry(place);
    }
}

} // namespace platform
