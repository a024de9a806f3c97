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
    for (auto& entry : m_subscriptions) delete entry.second;
    m_requests.clear();
    m_callbacks.clear();
    m_subscriptions.clear();
    delete m_secondConnection;
    delete m_connection;
    for (CTcpSocket* queued : m_releaseQueue) delete queued;
}

void CDevice::Release() {
    if (m_references.fetch_sub(1) - 1 <= 0) delete this;
}

int32_t CDevice::Close() {
    if (m_connection) m_connection->Close();
    ReleaseQueuedSockets();
    return 0;
}

void CDevice::Heartbeat() {
    if (m_connection) m_connection->Heartbeat();
}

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
        auto* operation = new CRequestOperation(this, *context);
        {
            WriteGuard guard(&m_requestLock);
            m_requests.emplace(context->requestId, operation);
        }
        if (SendRpcMessage(context->requestId, context->jsonText, context->jsonLength, context->binaryData,
                           context->binaryLength, m_connection) != 1) {
            RemoveOperation(context->requestId, kRequestOperation, operation);
            // The router may hold it for a moment (an answer to an equal id): release, not delete.
            operation->Release();
            return nullptr;
        }
        return operation;
    }
    if (type == kCallbackOperation) {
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
    auto range = map->equal_range(key);
    if (range.first == range.second) return nullptr;
    // The newest registration answers, as a replaced entry would have.
    CDeviceOperation* operation = std::prev(range.second)->second;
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
        if (!operation || it->second == operation)
            it = map->erase(it);
        else
            ++it;
    }
}

bool CDevice::AddSubscription(uint32_t subscriptionId, SubscriptionCallbackRecord* record) {
    if (!record) return false;
    WriteGuard guard(&m_subscriptionLock);
    return m_subscriptions.emplace(subscriptionId, record).second;
}

SubscriptionCallbackRecord* CDevice::FindSubscription(uint32_t subscriptionId) {
    ReadGuard guard(&m_subscriptionLock);
    auto it = m_subscriptions.find(subscriptionId);
    return it == m_subscriptions.end() ? nullptr : it->second;
}

bool CDevice::RouteToSubscription(uint32_t subscriptionId, const uint8_t* packet, uint32_t length) {
    ReadGuard guard(&m_subscriptionLock);
    auto it = m_subscriptions.find(subscriptionId);
    if (it == m_subscriptions.end() || !it->second->callback) return false;
    SubscriptionCallbackRecord* record = it->second;
    record->callback(record->module, packet, length, record->reserved, record->record);
    return true;
}

void CDevice::RemoveSubscription(uint32_t subscriptionId) {
    WriteGuard guard(&m_subscriptionLock);
    auto it = m_subscriptions.find(subscriptionId);
    if (it == m_subscriptions.end()) return;
    delete it->second;
    m_subscriptions.erase(it);
}

PacketRoute CDevice::ClassifyReceived(const uint8_t* packet, uint32_t length) {
    CCriticalSectionLockGuard guard(&m_continuationLock);
    return m_continuations.Route(packet, length);
}

void CDevice::ForgetContinuations() {
    CCriticalSectionLockGuard guard(&m_continuationLock);
    m_continuations.Clear();
}

int32_t CDevice::SendRpcMessage(uint32_t requestId, const char* json, uint32_t jsonLength, const uint8_t* binary,
                                uint32_t binaryLength, CTcpSocket* connection) {
    if (uint64_t{json ? jsonLength : 0u} + (binary ? binaryLength : 0u) == 0) return 0;
    if (!connection) return -1;
    const TnipWriteResult result =
        WriteTnipMessage(m_sessionId, requestId, json, jsonLength, binary, binaryLength,
                         [connection](const uint8_t* packet, uint32_t length) {
                             return connection->Send(packet, static_cast<int32_t>(length));
                         });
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
    connection->SetCallbacks(OnDataConnectionLost, OnDataConnectionRestored, OnDataConnectionPacket,
                             OnDataConnectionBytes, block->callbackUserValue);
    return connection;
}

void CDevice::StartCountBytes() {
    m_byteCount = 0;
    m_counting = 1;
}

void CDevice::CountBytes(uint32_t n) {
    if (m_counting) m_byteCount += n;
}

uint32_t CDevice::StopCountBytes() {
    const uint32_t count = m_byteCount.exchange(0);
    m_counting = 0;
    return count;
}

LoginDigestContext CDevice::LoginChallenge() {
    std::lock_guard<std::mutex> guard(m_challengeLock);
    return m_challenge;
}

void CDevice::SetLoginChallenge(const LoginDigestContext& challenge) {
    std::lock_guard<std::mutex> guard(m_challengeLock);
    m_challenge = challenge;
}

int32_t CDevice::SetInfo(int32_t type, void* buffer) {
    switch (type) {
    case kInfoTalkFormat:
        if (buffer) std::memcpy(&m_talkFormat, buffer, sizeof(m_talkFormat));
        break;
    case kInfoTalkMode:
        if (buffer) std::memcpy(&m_talkMode, buffer, sizeof(m_talkMode));
        break;
    case kInfoLoginChallenge:
        if (buffer) SetLoginChallenge(*static_cast<const LoginDigestContext*>(buffer));
        break;
    case kInfoTalkVideoFormat:
        if (buffer) std::memcpy(&m_talkVideoFormat, buffer, sizeof(m_talkVideoFormat));
        break;
    case kInfoConfigNames:
        if (buffer) {
            WriteGuard guard(&m_configNamesLock);
            m_configNames = *static_cast<const std::vector<std::string>*>(buffer);
        }
        break;
    case kInfoSessionId:
        if (buffer) SetSessionId(*static_cast<const uint32_t*>(buffer));
        break;
    case kInfoReloginFlag:
        if (buffer) m_reloginFlag.store(*static_cast<const uint32_t*>(buffer));
        break;
    case kInfoReconnectLoginStep:
        if (buffer) SetReconnectLoginStep(*static_cast<const uint32_t*>(buffer));
        break;
    case kInfoMethodList:
        if (buffer) {
            const auto* list = static_cast<const DeviceMethodList*>(buffer);
            WriteGuard guard(&m_methodLock);
            m_methodLists[list->service] = list->methods;
        }
        break;
    case kInfoAsyncLoginStep:
        // The step itself belongs to the asynchronous login; without a connection there is none.
        return 0;
    case kInfoAsyncLoginRecord:
        if (buffer) std::memcpy(&m_asyncLogin, buffer, sizeof(m_asyncLogin));
        break;
    case kInfoKeySeed:
        if (buffer) std::memcpy(&m_keySeed, buffer, sizeof(m_keySeed));
        break;
    default:
        break;
    }
    return 0;
}

int32_t CDevice::GetInfo(int32_t type, void* buffer) {
    if (!buffer) return -1;
    switch (type) {
    case kInfoTalkFormat:
        std::memcpy(buffer, &m_talkFormat, sizeof(m_talkFormat));
        break;
    case kInfoTalkMode:
        std::memcpy(buffer, &m_talkMode, sizeof(m_talkMode));
        break;
    case kInfoLoginChallenge: {
        const LoginDigestContext challenge = LoginChallenge();
        std::memcpy(buffer, &challenge, sizeof(challenge));
        break;
    }
    case kInfoTalkVideoFormat:
        std::memcpy(buffer, &m_talkVideoFormat, sizeof(m_talkVideoFormat));
        break;
    case kInfoConfigNames: {
        ReadGuard guard(&m_configNamesLock);
        *static_cast<std::vector<std::string>*>(buffer) = m_configNames;
        break;
    }
    case kInfoSessionId:
        *static_cast<uint32_t*>(buffer) = SessionId();
        break;
    case kInfoReloginFlag:
        *static_cast<uint32_t*>(buffer) = m_reloginFlag.load();
        break;
    case kInfoReconnectLoginStep:
        *static_cast<uint32_t*>(buffer) = ReconnectLoginStep();
        break;
    case kInfoConnected: {
        const uint32_t connected = m_connection && m_connection->IsConnected() == 1 ? 1 : 0;
        std::memcpy(buffer, &connected, sizeof(connected));
        break;
    }
    case kInfoMethodList: {
        auto* list = static_cast<DeviceMethodList*>(buffer);
        // Reading an unknown service leaves its empty entry behind, as the lookup always did.
        WriteGuard guard(&m_methodLock);
        list->methods = m_methodLists[list->service];
        break;
    }
    case kInfoAsyncLoginRecord:
        std::memcpy(buffer, &m_asyncLogin, sizeof(m_asyncLogin));
        break;
    case kInfoKeySeed:
        std::memcpy(buffer, &m_keySeed, sizeof(m_keySeed));
        break;
    default:
        break;
    }
    return 0;
}

void CDevice::QueueSocketRelease(uintptr_t first, CTcpSocket* connection, uintptr_t second) {
    if (first != 0 || !connection || second > 1) return;
    connection->SetCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
    WriteGuard guard(&m_releaseLock);
    m_releaseQueue.push_back(connection);
}

void CDevice::ReleaseQueuedSockets() {
    for (;;) {
        CTcpSocket* connection = nullptr;
        {
            WriteGuard guard(&m_releaseLock);
            if (m_releaseQueue.empty()) return;
            connection = m_releaseQueue.front();
            m_releaseQueue.pop_front();
        }
        connection->Close();
        delete connection;
    }
}
