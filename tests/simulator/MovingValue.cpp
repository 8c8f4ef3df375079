/*
 * Parses a description into a kind with its numbers or texts, then works out the value for a given
 * moment. at() keeps no state: the same two times give the same text, in whatever order it is
 * asked. It relies on what parse() has checked, namely a period above zero and at least one text
 * for a cycle.
 */
#include "simulator/MovingValue.h"

#include <cmath>
#include <numbers>

namespace sim {
namespace {

constexpr double kShortestPeriod = 0.001;

bool number(const QString& text, double* value)
{
    bool ok = false;
    *value = text.toDouble(&ok);
    return ok && std::isfinite(*value);
}

} // namespace

// `value` is written only on success and `error` only on failure, so a bad text leaves the
// caller's value as it was.
bool MovingValue::parse(const QString& text, MovingValue* value, QString* error)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString kind = words.value(0).toLower();
    MovingValue v;
    const auto fail = [&](const QString& message) {
        *error = message;
        return false;
    };
    if (kind == QLatin1String("clock")) {
        v.m_kind = Kind::Clock;
        // Runs of spaces in the format shrink to one, as the words are joined again.
        v.m_format = words.mid(1).join(QLatin1Char(' '));
        if (v.m_format.isEmpty())
            return fail(QStringLiteral("@clock needs a format, e.g. \"@clock HH:mm\""));
    } else if (kind == QLatin1String("wave") || kind == QLatin1String("ramp")) {
        v.m_kind = kind == QLatin1String("wave") ? Kind::Wave : Kind::Ramp;
        double decimals = 1;
        // The word count is tested first, which keeps the indexing after it in range.
        if (words.size() < 4 || words.size() > 5 || !number(words[1], &v.m_a) ||
            !number(words[2], &v.m_b) || !number(words[3], &v.m_period) ||
            (words.size() == 5 && !number(words[4], &decimals)))
            return fail(v.m_kind == Kind::Wave
                            ? QStringLiteral("@wave needs: middle amplitude period [decimals]")
                            : QStringLiteral("@ramp needs: from to period [decimals]"));
        if (decimals < 0 || decimals > 6 || decimals != std::floor(decimals))
            return fail(QStringLiteral("decimals must be a whole number from 0 to 6"));
        v.m_decimals = static_cast<int>(decimals);
    } else if (kind == QLatin1String("cycle")) {
        v.m_kind = Kind::Cycle;
        // Three words mean at least one text, so the modulo in at() never divides by zero.
        if (words.size() < 3 || !number(words[1], &v.m_period))
            return fail(QStringLiteral("@cycle needs: seconds text text ..."));
        v.m_texts = words.mid(2);
    } else {
        return fail(QStringLiteral("unknown moving value \"@%1\" (clock, wave, ramp or cycle)")
                        .arg(words.value(0)));
    }
    if (v.m_kind != Kind::Clock && !(v.m_period > 0))
        return fail(QStringLiteral("the period must be more than 0 seconds"));
    // Time is counted in milliseconds: a shorter period cannot be counted.
    if (v.m_kind != Kind::Clock && v.m_period < kShortestPeriod)
        return fail(QStringLiteral("the period must be at least 0.001 seconds"));
    *value = v;
    return true;
}

QString MovingValue::at(const QDateTime& now, const QDateTime& start) const
{
    if (m_kind == Kind::Clock)
        return now.toString(m_format);
    // A moment before the start counts as the start itself.
    const double t = std::max<qint64>(0, start.msecsTo(now)) / 1000.0;
    const double phase = std::fmod(t, m_period) / m_period; // 0 <= phase < 1
    switch (m_kind) {
    case Kind::Wave:
        // "@wave 21 1.5 60" after 15 seconds has phase 0.25 and a sine of 1, so it shows "22.5".
        return QString::number(m_a + m_b * std::sin(2 * std::numbers::pi * phase), 'f', m_decimals);
    case Kind::Ramp:
        // "@ramp 0 100 300" shows "25.0" after 75 seconds and falls back to "0.0" at 300.
        return QString::number(m_a + (m_b - m_a) * phase, 'f', m_decimals);
    case Kind::Cycle:
    default: {
        // "@cycle 30 Aan Uit" after 70 seconds is at step 2, and 2 % 2 gives "Aan" again.
        const auto step = static_cast<qsizetype>(std::floor(t / m_period));
        return m_texts.at(step % m_texts.size());
    }
    }
}

} // namespace sim
