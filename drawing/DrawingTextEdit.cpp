// Typing the text of a text object where it stands.
#include "drawing/DrawingControl.h"

#include "drawing/DrawingItem.h"
#include "drawing/TextEditBox.h"

#include <QGraphicsScene>
#include <QScrollBar>

namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;
// The box is at least this large, so that an empty or a small text can be typed.
constexpr int kMinimumWidth = 60;
constexpr int kMinimumHeight = 24;

} // namespace

bool DrawingControl::editText(int id)
{
    DrawingObject* object = m_page.find(id);
    if (m_mode != DrawingMode::Edit || !object || object->kind() != ObjectKind::Text)
        return false;
    startTextEdit(id, false);
    return true;
}

void DrawingControl::startTextEdit(int id, bool isNew)
{
    finishTextEdit(true);
    DrawingObject* object = m_page.find(id);
    if (!object)
        return;
    m_textObject = id;
    m_textIsNew = isNew;
    m_holdUndo = isNew;
    auto* box = new TextEditBox(viewport());
    box->setEndsOnLeaving(true);
    m_textBox = box;
    // The object's font at the size the page shows now.
    QFont font(object->property(ObjectProperty::FontName).toString());
    const double zoom = transform().m11() * m_page.unitsPerPixelX();
    font.setPixelSize(std::max(1, qRound(object->property(ObjectProperty::FontSize).toDouble() * kPixelsPerPoint * zoom)));
    font.setBold(object->property(ObjectProperty::Bold).toBool());
    font.setItalic(object->property(ObjectProperty::Italic).toBool());
    font.setUnderline(object->property(ObjectProperty::Underline).toBool());
    font.setStrikeOut(object->property(ObjectProperty::Strikethrough).toBool());
    box->setFont(font);
    box->setPlainText(object->savedText());
    box->selectAll();
    QRect place = mapFromScene(object->rect()).boundingRect();
    place.setWidth(std::max(place.width(), kMinimumWidth));
    place.setHeight(std::max(place.height(), kMinimumHeight));
    box->setGeometry(place.intersected(viewport()->rect()).isEmpty() ? QRect(QPoint(0, 0), place.size()) : place);
    connect(box, &TextEditBox::entered, this, [this] { finishTextEdit(true); });
    connect(box, &TextEditBox::escaped, this, [this] { finishTextEdit(false); });
    box->show();
    box->setFocus(Qt::OtherFocusReason);
}

void DrawingControl::finishTextEdit(bool keep)
{
    if (!m_textBox)
        return;
    TextEditBox* box = m_textBox;
    m_textBox = nullptr;
    const QString text = box->toPlainText();
    const bool focused = box->hasFocus();
    box->hide();
    box->deleteLater();
    const int id = m_textObject;
    const bool isNew = m_textIsNew;
    m_textObject = kNoObject;
    m_textIsNew = false;
    m_holdUndo = false;
    if (focused)
        setFocus(Qt::OtherFocusReason);
    if (!m_page.find(id))
        return;
    m_current = id;
    if (isNew && (!keep || text.isEmpty())) {
        // A new text without a text is no object: it goes, and leaves no undo step.
        setSelection({});
        deleteCurrent();
        return;
    }
    if (keep)
        setText(text);
}
