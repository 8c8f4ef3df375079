/*
 * Offers a fixed colour table plus one custom colour and sends each choice to the drawing through
 * the main window. Rows and entries have the same numbers, so the current index leads through
 * entryColor straight to a colour. The delegate paints the rows of the open list and paintEvent
 * the closed box; both use DrawColorEntry and so look alike.
 */
#include "editor/CColorComboBox.h"

#include "editor/CMainFrame.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace vexdraw {

namespace {

// Paints a row from its entry number; it asks the list for the colour at each paint, so a new
// custom colour needs no change to the items.
class ColorEntryDelegate : public QStyledItemDelegate
{
public:
    explicit ColorEntryDelegate(CColorComboBox* list) : QStyledItemDelegate(list), m_list(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int entry = index.data(Qt::UserRole).toInt();
        // The highlight goes first: the colour is drawn one pixel smaller on each side, which
        // leaves a selected row with a frame.
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.highlight());
        DrawColorEntry(*painter, option.rect.adjusted(0, 1, 0, -1), m_list->entryColor(entry),
                       entry >= CColorComboBox::kCustomEntry, m_list->font());
    }

private:
    CColorComboBox* m_list;
};

} // namespace

const std::array<QColor, CColorComboBox::kColors>& CColorComboBox::ColorTable()
{
    static const std::array<QColor, kColors> table{
        QColor(0, 0, 0),       QColor(128, 0, 0),   QColor(0, 128, 0),   QColor(128, 128, 0),
        QColor(0, 0, 128),     QColor(128, 0, 128), QColor(0, 128, 128), QColor(128, 128, 128),
        QColor(192, 192, 192), QColor(255, 0, 0),   QColor(0, 255, 0),   QColor(255, 255, 0),
        QColor(0, 0, 255),     QColor(255, 0, 255), QColor(0, 255, 255), QColor(255, 255, 255)};
    return table;
}

CColorComboBox::CColorComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new ColorEntryDelegate(this));
    // The limit is inclusive: rows 0 to 15 are the table and row 16 is the custom entry.
    for (int i = 0; i <= kCustomEntry; ++i)
        addItem(QStringLiteral(" "), i);
    setMaxVisibleItems(kCustomEntry + 1);
    // activated reports a user's choice even when the row stays the same, so the custom entry can
    // be picked again to change its colour; setting the index from code applies nothing.
    connect(this, qOverload<int>(&QComboBox::activated), this, &CColorComboBox::OnSelchange);
}

// A number outside the table gives the custom colour, and so does -1, when no row is current.
QColor CColorComboBox::entryColor(int entry) const
{
    return entry >= 0 && entry < kColors ? ColorTable()[std::size_t(entry)] : m_crCustom;
}

QColor CColorComboBox::color() const
{
    return entryColor(currentIndex());
}

void CColorComboBox::OnSelchange()
{
    const int selected = currentIndex();
    if (selected < 0)
        return;
    m_nSel = selected;
    if (selected >= kCustomEntry) {
        QColorDialog dialog(m_crCustom, this);
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        if (dialog.exec() == QDialog::Accepted) {
            m_crCustom = dialog.selectedColor();
            // The index may not have changed, so the new colour asks for its own repaint.
            update();
        }
    }
    // Also after Cancel: the list's colour goes to the drawing.
    if (auto* frame = qobject_cast<CMainFrame*>(window()))
        frame->ApplyStyleToDrawing(unsigned(m_nStyleBit), nullptr);
}

// The style draws the frame and the arrow; the colour then fills the field where the text would
// stand. With no current row the field stays empty.
void CColorComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (currentIndex() >= 0)
        DrawColorEntry(painter, field, color(), currentIndex() >= kCustomEntry, font());
}

void DrawColorEntry(QPainter& painter, const QRect& rect, const QColor& colour, bool custom, const QFont& font)
{
    // The delegate's painter is shared with other rows, so pen, brush and font must be restored at
    // the end.
    painter.save();
    const QRect box = rect.adjusted(1, 0, -1, 0);
    painter.setPen(QPen(colour, 1));
    painter.setBrush(colour);
    // A one pixel pen reaches one pixel past the rectangle's width and height, hence the smaller
    // rectangle.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (custom) {
        const QRect inner = box.adjusted(1, 1, -1, -1);
        QFont word = font;
        // The word is as high as the field: a rect of 18 pixels gives 16. A pixel size must be
        // above zero, also for a very flat rect.
        word.setPixelSize(std::max(1, inner.height()));
        painter.setFont(word);
        // Readable on any custom colour.
        painter.setPen(colour.lightness() < 128 ? Qt::white : Qt::black);
        painter.drawText(inner, Qt::AlignCenter, QStringLiteral("Overig"));
    }
    painter.restore();
}

} // namespace vexdraw
