// The device function module: the logged-in devices, their connections and the network
// under them, the logins and logouts. The manager's threads drive its queues and liveness
// checks; its own thread advances the asynchronous logins.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "CriticalSectionLock.h"
#include "FunMdlBase.h"
#include "OsWrappers.h"
#include "ReqBase.h"
#include "quenbry/quenbry.h"

class CDevice;
class CTcpSocket;

// One pending QB_StartLogin, with what its steps keep between calls.
struct PendingLogin {
    std::string address;
    int32_t port = 0;
    CDevice* device = nullptr;
    QB_LoginResultCallback resultCallback = nullptr;
    void* resultUser = nullptr;
    int32_t autoReconnect = 0;
    std::unique_ptr<CReqBase> query;  // the query whose answer the next step reads
};

class CDeviceFunMdl : public CFunMdlBase {
public:
    explicit CDeviceFunMdl(CManager* manager);
    ~CDeviceFunMdl() override;

    // Starts the asynchronous-login thread.
    int32_t Start() override;
    // Logs every device out, drops queued notifications, forgets the host's callback and ends
    // the asynchronous-login thread.
    int32_t Stop() override;

    // Starts the socket engine and the media thread pool; 1 when started, 0 on failure.
    int32_t StartNetwork(int32_t threadCount);
    // Stops what StartNetwork started (given its result).
    void StopNetwork(int32_t networkStarted);

    // --- The device list -----------------------------------------------------------------
    // 0 when the handle is a listed device (with addRef 1 it also gains a reference, given back
    // with ReleaseDevice), -1 otherwise.
    int32_t CheckDevice(const void* handle, int32_t addRef);
    void ReleaseDevice(const void* handle);
    size_t DeviceCount();

    // --- Logins and logouts ------------------------------------------------------------------
    void* Login(const QB_DeviceLoginParam* input, QB_DeviceLoginResult* output);
    void* StartLogin(const QB_StartLoginParam* input, const int32_t* second);
    // 0, or QB_ERROR_INVALID_HANDLE for a login that has completed.
    int32_t StopLogin(void* handle);
    // 0, QB_ERROR_INVALID_HANDLE for a handle that is not listed, QB_ERROR_CLEANUP_FAILED when a
    // module failed to let the device go (the device is closed and released all the same).
    int32_t Logout(void* handle);
    // One step of every pending asynchronous login (the login thread, every 10 ms).
    void PollAsyncLogins();
    // One step of one asynchronous login: -1 in progress, 0 failed, 1 finished (see the
    // device's logged-in flag).
    int32_t ContinueLogin(PendingLogin& entry);

    // --- Request dispatch --------------------------------------------------------------------
    // Sends the request and waits for its answer, which the request parses: 0, an SDK code or -1.
    int32_t SendRequestAndWait(CDevice* device, CReqBase* request, int32_t timeout, const uint8_t* binary = nullptr,
                               uint32_t binaryLength = 0);
    bool IsMethodSupported(CDevice* device, const char* method, int32_t timeout);
    // Tells every module that the device goes.
    int32_t NotifyDeviceGone(CDevice* device);

    // --- Disconnect notifications, liveness and reconnection -------------------------------
    // The state callback every device of this module gets (user value: the module).
    static int32_t OnDeviceDisconnect(CDevice* device, void* record, int32_t state, const char* address,
                                      int32_t port, int32_t unused, void* module);
    static int32_t OnReleaseRequest(CDevice* device, void* module);
    void QueueDisconnect(CDevice* device, void* record, int32_t state, const char* address, int32_t port);
    void ProcessDisconnectQueue();
    void ProcessReleaseQueue() {}
    void CheckLiveness();
    void RunDeviceTask();
    // One step of a device's reconnection login (the check thread, device list locked).
    void ReconnectLoginStep(CDevice* device);

    // --- Network values ------------------------------------------------------------------------
    int32_t AnswerWaitTime() const { return m_waitTime; }
    int32_t ConnectTimeout() const { return m_connectTimeout; }
    int32_t ConnectAttempts() const { return m_connectAttempts; }
    int32_t QueryTimeout() const { return m_queryTimeout; }
    int32_t RecvBufferSize() const { return m_recvBufferSize; }
    // Lets tests shorten the waits of a login.
    void SetAnswerWaitTime(int32_t milliseconds) { m_waitTime = milliseconds; }
    void SetConnectTimeout(int32_t milliseconds) { m_connectTimeout = milliseconds; }

    // How long a logout waits for other users of the device before it releases it anyway.
    static constexpr uint32_t kLogoutWaitMs = 10000;
    // How long each step of the asynchronous login may take.
    static constexpr uint32_t kAsyncStepLimitMs = 5000;
    // The clock of the login steps and the logout wait (milliseconds); tests may set their own.
    using TickSource = uint32_t (*)();
    static void SetTickSource(TickSource source);
    static uint32_t Now();

private:
    struct DisconnectRecord {
        char ip[32];
        uint32_t port;
        CDevice* device;
        void* record;
        uint32_t state;
    };

    static uint32_t LoginThread(void* module);
    // The steps of QB_Login.
    CTcpSocket* Connect(const char* address, int32_t port);
    // The capability queries after a login; failures leave their fields as they were.
    void QueryCapabilities(CDevice* device, QB_DeviceLoginResult* result, int32_t timeout);
    // Closes the device, lets other users finish (bounded) and releases the list's reference.
    void CloseAndRelease(CDevice* device);
    int32_t SendReloginStage(CDevice* device, int32_t stage);
    int32_t CheckReloginStage(CDevice* device, int32_t stage);
    bool IsListed(const CDevice* device);

    std::vector<CDevice*> m_devices;
    CCriticalSectionLock m_deviceLock;
    std::deque<DisconnectRecord> m_disconnects;
    CCriticalSectionLock m_disconnectLock;
    std::list<PendingLogin> m_pending;
    CCriticalSectionLock m_pendingLock;

    COsEvent m_stopEvent;
    COsThread m_loginThread;
    bool m_threadRunning = false;

    std::atomic<QB_DisconnectCallback> m_disconnectCallback{nullptr};
    std::atomic<void*> m_disconnectUser{nullptr};
    uint32_t m_reloginSendTick = 0;

    int32_t m_waitTime = 5000;
    int32_t m_connectTimeout = 1500;
    int32_t m_connectAttempts = 1;
    int32_t m_queryTimeout = 1000;
    int32_t m_recvBufferSize = 256000;
};

// A versioned copy: each field is copied when both records' dwSize reach its end.
void ParamConvertLoginParam(const QB_DeviceLoginParam* source, QB_DeviceLoginParam* destination);
void ParamConvertLoginResult(const QB_DeviceLoginResult* source, QB_DeviceLoginResult* destination);
void ParamConvertStartLoginParam(const QB_StartLoginParam* source, QB_StartLoginParam* destination);
