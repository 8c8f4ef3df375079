#include "monitoring/CNumEdit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>

CNumEdit::CNumEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_Leaving)
            m_LeftEmpty = false;
    });
}

CNumEdit::~CNumEdit() = default;

bool CNumEdit::SetFormat(const QString& format)
{
    // The format is never handed to printf: only the one form the callers use is understood.
    static const QRegularExpression fixed(QStringLiteral("^%\\.([0-9])f$"));
    const QRegularExpressionMatch match = fixed.match(format);
    if (!match.hasMatch())
        return false;
    m_Format = format;
    m_Decimals = match.captured(1).toInt();
    return true;
}

CNumEdit& CNumEdit::SetRange(int minimum, int maximum)
{
    return SetRange(double(minimum), double(maximum));
}

CNumEdit& CNumEdit::SetRange(double minimum, double maximum)
{
    m_Minimum = minimum;
    m_Maximum = maximum;
    return *this;
}

double CNumEdit::Clamped(double value) const
{
    if (value > m_Maximum)
        return m_Maximum;
    if (value < m_Minimum)
        return m_Minimum;
    return value;
}

QString CNumEdit::Formatted(double value) const
{
    return QString::number(value, 'f', m_Decimals);
}

void CNumEdit::SetValue(double value)
{
    setText(Formatted(Clamped(value)));
}

double CNumEdit::GetValue() const
{
    return ReadNumber(text());
}

bool CNumEdit::IsBlank() const
{
    return m_LeftEmpty || text().trimmed().isEmpty();
}

double CNumEdit::ReadNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0.0;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    return ok ? value : 0.0;
}

bool CNumEdit::IsNumberText(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    return number.match(text).hasMatch();
}

void CNumEdit::Paste(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    // A cell copied from a sheet brings a line end along.
    const QString pasted = QGuiApplication::clipboard()->text(mode).trimmed();
    if (IsNumberText(pasted))
        insert(pasted);
}

void CNumEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        Paste(QClipboard::Clipboard);
        event->accept();
        return;
    }
    // A letter with Ctrl is an editing shortcut (select all, copy, cut, undo) and types nothing.
    if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z &&
        !(event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CNumEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's item is known by the text the edit box gave it.
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction* item : menu->actions()) {
        if (item->text().section(QLatin1Char('\t'), 0, 0) != pasteText)
            continue;
        disconnect(item, &QAction::triggered, this, nullptr);
        connect(item, &QAction::triggered, this, [this] { Paste(QClipboard::Clipboard); });
    }
    menu->popup(event->globalPos());
}

void CNumEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the selection on X11; it gets the same check.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        Paste(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void CNumEdit::focusOutEvent(QFocusEvent* event)
{
    // A menu opened over the box (its own context menu) does not leave it.
    if (event->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    const QString current = text();
    double value = 0.0;
    if (!current.isEmpty() && current != QLatin1String("0")) {
        const double read = ReadNumber(current);
        if (read != 0.0)
            value = Clamped(read);
    }
    m_Leaving = true;
    setText(Formatted(value));
    m_Leaving = false;
    if (current.trimmed().isEmpty())
        m_LeftEmpty = true;
    QLineEdit::focusOutEvent(event);
}
