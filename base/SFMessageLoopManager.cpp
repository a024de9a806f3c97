/*
 * Keeps one lazily created manager per process that maps loop numbers to message loops under its
 * own mutex. GetInstance builds the manager on its first call, and RegisterMessageLoop and
 * GetMessageLoop read and change the map. Shutdown empties the map and stops each loop's control,
 * while the manager itself stays in place for later calls.
 */
#include "SFMessageLoopManager.h"

#include <mutex>

namespace QuivraBase {

using SF_SOFT_BASE::CSFToolAutoMutexLock;

namespace {

std::mutex& InstanceLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<CSFMessageLoopManager>& Instance() {
    static std::shared_ptr<CSFMessageLoopManager> instance;
    return instance;
}

}  // namespace

std::shared_ptr<CSFMessageLoopManager> CSFMessageLoopManager::GetInstance() {
    std::lock_guard<std::mutex> guard(InstanceLock());
    // The manager is created under InstanceLock, so two first callers get the same object; nothing
    // here resets it.
    if (!Instance()) Instance() = std::make_shared<CSFMessageLoopManager>();
    return Instance();
}

void CSFMessageLoopManager::Shutdown() {
    std::shared_ptr<CSFMessageLoopManager> manager;
    {
        std::lock_guard<std::mutex> guard(InstanceLock());
        // Only the pointer is copied under InstanceLock, so that lock is not held while the
        // manager's mutex is taken below.
        manager = Instance();
    }
    if (!manager) return;
    std::map<int32_t, std::shared_ptr<CSFMessageLoop>> loops;
    {
        CSFToolAutoMutexLock lock(manager->m_mutex);
        // After the swap the map is empty, so GetMessageLoop returns empty for every id until a
        // loop is registered again.
        loops.swap(manager->m_loops);
    }
    // Outside the manager's lock: a task that finishes now may still look a loop up.
    for (auto& entry : loops) {
        // Loops whose GetControl gives null are skipped.
        if (std::shared_ptr<CSFMessageControl> control = entry.second->GetControl()) control->Stop();
    }
}

void CSFMessageLoopManager::RegisterMessageLoop(const std::shared_ptr<CSFMessageLoop>& loop, int32_t id) {
    // Declared before the lock, so a displaced loop whose last reference is here is released only
    // after the lock is given up.
    std::shared_ptr<CSFMessageLoop> replaced;
    CSFToolAutoMutexLock lock(m_mutex);
    auto found = m_loops.find(id);
    if (found != m_loops.end()) {
        replaced = std::move(found->second);
        m_loops.erase(found);
    }
    m_loops[id] = loop;
    lock.Unlock();
}

std::shared_ptr<CSFMessageLoop> CSFMessageLoopManager::GetMessageLoop(int32_t id) {
    CSFToolAutoMutexLock lock(m_mutex);
    auto found = m_loops.find(id);
    return found == m_loops.end() ? std::shared_ptr<CSFMessageLoop>() : found->second;
}

}  // namespace QuivraBase
