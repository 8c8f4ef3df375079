#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QString>

// An edit box for one number: it keeps a range and a format ("%.Nf"), takes no letter keys
// (the editing shortcuts with Ctrl still work), takes a pasted text only when it is a number,
// and when it loses the focus it reads its text as a number, clamps it into the range (0 is
// never clamped) and shows it again in its format.
class CNumEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CNumEdit(QWidget* parent = nullptr);
    ~CNumEdit() override;

    // Only "%.Nf" with N from 0 to 9 is taken; any other text keeps the format as it was and
    // gives false. The text shown is not rewritten.
    bool SetFormat(const QString& format);
    QString GetFormat() const { return m_Format; }
    CNumEdit& SetRange(int minimum, int maximum);
    CNumEdit& SetRange(double minimum, double maximum);
    double GetMinimum() const { return m_Minimum; }
    double GetMaximum() const { return m_Maximum; }
    // The value clamped into the range, shown in the format.
    void SetValue(double value);
    // The text read as a number, neither clamped nor checked.
    double GetValue() const;
    // The operator left no number: the box is empty, or shows the 0 that leaving it empty gave.
    bool IsBlank() const;
    QString GetText() const { return text(); }

    // As the C library reads a number: leading blanks skipped, up to the first character that
    // belongs to no decimal number; 0 for a text without one.
    static double ReadNumber(const QString& text);
    // A plain decimal number, as it can be typed: sign, digits, decimal point, nothing else.
    static bool IsNumberText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Paste(QClipboard::Mode mode);
    double Clamped(double value) const;
    QString Formatted(double value) const;

    double m_Minimum = -2147483648.0;
    double m_Maximum = 2147483647.0;
    QString m_Format = QStringLiteral("%.0f");
    int m_Decimals = 0;
    bool m_LeftEmpty = false;
    bool m_Leaving = false;
};
