// The device module: its services, the logout, the disconnect and release queues, liveness and
// the reconnection's turn.
#include "device/DeviceFunMdl.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "device/Device.h"
#include "Net/IocpEngine.h"
#include "Net/TcpSocket.h"
#include "core/ModuleContext.h"
#include "core/MediaThreadPool.h"
#include "global/ReqGlobalLogout.h"
#include "SdkLog.h"
#include "Net/TcpSocket.h"

namespace {

constexpr int32_t kLogoutGraceMs = 50;
constexpr uint32_t kLogCodeDeviceModule = 0x90000001;

void SleepMs(int32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::atomic<CDeviceFunMdl::TickSource> g_tickSource{nullptr};

}  // namespace

void CDeviceFunMdl::SetTickSource(TickSource source) { g_tickSource.store(source); }

uint32_t CDeviceFunMdl::Now() {
    const TickSource source = g_tickSource.load();
    return source ? source() : OsGetTickCount();
}

CDeviceFunMdl::CDeviceFunMdl(CModuleContext* context)
    : CFunMdlBase(context),
      m_dispatch(m_network, m_methods, m_secure),
      m_methods(context, m_dispatch),
      m_secure(context, m_registry, m_dispatch),
      m_logins(*this, context) {}

CDeviceFunMdl::~CDeviceFunMdl() {
    // The devices themselves are not released here: Stop logged them out.
    m_releases.clear();
    m_disconnects.clear();
}

int32_t CDeviceFunMdl::NotifyDeviceGone(CDevice* device) { return m_context ? m_context->OnDeviceGone(device) : 0; }

int32_t CDeviceFunMdl::Logout(LoginHandle handle) {
    CDevice* device = m_registry.Unlist(handle, &CDeviceFunMdl::Now, kLogoutWaitMs);
    if (!device) return QB_ERROR_INVALID_HANDLE;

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

// ---- Network ----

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

// ---- Start and stop ----

int32_t CDeviceFunMdl::Start() {
    const int32_t result = m_logins.Start();
    if (result != 0) {
        Stop();
        return result < 0 ? result : -1;
    }
    return 0;
}

int32_t CDeviceFunMdl::Stop() {
    while (const LoginHandle first = m_registry.FirstHandle()) {
        if (Logout(first) == QB_ERROR_CLEANUP_FAILED) {
            // Logout has taken it out of the list already; the loop goes on with the next one.
            SDK_LOG(kLogError, kLogCodeDeviceModule, "A module did not let a device go at clean-up");
        }
    }
    {
        CCriticalSectionLockGuard guard(&m_disconnectLock);
        m_disconnects.clear();
    }
    m_logins.Stop();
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
    record.handle = m_registry.HandleOf(device);
    // The main connection's reconnection steps start on the next liveness pass.
    if (!dataConnection) m_registry.MarkLivenessDue(device);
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
    if (!record.dataConnection && record.handle)
        m_registry.DisconnectCallbackOf(record.handle, record.device, callback, userValue);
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
    // Released with the list locked, so that a logout cannot close the device meanwhile.
    m_registry.ForEach([device](CDevice* listed) {
        if (listed == device) device->ReleaseQueuedSockets();
    });
    if (m_context) OsSetEvent(m_context->ReleaseEvent());
}

// ---- Liveness and reconnection ----

// A device whose heartbeat has nothing to do for a while is not looked at until then (each look
// touches the device's and its connection's memory, thousands of times a second with many
// devices); a lost connection, a pending reconnection login and every kFullLivenessPass-th pass
// look at every device it concerns, as each pass used to.
void CDeviceFunMdl::CheckLiveness() {
    const bool all = m_livenessPasses++ % kFullLivenessPass == 0;
    const uint32_t now = CIocpEngine::Now();
    m_registry.ForEachLivenessDue(now, all, [now](CDevice* device) {
        CDeviceRegistry::LivenessTurn turn;
        CTcpSocket* connection = device->MainConnection();
        if (!device->ReloginPending() && connection) {
            device->Heartbeat();
            uint32_t quietMs = 0;
            if (connection->HeartbeatIdleFor(CIocpEngine::Now(), &quietMs)) {
                turn.quiet = true;
                turn.quietUntil = now + quietMs;
            }
        }
        turn.reloginPending = device->ReloginPending();
        if (turn.reloginPending) turn.quiet = false;
        return turn;
    });
}

void CDeviceFunMdl::RunDeviceTask() {
    const bool all = m_taskPasses++ % kFullLivenessPass == 0;
    m_registry.ForEachReloginPending(all, [this](CDevice* device) {
        if (device->ReloginPending()) m_logins.ReconnectLoginStep(device);
        return device->ReloginPending();
    });
}
