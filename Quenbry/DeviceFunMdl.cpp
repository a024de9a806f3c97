/*
 * Keeps the logged-in devices in a locked list, the disconnect records in a locked queue and the
 * pending asynchronous logins in a locked list, each with its own lock. Start launches a thread
 * that steps the pending logins every 10 ms until the stop event is set. Stop logs every device
 * out, drops queued records and the host's callback, ends that thread and then abandons the
 * pending logins. A device reports a disconnect through OnDeviceDisconnect, which queues a record
 * and sets the manager's disconnect event; the manager's thread then calls ProcessDisconnectQueue,
 * which reports one record per call. The ParamConvert functions copy versioned records field by
 * field.
 */
#include "DeviceFunMdl.h"

#include <cstring>
#include <stdexcept>

#include "Device.h"
#include "Manager.h"
#include "Net/IocpEngine.h"
#include "Net/TcpSocket.h"

namespace {

constexpr int32_t kLoginPollMs = 10;
constexpr int32_t kThreadStopWaitMs = 10000;

// Null means the OS tick count; Now reads this on every call, so a test can swap the clock while
// threads run.
std::atomic<CDeviceFunMdl::TickSource> g_tickSource{nullptr};

}  // namespace

void CDeviceFunMdl::SetTickSource(TickSource source) { g_tickSource.store(source); }

uint32_t CDeviceFunMdl::Now() {
    const TickSource source = g_tickSource.load();
    return source ? source() : OsGetTickCount();
}

CDeviceFunMdl::CDeviceFunMdl(CManager* manager) : CFunMdlBase(manager) {
    // Start and Stop both use the stop event, so a module without one is never built.
    if (OsCreateEvent(&m_stopEvent, 1, 0) != 0) throw std::runtime_error("the device module's stop event cannot be created");
}

CDeviceFunMdl::~CDeviceFunMdl() {
    // The devices themselves are not released here: a host that never logged out keeps them.
    OsCloseEvent(&m_stopEvent);
}

int32_t CDeviceFunMdl::StartNetwork(int32_t threadCount) {
    // The media thread pool joins the socket engine here once it exists.
    return CIocpEngine::Start(threadCount);
}

void CDeviceFunMdl::StopNetwork(int32_t /*networkStarted*/) { CIocpEngine::Stop(); }

int32_t CDeviceFunMdl::Start() {
    // A signal left over from earlier would end the new thread at its first wait.
    OsResetEvent(&m_stopEvent);
    const int32_t result = OsCreateThread(&m_loginThread, 0, &CDeviceFunMdl::LoginThread, this, 0, nullptr);
    if (result != 0) {
        // m_threadRunning is still false here, so Stop logs the devices out and drops the pending
        // logins without touching the thread. A non-negative failure code is turned into -1 so
        // that the result is negative.
        Stop();
        return result < 0 ? result : -1;
    }
    m_threadRunning = true;
    return 0;
}

int32_t CDeviceFunMdl::Stop() {
    // The first device is read under the lock and Logout runs outside it. Logout takes
    // m_deviceLock itself and may wait up to kLogoutWaitMs. Each Logout removes the device from
    // the list, so the loop ends once the list is empty.
    for (;;) {
        void* first = nullptr;
        {
            CCriticalSectionLockGuard guard(&m_deviceLock);
            if (m_devices.empty()) break;
            first = m_devices.front();
        }
        Logout(first);
    }
    {
        CCriticalSectionLockGuard guard(&m_disconnectLock);
        m_disconnects.clear();
    }
    // Cleared after the queue, so a record processed later reports to no host.
    m_disconnectCallback.store(nullptr);
    m_disconnectUser.store(nullptr);
    if (m_threadRunning) {
        OsSetEvent(&m_stopEvent);
        // Waits up to kThreadStopWaitMs (10 s) for the thread to end, then terminates it.
        if (OsWaitThread(&m_loginThread, kThreadStopWaitMs) != 0) OsTerminateThread(&m_loginThread, 0xFFFFFFFFu);
        OsCloseThread(&m_loginThread);
        OsResetEvent(&m_stopEvent);
        m_threadRunning = false;
    }
    // Logins still pending when the library stops are given up without a report.
    std::list<PendingLogin> pending;
    {
        CCriticalSectionLockGuard guard(&m_pendingLock);
        // Swapped after the thread has ended, so no login step runs while the entries are closed
        // and released outside the lock.
        pending.swap(m_pending);
    }
    for (PendingLogin& entry : pending) {
        entry.device->Close();
        entry.device->Release();
    }
    return 0;
}

uint32_t CDeviceFunMdl::LoginThread(void* module) {
    auto* self = static_cast<CDeviceFunMdl*>(module);
    while (OsWaitEvent(&self->m_stopEvent, kLoginPollMs) == 258) self->PollAsyncLogins();
    return 0;
}

int32_t CDeviceFunMdl::CheckDevice(const void* handle, int32_t addRef) {
    CCriticalSectionLockGuard guard(&m_deviceLock);
    for (CDevice* device : m_devices) {
        if (device != handle) continue;
        // The reference is taken under the list lock, so Logout sees a count above 1 and waits
        // instead of releasing the device between this check and its use.
        if (addRef == 1) device->AddRef();
        return 0;
    }
    return -1;
}

void CDeviceFunMdl::ReleaseDevice(const void* handle) {
    // Does not look at the list; a null handle is ignored.
    if (handle) static_cast<CDevice*>(const_cast<void*>(handle))->Release();
}

size_t CDeviceFunMdl::DeviceCount() {
    CCriticalSectionLockGuard guard(&m_deviceLock);
    return m_devices.size();
}

bool CDeviceFunMdl::IsListed(const CDevice* device) {
    CCriticalSectionLockGuard guard(&m_deviceLock);
    for (const CDevice* listed : m_devices)
        if (listed == device) return true;
    return false;
}

// Without a manager, no module is told and the result is 0.
int32_t CDeviceFunMdl::NotifyDeviceGone(CDevice* device) { return m_manager ? m_manager->OnDeviceGone(device) : 0; }

int32_t CDeviceFunMdl::OnDeviceDisconnect(CDevice* device, void* record, int32_t state, const char* address,
                                          int32_t port, int32_t /*unused*/, void* module) {
    if (module) static_cast<CDeviceFunMdl*>(module)->QueueDisconnect(device, record, state, address, port);
    return 0;
}

int32_t CDeviceFunMdl::OnReleaseRequest(CDevice* /*device*/, void* /*module*/) { return 0; }

void CDeviceFunMdl::QueueDisconnect(CDevice* device, void* record, int32_t state, const char* address,
                                    int32_t port) {
    // The record is zero-filled and at most 31 characters are copied, so ip always ends in a
    // terminator; a longer address is cut.
    if (!device || !address) return;
    DisconnectRecord entry{};
    std::strncpy(entry.ip, address, sizeof(entry.ip) - 1);
    entry.port = static_cast<uint32_t>(port);
    entry.device = device;
    entry.record = record;
    entry.state = static_cast<uint32_t>(state);
    {
        CCriticalSectionLockGuard guard(&m_disconnectLock);
        m_disconnects.push_back(entry);
    }
    // Wakes the manager's thread, which then calls ProcessDisconnectQueue.
    if (m_manager) OsSetEvent(m_manager->DisconnectEvent());
}

void CDeviceFunMdl::ProcessDisconnectQueue() {
    DisconnectRecord entry{};
    {
        CCriticalSectionLockGuard guard(&m_disconnectLock);
        if (m_disconnects.empty()) return;
        entry = m_disconnects.front();
        m_disconnects.pop_front();
    }
    const QB_DisconnectCallback callback = m_disconnectCallback.load();
    // A lost extra data connection, or a device already logged out, is not reported.
    if (callback && !entry.record && CheckDevice(entry.device, 0) == 0)
        callback(entry.device, static_cast<int32_t>(entry.state), entry.ip, static_cast<int32_t>(entry.port),
                 m_disconnectUser.load());
    // Only one record is taken per call, so the event is set again and the manager's thread
    // returns for any records left.
    if (m_manager) OsSetEvent(m_manager->DisconnectEvent());
}

void CDeviceFunMdl::CheckLiveness() {
    CCriticalSectionLockGuard guard(&m_deviceLock);
    for (CDevice* device : m_devices) {
        uint32_t relogin = 0;
        device->GetInfo(kInfoReloginFlag, &relogin);
        // Devices with the relogin flag set are skipped. The list lock is held through each
        // heartbeat, so a Logout waits for the whole pass.
        if (relogin == 0 && device->MainConnection()) device->Heartbeat();
    }
}

void CDeviceFunMdl::RunDeviceTask() {
    CCriticalSectionLockGuard guard(&m_deviceLock);
    for (CDevice* device : m_devices) {
        uint32_t relogin = 0;
        device->GetInfo(kInfoReloginFlag, &relogin);
        // ReconnectLoginStep runs with the list still locked.
        if (relogin == 1) ReconnectLoginStep(device);
    }
}

namespace {

// Copies `field` when both records' dwSize reach its end.
template <class Record, class Field>
void CopyField(const Record* source, Record* destination, Field Record::*field) {
    // The end is the field's offset plus its size. For example, a 4-byte field at offset 8 ends at
    // 12, and a record whose dwSize is 10 neither gives nor takes it.
    const size_t end = static_cast<size_t>(reinterpret_cast<const char*>(&(destination->*field)) -
                                           reinterpret_cast<const char*>(destination)) + sizeof(Field);
    if (source->dwSize >= end && destination->dwSize >= end) destination->*field = source->*field;
}

}  // namespace

void ParamConvertLoginParam(const QB_DeviceLoginParam* s, QB_DeviceLoginParam* d) {
    // When either record has a dwSize of 0, nothing is copied.
    if (!s || !d || s->dwSize == 0 || d->dwSize == 0) return;
    CopyField(s, d, &QB_DeviceLoginParam::szAddress);
    CopyField(s, d, &QB_DeviceLoginParam::nPort);
    CopyField(s, d, &QB_DeviceLoginParam::szUserName);
    CopyField(s, d, &QB_DeviceLoginParam::szPassword);
    CopyField(s, d, &QB_DeviceLoginParam::bAutoReconnect);
    CopyField(s, d, &QB_DeviceLoginParam::pfnDisconnect);
    CopyField(s, d, &QB_DeviceLoginParam::pDisconnectUser);
    CopyField(s, d, &QB_DeviceLoginParam::bNoProbe);
}

void ParamConvertStartLoginParam(const QB_StartLoginParam* s, QB_StartLoginParam* d) {
    if (!s || !d || s->dwSize == 0 || d->dwSize == 0) return;
    CopyField(s, d, &QB_StartLoginParam::szAddress);
    CopyField(s, d, &QB_StartLoginParam::nPort);
    CopyField(s, d, &QB_StartLoginParam::szUserName);
    CopyField(s, d, &QB_StartLoginParam::szPassword);
    CopyField(s, d, &QB_StartLoginParam::bAutoReconnect);
    CopyField(s, d, &QB_StartLoginParam::pfnDisconnect);
    CopyField(s, d, &QB_StartLoginParam::pDisconnectUser);
    CopyField(s, d, &QB_StartLoginParam::pfnResult);
    CopyField(s, d, &QB_StartLoginParam::pResultUser);
    CopyField(s, d, &QB_StartLoginParam::nReserved);
}

void ParamConvertLoginResult(const QB_DeviceLoginResult* s, QB_DeviceLoginResult* d) {
    if (!s || !d || s->dwSize == 0 || d->dwSize == 0) return;
    CopyField(s, d, &QB_DeviceLoginResult::nError);
    CopyField(s, d, &QB_DeviceLoginResult::nDeviceClass);
    // The type record (its size and the type text) is copied as one unit.
    const size_t typeEnd = offsetof(QB_DeviceLoginResult, szDeviceType) + sizeof(d->szDeviceType);
    // nTypeRecordSize and the type text are copied together only when both records reach the end
    // of szDeviceType, so neither is copied without the other.
    if (s->dwSize >= typeEnd && d->dwSize >= typeEnd) {
        d->nTypeRecordSize = s->nTypeRecordSize;
        std::memcpy(d->szDeviceType, s->szDeviceType, sizeof(d->szDeviceType));
    }
    CopyField(s, d, &QB_DeviceLoginResult::bHasVideoInputs);
    CopyField(s, d, &QB_DeviceLoginResult::nVideoInputs);
    CopyField(s, d, &QB_DeviceLoginResult::bHasRemoteDecode);
    CopyField(s, d, &QB_DeviceLoginResult::nRemoteDecodeChannels);
    CopyField(s, d, &QB_DeviceLoginResult::nVideoOutputs);
    CopyField(s, d, &QB_DeviceLoginResult::nAlarmInputs);
    CopyField(s, d, &QB_DeviceLoginResult::nAlarmOutputs);
    // The local address is copied as a whole array under the same size rule.
    const size_t addressEnd = offsetof(QB_DeviceLoginResult, szLocalAddress) + sizeof(d->szLocalAddress);
    if (s->dwSize >= addressEnd && d->dwSize >= addressEnd)
        std::memcpy(d->szLocalAddress, s->szLocalAddress, sizeof(d->szLocalAddress));
}
