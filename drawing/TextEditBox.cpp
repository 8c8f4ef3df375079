#include "drawing/TextEditBox.h"

#include <QKeyEvent>

namespace {

bool isEnter(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

TextEditBox::TextEditBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

bool TextEditBox::event(QEvent* event)
{
    // Enter and Escape are the box's while it has the focus, whatever the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isEnter(*key) || key->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void TextEditBox::keyPressEvent(QKeyEvent* event)
{
    if (isEnter(*event)) {
        if (event->modifiers() & Qt::ControlModifier)
            insertPlainText(QStringLiteral("\n"));
        else
            emit entered();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        emit escaped();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextEditBox::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A menu or another window taking the focus for a while ends nothing.
    if (m_endsOnLeaving && (event->reason() == Qt::MouseFocusReason || event->reason() == Qt::TabFocusReason ||
                            event->reason() == Qt::BacktabFocusReason))
        emit entered();
}
