#include "streaming/NetThread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "streaming/Log.h"

namespace Tornil::Wirelace {
namespace {

// The framework's one pool: every session of the process shares it.
struct Pool {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    std::vector<std::thread> threads;
    bool quitting = false;
};

// Never destroyed: a pool the host did not destroy ends with the process, and its threads may
// still wait on its condition then.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

void Work(Pool& pool) {
    std::unique_lock lock(pool.mutex);
    for (;;) {
        pool.wake.wait(lock, [&] { return pool.quitting || !pool.tasks.empty(); });
        if (pool.tasks.empty()) return;  // quitting with nothing left
        auto task = std::move(pool.tasks.front());
        pool.tasks.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

// Caller holds the pool's mutex.
int32_t StartLocked(Pool& pool, int32_t count) {
    if (!pool.threads.empty()) return 0;
    pool.quitting = false;
    if (count < 1) count = 2;
    try {
        for (int32_t i = 0; i < count; ++i) pool.threads.emplace_back([&pool] { Work(pool); });
    } catch (const std::system_error& e) {
        Grenlow::logError("thread pool: %s", e.what());
        if (pool.threads.empty()) return -1;
    }
    return 0;
}

}  // namespace

int32_t CNetThread::CreateThreadPool(int32_t threadCount, bool /*highPriority: not changed here*/) {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return StartLocked(pool, threadCount);
}

void CNetThread::DestroyThreadPool() {
    Pool& pool = ThePool();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(pool.mutex);
        pool.quitting = true;
        threads.swap(pool.threads);
    }
    pool.wake.notify_all();
    for (auto& t : threads) {
        if (t.get_id() == std::this_thread::get_id()) t.detach();
        else t.join();
    }
}

void CNetThread::Post(std::function<void()> task) {
    Pool& pool = ThePool();
    {
        std::lock_guard lock(pool.mutex);
        if (pool.threads.empty() && StartLocked(pool, 2) != 0) return;
        pool.tasks.push_back(std::move(task));
    }
    pool.wake.notify_one();
}

}  // namespace Tornil::Wirelace
