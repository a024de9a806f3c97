// The device function module: the logged-in devices, their connections and the network
// under them. The manager's threads drive its queues and liveness checks.
#pragma once

#include "FunMdlBase.h"

class CDeviceFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    int32_t Start() override { return 0; }
    int32_t Stop() override { return 0; }

    // Starts the socket engine and the media thread pool; 1 when started, 0 on failure.
    int32_t StartNetwork(int32_t threadCount);
    // Stops what StartNetwork started (given its result).
    void StopNetwork(int32_t networkStarted);

    void ProcessDisconnectQueue() {}
    void ProcessReleaseQueue() {}
    void CheckLiveness() {}
    void RunDeviceTask() {}
};
