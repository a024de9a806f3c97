// The login service's life: its thread of stepwise logins and what is left pending at a stop.
// The logins themselves are in DeviceLogin.cpp, DeviceAsyncLogin.cpp, DeviceReconnect.cpp and
// DeviceStopLogin.cpp.
#include "login/LoginService.h"

#include <stdexcept>

#include "SdkLog.h"
#include "device/DeviceFunMdl.h"

namespace {

constexpr int32_t kLoginPassMs = 10;
constexpr int32_t kLoginThreadStopMs = 10000;
constexpr uint32_t kLogCodeDeviceModule = 0x90000001;

}  // namespace

CLoginService::CLoginService(CDeviceFunMdl& module, CModuleContext* context)
    : m_module(module),
      m_context(context),
      m_registry(*module.Registry()),
      m_network(*module.Network()),
      m_methods(*module.Methods()) {
    if (OsCreateEvent(&m_stopEvent, 1, 0) != 0 || OsCreateEvent(&m_loginAdded, 0, 0) != 0)
        throw std::runtime_error("the login service's events cannot be created");
}

CLoginService::~CLoginService() {
    OsCloseEvent(&m_loginAdded);
    OsCloseEvent(&m_stopEvent);
}

bool CLoginService::HasPendingLogins() {
    CCriticalSectionLockGuard guard(&m_asyncLoginLock);
    return !m_pending.empty();
}

int32_t CLoginService::Start() {
    return OsCreateThread(&m_loginThread, 0, &CLoginService::LoginThread, this, 0, nullptr);
}

void CLoginService::Stop() {
    OsSetEvent(&m_stopEvent);
    if (m_loginThread.created) {
        if (OsWaitThread(&m_loginThread, kLoginThreadStopMs) != kWaitObject0) {
            SDK_LOG(kLogError, kLogCodeDeviceModule, "The login thread did not end within %d ms; detached",
                    kLoginThreadStopMs);
            OsTerminateThread(&m_loginThread, 0xFFFFFFFFu);
        }
        OsCloseThread(&m_loginThread);
    }
    OsResetEvent(&m_stopEvent);
    // Logins still pending when the library stops are given up without a report.
    std::list<PendingLogin> pending;
    {
        CCriticalSectionLockGuard guard(&m_asyncLoginLock);
        pending.swap(m_pending);
    }
    for (PendingLogin& entry : pending) {
        entry.device->Close();
        entry.device->Release();
    }
}

uint32_t CLoginService::LoginThread(void* argument) {
    auto* self = static_cast<CLoginService*>(argument);
    if (!self) return 0;
    COsEvent* events[2] = {&self->m_stopEvent, &self->m_loginAdded};
    for (;;) {
        // A pass every kLoginPassMs while logins are under way; none while there are none.
        const int32_t waited = OsWaitAnyEvent(events, 2, self->HasPendingLogins() ? kLoginPassMs : -1);
        if (waited == kWaitObject0 || waited == kWaitFailed) return 0;
        self->PollAsyncLogins();
    }
}
