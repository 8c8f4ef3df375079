#include "monitoring/CNumEdit.h"

#include <QKeyEvent>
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

void CNumEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CNumEdit::focusOutEvent(QFocusEvent* event)
{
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
