#pragma once

#include <QColor>
#include <QComboBox>
#include <array>

namespace vexdraw {

// A colour list of the style bar: the sixteen colours of the table and "Overig", the list's
// own custom colour. A choice is applied to the active drawing through the main window with
// the list's style bit; "Overig" first offers the colour dialog.
class CColorComboBox : public QComboBox
{
    Q_OBJECT
public:
    static constexpr int kColors = 16;
    static constexpr int kCustomEntry = 16;
    static const std::array<QColor, kColors>& ColorTable();

    explicit CColorComboBox(QWidget* parent = nullptr);

    void SetStyleBit(int bit) { m_nStyleBit = bit; }
    int styleBit() const { return m_nStyleBit; }
    // The colour the list stands at: a table colour, else the custom colour.
    QColor color() const;
    // What an entry shows: its table colour, or the custom colour for "Overig".
    QColor entryColor(int entry) const;
    void OnSelchange();

    int m_nStyleBit = 0;
    int m_nSel = -1;
    QColor m_crCustom = Qt::white;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Draws one entry of a colour list into the rectangle: the colour, and for "Overig" the word.
void DrawColorEntry(QPainter& painter, const QRect& rect, const QColor& colour, bool custom, const QFont& font);

} // namespace vexdraw
