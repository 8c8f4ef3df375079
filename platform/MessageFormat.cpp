/*
 * Renders a message by walking its format once and replacing placeholders with arguments. Each
 * printf placeholder is parsed into a Spec (flags, width, precision), then the conversion letter
 * decides how the argument is read and which formatter makes the text, and pad brings it to its
 * width. These placeholders use up arguments in order through one running index; positional ones
 * pick theirs directly and leave that index alone. Text that does not parse as a placeholder is
 * copied through as it stands.
 */
#include "platform/MessageFormat.h"

#include <cmath>
#include <cstdio>

namespace platform {

long long FormatArg::toInteger() const
{
    if (const auto* i = std::get_if<long long>(&m_value))
        return *i;
    // A fraction is cut towards zero, -2.7 to -2. Infinity and NaN have no integer value, and
    // converting them would be undefined, so they give 0.
    if (const auto* d = std::get_if<double>(&m_value))
        return std::isfinite(*d) ? static_cast<long long>(*d) : 0;
    // A text that is not a whole number as a whole, such as "12abc", gives 0.
    return std::get<QString>(m_value).trimmed().toLongLong();
}

double FormatArg::toDouble() const
{
    if (const auto* i = std::get_if<long long>(&m_value))
        return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&m_value))
        return *d;
    return std::get<QString>(m_value).trimmed().toDouble();
}

QString FormatArg::toText() const
{
    if (const auto* i = std::get_if<long long>(&m_value))
        return QString::number(*i);
    if (const auto* d = std::get_if<double>(&m_value))
        return QString::number(*d);
    return std::get<QString>(m_value);
}

QChar FormatArg::toChar() const
{
    // An empty text gives the null character. A number is taken as a UTF-16 code unit from its low
    // 16 bits, so 65 gives "A".
    if (const auto* s = std::get_if<QString>(&m_value))
        return s->isEmpty() ? QChar() : s->at(0);
    return QChar(static_cast<char16_t>(toInteger() & 0xFFFF));
}

namespace {

// A width or precision of -1 means that the placeholder gave none.
struct Spec
{
    bool left = false;
    bool zero = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    int width = -1;
    int precision = -1;
};

// Never shortens: a body at or over the width comes back unchanged. The left flag wins over the
// zero flag, and zeros are used for numbers only.
QString pad(QString body, const Spec& spec, bool numeric)
{
    if (spec.width < 0 || body.size() >= spec.width)
        return body;
    const qsizetype fill = spec.width - body.size();
    if (spec.left)
        return body + QString(fill, QLatin1Char(' '));
    if (spec.zero && numeric) {
        // Zeros go between the sign or 0x prefix and the digits: at width 6, "-42" becomes
        // "-00042", and at width 8, "0x1f" becomes "0x00001f".
        qsizetype signLength = (!body.isEmpty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) ? 1 : 0;
        if (body.mid(signLength, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0)
            signLength += 2;
        return body.left(signLength) + QString(fill, QLatin1Char('0')) + body.mid(signLength);
    }
    return QString(fill, QLatin1Char(' ')) + body;
}

QString formatInteger(long long value, QChar conversion, const Spec& spec)
{
    QString digits;
    bool negative = false;
    if (conversion == 'x' || conversion == 'X' || conversion == 'o' || conversion == 'u') {
        const auto u = static_cast<unsigned long long>(value);
        const int base = conversion == 'o' ? 8 : (conversion == 'u' ? 10 : 16);
        digits = QString::number(u, base);
        if (conversion == 'X')
            digits = digits.toUpper();
        if (spec.alternate && u != 0 && base == 16)
            digits.prepend(conversion == 'X' ? QLatin1String("0X") : QLatin1String("0x"));
    } else {
        negative = value < 0;
        // Negated as unsigned, because the magnitude of the smallest long long does not fit into a
        // long long.
        digits = QString::number(negative ? -static_cast<unsigned long long>(value)
                                          : static_cast<unsigned long long>(value));
    }
    // Precision is a minimum number of digits and does not count the sign, which is added
    // afterwards: "%.4d" of -7 gives "-0007".
    if (spec.precision >= 0 && digits.size() < spec.precision)
        digits.prepend(QString(spec.precision - digits.size(), QLatin1Char('0')));
    if (negative)
        digits.prepend(QLatin1Char('-'));
    else if (spec.plus && conversion != 'x' && conversion != 'X' && conversion != 'u')
        digits.prepend(QLatin1Char('+'));
    else if (spec.space && conversion != 'x' && conversion != 'X' && conversion != 'u')
        digits.prepend(QLatin1Char(' '));
    // As in printf, a precision switches the zero flag off for integers: "%06.3d" of 7 gives three
    // spaces and "007".
    Spec s = spec;
    if (spec.precision >= 0)
        s.zero = false;
    return pad(digits, s, true);
}

// Leaves sign, point and digits to snprintf, but keeps width, left and zero flags out of its
// format because pad applies them.
QString formatFloating(double value, QChar conversion, const Spec& spec)
{
    QByteArray fmt = "%";
    if (spec.plus)
        fmt += '+';
    if (spec.space)
        fmt += ' ';
    if (spec.alternate)
        fmt += '#';
    fmt += ".*";
    fmt += static_cast<char>(conversion.toLatin1());
    char buffer[512];
    // The limit of 100 decimals keeps the result within the buffer: the largest double has 309
    // digits before the point, so sign, point and decimals bring it to 411 characters.
    std::snprintf(buffer, sizeof buffer, fmt.constData(), spec.precision < 0 ? 6 : std::min(spec.precision, 100), value);
    return pad(QString::fromLatin1(buffer), spec, true);
}

// True when the digits at `from` are the width of a printf placeholder ("%4d"), not a
// position ("%1 ").
bool isPrintfWidth(const QString& format, qsizetype from)
{
    // Looks past digits, points and length letters for a conversion letter. "%1d" is therefore a
    // width, while "%1 " and "%1," are positions.
    qsizetype j = from;
    while (j < format.size() && (format[j].isDigit() || format[j] == '.'))
        ++j;
    while (j < format.size() && QStringLiteral("lhIL").contains(format[j]))
        ++j;
    return j < format.size() && QStringLiteral("diuxXocCsSfFeEgG").contains(format[j]);
}

} // namespace

QString formatMessage(const QString& format, const QList<FormatArg>& args)
{
    QString out;
    out.reserve(format.size() + 32);
    qsizetype next = 0;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = format[i];
        // A percent sign at the very end has nothing to introduce and stays as text.
        if (c != '%' || i + 1 >= n) {
            out.append(c);
            continue;
        }
        if (format[i + 1] == '%') {
            out.append(QLatin1Char('%'));
            ++i;
            continue;
        }
        // %1 .. %9 not followed by a conversion: position, as a text
        if (format[i + 1] >= '1' && format[i + 1] <= '9' && !isPrintfWidth(format, i + 1)) {
            // One digit is the whole position, so "%12 " is argument 1 followed by the character
            // "2".
            const qsizetype index = format[i + 1].unicode() - '1';
            if (index < args.size())
                out.append(args[index].toText());
            ++i;
            continue;
        }
        Spec spec;
        // j runs ahead while i stays on the percent sign, so that a placeholder that turns out
        // incomplete or unknown can still be copied from its start.
        qsizetype j = i + 1;
        for (; j < n; ++j) {
            const QChar f = format[j];
            if (f == '-')
                spec.left = true;
            else if (f == '0')
                spec.zero = true;
            else if (f == '+')
                spec.plus = true;
            else if (f == ' ')
                spec.space = true;
            else if (f == '#')
                spec.alternate = true;
            else
                break;
        }
        // Reads a width or precision at j, leaving -1 when there is none. A star takes it from the
        // next argument, ahead of the value itself: "%*d" with 5 and 42 gives 42 padded to five
        // characters.
        auto readNumber = [&](int& target) {
            if (j < n && format[j] == '*') {
                target = next < args.size() ? static_cast<int>(args[next].toInteger()) : 0;
                ++next;
                ++j;
                return;
            }
            int value = -1;
            while (j < n && format[j].isDigit()) {
                value = (value < 0 ? 0 : value) * 10 + (format[j].unicode() - '0');
                // Capped after every digit, so a long run of digits can neither overflow the int
                // nor ask for huge padding: 99999 ends as 4096.
                value = std::min(value, 4096);
                ++j;
            }
            target = value;
        };
        readNumber(spec.width);
        if (j < n && format[j] == '.') {
            ++j;
            readNumber(spec.precision);
            // A point without digits means precision 0, not the default of 6: "%.f" of 2.7 gives
            // "3".
            if (spec.precision < 0)
                spec.precision = 0;
        }
        while (j < n && (format[j] == 'l' || format[j] == 'h' || format[j] == 'I' || format[j] == 'L'
                         || format[j] == 'q' || format[j] == 'z' || format[j] == 'j' || format[j] == 't'))
            ++j;
        // The format ended inside a placeholder: the rest of "50% " comes out as it stands.
        if (j >= n) {
            out.append(format.mid(i));
            break;
        }
        const QChar conversion = format[j];
        const bool known = QStringLiteral("diuxXocCsSfFeEgG").contains(conversion);
        if (!known) {
            out.append(format.mid(i, j - i + 1));
            i = j;
            continue;
        }
        // The index moves on even when the arguments have run out, and i is set to the conversion
        // letter before the skip, so the scan resumes behind the placeholder.
        const FormatArg* arg = next < args.size() ? &args[next] : nullptr;
        ++next;
        i = j;
        if (!arg)
            continue;
        switch (conversion.unicode()) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            out.append(formatInteger(arg->toInteger(), conversion, spec));
            break;
        case 'c':
        case 'C':
            out.append(pad(QString(arg->toChar()), spec, false));
            break;
        case 's':
        case 'S': {
            QString text = arg->toText();
            // For texts precision is a maximum length, applied before padding: "%.3s" of "abcdef"
            // gives "abc".
            if (spec.precision >= 0)
                text.truncate(spec.precision);
            out.append(pad(text, spec, false));
            break;
        }
        default:
            out.append(formatFloating(arg->toDouble(), conversion.toLower() == 'f' ? QChar('f') : conversion, spec));
            break;
        }
    }
    return out;
}

} // namespace platform
