#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace sim {

// A function value that changes with time, as a site description gives it after an "@": the
// controller's clock ("@clock HH:mm"), a sine wave ("@wave 21 1.5 60"), a saw-tooth ramp
// ("@ramp 0 100 300") or a cycle through texts ("@cycle 30 Aan Uit"). Periods are seconds,
// counted from the moment the site was loaded.
class MovingValue
{
public:
    // Parses the text after "@"; false with a message for a bad one.
    static bool parse(const QString& text, MovingValue* value, QString* error);

    // The value at `now` for a site loaded at `start`.
    QString at(const QDateTime& now, const QDateTime& start) const;

private:
    enum class Kind
    {
        Clock,
        Wave,
        Ramp,
        Cycle
    };
    Kind m_kind = Kind::Clock;
    QString m_format;     // Clock
    double m_a = 0;       // Wave: middle; Ramp: from
    double m_b = 0;       // Wave: amplitude; Ramp: to
    double m_period = 60; // seconds
    int m_decimals = 1;
    QStringList m_texts; // Cycle
};

} // namespace sim
