/*
 * Paints a push button as a bevel with a block of colour on it, and opens a colour dialog on a
 * click. setColor stores the colour and asks for a repaint, so an accepted choice shows at once.
 */
#include "editor/HPColorButton.h"

#include <QColorDialog>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace vexdraw {

HPColorButton::HPColorButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    // Otherwise Enter in a dialog could open the colour dialog.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &HPColorButton::ChooseColor);
}

void HPColorButton::setColor(const QColor& colour)
{
    m_crColor = colour;
    update();
}

bool HPColorButton::ChooseColor()
{
    QColorDialog dialog(m_crColor, this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setColor(dialog.selectedColor());
    return true;
}

void HPColorButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    // The margins leave the edge of the bevel visible.
    painter.fillRect(rect().adjusted(5, 3, -5, -3), m_crColor);
}

} // namespace vexdraw
