// QB_StopLogin: a pending asynchronous login is given up without a report.

#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "login/LoginService.h"


int32_t CLoginService::StopLogin(LoginHandle handle) {
    if (m_registry.CheckDevice(handle, 0) == 0) return QB_ERROR_INVALID_HANDLE;
    CCriticalSectionLockGuard guard(&m_asyncLoginLock);
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->handle != handle) continue;
        it->device->Close();
        it->device->Release();
        m_pending.erase(it);
        break;
    }
    return 0;
}
