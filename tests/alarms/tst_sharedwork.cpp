// Work shared out over the thread pool and the calling thread: every part done once, and done
// even when the pool's threads are all busy elsewhere.
#include "alarms/SharedWork.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <vector>

class TestSharedWork : public QObject
{
    Q_OBJECT

private slots:
    void everyPartOnce_data();
    void everyPartOnce();
    void busyPool();
};

void TestSharedWork::everyPartOnce_data()
{
    QTest::addColumn<int>("parts");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("fewer than the threads") << 3;
    QTest::newRow("many more") << 1000;
}

void TestSharedWork::everyPartOnce()
{
    QFETCH(int, parts);
    std::vector<std::atomic<int>> runs(size_t(std::max(parts, 1)));
    for (int round = 0; round < 20; ++round) {
        SharedWork::Run(parts, [&](int i) { runs[size_t(i)].fetch_add(1); });
        // All done on return: nothing comes in later.
        for (int i = 0; i < parts; ++i)
            QCOMPARE(runs[size_t(i)].load(), round + 1);
    }
}

void TestSharedWork::busyPool()
{
    // Every thread of the pool waits; the calling thread does all the work alone.
    QThreadPool* pool = QThreadPool::globalInstance();
    QSemaphore blocked;
    QSemaphore started;
    const int threads = pool->maxThreadCount();
    for (int i = 0; i < threads; ++i)
        pool->start([&] {
            started.release();
            blocked.acquire();
        });
    started.acquire(threads);
    const Qt::HANDLE caller = QThread::currentThreadId();
    std::vector<int> byCaller(12, 0);
    SharedWork::Run(12, [&](int i) { byCaller[size_t(i)] = QThread::currentThreadId() == caller; });
    QCOMPARE(byCaller, std::vector<int>(12, 1));
    // The helpers asked for start when the pool is free again and find nothing left.
    blocked.release(threads);
    QVERIFY(pool->waitForDone(10000));
}

QTEST_MAIN(TestSharedWork)
#include "tst_sharedwork.moc"
