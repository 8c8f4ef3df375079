#pragma once

#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace sim {

// One function of the simulated controller, with the fields a request can ask for.
struct SimFunction
{
    QString address;     // "KL:00:01", or with a two-digit subsystem in front
    QString description; // OMSCH
    QString value3;      // INV_3
    QString value4;      // INV_4
    QString input3;      // ING_3
    QString input4;      // ING_4
    QString headerLeft;  // KOP_L
    QString headerRight; // KOP_R
    // The status letters the controller shows after a value of line 3 or 4: A while it is in
    // alarm, B while it is blocked.
    bool alarm3 = false;
    bool alarm4 = false;
    bool blocked3 = false;
    bool blocked4 = false;

    // The value of line 3 or 4 as a read returns it, with its status letters.
    QString shown3() const { return value3 + letters(alarm3, blocked3); }
    QString shown4() const { return value4 + letters(alarm4, blocked4); }
    // An input function as a write leaves it: "?" clears it.
    static QString writtenInput(const QString& text)
    {
        return text == QLatin1String("?") ? QString() : text;
    }

private:
    static QString letters(bool alarm, bool blocked)
    {
        return QString(alarm ? QStringLiteral("A") : QString()) +
               (blocked ? QStringLiteral("B") : QString());
    }
};

// The functions the simulated controller holds, by address. Tests fill it; exchange handlers
// read and change it from the simulator's thread, so every access takes the lock.
class FunctionStore
{
public:
    // The key of an address: its ten-character form, subsystem "00" when none is given.
    static QString key(const QString& address);

    void set(const SimFunction& function);
    std::optional<SimFunction> get(const QString& address) const;
    // Changes a stored function in place; false when there is none at that address.
    bool update(const QString& address, const std::function<void(SimFunction&)>& change);
    bool remove(const QString& address);
    QStringList addresses() const;
    void clear();

    // The next `times` reads of the function fail: frames get `status`, the console shows the
    // function as missing. Reads after them are answered again; -1 fails every read.
    void failReads(const QString& address, int times, int status = -2010);
    // Counts one read: its failure status while reads are set to fail, else 0.
    int takeReadFailure(const QString& address);

private:
    struct Failure
    {
        int remaining;
        int status;
    };

    mutable QMutex m_mutex;
    QMap<QString, SimFunction> m_functions;
    QMap<QString, Failure> m_failures;
};

} // namespace sim
