#include "shell/UpDownEdit.h"

#include <QLineEdit>

UpDownEdit::UpDownEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    setWrapping(true);
    setAccelerated(false);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    lineEdit()->setReadOnly(true);
    lineEdit()->setText(QString::number(m_value));
}

void UpDownEdit::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
}

void UpDownEdit::setValue(int value)
{
    const bool changed = value != m_value;
    m_value = value;
    lineEdit()->setText(QString::number(m_value));
    if (changed)
        Q_EMIT valueChanged(m_value);
}

void UpDownEdit::stepBy(int steps)
{
    int v = m_value;
    for (; steps > 0; --steps)
        v = v >= m_maximum || v < m_minimum ? m_minimum : v + 1;
    for (; steps < 0; ++steps)
        v = v <= m_minimum || v > m_maximum ? m_maximum : v - 1;
    setValue(v);
}

QAbstractSpinBox::StepEnabled UpDownEdit::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}
