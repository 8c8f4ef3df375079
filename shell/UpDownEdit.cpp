/*
 * Keeps an integer outside the spin box's own text handling: the line edit is read-only and merely
 * displays m_value. Stepping goes through stepBy, which wraps within the range and hands the
 * result to setValue, and setValue alone emits valueChanged. The size hints are built from the
 * widest number that can appear.
 */
#include "shell/UpDownEdit.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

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
    updateGeometry();
}

void UpDownEdit::setValue(int value)
{
    const bool changed = value != m_value;
    const int widthBefore = widestTextWidth();
    m_value = value;
    lineEdit()->setText(QString::number(m_value));
    // The hint depends on the text width, so going from 100 to a value of 1000 needs a new layout,
    // while 5 to 6 normally does not.
    if (widestTextWidth() != widthBefore)
        updateGeometry();
    if (changed)
        Q_EMIT valueChanged(m_value);
}

void UpDownEdit::stepBy(int steps)
{
    int v = m_value;
    // With a range of 0 to 100, stepping up from 100, 150 or -5 gives 0, and stepping down from 0,
    // -5 or 150 gives 100.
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

int UpDownEdit::widestTextWidth() const
{
    const QFontMetrics metrics = lineEdit()->fontMetrics();
    int width = 0;
    for (int v : {m_minimum, m_maximum, m_value})
        width = std::max(width, metrics.horizontalAdvance(QString::number(v)));
    return width;
}

QSize UpDownEdit::minimumSizeHint() const
{
    ensurePolished();
    // The line edit's own margins (2 pixels a side), its text margins and room for the cursor.
    const QMargins margins = lineEdit()->textMargins();
    const int width = widestTextWidth() + 2 * 2 + margins.left() + margins.right() + 2;
    const QSize contents(width, lineEdit()->minimumSizeHint().height());
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, contents, this);
}

QSize UpDownEdit::sizeHint() const
{
    return minimumSizeHint().expandedTo(QSize(0, QAbstractSpinBox::sizeHint().height()));
}
