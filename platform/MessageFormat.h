#pragma once

#include <QList>
#include <QString>
#include <variant>

namespace platform {

// One argument of a string-table message. Numbers and texts convert to whatever the
// placeholder asks for, so a message whose placeholders do not match its arguments renders
// oddly but never crashes.
class FormatArg
{
public:
    FormatArg(int v) : m_value(static_cast<long long>(v)) {}
    FormatArg(long v) : m_value(static_cast<long long>(v)) {}
    FormatArg(long long v) : m_value(v) {}
    FormatArg(unsigned v) : m_value(static_cast<long long>(v)) {}
    FormatArg(double v) : m_value(v) {}
    FormatArg(const QString& v) : m_value(v) {}
    FormatArg(const char* v) : m_value(QString::fromUtf8(v)) {}
    FormatArg(QChar v) : m_value(QString(v)) {}

    long long toInteger() const;
    double toDouble() const;
    QString toText() const;
    QChar toChar() const;

private:
    std::variant<long long, double, QString> m_value;
};

// Fills printf placeholders (%d %i %u %ld %x %X %c %s %f %e %g with flags, width and
// precision, %%) in order, and %1 .. %9 by position as FormatMessage does. A placeholder
// without an argument renders empty.
QString formatMessage(const QString& format, const QList<FormatArg>& args);

} // namespace platform
