// The device module's lists, queues, network values and threads. Request dispatch is in
// DeviceDispatch.cpp, method support in MethodSupport.cpp, the secure envelope in
// DeviceMultiSec.cpp.
#include "device/DeviceFunMdl.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "device/Device.h"
#include "core/HandleIds.h"
#include "core/ModuleContext.h"
#include "core/MediaThreadPool.h"
#include "global/ReqGlobalLogout.h"
#include "SdkLog.h"
#include "Net/TcpSocket.h"

namespace {

constexpr int32_t kLoginPassMs = 10;
constexpr int32_t kLoginThreadStopMs = 10000;
constexpr int32_t kLogoutPollMs = 10;
constexpr int32_t kLogoutGraceMs = 50;
constexpr uint32_t kLogCodeDeviceModule = 0x90000001;

constexpr uint32_t kLogCodeLogoutWait = 0x90010015;

void SleepMs(int32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::atomic<CDeviceFunMdl::TickSource> g_tickSource{nullptr};

}  // namespace

void CDeviceFunMdl::SetTickSource(TickSource source) { g_tickSource.store(source); }

uint32_t CDeviceFunMdl::Now() {
    const TickSource source = g_tickSource.load();
    return source ? source() : OsGetTickCount();
}

CDeviceFunMdl::CDeviceFunMdl(CModuleContext* manager) : CFunMdlBase(manager) {
    if (OsCreateEvent(&m_stopEvent, 1, 0) != 0) throw std::runtime_error("the device module's stop event cannot be created");
}

CDeviceFunMdl::~CDeviceFunMdl() {
    OsCloseEvent(&m_stopEvent);
    // The devices themselves are not released here: Stop logged them out.
    m_releases.clear();
    m_disconnects.clear();
    m_devices.clear();
}

// ---- Device list ----

LoginHandle CDeviceFunMdl::NewLoginHandle() { return NewHandleId(); }

void CDeviceFunMdl::AddDevice(CDevice* device, LoginHandle handle, HostDisconnectCallback callback,
                              void* userValue) {
    if (!device || !handle) return;
    CCriticalSectionLockGuard guard(&m_deviceLock);
    device->AddRef();
    m_devices.push_back(DeviceEntry{handle, device, callback, userValue});
}

int32_t CDeviceFunMdl::CheckDevice(LoginHandle handle, int32_t addReference, CDevice** device) {
    if (device) *device = nullptr;
    if (!handle) return -1;
    CCriticalSectionLockGuard guard(&m_deviceLock);
    for (const DeviceEntry& entry : m_devices) {
        if (entry.handle != handle) continue;
        if (addReference == 1) entry.device->AddRef();
        if (device) *device = entry.device;
        return 0;
    }
    return -1;
}

DeviceRef CDeviceFunMdl::Acquire(LoginHandle handle) {
    CDevice* device = nullptr;
    if (CheckDevice(handle, 1, &device) != 0) return DeviceRef();
    return DeviceRef::Adopt(device);
}

void CDeviceFunMdl::ReleaseDevice(CDevice* device) {
    if (device) device->Release();
}

LoginHandle CDeviceFunMdl::HandleOf(CDevice* device) {
    if (!device) return nullptr;
    CCriticalSectionLockGuard guard(&m_deviceLock);
    for (const DeviceEntry& entry : m_devices)
        if (entry.device == device) return entry.handle;
    return nullptr;
}

size_t CDeviceFunMdl::DeviceCount() {
    CCriticalSectionLockGuard guard(&m_deviceLock);
    return m_devices.size();
}

int32_t CDeviceFunMdl::NotifyDeviceGone(CDevice* device) { return m_context ? m_context->OnDeviceGone(device) : 0; }

int32_t CDeviceFunMdl::Logout(LoginHandle handle) {
    CDevice* device = nullptr;
    const uint32_t start = Now();
    for (;;) {
        CCriticalSectionLockGuard guard(&m_deviceLock);
        auto it = std::find_if(m_devices.begin(), m_devices.end(),
                               [handle](const DeviceEntry& entry) { return handle && entry.handle == handle; });
        if (it == m_devices.end()) return QB_ERROR_INVALID_HANDLE;
        // Another thread is using the device: let it finish first, but not for ever. After the
        // bound the device leaves the list anyway; the other user's reference keeps the object
        // alive until it is given back, and its calls then fail on a closed device.
        const int32_t references = it->device->References();
        if (references != 1 && Now() - start < kLogoutWaitMs) {
            guard.Unlock();
            SleepMs(kLogoutPollMs);
            continue;
        }
        if (references != 1)
            SDK_LOG(kLogWarning, kLogCodeLogoutWait, "Logout goes on while the device is still in use (%d)", references);
        device = it->device;
        m_devices.erase(it);
        break;
    }

    // A module that fails to let the device go does not keep it open: the failure is reported,
    // and the device is closed and released all the same.
    const int32_t result = NotifyDeviceGone(device) < 0 ? QB_ERROR_CLEANUP_FAILED : 0;

    CReqGlobalLogout logout;
    logout.SetEnvelope(CReqEnvelope{device->SessionId(), m_context ? m_context->NextRequestId() : 1, 0});
    uint32_t length = 0;
    std::unique_ptr<char[]> packet = logout.EncodePacket(length);
    if (packet && device->MainConnection())
        device->MainConnection()->Send(packet.get(), static_cast<int32_t>(length));
    SleepMs(kLogoutGraceMs);
    device->Close();
    device->Release();
    return result;
}

// ---- Network values ----

void CDeviceFunMdl::SetNetworkParam(const QB_NetworkParam* param) {
    if (!param) return;
    const int32_t size = static_cast<int32_t>(param->dwSize);
    auto take = [size](std::atomic<int32_t>& value, int32_t given, size_t end) {
        if (size >= static_cast<int32_t>(end) && given > 0) value.store(given);
    };
    take(m_answerWaitMs, param->nWaitTime, offsetof(QB_NetworkParam, nWaitTime) + sizeof(int32_t));
    take(m_connectTimeoutMs, param->nConnectTime, offsetof(QB_NetworkParam, nConnectTime) + sizeof(int32_t));
    take(m_connectAttempts, param->nConnectTryNum, offsetof(QB_NetworkParam, nConnectTryNum) + sizeof(int32_t));
    take(m_queryTimeoutMs, param->nQueryTime, offsetof(QB_NetworkParam, nQueryTime) + sizeof(int32_t));
    take(m_recvBufferSize, param->nRecvBufSize, offsetof(QB_NetworkParam, nRecvBufSize) + sizeof(int32_t));
}

QB_NetworkParam* CDeviceFunMdl::GetNetworkParam(QB_NetworkParam* param) {
    if (!param) return nullptr;
    param->nWaitTime = m_answerWaitMs.load();
    param->nConnectTime = m_connectTimeoutMs.load();
    param->nConnectTryNum = m_connectAttempts.load();
    param->nQueryTime = m_queryTimeoutMs.load();
    param->nRecvBufSize = m_recvBufferSize.load();
    return param;
}

int32_t CDeviceFunMdl::StartNetwork(int32_t threadCount) {
    const int32_t started = StartSocketEngine(threadCount);
    if (CreateMediaThreadPool(4, false) < 0) {
        StopNetwork(started);
        return 0;
    }
    return started == 1 ? 1 : 0;
}

void CDeviceFunMdl::StopNetwork(int32_t /*networkStarted*/) {
    StopSocketEngine();
    DestroyMediaThreadPool();
}

// ---- Start, stop, login thread ----

int32_t CDeviceFunMdl::Start() {
    const int32_t result = OsCreateThread(&m_loginThread, 0, &CDeviceFunMdl::LoginThread, this, 0, nullptr);
    if (result != 0) {
        Stop();
        return result < 0 ? result : -1;
    }
    return 0;
}

int32_t CDeviceFunMdl::Stop() {
    for (;;) {
        LoginHandle first = nullptr;
        {
            CCriticalSectionLockGuard guard(&m_deviceLock);
            if (m_devices.empty()) break;
            first = m_devices.front().handle;
        }
        if (Logout(first) == QB_ERROR_CLEANUP_FAILED) {
            // Logout has taken it out of the list already; the loop goes on with the next one.
            SDK_LOG(kLogError, kLogCodeDeviceModule, "A module did not let a device go at clean-up");
        }
    }
    {
        CCriticalSectionLockGuard guard(&m_disconnectLock);
        m_disconnects.clear();
    }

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
    return 0;
}

uint32_t CDeviceFunMdl::LoginThread(void* argument) {
    auto* self = static_cast<CDeviceFunMdl*>(argument);
    if (!self) return 0;
    while (OsWaitEvent(&self->m_stopEvent, kLoginPassMs) == kWaitTimeout) self->PollAsyncLogins();
    return 0;
}


// ---- Disconnect and release queues ----

int32_t CDeviceFunMdl::OnDeviceDisconnect(CDevice* device, void* dataConnection, int32_t state, const char* address,
                                          int32_t port, int32_t /*reserved*/, void* module) {
    if (module) static_cast<CDeviceFunMdl*>(module)->QueueDisconnect(device, dataConnection, state, address, port);
    return 0;
}

int32_t CDeviceFunMdl::OnReleaseRequest(CDevice* device, void* module) {
    if (module) static_cast<CDeviceFunMdl*>(module)->QueueReleaseRequest(1, 0, device);
    return 0;
}

void CDeviceFunMdl::QueueDisconnect(CDevice* device, void* dataConnection, int32_t state, const char* address,
                                    int32_t port) {
    if (!device || !address) return;
    DisconnectRecord record;
    std::strncpy(record.address, address, sizeof record.address - 1);
    record.port = static_cast<uint32_t>(port);
    record.device = device;
    // The handle is taken now, while the device is alive: when the record is handled the
    // device may be gone and its memory reused by another.
    record.handle = HandleOf(device);
    record.dataConnection = dataConnection;
    record.state = static_cast<uint32_t>(state);
    {
        CCriticalSectionLockGuard guard(&m_disconnectLock);
        m_disconnects.push_back(record);
    }
    if (m_context) OsSetEvent(m_context->DisconnectEvent());
}

void CDeviceFunMdl::ProcessDisconnectQueue() {
    DisconnectRecord record;
    {
        CCriticalSectionLockGuard guard(&m_disconnectLock);
        if (m_disconnects.empty()) return;
        record = m_disconnects.front();
        m_disconnects.pop_front();
    }
    HostDisconnectCallback callback = nullptr;
    void* userValue = nullptr;
    if (!record.dataConnection && record.handle) {
        CCriticalSectionLockGuard guard(&m_deviceLock);
        for (const DeviceEntry& entry : m_devices) {
            if (entry.handle == record.handle && entry.device == record.device) {
                callback = entry.callback;
                userValue = entry.userValue;
                break;
            }
        }
    }
    // The host's callback runs without any lock held.
    if (callback)
        callback(record.handle, static_cast<int32_t>(record.state), record.address, static_cast<int32_t>(record.port),
                 userValue);
    if (m_context) OsSetEvent(m_context->DisconnectEvent());
}

void CDeviceFunMdl::QueueReleaseRequest(uintptr_t first, uintptr_t second, CDevice* device) {
    if (first == 0 || second != 0 || !device) return;
    {
        CCriticalSectionLockGuard guard(&m_releaseLock);
        m_releases.push_back(device);
    }
    if (m_context) OsSetEvent(m_context->ReleaseEvent());
}

void CDeviceFunMdl::ProcessReleaseQueue() {
    CDevice* device = nullptr;
    {
        CCriticalSectionLockGuard guard(&m_releaseLock);
        if (m_releases.empty()) return;
        device = m_releases.front();
        m_releases.pop_front();
    }
    {
        CCriticalSectionLockGuard guard(&m_deviceLock);
        const bool listed = std::any_of(m_devices.begin(), m_devices.end(),
                                        [device](const DeviceEntry& entry) { return entry.device == device; });
        if (listed) device->ReleaseQueuedSockets();
    }
    if (m_context) OsSetEvent(m_context->ReleaseEvent());
}

// ---- Liveness and reconnection ----

void CDeviceFunMdl::CheckLiveness() {
    CCriticalSectionLockGuard guard(&m_deviceLock);
    for (const DeviceEntry& entry : m_devices) {
        if (!entry.device->ReloginPending() && entry.device->MainConnection()) entry.device->Heartbeat();
    }
}

void CDeviceFunMdl::RunDeviceTask() {
    CCriticalSectionLockGuard guard(&m_deviceLock);
    for (const DeviceEntry& entry : m_devices) {
        if (entry.device->ReloginPending()) ReconnectLoginStep(entry.device);
    }
}
