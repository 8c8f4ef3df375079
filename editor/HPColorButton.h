#pragma once

#include <QColor>
#include <QPushButton>

namespace vexdraw {

// A push button showing a colour instead of its caption. Clicking it offers the colour dialog
// with the button's colour; OK takes the chosen colour, Cancel keeps it.
class HPColorButton : public QPushButton
{
    Q_OBJECT
public:
    explicit HPColorButton(const QString& caption, QWidget* parent = nullptr);

    QColor m_crColor = Qt::black;
    void setColor(const QColor& colour);
    // The colour dialog; true when a colour was chosen.
    bool ChooseColor();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vexdraw
