#pragma once

#include <QPlainTextEdit>

class UlvoView;

// The terminal's text: keys, characters and focus go to its view first, which decides whether
// the edit's own handling follows.
class UlvoEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit UlvoEdit(UlvoView* view);

    // The character code of a key press as the terminal's key table reads it; -1 for none.
    static int CharacterCode(const QKeyEvent& event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    UlvoView* m_view;
};
