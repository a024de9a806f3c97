// The device function module: the list of logged-in devices behind the login handles, the
// network values of QB_SetNetworkParam, the queues and checks the manager's threads run, and
// the dispatch of every request to a device (send-and-wait, method support, secure envelope).
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/CriticalSectionLock.h"
#include "core/FunMdlBase.h"
#include "OsWrappers.h"
#include "core/ReqBase.h"
#include "device/DeviceRef.h"
#include "device/RequestSendContext.h"
#include "login/LoginMachine.h"
#include "quenbry/quenbry.h"

class CAESEncryptDecrypt;
class CDevice;
class CReqSecurityGetEncryptInfo;
class CRequestOperation;
class CTcpSocket;

// A login handle: pointer-sized, but not the device's address. Every device the module lists
// gets a number that is never handed out again, so a handle kept after its logout never names
// a later device, even one that was given the same memory.
using LoginHandle = void*;

// The host's disconnect callback: (login handle, state 0 lost / 1 logged in again, address,
// port, user value). Its result is not used.
using HostDisconnectCallback = int32_t (*)(LoginHandle handle, int32_t state, const char* address, int32_t port,
                                           void* userValue);

// One queued notification for the host's disconnect callback.
struct DisconnectRecord {
    char address[32] = {};             // at most 31 characters
    uint32_t port = 0;
    CDevice* device = nullptr;
    LoginHandle handle = nullptr;      // the handle the device was listed under when it was queued
    void* dataConnection = nullptr;    // the record of an extra data connection; null for the main one
    uint32_t state = 0;
};

// One pending QB_StartLogin, with what its steps keep between calls.
struct PendingLogin {
    LoginHandle handle = nullptr;
    std::string address;
    int32_t port = 0;
    CDevice* device = nullptr;
    QB_LoginResultCallback resultCallback = nullptr;
    void* resultUser = nullptr;
    HostDisconnectCallback disconnectCallback = nullptr;
    void* disconnectUser = nullptr;
    int32_t autoReconnect = 0;
    uint32_t step = 0;
    uint32_t stepTick = 0;
    AsyncLoginRecord record;               // what the steps found, reported at the end
    std::unique_ptr<CLoginMachine> login;  // the login stages
    std::unique_ptr<CReqBase> query;  // the query whose answer the next step reads
};

// The methods whose requests travel in the "system.multiSec" envelope when the device offers it.
const std::vector<std::string>& SecureMethods();
bool IsSecureMethod(const std::string& method);
// A failure that means no answer came (time-out, connection down, nothing could be sent), as
// opposed to an answer that said no.
bool IsUnansweredFailure(int32_t code);

class CDeviceFunMdl : public CFunMdlBase {
public:
    static constexpr int32_t kDefaultAnswerWaitMs = 5000;
    static constexpr int32_t kEncryptInfoWaitMs = 3000;

    explicit CDeviceFunMdl(CManager* manager);
    ~CDeviceFunMdl() override;

    int32_t Start() override;
    int32_t Stop() override;

    // ---- The device list ----
    // 0 when the handle names a listed device, -1 otherwise (null and stale handles included).
    // With addReference 1 the device gains a reference, given back with ReleaseDevice; the
    // device itself is stored in *device when asked for.
    int32_t CheckDevice(LoginHandle handle, int32_t addReference, CDevice** device = nullptr);
    void ReleaseDevice(CDevice* device);
    // The listed device behind the handle with a reference of its own; empty when the handle
    // names no listed device.
    DeviceRef Acquire(LoginHandle handle);
    // The handle the device is listed under; null when it is not listed.
    LoginHandle HandleOf(CDevice* device);
    bool IsListed(CDevice* device) { return HandleOf(device) != nullptr; }
    size_t DeviceCount();

    // Used by the logins, not exported: a handle for a device about to be logged in (the
    // asynchronous login hands it out before the device is listed), and the publication of a
    // logged-in device. The list takes a reference of its own; the disconnect callback and its
    // user value belong to this device alone.
    LoginHandle NewLoginHandle();
    void AddDevice(CDevice* device, LoginHandle handle, HostDisconnectCallback callback, void* userValue);
    // Takes the device out of the list once no one else holds it, tells the modules, sends
    // "global.logout", closes and releases it: 0, QB_ERROR_INVALID_HANDLE or QB_ERROR_CLEANUP_FAILED.
    // A user of the device that does not give it back within kLogoutWaitMs does not block the
    // logout: the device leaves the list and is closed, and the user's reference keeps the
    // object alive until it is given back. A module that fails to let the device go does not
    // keep it open either: it is closed and released, and QB_ERROR_CLEANUP_FAILED is reported.
    int32_t Logout(LoginHandle handle);
    int32_t NotifyDeviceGone(CDevice* device);

    // ---- Logins ----
    LoginHandle Login(const QB_DeviceLoginParam* input, QB_DeviceLoginResult* output);
    LoginHandle StartLogin(const QB_StartLoginParam* input, const int32_t* second);
    // 0, or QB_ERROR_INVALID_HANDLE for a login that has completed.
    int32_t StopLogin(LoginHandle handle);
    // One step of one asynchronous login: -1 in progress, 0 failed, 1 finished (see the
    // device's logged-in flag).
    int32_t ContinueLogin(PendingLogin& entry);

    static constexpr uint32_t kLogoutWaitMs = 10000;
    static constexpr uint32_t kAsyncStepLimitMs = 5000;
    // The clock of the login steps and the logout wait (milliseconds); tests may set their own.
    using TickSource = uint32_t (*)();
    static void SetTickSource(TickSource source);
    static uint32_t Now();

    // ---- Network values ----
    void SetNetworkParam(const QB_NetworkParam* param);
    // Writes all five values whatever the record's dwSize; the same pointer back.
    QB_NetworkParam* GetNetworkParam(QB_NetworkParam* param);
    int32_t AnswerWaitTime() const { return m_answerWaitMs.load(); }

    // Starts the socket engine and the media thread pool; 1 when started, 0 on failure.
    int32_t StartNetwork(int32_t threadCount);
    // Stops what StartNetwork started (given its result).
    void StopNetwork(int32_t networkStarted);

    // ---- Queues and checks (the manager's threads) ----
    // The state callback of every device the logins make (user value: the module).
    static int32_t OnDeviceDisconnect(CDevice* device, void* dataConnection, int32_t state, const char* address,
                                      int32_t port, int32_t reserved, void* module);
    // The release callback of every device the logins make (user value: the module).
    static int32_t OnReleaseRequest(CDevice* device, void* module);
    void QueueDisconnect(CDevice* device, void* dataConnection, int32_t state, const char* address, int32_t port);
    void QueueReleaseRequest(uintptr_t first, uintptr_t second, CDevice* device);
    void ProcessDisconnectQueue();
    void ProcessReleaseQueue();
    void CheckLiveness();
    void RunDeviceTask();

    // ---- Request dispatch ----
    // The device has been checked by the caller. A time-out below 1 means the answer wait time.
    // 0, an SDK error code or -1; the parsed answer is in the request.
    int32_t SendRequestAndWait(CDevice* device, CReqBase* request, int32_t timeoutMs, const uint8_t* binary = nullptr,
                               uint32_t binaryLength = 0);
    // Never enveloped; the request parses the answer with its binary part.
    int32_t SendRequestAndWaitEx(CDevice* device, CReqBase* request, int32_t timeoutMs,
                                 const uint8_t* binary = nullptr, uint32_t binaryLength = 0);
    // The raw answer, not parsed, into the caller's buffer: at most size - 1 bytes and always a
    // terminating zero byte. -1 for no buffer.
    int32_t SendRequestAndCopyReply(CDevice* device, CReqBase* request, char* buffer, int32_t size,
                                    int32_t timeoutMs, const uint8_t* binary = nullptr, uint32_t binaryLength = 0);
    // SendRequestAndTakeBinary, then the binary part copied (cut to the capacity) and its length stored.
    int32_t SendRequestAndCopyBinary(CDevice* device, CReqBase* request, uint8_t* buffer, int32_t capacity,
                                     int32_t* usedLength, int32_t timeoutMs, const uint8_t* binary = nullptr,
                                     uint32_t binaryLength = 0);
    // The JSON part parsed and the whole binary part, however long, taken into `data`.
    int32_t SendRequestAndTakeBinary(CDevice* device, CReqBase* request, std::vector<uint8_t>& data,
                                     int32_t timeoutMs, const uint8_t* binary = nullptr, uint32_t binaryLength = 0);
    // A callback operation registered on the device (on the given connection, or the device's
    // own), not waited for; the caller stops it. Null when nothing could be made.
    CDeviceOperation* SendRequestWithCallback(CDevice* device, CReqBase* request, const uint8_t* binary,
                                              uint32_t binaryLength, OperationCompletion callback,
                                              void* userValue, CTcpSocket* connection);
    CDeviceOperation* SendRequestWithCallbackEx(CDevice* device, CReqBase* request, const uint8_t* binary,
                                                uint32_t binaryLength, OperationCompletion callback,
                                                void* userValue);

    // ---- Method support ----
    bool IsMethodSupported(CDevice* device, const char* method, int32_t timeoutMs);
    // The modules' check before they build a request: 0 when supported, QB_ERROR_NOT_SUPPORTED
    // when not; when the device's list of the service did not come, the fetch's failure
    // (QB_ERROR_TIMEOUT, QB_ERROR_SEND_FAILED, QB_ERROR_CREATE_FAILED).
    int32_t CheckMethod(CDevice* device, const char* method, int32_t timeoutMs);
    // Fills the cache of one service when it is empty: the fetch result, 0 when it was cached.
    int32_t LoadMethodList(CDevice* device, const char* service, int32_t timeoutMs);
    int32_t FetchMethodList(CDevice* device, std::vector<std::string>& list, const char* listMethod,
                            int32_t timeoutMs);

    // ---- Secure envelope ----
    // 0 and the secure request's text, or QB_ERROR_ENCRYPT_FAILED ("Encrypt data error" logged).
    int32_t WrapMultiSec(CDevice* device, const char* body, uint32_t& length, CAESEncryptDecrypt& encryptor,
                         std::unique_ptr<char[]>& wrapped);
    int32_t UnwrapMultiSec(const char* answer, uint32_t length, CReqBase* request, CAESEncryptDecrypt& encryptor);
    // "Security.getEncryptInfo": 0 with the information in the request, or an SDK error code.
    int32_t QueryEncryptInfo(CDevice* device, CReqSecurityGetEncryptInfo& request, int32_t timeoutMs);

private:
    struct DeviceEntry {
        LoginHandle handle;
        CDevice* device;
        HostDisconnectCallback callback;
        void* userValue;
    };
    enum class Support { Yes, No, Unknown };

    static uint32_t LoginThread(void* module);
    // One pass over the pending asynchronous logins.
    void PollAsyncLogins();
    // One step of a device's reconnection login (the check thread, device list locked).
    void ReconnectLoginStep(CDevice* device);
    // The reconnection login's stages: 1 sent (or answered as hoped), 0 not yet, -1 failed.
    int32_t StartRelogin(CDevice* device);
    int32_t CheckRelogin(CDevice* device);
    CTcpSocket* Connect(const char* address, int32_t port);
    // The capability queries after a login; failures leave their fields as they were.
    void QueryCapabilities(CDevice* device, QB_DeviceLoginResult* result, int32_t timeout);

    // Unknown when the service's list did not come; its failure then goes to `failure`.
    Support MethodSupport(CDevice* device, const char* method, int32_t timeoutMs, int32_t* failure = nullptr);
    // Devices of type "VTO" built on 2015-08-01 or earlier offer methods their lists lack.
    bool IsOldDoorStation(CDevice* device, int32_t timeoutMs);

    // Registers the text as a request operation, waits and hands the finished operation to
    // `onAnswer` (status 0 and an answer there); the operation is stopped afterwards.
    template <typename OnAnswer>
    int32_t Exchange(CDevice* device, uint32_t requestId, const char* text, uint32_t length, const uint8_t* binary,
                     uint32_t binaryLength, int32_t timeoutMs, OnAnswer&& onAnswer);
    int32_t WaitTime(int32_t timeoutMs) const { return timeoutMs < 1 ? m_answerWaitMs.load() : timeoutMs; }

    std::vector<DeviceEntry> m_devices;
    CCriticalSectionLock m_deviceLock;
    std::deque<DisconnectRecord> m_disconnects;
    CCriticalSectionLock m_disconnectLock;
    std::deque<CDevice*> m_releases;
    CCriticalSectionLock m_releaseLock;
    CCriticalSectionLock m_asyncLoginLock;
    std::list<PendingLogin> m_pending;  // under m_asyncLoginLock

    COsEvent m_stopEvent;
    COsThread m_loginThread;
    std::atomic<uintptr_t> m_lastHandle{0};

    std::atomic<int32_t> m_answerWaitMs{kDefaultAnswerWaitMs};
    std::atomic<int32_t> m_connectTimeoutMs{1500};
    std::atomic<int32_t> m_connectAttempts{1};
    std::atomic<int32_t> m_queryTimeoutMs{1000};
    std::atomic<int32_t> m_recvBufferSize{256000};

public:
    // The tick of the last reconnection-login send (one for the module).
    std::atomic<uint32_t> reloginSendTick{0};
};

// The versioned copies of the login records: each field is copied when both records' dwSize
// reach its end.
void ParamConvertLoginParam(const QB_DeviceLoginParam* source, QB_DeviceLoginParam* destination);
void ParamConvertLoginResult(const QB_DeviceLoginResult* source, QB_DeviceLoginResult* destination);
void ParamConvertStartLoginParam(const QB_StartLoginParam* source, QB_StartLoginParam* destination);

// The completion callback of every waiting send: wakes the waiter. 0, or -1 without a context.
int32_t OnRequestComplete(CDeviceOperation* operation, const uint8_t* answer, uint32_t length,
                          const RequestSendContext* context, void* userValue);
