// The library's state: whether it was initialised, its network values, the logged-in devices
// by handle and the running upgrades by handle, and each thread's last error.
#pragma once

#include "DeviceSession.h"
#include "ostrynet.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace ostrynet {

class UpgradeTransfer;

class Library {
public:
    static Library& Instance();

    void Init(ONET_DisconnectCallback callback, void* user);
    void Cleanup();
    bool Initialised();

    NetworkValues Values();
    void SetValues(const ONET_NET_PARAM& param);

    uint32_t AddSession(std::shared_ptr<DeviceSession> session);
    std::shared_ptr<DeviceSession> FindSession(uint32_t handle);
    std::shared_ptr<DeviceSession> TakeSession(uint32_t handle);

    uint32_t AddUpgrade(std::shared_ptr<UpgradeTransfer> upgrade);
    std::shared_ptr<UpgradeTransfer> FindUpgrade(uint32_t handle);
    std::shared_ptr<UpgradeTransfer> TakeUpgrade(uint32_t handle);

private:
    // Handles are positive 32-bit values, never 0, not reused while held.
    template <class Map>
    uint32_t NextHandle(uint32_t& counter, const Map& map);

    std::mutex m_mutex;
    bool m_initialised = false;
    ONET_DisconnectCallback m_callback = nullptr;
    void* m_user = nullptr;
    NetworkValues m_values;
    uint32_t m_nextSession = 0;
    uint32_t m_nextUpgrade = 0;
    std::map<uint32_t, std::shared_ptr<DeviceSession>> m_sessions;
    std::map<uint32_t, std::shared_ptr<UpgradeTransfer>> m_upgrades;
};

void SetLastError(uint32_t code);
uint32_t LastError();

}  // namespace ostrynet
