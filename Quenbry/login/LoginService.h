// The three ways a device logs in, each driving one CLoginMachine: the blocking QB_Login on the
// caller's thread, the stepwise QB_StartLogin advanced by the service's own thread and reported
// through the host's callback, and the reconnection login the check thread runs once a listed
// device's connection has come back by itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "OsWrappers.h"
#include "core/CriticalSectionLock.h"
#include "core/ReqBase.h"
#include "device/Device.h"
#include "device/DeviceRegistry.h"
#include "login/LoginMachine.h"
#include "quenbry/quenbry.h"

class CDeviceFunMdl;
class CMethodSupport;
class CModuleContext;
class CNetworkValues;
class CTcpSocket;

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

class CLoginService {
public:
    static constexpr uint32_t kAsyncStepLimitMs = 5000;

    // The module whose devices the logins make (their disconnect and release callbacks go to
    // it) and whose list publishes them.
    CLoginService(CDeviceFunMdl& module, CModuleContext* context);
    ~CLoginService();
    CLoginService(const CLoginService&) = delete;
    CLoginService& operator=(const CLoginService&) = delete;

    // Starts the thread of the stepwise logins: 0, or negative when it could not be started.
    int32_t Start();
    // Ends the thread; logins still pending are given up without a report.
    void Stop();

    LoginHandle Login(const QB_DeviceLoginParam* input, QB_DeviceLoginResult* output);
    LoginHandle StartLogin(const QB_StartLoginParam* input, const int32_t* second);
    // 0, or QB_ERROR_INVALID_HANDLE for a login that has completed.
    int32_t StopLogin(LoginHandle handle);
    // One step of one asynchronous login: -1 in progress, 0 failed, 1 finished (see the
    // device's logged-in flag).
    int32_t ContinueLogin(PendingLogin& entry);
    // One step of a device's reconnection login (the check thread, device list locked).
    void ReconnectLoginStep(CDevice* device);

    // The tick of the last reconnection-login send (one for the service).
    std::atomic<uint32_t> reloginSendTick{0};

private:
    static uint32_t LoginThread(void* service);
    // One pass over the pending asynchronous logins.
    void PollAsyncLogins();
    // The reconnection login's stages: 1 sent (or answered as hoped), 0 not yet, -1 failed.
    int32_t StartRelogin(CDevice* device);
    int32_t CheckRelogin(CDevice* device);
    CTcpSocket* Connect(const char* address, int32_t port);
    // The capability queries after a login; failures leave their fields as they were.
    void QueryCapabilities(CDevice* device, QB_DeviceLoginResult* result, int32_t timeout);

    CDeviceFunMdl& m_module;
    CModuleContext* m_context;
    CDeviceRegistry& m_registry;
    const CNetworkValues& m_network;
    CMethodSupport& m_methods;

    COsEvent m_stopEvent;
    // Set when a stepwise login is added: with none pending the thread sleeps until then.
    COsEvent m_loginAdded;
    COsThread m_loginThread;
    CCriticalSectionLock m_asyncLoginLock;
    std::list<PendingLogin> m_pending;  // under m_asyncLoginLock
    bool HasPendingLogins();
};

// The versioned copies of the login records: each field is copied when both records' dwSize
// reach its end.
void ParamConvertLoginParam(const QB_DeviceLoginParam* source, QB_DeviceLoginParam* destination);
void ParamConvertLoginResult(const QB_DeviceLoginResult* source, QB_DeviceLoginResult* destination);
void ParamConvertStartLoginParam(const QB_StartLoginParam* source, QB_StartLoginParam* destination);
