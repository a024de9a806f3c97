/*
 * A process-wide dispatcher maps each handler's id to an entry with a message queue. Post queues a
 * message and posts a Drain task to the pool only when none is scheduled, so each handler's
 * messages run one at a time and in order. Close and the destructor unregister the id, waiting for
 * a message still running on another thread. Later posts to that id are dropped.
 */
#include "streaming/NetHandler.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "streaming/NetThread.h"

namespace Tornil::Wirelace {

struct HandlerDispatch {
    struct Message {
        uint32_t number;
        uintptr_t parameter;
    };
    struct Entry {
        CNetHandler* handler;
        std::deque<Message> queue;
        // scheduled means a Drain task is queued or running; running and runner tell whether a
        // message is inside OnMessage and on which thread.
        bool scheduled = false;
        bool running = false;
        std::thread::id runner;
    };

    std::mutex mutex;
    std::condition_variable idle;
    std::map<int32_t, Entry> entries;
    int32_t nextId = 1;

    static HandlerDispatch& Get() {
        static HandlerDispatch dispatch;
        return dispatch;
    }

    int32_t Register(CNetHandler* handler) {
        std::lock_guard lock(mutex);
        const int32_t id = nextId++;
        if (nextId <= 0) nextId = 1;
        entries.emplace(id, Entry{handler, {}, false, false, {}});
        return id;
    }

    // Delivers what is queued for one handler, in order.
    void Drain(int32_t id) {
        std::unique_lock lock(mutex);
        for (;;) {
            auto it = entries.find(id);
            if (it == entries.end()) return;
            Entry& e = it->second;
            if (e.queue.empty()) {
                e.scheduled = false;
                return;
            }
            const Message m = e.queue.front();
            e.queue.pop_front();
            e.running = true;
            e.runner = std::this_thread::get_id();
            CNetHandler* handler = e.handler;
            // The lock is released for the call so that posts, including posts from OnMessage
            // itself, do not block. The entry is looked up again afterwards because OnMessage may
            // have closed the handler.
            lock.unlock();
            handler->OnMessage(id, m.number, m.parameter);
            lock.lock();
            auto again = entries.find(id);
            if (again != entries.end()) again->second.running = false;
            idle.notify_all();
        }
    }

    void Post(int32_t id, uint32_t number, uintptr_t parameter) {
        std::lock_guard lock(mutex);
        auto it = entries.find(id);
        if (it == entries.end()) return;
        it->second.queue.push_back({number, parameter});
        if (it->second.scheduled) return;
        it->second.scheduled = true;
        CNetThread::Post([this, id] { Drain(id); });
    }

    // True when the handler was still registered.
    bool Unregister(int32_t id) {
        std::unique_lock lock(mutex);
        auto it = entries.find(id);
        if (it == entries.end()) return false;
        // A handler closing itself from its own OnMessage would wait forever on its own running
        // flag, so that case erases the entry at once.
        if (it->second.runner != std::this_thread::get_id() || !it->second.running)
            idle.wait(lock, [&] { return !entries.at(id).running; });
        entries.erase(id);
        return true;
    }
};

CNetHandler::CNetHandler() : m_id(HandlerDispatch::Get().Register(this)) {}

CNetHandler::~CNetHandler() { HandlerDispatch::Get().Unregister(m_id); }

void CNetHandler::Close() {
    // Only a call that still found the handler registered posts OnClose, so a second Close posts
    // nothing.
    if (!HandlerDispatch::Get().Unregister(m_id)) return;
    CNetThread::Post([this] { OnClose(); });
}

void CNetHandler::PostMessage(int32_t id, uint32_t message, uintptr_t parameter) {
    HandlerDispatch::Get().Post(id, message, parameter);
}

}  // namespace Tornil::Wirelace
