// QB_Logout and QB_StopLogin.
#include <chrono>
#include <thread>

#include "Device.h"
#include "DeviceFunMdl.h"
#include "Manager.h"
#include "Net/TcpSocket.h"
#include "ReqGlobalLogout.h"
#include "SdkLog.h"

namespace {

constexpr int32_t kLogoutPollMs = 10;
constexpr int32_t kLogoutSendGraceMs = 50;
constexpr uint32_t kLogLogoutWait = 0x90010015;

void SleepMs(int32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace

int32_t CDeviceFunMdl::Logout(void* handle) {
    CDevice* device = nullptr;
    const uint32_t start = Now();
    for (;;) {
        {
            CCriticalSectionLockGuard guard(&m_deviceLock);
            auto it = m_devices.begin();
            while (it != m_devices.end() && *it != handle) ++it;
            if (it == m_devices.end()) return QB_ERROR_INVALID_HANDLE;
            // Another thread still uses the device. It is waited for, but not for ever: after the
            // bound the device leaves the list anyway, and the other user's reference keeps the
            // object alive until that user gives it back (its calls then fail on a closed device).
            const bool alone = (*it)->References() == 1;
            if (alone || Now() - start >= kLogoutWaitMs) {
                if (!alone)
                    SDK_LOG(kLogWarning, kLogLogoutWait, "Logout goes on while the device is still in use (%d)",
                            (*it)->References());
                device = *it;
                m_devices.erase(it);
                break;
            }
        }
        SleepMs(kLogoutPollMs);
    }

    // A module that fails to let the device go does not keep it open: the device is closed and
    // released all the same, and the failure is reported.
    const int32_t result = NotifyDeviceGone(device) < 0 ? QB_ERROR_CLEANUP_FAILED : 0;

    CReqGlobalLogout logout;
    logout.SetEnvelope({device->SessionId(), m_manager ? m_manager->NextRequestId() : 1, 0});
    uint32_t length = 0;
    if (const auto packet = logout.EncodePacket(length); packet && device->MainConnection())
        device->MainConnection()->Send(packet.get(), static_cast<int32_t>(length));
    SleepMs(kLogoutSendGraceMs);

    device->Close();
    device->Release();
    return result;
}

int32_t CDeviceFunMdl::StopLogin(void* handle) {
    if (CheckDevice(handle, 0) == 0) return QB_ERROR_INVALID_HANDLE;
    CCriticalSectionLockGuard guard(&m_pendingLock);
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->device != handle) continue;
        it->device->Close();
        it->device->Release();
        m_pending.erase(it);
        break;
    }
    return 0;
}
