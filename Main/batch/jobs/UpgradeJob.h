// The firmware upgrade (sheet 1). Unlike the other jobs it is not one worker task over all
// rows: its bookkeeping lives on the GUI thread (loop 1), which starts at most three devices
// at a time, follows each device's progress reports and times out devices that never finish;
// the device work (log in, start and send, or stop and log out) runs on the worker (loop 3).
// All bookkeeping happens on loop 1, so nothing is locked.
#pragma once

#include "workbook/DeviceTemplate.h"

#include <ostrynet.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CUpgradeJob {
public:
    // What the upgrade needs of the engine: the worker's start and stop of one device, and the
    // completion step once every device has finished.
    class Runner {
    public:
        virtual ~Runner() = default;
        virtual void PostStartUpgrade(const DEVICE_BATCHTEMPLATE& device, int32_t index) = 0;
        virtual void PostStopUpgrade(uint32_t loginHandle, uint32_t upgradeHandle) = 0;
        virtual void CompleteUpgrade() = 0;
    };

    explicit CUpgradeJob(Runner& runner) : m_runner(runner) {}

    // GUI thread. Replaces the device list with the rows; the counters start from 0.
    void Load(const std::vector<DEVICE_BATCHTEMPLATE>& records);
    // Starts the first devices, as many as there are slots.
    void StartFirst();
    // A device's start result from the worker.
    void OnStarted(int32_t started, uint32_t errorCode, uint32_t upgradeHandle, uint32_t loginHandle, int32_t index);
    // A progress report of the network library, matched by login handle.
    void OnProgress(uint32_t loginHandle, int32_t a, int32_t b);
    // Starts the next waiting device, then completes the job when every device has finished.
    void Next();
    // One timer period: every started device that has not finished ages by one.
    void Tick();
    // The completion step has run: the finished count starts again from 0.
    void ResetFinished() { m_finishedCount = 0; }

    const std::vector<std::shared_ptr<DEVICE_BATCHTEMPLATE>>& Devices() const { return m_devices; }
    int32_t NextIndex() const { return m_nextIndex; }

    // Worker thread: one device's start. The login and upgrade stay open when sending started
    // (or when the start failed without a code) and are handed back in the result.
    struct StartResult {
        int32_t started = 0;
        uint32_t errorCode = 0;
        uint32_t upgradeHandle = 0;
        uint32_t loginHandle = 0;
    };
    static StartResult StartOnDevice(const std::string& address, const std::string& user, const std::string& password,
                                     int32_t port, const std::string& firmware, ONET_UpgradeCallback progress,
                                     void* userValue);
    // Worker thread: stops a device's upgrade and closes its login.
    static void StopOnDevice(uint32_t loginHandle, uint32_t upgradeHandle);

private:
    void StartAt(int32_t index);

    Runner& m_runner;
    std::vector<std::shared_ptr<DEVICE_BATCHTEMPLATE>> m_devices;
    // Devices of the job, the next device to start, and the devices that have finished.
    int32_t m_deviceTotal = 0;
    int32_t m_nextIndex = 0;
    int32_t m_finishedCount = 0;
};
