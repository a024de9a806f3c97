#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "ReadWriteLock.h"

namespace {

using namespace std::chrono_literals;

// A blocked call can only be shown by its not finishing for a while; a finished one is
// awaited with a generous limit so that a deadlock fails the test instead of hanging it.
constexpr auto kStaysBlocked = 50ms;
constexpr auto kFinishes = 10s;

template <class F>
std::future<void> OnThread(F f) {
    return std::async(std::launch::async, std::move(f));
}

bool Finishes(std::future<void>& f) { return f.wait_for(kFinishes) == std::future_status::ready; }
bool StaysBlocked(std::future<void>& f) { return f.wait_for(kStaysBlocked) == std::future_status::timeout; }

TEST(ReadWriteLockTest, ReadersShareAndAWriterWaitsForTheLast) {
    CReadWriteLock lock;
    lock.ReadLock(false);
    auto second = OnThread([&] { lock.ReadLock(false); });
    ASSERT_TRUE(Finishes(second));

    auto writer = OnThread([&] { lock.WriteLock(true); });
    EXPECT_TRUE(StaysBlocked(writer));
    auto third = OnThread([&] { lock.ReadLock(true); });
    EXPECT_TRUE(Finishes(third)) << "readers do not wait behind a waiting writer";

    lock.ReadUnlock();
    lock.ReadUnlock();
    EXPECT_TRUE(StaysBlocked(writer));
    // The last reader leaves on yet another thread than the first one entered on.
    auto last = OnThread([&] { lock.ReadUnlock(); });
    ASSERT_TRUE(Finishes(last));
    ASSERT_TRUE(Finishes(writer));

    auto reader = OnThread([&] { lock.ReadLock(false); });
    EXPECT_TRUE(StaysBlocked(reader)) << "a writer excludes readers";
    auto release = OnThread([&] { lock.WriteUnlock(); });  // a release from another thread
    ASSERT_TRUE(Finishes(release));
    ASSERT_TRUE(Finishes(reader));
    lock.ReadUnlock();
}

TEST(ReadWriteLockTest, AWriterNestsAndReadsWithoutWaiting) {
    CReadWriteLock lock;
    auto holder = OnThread([&] {
        lock.WriteLock(false);
        lock.WriteLock(true);
        lock.ReadLock(true);
        lock.ReadUnlock();
        lock.WriteUnlock();
        lock.WriteUnlock();
    });
    ASSERT_TRUE(Finishes(holder));
    auto other = OnThread([&] {
        lock.WriteLock(true);
        lock.WriteUnlock();
    });
    EXPECT_TRUE(Finishes(other)) << "each hold released once frees the lock";
}

TEST(ReadWriteLockTest, AFirstReaderThatKeepsOwnershipMayWrite) {
    CReadWriteLock lock;
    auto owner = OnThread([&] {
        lock.ReadLock(true);
        lock.WriteLock(true);
        lock.WriteUnlock();
        lock.ReadUnlock();
    });
    ASSERT_TRUE(Finishes(owner));
}

TEST(ReadWriteLockTest, AFirstReaderWithoutOwnershipWaitsForTheOtherReaders) {
    CReadWriteLock lock;
    std::promise<void> readHeld;
    std::promise<void> letGo;
    auto first = OnThread([&] {
        lock.ReadLock(false);
        readHeld.set_value();
        letGo.get_future().wait();
        lock.ReadUnlock();
        lock.WriteLock(true);  // waits for the second reader
        lock.WriteUnlock();
    });
    readHeld.get_future().wait();
    lock.ReadLock(true);  // the second reader, on this thread
    letGo.set_value();
    EXPECT_TRUE(StaysBlocked(first));
    lock.ReadUnlock();
    EXPECT_TRUE(Finishes(first));
}

TEST(ReadWriteLockTest, AWriterTakingAReadHoldIsNotStuckBehindAWaitingReader) {
    CReadWriteLock lock;
    lock.WriteLock(true);
    std::atomic<bool> entered{false};
    auto reader = OnThread([&] {
        lock.ReadLock(false);
        entered = true;
        lock.ReadUnlock();
    });
    EXPECT_TRUE(StaysBlocked(reader));
    lock.ReadLock(true);
    lock.ReadUnlock();
    EXPECT_FALSE(entered.load());
    lock.WriteUnlock();
    EXPECT_TRUE(Finishes(reader));
}

TEST(ReadWriteLockTest, Guards) {
    CReadWriteLock lock;
    {
        CReadWriteLockGuard idle(&lock, true, false, true);
        CReadWriteLockGuard reading(&lock, false, true, false);
        auto writer = OnThread([&] {
            lock.WriteLock(true);
            lock.WriteUnlock();
        });
        EXPECT_TRUE(StaysBlocked(writer));
        reading.Unlock();
        EXPECT_TRUE(Finishes(writer));
        reading.Lock(true);
        auto reader = OnThread([&] {
            lock.ReadLock(true);
            lock.ReadUnlock();
        });
        EXPECT_TRUE(StaysBlocked(reader));
        reading.Unlock();
        EXPECT_TRUE(Finishes(reader));
        reading.Lock();
    }  // `reading` releases its write hold; `idle` releases nothing
    auto writer = OnThread([&] {
        lock.WriteLock(true);
        lock.WriteUnlock();
    });
    EXPECT_TRUE(Finishes(writer));
}

// Threads taking write holds (every `writeEvery`-th round, nested twice when asked) and read
// holds without ownership, as the socket engine takes them (a first reader that keeps ownership
// may write beside other readers by design): the holds that broke exclusion. A lost wake-up
// hangs the run instead.
int ExclusionFaultsUnderLoad(int threadCount, int rounds, int writeEvery, bool nestedWrites) {
    CReadWriteLock lock;
    std::atomic<int> readers{0};
    std::atomic<int> writers{0};
    std::atomic<int> faults{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < rounds; ++i) {
                if ((i + t) % writeEvery == 0) {
                    CReadWriteLockGuard outer(&lock, true, true, true);
                    if (writers.fetch_add(1) != 0 || readers.load() != 0) faults.fetch_add(1);
                    if (nestedWrites) {
                        CReadWriteLockGuard inner(&lock, true, true, true);
                        if (readers.load() != 0) faults.fetch_add(1);
                    }
                    writers.fetch_sub(1);
                } else {
                    CReadWriteLockGuard guard(&lock, false, true, false);
                    readers.fetch_add(1);
                    if (writers.load() != 0) faults.fetch_add(1);
                    readers.fetch_sub(1);
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    lock.WriteLock(true);  // everything was given back
    lock.WriteUnlock();
    return faults.load();
}

TEST(ReadWriteLockTest, ExclusionUnderLoad) {
    EXPECT_EQ(ExclusionFaultsUnderLoad(6, 2000, 4, false), 0);
    // Nested write holds; a writer's own read hold is left out, as it lets other readers in.
    EXPECT_EQ(ExclusionFaultsUnderLoad(8, 3000, 3, true), 0);
}

}  // namespace
