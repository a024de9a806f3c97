// One firmware upgrade: the file, the device's upgrader instance, and the thread that sends the
// file in pieces. The thread shares the upgrade's state with the task, so that a stop that
// stops waiting for it may free the task while the thread finishes its last request.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "OsWrappers.h"
#include "quenbry/quenbry.h"

class CDevice;
class CModuleContext;

struct UpgradeWork {
    static constexpr uint32_t kPieceSize = 16384;

    CModuleContext* context = nullptr;
    CDevice* device = nullptr;
    QB_HANDLE loginHandle = nullptr;
    uint32_t objectId = 0;
    std::string path;
    QB_UpgradeCallback callback = nullptr;
    void* user = nullptr;
    uint32_t fileSize = 0;
    void* handle = nullptr;  // the task's handle, as the reports name it
    std::atomic<int32_t> lastState{0};
    std::atomic<bool> stop{false};  // no more pieces and no more progress reports

    // A thread left running by a stop keeps the device object alive until it ends: it holds a
    // reference that it gives back as its last act.
    void HoldDeviceForThread();
    void ThreadEnded();

    // Calls the callback, when there is one, with the record and keeps the state it leaves there.
    void Report(uint32_t size, int32_t state, int32_t percent, uint32_t sent);
    // The percentage of the file sent, at most 99 until the device has installed it.
    int32_t Percent(uint64_t sent) const;

private:
    std::mutex m_endLock;
    bool m_ended = false;
    CDevice* m_heldDevice = nullptr;
};

struct CUpgradeTask {
    CDevice* device = nullptr;  // first, as every handle record
    std::shared_ptr<UpgradeWork> work;
    COsThread thread;
    bool started = false;  // the sending thread was started

    // Starts the sending thread; false when it cannot be started.
    bool Execute();
    // Asks the thread to stop and waits for it, at most waitMs as the clock counts; false when
    // the thread was left running (it then holds the device until it ends).
    bool StopAndWait(uint32_t waitMs, uint32_t (*clock)(void*), void* clockContext);
};
