/*
 * Puts a buffer between the small reads of the protocols and the system calls of a line. receive
 * hands out kept bytes first and reads the system only when none are left, which keeps the bytes
 * in order.
 */
#include "link/LinkLine.h"

#include <algorithm>
#include <cstring>

int LinkLine::take(char* buffer, int max)
{
    const int n = std::min(max, kept());
    std::memcpy(buffer, m_kept.data() + m_keptAt, static_cast<size_t>(n));
    m_keptAt += n;
    // receive refills from the start of m_kept and sets only m_keptEnd, so m_keptAt must be back
    // at 0 by then.
    if (m_keptAt == m_keptEnd)
        m_keptAt = m_keptEnd = 0;
    return n;
}

LinkLine::Io LinkLine::send(const char* data, int count)
{
    const Io io = sendBytes(data, count);
    m_lastSent = SteadyClock::now();
    m_lastSentCount = io.count;
    return io;
}

LinkLine::Io LinkLine::receive(char* buffer, int max, qint64 microseconds)
{
    if (max <= 0)
        return {};
    if (kept() > 0)
        return {Io::Ok, take(buffer, max), 0};
    if (microseconds == kOwnTimeouts && max > 1) {
        Io io = receiveOwn(buffer, max);
        if (io.count > 0)
            m_lastReceived = SteadyClock::now();
        return io;
    }
    Io io = receiveSome(m_kept.data(), static_cast<int>(m_kept.size()), microseconds);
    if (io.count > 0) {
        m_lastReceived = SteadyClock::now();
        m_keptEnd = io.count;
        // The count becomes the caller's share: if 40 bytes arrive for a read of 1, it is 1 and 39
        // stay kept.
        io.count = take(buffer, max);
    }
    return io;
}

LinkLine::Io LinkLine::waitForData(qint64 microseconds)
{
    return kept() > 0 ? Io{} : waitForArrival(microseconds);
}

bool LinkLine::discardInput(int* error)
{
    m_keptAt = m_keptEnd = 0;
    return discardArrived(error);
}

bool LinkLine::bytesWaiting(int* count, int* error)
{
    int arrived = 0;
    if (!bytesArrived(&arrived, error))
        return false;
    *count = arrived + kept();
    return true;
}
