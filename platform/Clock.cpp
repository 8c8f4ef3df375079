/*
 * Turns requested pauses and clock readings into scaled and shifted ones, through three values
 * shared by the whole process.
 */
#include "platform/Clock.h"

#include <QThread>
#include <cmath>

namespace platform {
namespace {
double g_scale = 1.0;
qint64 g_offset = 0;
qint64 g_step = 0;
} // namespace

int Clock::scaled(int milliseconds)
{
    if (milliseconds <= 0)
        return milliseconds;
    const auto value = static_cast<long long>(std::llround(milliseconds * g_scale));
    // With a scale of 0.001, 100 ms rounds to 0 and is raised to 1.
    return static_cast<int>(std::max(1LL, value));
}

void Clock::pause(int milliseconds)
{
    const int ms = scaled(milliseconds);
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

QDateTime Clock::now()
{
    const QDateTime now = QDateTime::currentDateTime().addSecs(g_offset);
    // The step counts from the next reading on: with offset 0 and step 60, the first reading is
    // the real time, the second a minute ahead.
    g_offset += g_step;
    return now;
}

qint64 Clock::nowSeconds()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch() + g_offset;
    g_offset += g_step;
    return now;
}

void Clock::setScale(double factor)
{
    g_scale = factor > 0 ? factor : 1.0;
}

double Clock::scale()
{
    return g_scale;
}

void Clock::setOffsetSeconds(qint64 seconds)
{
    g_offset = seconds;
}

void Clock::setStepSeconds(qint64 seconds)
{
    g_step = seconds;
}

qint64 Clock::offsetSeconds()
{
    return g_offset;
}

} // namespace platform
