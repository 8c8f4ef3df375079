#include "alarms/SharedWork.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <memory>

namespace SharedWork {
namespace {

// Outlives the call: a pool thread that starts after the last part was taken only finds
// nothing left.
struct Parts
{
    int count = 0;
    std::atomic<int> next{0};
    const std::function<void(int)>* part = nullptr; // valid while a part is under way
    QSemaphore done;

    void TakeAll()
    {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            (*part)(i);
            done.release();
        }
    }
};

} // namespace

int Threads()
{
    return std::clamp(QThread::idealThreadCount(), 1, kMaxHelpers + 1);
}

void Run(int parts, const std::function<void(int)>& part)
{
    if (parts <= 0)
        return;
    auto shared = std::make_shared<Parts>();
    shared->count = parts;
    shared->part = &part;
    const int helpers = std::min(Threads(), parts) - 1;
    for (int i = 0; i < helpers; ++i)
        QThreadPool::globalInstance()->start([shared] { shared->TakeAll(); });
    shared->TakeAll();
    shared->done.acquire(parts);
}

} // namespace SharedWork
