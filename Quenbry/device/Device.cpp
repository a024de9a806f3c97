/*
 * Holds one logged-in device: its main and second connections, the request and callback
 * operations, its subscriptions and continuation routing, the cached configuration names and
 * method lists, talk and login state, and sockets waiting for release. Request operations are
 * keyed by request id and callback operations by key. Each table has its own lock, held only while
 * that table is read or changed. FindOperation hands out an operation with a reference added. The
 * device deletes itself in Release once its reference count drops to zero. CreateOperation lists a
 * request before sending it, so an answer that arrives at once can find it.
 */
#include "device/Device.h"

#include <string.h>

#include <cstring>

#include "device/CallbackRequestOperation.h"
#include "exports/LastError.h"
#include "device/RequestOperation.h"
#include "login/LoginMachine.h"
#include "Net/TcpConnectParam.h"
#include "Net/TcpSocket.h"
#include "wire/TnipMessageWriter.h"
#include "quenbry/quenbry.h"

namespace {

// A null pointer becomes an empty string, since std::string cannot be built from null.
std::string TextOrEmpty(const char* text) { return text ? text : ""; }

struct WriteGuard : CReadWriteLockGuard {
    explicit WriteGuard(CReadWriteLock* lock) : CReadWriteLockGuard(lock, true, true, true) {}
};
struct ReadGuard : CReadWriteLockGuard {
    explicit ReadGuard(CReadWriteLock* lock) : CReadWriteLockGuard(lock, false, true, true) {}
};

}  // namespace

CDevice::CDevice(const void* loginResult, CTcpSocket* connection, const char* address, int32_t port,
                 const char* userName, const char* password, uint32_t sessionId, DeviceStateCallback stateCallback,
                 DeviceReleaseCallback releaseCallback, void* callbackUserValue)
    : m_connection(connection),
      m_stateCallback(stateCallback),
      m_releaseCallback(releaseCallback),
      m_callbackUserValue(callbackUserValue),
      m_sessionId(sessionId),
      m_address(TextOrEmpty(address)),
      m_port(port),
      m_userName(TextOrEmpty(userName)),
      m_password(TextOrEmpty(password)) {
    // The login result begins with its own total size, as a 32-bit value in host byte order. That
    // many bytes are copied, the size field included. Example: a leading value of 48 copies 48
    // bytes.
    if (loginResult) {
        uint32_t size = 0;
        std::memcpy(&size, loginResult, sizeof(size));
        const auto* bytes = static_cast<const uint8_t*>(loginResult);
        m_loginResult.assign(bytes, bytes + size);
    }
}

CDevice::~CDevice() {
    // The password is kept for the reconnection login only as long as the device lives.
    if (!m_password.empty()) explicit_bzero(m_password.data(), m_password.size());
    // Operations still registered belong to no one any more.
    for (auto& entry : m_requests) delete entry.second;
    for (auto& entry : m_callbacks) delete entry.second;
    m_requests.clear();
    m_callbacks.clear();
    m_subscriptions.clear();
    // The connections go before the rest of the device, whose address their callbacks carry.
    m_secondConnection.reset();
    m_connection.reset();
    m_releaseQueue.clear();
}

void CDevice::Release() {
    // fetch_sub returns the count before the decrement, so subtracting one gives the count left.
    // The last reference, or a count already at or below zero, deletes the device.
    if (m_references.fetch_sub(1) - 1 <= 0) delete this;
}

int32_t CDevice::Close() {
    // Only the main connection is closed here, followed by the queued sockets. The second
    // connection stays until the destructor.
    if (m_connection) m_connection->Close();
    ReleaseQueuedSockets();
    return 0;
}

void CDevice::Heartbeat() {
    if (m_connection) m_connection->Heartbeat();
}

// Any type other than request or callback gets null and leaves the lock pointer unset.
CDevice::OperationMap* CDevice::MapOf(int32_t type, CReadWriteLock** lock) {
    if (type == kRequestOperation) {
        *lock = &m_requestLock;
        return &m_requests;
    }
    if (type == kCallbackOperation) {
        *lock = &m_callbackLock;
        return &m_callbacks;
    }
    return nullptr;
}

CDeviceOperation* CDevice::CreateOperation(const RequestSendContext* context, int32_t type) {
    if (!context) return nullptr;
    if (type == kRequestOperation) {
        // The operation is listed before the message is sent, so an answer that arrives before the
        // send returns can already be matched to it.
        auto* operation = new CRequestOperation(this, *context);
        {
            WriteGuard guard(&m_requestLock);
            m_requests.emplace(context->requestId, operation);
        }
        // SendRpcMessage gives 1 only when the write succeeded. Both 0 (nothing to send, or a
        // failed write) and -1 (no connection) undo the registration.
        if (SendRpcMessage(context->requestId, context->jsonText, context->jsonLength, context->binaryData,
                           context->binaryLength, m_connection.get()) != 1) {
            RemoveOperation(context->requestId, kRequestOperation, operation);
            // The router may hold it for a moment (an answer to an equal id): release, not delete.
            operation->Release();
            return nullptr;
        }
        return operation;
    }
    if (type == kCallbackOperation) {
        // Nothing is sent for a callback operation here; it is only listed under its key.
        auto* operation = new CCallbackRequestOperation(this, *context);
        WriteGuard guard(&m_callbackLock);
        m_callbacks.emplace(context->key, operation);
        return operation;
    }
    return nullptr;
}

CDeviceOperation* CDevice::FindOperation(uint32_t key, int32_t type) {
    CReadWriteLock* lock = nullptr;
    OperationMap* map = MapOf(type, &lock);
    if (!map) return nullptr;
    ReadGuard guard(lock);
    // The tables are multimaps, and equal_range keeps equal keys in insertion order, so the last
    // entry is the newest.
    auto range = map->equal_range(key);
    if (range.first == range.second) return nullptr;
    // The newest registration answers, as a replaced entry would have.
    CDeviceOperation* operation = std::prev(range.second)->second;
    // The reference is added while the read lock keeps RemoveOperation out. The caller must
    // release it.
    operation->AddRef();
    return operation;
}

void CDevice::RemoveOperation(uint32_t key, int32_t type, CDeviceOperation* operation) {
    CReadWriteLock* lock = nullptr;
    OperationMap* map = MapOf(type, &lock);
    if (!map) return;
    WriteGuard guard(lock);
    auto range = map->equal_range(key);
    for (auto it = range.first; it != range.second;) {
        // A null operation removes every entry under the key. Otherwise only the entry holding
        // that exact pointer goes, so a newer operation with the same id stays. Removing neither
        // releases nor deletes the operation.
        if (!operation || it->second == operation)
            it = map->erase(it);
        else
            ++it;
    }
}

void CDevice::WakeWaitingRequests() {
    // Held for reading, the table keeps every listed operation and its waiter's event alive:
    // the waiter stops its operation, which leaves the table under the write lock, first.
    ReadGuard guard(&m_requestLock);
    for (auto& entry : m_requests) static_cast<CRequestOperation*>(entry.second)->OnConnectionLost();
}

bool CDevice::AddSubscription(uint32_t subscriptionId, SubscriptionCallbackRecord* record) {
    if (!record) return false;
    WriteGuard guard(&m_subscriptionLock);
    // A duplicate id is refused without taking the record, so on false the caller still owns it.
    if (m_subscriptions.count(subscriptionId) != 0) return false;
    m_subscriptions.emplace(subscriptionId, std::unique_ptr<SubscriptionCallbackRecord>(record));
    return true;
}

SubscriptionCallbackRecord* CDevice::FindSubscription(uint32_t subscriptionId) {
    ReadGuard guard(&m_subscriptionLock);
    auto it = m_subscriptions.find(subscriptionId);
    // The pointer is valid only while the record stays listed; the lock is dropped on return.
    return it == m_subscriptions.end() ? nullptr : it->second.get();
}

bool CDevice::RouteToSubscription(uint32_t subscriptionId, const uint8_t* packet, uint32_t length) {
    ReadGuard guard(&m_subscriptionLock);
    auto it = m_subscriptions.find(subscriptionId);
    if (it == m_subscriptions.end() || !it->second->callback) return false;
    const SubscriptionCallbackRecord* record = it->second.get();
    // The callback runs under the read lock, so RemoveSubscription cannot free this record while
    // the callback uses it.
    record->callback(record->module, packet, length, record->reserved, record->record);
    return true;
}

void CDevice::RemoveSubscription(uint32_t subscriptionId) {
    WriteGuard guard(&m_subscriptionLock);
    auto it = m_subscriptions.find(subscriptionId);
    if (it == m_subscriptions.end()) return;
    m_subscriptions.erase(it);
}

PacketRoute CDevice::ClassifyReceived(const uint8_t* packet, uint32_t length) {
    // One continuation state serves every packet of the connection, and the lock orders routing
    // against ForgetContinuations.
    CCriticalSectionLockGuard guard(&m_continuationLock);
    return m_continuations.Route(packet, length);
}

void CDevice::ForgetContinuations() {
    CCriticalSectionLockGuard guard(&m_continuationLock);
    m_continuations.Clear();
}

int32_t CDevice::SendRpcMessage(uint32_t requestId, const char* json, uint32_t jsonLength, const uint8_t* binary,
                                uint32_t binaryLength, CTcpSocket* connection) {
    // The sum is taken in 64 bits, so two large lengths cannot wrap to zero, and a null pointer
    // counts as length zero. Example: a null json with length 10 and no binary sends nothing and
    // returns 0.
    if (uint64_t{json ? jsonLength : 0u} + (binary ? binaryLength : 0u) == 0) return 0;
    if (!connection) return -1;
    const TnipWriteResult result =
        WriteTnipMessage(m_sessionId, requestId, json, jsonLength, binary, binaryLength,
                         [connection](const uint8_t* packet, uint32_t length) {
                             return connection->Send(packet, static_cast<int32_t>(length));
                         });
    // Every write result other than Sent becomes 0, which CreateOperation treats as a failure.
    return result == TnipWriteResult::Sent ? 1 : 0;
}

CTcpSocket* CDevice::CreateDataConnection(const TcpConnectParam* block) {
    if (!block) return nullptr;
    if (block->mode != 0) {
        SetSdkLastError(QB_ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    CTcpSocket* connection = CreateTcpConnection(block);
    if (!connection) {
        SetSdkLastError(QB_ERROR_CONNECT_FAILED);
        return nullptr;
    }
    // The device's static data-connection handlers are installed with the block's user value,
    // which they get back.
    connection->SetCallbacks(OnDataConnectionLost, OnDataConnectionRestored, OnDataConnectionPacket,
                             OnDataConnectionBytes, block->callbackUserValue);
    return connection;
}

// The count is zeroed before counting is switched on. CountBytes adds nothing while counting is
// off.
void CDevice::StartCountBytes() {
    m_byteCount = 0;
    m_counting = 1;
}

void CDevice::CountBytes(uint32_t n) {
    if (m_counting) m_byteCount += n;
}

uint32_t CDevice::StopCountBytes() {
    // exchange reads and zeroes the count in one step, so no byte added between the read and the
    // reset is lost.
    const uint32_t count = m_byteCount.exchange(0);
    m_counting = 0;
    return count;
}

LoginDigestContext CDevice::LoginChallenge() {
    std::lock_guard<std::mutex> guard(m_challengeLock);
    // The challenge is copied under the mutex, so the caller never sees it half-written by
    // SetLoginChallenge.
    return m_challenge;
}

void CDevice::SetLoginChallenge(const LoginDigestContext& challenge) {
    std::lock_guard<std::mutex> guard(m_challengeLock);
    m_challenge = challenge;
}

TalkFormatRecord CDevice::TalkFormat() {
    std::lock_guard<std::mutex> guard(m_talkLock);
    return m_talkFormat;
}

void CDevice::SetTalkFormat(const TalkFormatRecord& format) {
    std::lock_guard<std::mutex> guard(m_talkLock);
    m_talkFormat = format;
}

TalkVideoFormatRecord CDevice::TalkVideoFormat() {
    std::lock_guard<std::mutex> guard(m_talkLock);
    return m_talkVideoFormat;
}

void CDevice::SetTalkVideoFormat(const TalkVideoFormatRecord& format) {
    std::lock_guard<std::mutex> guard(m_talkLock);
    m_talkVideoFormat = format;
}

std::vector<std::string> CDevice::ConfigNames() {
    // A copy taken under the read lock. An empty result means nothing is cached yet, and
    // CheckConfigName fetches the names in that case.
    ReadGuard guard(&m_configNamesLock);
    return m_configNames;
}

void CDevice::SetConfigNames(std::vector<std::string> names) {
    WriteGuard guard(&m_configNamesLock);
    m_configNames = std::move(names);
}

std::vector<std::string> CDevice::MethodList(const std::string& service) {
    // Reading an unknown service leaves its empty entry behind, as the lookup always did.
    WriteGuard guard(&m_methodLock);
    return m_methodLists[service];
}

void CDevice::SetMethodList(const std::string& service, std::vector<std::string> methods) {
    WriteGuard guard(&m_methodLock);
    m_methodLists[service] = std::move(methods);
}

bool CDevice::IsConnected() const { return m_connection && m_connection->IsConnected() == 1; }

namespace {

// memcpy reads and writes the value byte for byte in host order, whatever the buffer's alignment.
template <class T>
T Read(const void* buffer) {
    T value;
    std::memcpy(&value, buffer, sizeof value);
    return value;
}

template <class T>
void Write(void* buffer, const T& value) {
    std::memcpy(buffer, &value, sizeof value);
}

}  // namespace

// Copies the buffer's value for the given type into the device. The buffer must hold that type's
// record, and its size is not checked. A null buffer or an unknown type changes nothing, and 0 is
// returned in every case.
int32_t CDevice::SetInfo(int32_t type, void* buffer) {
    if (!buffer) return 0;
    switch (type) {
    case kInfoTalkFormat: SetTalkFormat(Read<TalkFormatRecord>(buffer)); break;
    case kInfoTalkMode: SetTalkMode(Read<uint32_t>(buffer)); break;
    case kInfoLoginChallenge: SetLoginChallenge(Read<LoginDigestContext>(buffer)); break;
    case kInfoTalkVideoFormat: SetTalkVideoFormat(Read<TalkVideoFormatRecord>(buffer)); break;
    // For this type the buffer is a std::vector<std::string>, which is copied, not read as bytes.
    case kInfoConfigNames: SetConfigNames(*static_cast<const std::vector<std::string>*>(buffer)); break;
    case kInfoSessionId: SetSessionId(Read<uint32_t>(buffer)); break;
    case kInfoReloginFlag: m_reloginFlag.store(Read<uint32_t>(buffer)); break;
    case kInfoReconnectLoginStep: SetReconnectLoginStep(Read<uint32_t>(buffer)); break;
    // The buffer is a DeviceMethodList naming the service and its methods, and the methods are
    // copied in.
    case kInfoMethodList: {
        const auto* list = static_cast<const DeviceMethodList*>(buffer);
        SetMethodList(list->service, list->methods);
        break;
    }
    case kInfoKeySeed: SetKeySeed(Read<uint64_t>(buffer)); break;
    default:
        // The asynchronous login's step and record belong to the login itself.
        break;
    }
    return 0;
}

int32_t CDevice::GetInfo(int32_t type, void* buffer) {
    // Unlike SetInfo, a null buffer gives -1. Every other case gives 0, and an unknown type leaves
    // the buffer untouched.
    if (!buffer) return -1;
    switch (type) {
    case kInfoTalkFormat: Write(buffer, TalkFormat()); break;
    case kInfoTalkMode: Write(buffer, TalkMode()); break;
    case kInfoLoginChallenge: Write(buffer, LoginChallenge()); break;
    case kInfoTalkVideoFormat: Write(buffer, TalkVideoFormat()); break;
    case kInfoConfigNames: *static_cast<std::vector<std::string>*>(buffer) = ConfigNames(); break;
    case kInfoSessionId: Write(buffer, SessionId()); break;
    case kInfoReloginFlag: Write(buffer, m_reloginFlag.load()); break;
    case kInfoReconnectLoginStep: Write(buffer, ReconnectLoginStep()); break;
    // Read-only: SetInfo has no case for this type.
    case kInfoConnected: Write(buffer, static_cast<uint32_t>(IsConnected() ? 1 : 0)); break;
    case kInfoMethodList: {
        auto* list = static_cast<DeviceMethodList*>(buffer);
        // The caller fills in the service and only the methods are written. A service the device
        // has not seen leaves an empty entry behind.
        list->methods = MethodList(list->service);
        break;
    }
    case kInfoKeySeed: Write(buffer, KeySeed()); break;
    default:
        break;
    }
    return 0;
}

void CDevice::QueueSocketRelease(uintptr_t first, CTcpSocket* connection, uintptr_t second) {
    // Only a first value of 0, a non-null socket and a second value of 0 or 1 are accepted.
    // Anything else is ignored, and the socket stays with the caller.
    if (first != 0 || !connection || second > 1) return;
    // The handlers are cleared before queueing, so the socket no longer carries the device's
    // callbacks while it waits.
    connection->SetCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
    WriteGuard guard(&m_releaseLock);
    m_releaseQueue.emplace_back(connection);
}

// Takes one socket at a time under the lock and closes it outside the lock, so a slow Close does
// not hold up QueueSocketRelease. Each socket is freed at the end of its turn through the loop.
void CDevice::ReleaseQueuedSockets() {
    for (;;) {
        std::unique_ptr<CTcpSocket> connection;
        {
            WriteGuard guard(&m_releaseLock);
            if (m_releaseQueue.empty()) return;
            connection = std::move(m_releaseQueue.front());
            m_releaseQueue.pop_front();
        }
        connection->Close();
    }
}
