/*
 * Holds the functions and, apart from them, the reads that are to fail, with one mutex over both
 * tables. Lookups go through key(), so the short and long forms of an address meet at one entry.
 * The tables are independent: remove() leaves a failure set for the address in place.
 */
#include "simulator/FunctionStore.h"

namespace sim {

QString FunctionStore::key(const QString& address)
{
    const QString a = address.trimmed().toUpper();
    // Eight characters or fewer count as having no subsystem: "kl:00:01" becomes "00KL:00:01".
    return a.size() <= 8 ? QStringLiteral("00") + a : a;
}

void FunctionStore::set(const SimFunction& function)
{
    QMutexLocker lock(&m_mutex);
    m_functions.insert(key(function.address), function);
}

std::optional<SimFunction> FunctionStore::get(const QString& address) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_functions.constFind(key(address));
    if (it == m_functions.constEnd())
        return std::nullopt;
    return *it;
}

bool FunctionStore::update(const QString& address, const std::function<void(SimFunction&)>& change)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_functions.find(key(address));
    if (it == m_functions.end())
        return false;
    // Runs with the lock held, and the mutex is not recursive: the change must not call back into
    // the store.
    change(*it);
    return true;
}

bool FunctionStore::remove(const QString& address)
{
    QMutexLocker lock(&m_mutex);
    return m_functions.remove(key(address)) > 0;
}

QStringList FunctionStore::addresses() const
{
    QMutexLocker lock(&m_mutex);
    return m_functions.keys();
}

void FunctionStore::clear()
{
    QMutexLocker lock(&m_mutex);
    m_functions.clear();
    m_failures.clear();
}

void FunctionStore::failReads(const QString& address, int times, int status)
{
    QMutexLocker lock(&m_mutex);
    if (times == 0)
        m_failures.remove(key(address));
    else
        m_failures.insert(key(address), {times, status});
}

int FunctionStore::takeReadFailure(const QString& address)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_failures.find(key(address));
    if (it == m_failures.end())
        return 0;
    const int status = it->status;
    // A count of 2 fails two reads and goes with the second; a negative count is never lowered.
    if (it->remaining > 0 && --it->remaining == 0)
        m_failures.erase(it);
    return status;
}

} // namespace sim
