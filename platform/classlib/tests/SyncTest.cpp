// The sync objects across two threads, every wait bounded.
#include <gtest/gtest.h>
#include <chrono>
#include <windows.h>
#include <atomic>
#include <thread>
#include "platform/classlib/CriticalSection.h"
#include "platform/classlib/Event.h"
#include "platform/classlib/Mutex.h"
#include "platform/classlib/Semaphore.h"
#include "platform/classlib/SingleLock.h"

namespace {

// Runs f on another thread and returns its result.
template <class F>
BOOL OnOtherThread(F f)
{
    BOOL result = FALSE;
    std::thread t([&] { result = f(); });
    // Joining first makes it valid to read result here, and keeps the locals that f refers to
    // alive while the thread uses them.
    t.join();
    return result;
}

// Tries a bounded lock of obj from another thread; TRUE when it got it (and let it go).
BOOL OtherThreadCanLock(CSyncObject* obj, DWORD timeout = 50)
{
    // The try needs a thread of its own, because a mutex or critical section lets its owner in
    // again. The lock object ends on that same thread, so whatever it took is released by its
    // holder.
    return OnOtherThread([&] {
        CSingleLock lock(obj);
        return lock.Lock(timeout);
    });
}

} // namespace

TEST(SingleLock, AMutexHeldByOneThreadTimesOutForAnother)
{
    CMutex mutex;
    {
        CSingleLock lock(&mutex, TRUE);
        EXPECT_TRUE(lock.IsLocked());
        // Timed on the fine clock: the tick count moves in steps of 10-16 ms.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(OtherThreadCanLock(&mutex, 100));
        // The limit is 80 for a wait of 100, to allow for a timer that ends a little early.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(80));
        // Locking again through the same lock does not take the mutex twice.
        EXPECT_TRUE(lock.Lock(0));
    }
    // The destructor released it.
    EXPECT_TRUE(OtherThreadCanLock(&mutex));
}

TEST(SingleLock, UnlockReleasesBeforeTheScopeEnds)
{
    CMutex mutex;
    CSingleLock lock(&mutex);
    EXPECT_FALSE(lock.IsLocked());
    ASSERT_TRUE(lock.Lock(1000));
    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_TRUE(OtherThreadCanLock(&mutex));
}

TEST(SingleLock, AWaiterGetsTheMutexOnceItIsReleased)
{
    CMutex mutex(TRUE);  // owned by this thread
    // Shared by both threads while they run, hence atomic; got is a plain BOOL because it is read
    // only after the join.
    std::atomic<bool> started{false};
    BOOL got = FALSE;
    std::thread waiter([&] {
        started = true;
        CSingleLock lock(&mutex);
        got = lock.Lock(5000);
    });
    while (!started)
        Sleep(1);
    // Gives the waiter time to get from setting the flag to the wait itself. If it is late, it
    // finds the mutex free and the test still passes.
    Sleep(20);
    mutex.Unlock();
    waiter.join();
    EXPECT_TRUE(got);
}

TEST(SingleLock, AMutexLeftByAnEndedThreadIsAcquired)
{
    CMutex mutex;
    std::thread([&] { mutex.Lock(1000); }).join();  // ends without releasing
    CSingleLock lock(&mutex);
    // Windows reports such a mutex as abandoned, yet gives it to the waiter. Lock must count that
    // as success, or the mutex would stay owned with nobody to release it.
    EXPECT_TRUE(lock.Lock(1000));
    EXPECT_TRUE(lock.Unlock());
    EXPECT_TRUE(OtherThreadCanLock(&mutex));
}

TEST(SingleLock, NamedMutexesOfOneNameAreOneMutex)
{
    char name[64];
    // The process id keeps test runs at the same time from sharing a mutex.
    wsprintfA(name, "ZqSyncTest-%lu", GetCurrentProcessId());
    CMutex first(TRUE, name);
    EXPECT_FALSE(OnOtherThread([&] {
        // Opening the name asks for no ownership, so the timeout comes from the first object
        // holding the same mutex.
        CMutex second(FALSE, name);
        CSingleLock lock(&second);
        return lock.Lock(50);
    }));
    first.Unlock();
    EXPECT_TRUE(OnOtherThread([&] {
        CMutex second(FALSE, name);
        CSingleLock lock(&second);
        return lock.Lock(1000);
    }));
}

TEST(SingleLock, AutoResetEventReleasesOneWaiter)
{
    // Starts unsignalled and resets itself, as the next four checks show.
    CEvent event;
    EXPECT_FALSE(OtherThreadCanLock(&event));
    event.SetEvent();
    EXPECT_TRUE(OtherThreadCanLock(&event));
    EXPECT_FALSE(OtherThreadCanLock(&event));  // it reset itself
}

TEST(SingleLock, ManualResetEventStaysSignalledUntilReset)
{
    // Not signalled at first, with manual reset.
    CEvent event(FALSE, TRUE);
    std::thread setter([&] {
        Sleep(20);
        event.SetEvent();
    });
    CSingleLock lock(&event);
    EXPECT_TRUE(lock.Lock(5000));
    setter.join();
    // Neither wait uses up the signal, so a second one succeeds too.
    EXPECT_TRUE(OtherThreadCanLock(&event));
    EXPECT_TRUE(OtherThreadCanLock(&event));
    event.ResetEvent();
    EXPECT_FALSE(OtherThreadCanLock(&event));
}

TEST(SingleLock, SemaphoreCountsItsHolders)
{
    // Two places, both free at the start.
    CSemaphore sem(2, 2);
    // A semaphore has no owner, so two locks on one thread take both places.
    CSingleLock a(&sem), b(&sem);
    EXPECT_TRUE(a.Lock(0));
    EXPECT_TRUE(b.Lock(0));
    EXPECT_FALSE(OtherThreadCanLock(&sem));
    EXPECT_TRUE(a.Unlock());
    // The helper gives its place back when its lock ends.
    EXPECT_TRUE(OtherThreadCanLock(&sem));
}

TEST(SingleLock, CriticalSectionLockWithATimeoutGivesUp)
{
    CCriticalSection cs;
    CSingleLock lock(&cs, TRUE);
    EXPECT_TRUE(lock.IsLocked());
    const auto start = std::chrono::steady_clock::now();
    // A Windows critical section has no timed wait of its own, so the time limit has to come from
    // the class.
    EXPECT_FALSE(OtherThreadCanLock(&cs, 60));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    // The workers below wait for this section, so this thread must let go of it first.
    lock.Unlock();
    EXPECT_TRUE(OtherThreadCanLock(&cs));

    // Many threads counting under the lock lose no increment.
    int counter = 0;
    std::thread workers[4];
    for (std::thread& w : workers)
        w = std::thread([&] {
            for (int i = 0; i < 10000; ++i) {
                // Made anew in each round, so the section is released after every increment and
                // the threads can alternate. 4 threads times 10000 rounds give 40000.
                CSingleLock l(&cs, TRUE);
                ++counter;
            }
        });
    for (std::thread& w : workers)
        w.join();
    EXPECT_EQ(counter, 40000);
}

TEST(SingleLock, ANullObjectIsNeverLocked)
{
    // Asks for the lock at once, so the constructor must cope with null as well.
    CSingleLock lock(nullptr, TRUE);
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_FALSE(lock.Lock(0));
    // Unlocking with nothing held counts as success.
    EXPECT_TRUE(lock.Unlock());
}
