// The device function module: the device services every other module uses, each a small class
// of its own (the device list, request dispatch, method support, the secure envelope, the
// logins and the network values), the logout, and the queues and checks the manager's threads
// run (disconnect reports, connection releases, liveness, reconnection).
#pragma once

#include <cstdint>
#include <deque>

#include "core/CriticalSectionLock.h"
#include "core/FunMdlBase.h"
#include "device/DeviceRegistry.h"
#include "device/MethodSupport.h"
#include "device/NetworkValues.h"
#include "device/RequestDispatch.h"
#include "device/SecureEnvelope.h"
#include "login/LoginService.h"
#include "quenbry/quenbry.h"

class CDevice;

// One queued notification for the host's disconnect callback.
struct DisconnectRecord {
    char address[32] = {};             // at most 31 characters
    uint32_t port = 0;
    CDevice* device = nullptr;
    LoginHandle handle = nullptr;      // the handle the device was listed under when it was queued
    void* dataConnection = nullptr;    // the record of an extra data connection; null for the main one
    uint32_t state = 0;
};

class CDeviceFunMdl : public CFunMdlBase {
public:
    explicit CDeviceFunMdl(CModuleContext* context);
    ~CDeviceFunMdl() override;

    int32_t Start() override;
    int32_t Stop() override;

    CDeviceRegistry* Registry() { return &m_registry; }
    CRequestDispatch* Dispatch() { return &m_dispatch; }
    CMethodSupport* Methods() { return &m_methods; }
    CSecureEnvelope* Secure() { return &m_secure; }
    CLoginService* Logins() { return &m_logins; }
    CNetworkValues* Network() { return &m_network; }

    // Takes the device out of the list once no one else holds it, tells the modules, sends
    // "global.logout", closes and releases it: 0, QB_ERROR_INVALID_HANDLE or QB_ERROR_CLEANUP_FAILED.
    // A user of the device that does not give it back within kLogoutWaitMs does not block the
    // logout: the device leaves the list and is closed, and the user's reference keeps the
    // object alive until it is given back. A module that fails to let the device go does not
    // keep it open either: it is closed and released, and QB_ERROR_CLEANUP_FAILED is reported.
    int32_t Logout(LoginHandle handle);
    int32_t NotifyDeviceGone(CDevice* device);

    static constexpr uint32_t kLogoutWaitMs = 10000;
    // The clock of the login steps and the logout wait (milliseconds); tests may set their own.
    using TickSource = uint32_t (*)();
    static void SetTickSource(TickSource source);
    static uint32_t Now();

    // QB_SetNetworkParam and its read-back (Network()).
    void SetNetworkParam(const QB_NetworkParam* param) { m_network.Set(param); }
    QB_NetworkParam* GetNetworkParam(QB_NetworkParam* param) { return m_network.Get(param); }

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

private:
    // The services refer to one another (dispatch asks method support and the envelope, and
    // they send through dispatch); each is used only after all are made.
    CNetworkValues m_network;
    CDeviceRegistry m_registry;
    CRequestDispatch m_dispatch;
    CMethodSupport m_methods;
    CSecureEnvelope m_secure;
    CLoginService m_logins;

    std::deque<DisconnectRecord> m_disconnects;
    CCriticalSectionLock m_disconnectLock;
    std::deque<CDevice*> m_releases;
    CCriticalSectionLock m_releaseLock;
    // Passes of the manager's check thread (only it counts them); every kFullLivenessPass-th
    // looks at every device.
    static constexpr uint32_t kFullLivenessPass = 30;
    uint32_t m_livenessPasses = 0;
    uint32_t m_taskPasses = 0;
};
