#pragma once

#include <QPlainTextEdit>

// A text box for texts of several lines where Enter ends the typing: Ctrl+Enter starts a new
// line, Escape gives it up.
class TextEditBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TextEditBox(QWidget* parent = nullptr);
    // Leaving the box by a click or Tab elsewhere then counts as Enter.
    void setEndsOnLeaving(bool ends) { m_endsOnLeaving = ends; }

signals:
    void entered();
    void escaped();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_endsOnLeaving = false;
};
