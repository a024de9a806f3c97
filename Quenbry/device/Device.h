// One logged-in device, the object behind a login handle: its main connection and the
// credentials it logged in with, the session id, the per-device state of the login,
// reconnection, secure-request and talk code, the tables the packet router looks up
// (pending operations, streamed operations, event subscriptions) and a received-byte counter.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/ContinuationRoutes.h"
#include "core/CriticalSectionLock.h"
#include "global/LoginDigestContext.h"
#include "ReadWriteLock.h"
#include "device/RequestSendContext.h"

class CLoginMachine;
class CTcpSocket;
struct TcpConnectParam;

// Kinds of operation (CDevice::CreateOperation).
constexpr int32_t kRequestOperation = 0;
constexpr int32_t kCallbackOperation = 2;

// Information types of CDevice::SetInfo / GetInfo, the older untyped access to the typed fields
// below, kept for modules written against it. New code uses the typed accessors.
enum DeviceInfoType : int32_t {
    kInfoTalkFormat = 0,         // 28-byte talk audio format record
    kInfoTalkMode = 1,           // 32-bit talk value
    kInfoLoginChallenge = 2,     // LoginDigestContext
    kInfoTalkVideoFormat = 3,    // 12-byte talk video format record
    kInfoConfigNames = 4,        // std::vector<std::string>
    kInfoSessionId = 5,          // uint32_t
    kInfoReloginFlag = 6,        // uint32_t
    kInfoReconnectLoginStep = 7, // uint32_t
    kInfoConnected = 8,          // uint32_t, read only
    kInfoMethodList = 9,         // DeviceMethodList
    kInfoAsyncLoginStep = 10,    // runs one step of the asynchronous login
    kInfoAsyncLoginRecord = 11,  // AsyncLoginRecord
    kInfoKeySeed = 12,           // uint64_t
};

struct TalkFormatRecord {
    uint32_t dwSize = 28;
    uint32_t words[6] = {};
};
static_assert(sizeof(TalkFormatRecord) == 28);

struct TalkVideoFormatRecord {
    uint32_t dwSize = 12;
    uint32_t words[2] = {};
};
static_assert(sizeof(TalkVideoFormatRecord) == 12);

struct DeviceMethodList {
    std::string service;
    std::vector<std::string> methods;
};

// What the asynchronous login keeps between its steps and reports at the end.
struct AsyncLoginRecord {
    uint32_t loggedIn = 0;
    int32_t error = 0;
    uint32_t deviceClass = 0;
    char deviceType[256] = {};
    uint32_t alarmInputs = 0;
    uint32_t alarmOutputs = 0;
};

// (device, data-connection record or null, state 0 lost, address, port, 0, user value).
class CDevice;
using DeviceStateCallback = int32_t (*)(CDevice* device, void* record, int32_t state, const char* address,
                                        int32_t port, int32_t reserved, void* userValue);
using DeviceReleaseCallback = int32_t (*)(CDevice* device, void* userValue);

class CDevice {
public:
    // The login result record is kept as the bytes its dwSize covers.
    CDevice(const void* loginResult, CTcpSocket* connection, const char* address, int32_t port,
            const char* userName, const char* password, uint32_t sessionId, DeviceStateCallback stateCallback,
            DeviceReleaseCallback releaseCallback, void* callbackUserValue);
    virtual ~CDevice();
    CDevice(const CDevice&) = delete;
    CDevice& operator=(const CDevice&) = delete;

    void AddRef() { m_references.fetch_add(1); }
    // Deletes the device when the count reaches 0 or below.
    void Release();
    int32_t References() const { return m_references.load(); }

    // Closes the main connection, then the queued ones: 0.
    virtual int32_t Close();
    void Heartbeat();

    // Type 0: a request operation, registered under the request id, whose message is sent at
    // once; null when any packet of it could not be handed to the connection.
    // Type 2: a callback operation registered under the context's key; nothing is sent.
    virtual CDeviceOperation* CreateOperation(const RequestSendContext* context, int32_t type);
    // The newest operation under the key, with one more reference for the caller; or null.
    CDeviceOperation* FindOperation(uint32_t key, int32_t type);
    // Removes `operation`'s own entry; with a null operation every entry under the key.
    // The operation itself is not released.
    void RemoveOperation(uint32_t key, int32_t type, CDeviceOperation* operation = nullptr);
    // The main connection went down: every request still waiting for its answer is woken.
    void WakeWaitingRequests();

    // Takes ownership of the record when it returns true (a new id); a refused record stays the caller's.
    bool AddSubscription(uint32_t subscriptionId, SubscriptionCallbackRecord* record);
    SubscriptionCallbackRecord* FindSubscription(uint32_t subscriptionId);
    // Hands the packet to the subscription's callback while the route is held, so that
    // RemoveSubscription waits for a callback in progress before the route and the module's
    // record behind it go. False when no callback is registered under the id.
    bool RouteToSubscription(uint32_t subscriptionId, const uint8_t* packet, uint32_t length);
    // Removes and frees the route, once no packet is being handed to it.
    void RemoveSubscription(uint32_t subscriptionId);

    // Where a packet of the main connection goes, a later packet of a notification or stream
    // message included (CContinuationRoutes).
    PacketRoute ClassifyReceived(const uint8_t* packet, uint32_t length);
    // The main connection went down or came back: no message continues across it.
    void ForgetContinuations();

    // 1 when every packet of the message was accepted by the connection, 0 when one was refused
    // (or the message was empty), -1 without a connection.
    int32_t SendRpcMessage(uint32_t requestId, const char* json, uint32_t jsonLength, const uint8_t* binary,
                           uint32_t binaryLength, CTcpSocket* connection);

    // A connected extra connection whose callbacks count bytes and report losses to the state
    // callback; the caller owns it. Null with the last error set on failure.
    CTcpSocket* CreateDataConnection(const TcpConnectParam* block);

    void StartCountBytes();
    void CountBytes(uint32_t n);
    uint32_t StopCountBytes();

    int32_t SetInfo(int32_t type, void* buffer);
    int32_t GetInfo(int32_t type, void* buffer);

    // ---- Typed fields; each is atomic or read under the lock that writes it ----
    TalkFormatRecord TalkFormat();
    void SetTalkFormat(const TalkFormatRecord& format);
    TalkVideoFormatRecord TalkVideoFormat();
    void SetTalkVideoFormat(const TalkVideoFormatRecord& format);
    uint32_t TalkMode() const { return m_talkMode.load(); }
    void SetTalkMode(uint32_t mode) { m_talkMode.store(mode); }
    // The "configManager.getMemberNames" list, kept for the session.
    std::vector<std::string> ConfigNames();
    void SetConfigNames(std::vector<std::string> names);
    // The cached method list of one service (empty when not fetched yet).
    std::vector<std::string> MethodList(const std::string& service);
    void SetMethodList(const std::string& service, std::vector<std::string> methods);
    // The seed of the secure envelope's keys, drawn at login.
    uint64_t KeySeed() const { return m_keySeed.load(); }
    void SetKeySeed(uint64_t seed) { m_keySeed.store(seed); }
    bool IsConnected() const;

    void QueueSocketRelease(uintptr_t first, CTcpSocket* connection, uintptr_t second);
    void ReleaseQueuedSockets();

    CTcpSocket* MainConnection() const { return m_connection.get(); }
    // The reconnection login replaces the session id while request threads read it.
    uint32_t SessionId() const { return m_sessionId.load(); }
    void SetSessionId(uint32_t sessionId) { m_sessionId.store(sessionId); }
    LoginDigestContext LoginChallenge();
    void SetLoginChallenge(const LoginDigestContext& challenge);
    // 1 while the reconnection login has to run (the connection came back by itself).
    bool ReloginPending() const { return m_reloginFlag.load() != 0; }
    void SetReloginPending(bool pending) { m_reloginFlag.store(pending ? 1 : 0); }
    uint32_t ReconnectLoginStep() const { return m_reconnectLoginStep.load(); }
    void SetReconnectLoginStep(uint32_t step) { m_reconnectLoginStep.store(step); }
    // The reconnection login's stages; only the check thread touches it.
    std::unique_ptr<CLoginMachine>& ReloginMachine() { return m_reloginMachine; }
    const std::string& Address() const { return m_address; }
    int32_t Port() const { return m_port; }
    const std::string& UserName() const { return m_userName; }
    const std::string& Password() const { return m_password; }
    // The login result as the login stored it.
    const std::vector<uint8_t>& LoginResult() const { return m_loginResult; }
    // Keeps the result again once the login has added what it asked after the session opened
    // (the channel counts); only before the device is published.
    void SetLoginResult(const void* loginResult);
    DeviceStateCallback StateCallback() const { return m_stateCallback; }
    void* CallbackUserValue() const { return m_callbackUserValue; }
    // How long the latest answer to a waiting request took, in microseconds (the largest value
    // until one came).
    uint32_t RecentAnswerMicros() const { return m_recentAnswerMicros.load(std::memory_order_relaxed); }
    void SetRecentAnswerMicros(uint32_t micros) { m_recentAnswerMicros.store(micros, std::memory_order_relaxed); }

private:
    using OperationMap = std::multimap<uint32_t, CDeviceOperation*>;
    OperationMap* MapOf(int32_t type, CReadWriteLock** lock);

    std::unique_ptr<CTcpSocket> m_connection;
    std::unique_ptr<CTcpSocket> m_secondConnection;  // the download module's slot; never set here

    std::deque<std::unique_ptr<CTcpSocket>> m_releaseQueue;
    CReadWriteLock m_releaseLock;
    // Each operation has its own entry: two with the same id do not replace each other, and
    // the stop of one never removes the other.
    OperationMap m_requests;
    CReadWriteLock m_requestLock;
    OperationMap m_callbacks;
    CReadWriteLock m_callbackLock;
    std::map<uint32_t, std::unique_ptr<SubscriptionCallbackRecord>> m_subscriptions;
    CReadWriteLock m_subscriptionLock;
    CContinuationRoutes m_continuations;
    CCriticalSectionLock m_continuationLock;

    std::vector<uint8_t> m_loginResult;
    DeviceStateCallback m_stateCallback;
    DeviceReleaseCallback m_releaseCallback;
    void* m_callbackUserValue;
    std::atomic<uint32_t> m_sessionId;
    std::string m_address;
    int32_t m_port;
    std::string m_userName;
    std::string m_password;
    std::atomic<int32_t> m_references{1};
    std::atomic<uint32_t> m_byteCount{0};
    std::atomic<uint32_t> m_counting{0};

    std::map<std::string, std::vector<std::string>> m_methodLists;
    CReadWriteLock m_methodLock;
    std::vector<std::string> m_configNames;
    CReadWriteLock m_configNamesLock;
    TalkFormatRecord m_talkFormat;
    TalkVideoFormatRecord m_talkVideoFormat;
    std::mutex m_talkLock;  // both talk formats
    std::atomic<uint32_t> m_talkMode{0};
    LoginDigestContext m_challenge = {};
    std::mutex m_challengeLock;
    std::atomic<uint32_t> m_reconnectLoginStep{0};
    std::atomic<uint32_t> m_reloginFlag{0};
    std::unique_ptr<CLoginMachine> m_reloginMachine;
    std::atomic<uint64_t> m_keySeed{0};
    std::atomic<uint32_t> m_recentAnswerMicros{UINT32_MAX};
};

// Callbacks of a device's main connection (user value: the device).
int32_t OnDeviceConnectionLost(void* device);
int32_t OnDeviceConnectionRestored(void* device);
int32_t OnDeviceBytesReceived(const uint8_t* packet, uint32_t length, void* device);
// The packet callback of the main connection: 1 handled or ignored, -1 for a packet shorter
// than a header, a null device or a failure of the JSON reader.
int32_t RoutePacket(const uint8_t* packet, uint32_t length, void* device);

// Callbacks of a data connection (user value: the caller's record, whose second word is the device).
struct DataConnectionRecord {
    void* owner;
    CDevice* device;
};
int32_t OnDataConnectionLost(void* record);
int32_t OnDataConnectionRestored(void* record);
int32_t OnDataConnectionPacket(const uint8_t* packet, uint32_t length, void* record);
int32_t OnDataConnectionBytes(const uint8_t* packet, uint32_t length, void* record);
