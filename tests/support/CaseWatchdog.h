#pragma once

#include <QTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

// Ends the test program when one case runs longer than it may, naming the case: a computation
// that loops then fails in seconds instead of at CTest's time-out. Arm it in init(), disarm it
// in cleanup().
class CaseWatchdog
{
public:
    explicit CaseWatchdog(std::chrono::seconds limit) : m_limit(limit) {}
    ~CaseWatchdog() { disarm(); }

    void arm()
    {
        disarm();
        const std::string name = std::string(QTest::currentTestFunction()) + "("
                                 + (QTest::currentDataTag() ? QTest::currentDataTag() : "") + ")";
        m_done = false;
        m_thread = std::thread([this, name] {
            std::unique_lock lock(m_mutex);
            if (!m_wake.wait_for(lock, m_limit, [this] { return m_done; })) {
                std::fprintf(stderr, "FAIL! %s did not end within %lld s\n", name.c_str(),
                             static_cast<long long>(m_limit.count()));
                std::fflush(stderr);
                std::_Exit(1);
            }
        });
    }

    void disarm()
    {
        if (!m_thread.joinable())
            return;
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

private:
    std::chrono::seconds m_limit;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
};
