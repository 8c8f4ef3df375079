#pragma once

#include <QAbstractSpinBox>

// A read-only number box with its up-down control: the number changes only by stepping
// (buttons, arrow keys, wheel), runs from one end of the range to the other when stepped past
// it, and shows a value outside the range as it is until it is stepped.
class UpDownEdit : public QAbstractSpinBox
{
    Q_OBJECT
public:
    explicit UpDownEdit(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    int value() const { return m_value; }
    void setValue(int value);

    void stepBy(int steps) override;

    // Wide enough for the widest number of the range (and for the value shown, which a
    // settings file may put outside it), so a layout never cuts a digit off.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void valueChanged(int value);

protected:
    StepEnabled stepEnabled() const override;

private:
    int widestTextWidth() const;

    int m_value = 0;
    int m_minimum = 0;
    int m_maximum = 100;
};
