// The process-wide register of message loops by number.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "SFMessageLoop.h"
#include "SFToolMutex.h"

namespace QuivraBase {

class CSFMessageLoopManager {
public:
    CSFMessageLoopManager() = default;
    CSFMessageLoopManager(const CSFMessageLoopManager&) = delete;
    CSFMessageLoopManager& operator=(const CSFMessageLoopManager&) = delete;

    // Created on first use.
    static std::shared_ptr<CSFMessageLoopManager> GetInstance();
    // Stops the driver of every registered loop and unregisters them all: a worker finishes the
    // task it is running and leaves its loop; tasks still queued never run. Joining the worker
    // threads is their owners' part (CSFThreadEx_Qt::Stop). Does nothing when no manager exists.
    static void Shutdown();

    // Replaces a loop already registered under the id.
    void RegisterMessageLoop(const std::shared_ptr<CSFMessageLoop>& loop, int32_t id);
    // Empty when no loop is registered under the id.
    std::shared_ptr<CSFMessageLoop> GetMessageLoop(int32_t id);

private:
    std::map<int32_t, std::shared_ptr<CSFMessageLoop>> m_loops;
    SF_SOFT_BASE::CSFToolMutex m_mutex;
};

}  // namespace QuivraBase
