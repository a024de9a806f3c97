// One firmware transfer: the file goes to the device in pieces on a thread of the library,
// which then asks the device for the outcome until it has one, and tells the caller's
// callback along the way. Stop ends the thread; no callback comes after Stop returns (unless
// Stop is called from the callback itself, in which case the thread ends right after it).
#pragma once

#include "DeviceSession.h"
#include "ostrynet.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ostrynet {

class UpgradeTransfer : public std::enable_shared_from_this<UpgradeTransfer> {
public:
    UpgradeTransfer(std::shared_ptr<DeviceSession> session, uint32_t loginHandle, std::vector<uint8_t> file,
                    ONET_UpgradeCallback callback, void* user);
    ~UpgradeTransfer();

    void SetHandle(uint32_t handle) { m_handle = handle; }
    // Announces the file to the device; 0 or the last error code.
    uint32_t Prepare(int32_t waitMs);
    // Starts the thread, which keeps the object alive until it ends; false when it is
    // running already or cannot be started.
    bool Start(int32_t waitMs);
    void Stop();

    // Time between two questions for the outcome.
    static constexpr int32_t kPollIntervalMs = 200;
    // Bytes per piece of the file.
    static constexpr size_t kPieceSize = 64 * 1024;

private:
    void Run(int32_t waitMs);
    void Tell(int32_t a, int32_t b);
    bool WaitStop(int32_t ms);

    std::shared_ptr<DeviceSession> m_session;
    uint32_t m_loginHandle;
    uint32_t m_handle = 0;
    std::vector<uint8_t> m_file;
    ONET_UpgradeCallback m_callback;
    void* m_user;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace ostrynet
