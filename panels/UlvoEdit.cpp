/*
 * Passes keyboard and focus events of a text editor to UlvoView, which decides what the editor
 * itself may still handle. A key press goes through PrepareInput, OnKeyDown and then OnChar, and
 * reaches the base editor only if the view allows it or the key has no character code.
 */
#include "panels/UlvoEdit.h"

#include "panels/UlvoView.h"
#include "platform/Win1252.h"

#include <QKeyEvent>
#include <QMenu>

UlvoEdit::UlvoEdit(UlvoView* view) : QPlainTextEdit(view), m_view(view)
{
    setObjectName(QStringLiteral("UlvoEdit"));
    // What the terminal inserts cannot be undone.
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

int UlvoEdit::CharacterCode(const QKeyEvent& event)
{
    const int key = event.key();
    // Control with a letter gives codes 1 to 26, so Ctrl+C gives 3. This comes before the switch
    // and the text test, which turns other Control combinations into -1.
    if ((event.modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    switch (key) {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Tab:
        return 0x09;
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty() || (event.modifiers() & Qt::ControlModifier))
        return -1;
    return static_cast<signed char>(platform::toWin1252(text.at(0)));
}

void UlvoEdit::keyPressEvent(QKeyEvent* event)
{
    m_view->PrepareInput();
    // When OnKeyDown returns false the key is dropped: neither OnChar nor the editor sees it.
    if (m_view->OnKeyDown(event->key())) {
        const int code = CharacterCode(*event);
        if (code < 0 || event->key() == Qt::Key_Control || event->key() == Qt::Key_Down
            || event->key() == Qt::Key_Insert) {
            QPlainTextEdit::keyPressEvent(event);
            return;
        }
        // A true result lets the editor process the key as well; otherwise the view has dealt with
        // it alone.
        if (m_view->OnChar(code, event->key() == Qt::Key_Backspace))
            QPlainTextEdit::keyPressEvent(event);
    }
}

void UlvoEdit::keyReleaseEvent(QKeyEvent* event)
{
    m_view->OnKeyUp(event->key());
    QPlainTextEdit::keyReleaseEvent(event);
}

void UlvoEdit::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    m_view->OnSetFocus();
}

void UlvoEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A menu or a dialog of our own takes the focus only for a moment.
    if (event->reason() != Qt::PopupFocusReason)
        m_view->OnKillFocus();
}

void UlvoEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // Menu 295: "Afsluiten" with its one item.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("295"));
    QMenu* popup = menu.addMenu(QStringLiteral("Afsluiten"));
    QAction* close = popup->addAction(QStringLiteral("Afsluiten"));
    close->setObjectName(QString::number(UlvoView::ID_CLOSE));
    // exec below blocks until the menu closes, so the local menu outlives its use.
    QObject::connect(close, &QAction::triggered, m_view, [view = m_view] { view->OnCmdMsg(UlvoView::ID_CLOSE); });
    popup->exec(event->globalPos());
}
