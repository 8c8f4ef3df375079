#pragma once

#include <QtGlobal>

#include <ctime>

// The calling thread's CPU time: the program's own time, without the waits for a simulator
// that answers from a thread of its own.
inline qint64 threadCpuNanoseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
