// The function module for matrix cards, split screens, remote channels, the monitor wall and
// video outputs.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "MatrixRecords.h"
#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"

class CMatrixFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    // Each export's operation: (device, the export's two further arguments) -> 0 or more on
    // success, else a code. Records are the QB_* records of quenbry/matrix.h.
    virtual int32_t QueryBaseInfo(CDevice* device, const void* input, void* output);
    virtual int32_t GetCardCount(CDevice* device, int32_t* count);
    virtual int32_t QueryCardInfo(CDevice* device, const void* input, void* output);
    virtual int32_t GetRemoteChannel(CDevice* device, const void* input, void* output);
    virtual int32_t SetRemoteChannel(CDevice* device, const void* input, void* output);
    virtual int32_t GetSplitSource(CDevice* device, const void* input, void* output);
    virtual int32_t SetSplitSource(CDevice* device, const void* input, void* output);
    virtual int32_t GetSplitMode(CDevice* device, const void* input, void* output);
    virtual int32_t SetSplitMode(CDevice* device, const void* input, void* output);
    virtual int32_t GetMonitorWall(CDevice* device, const void* input, void* output);
    virtual int32_t SetMonitorWall(CDevice* device, const void* input, void* output);
    virtual int32_t GetSpliceScreen(CDevice* device, const void* input, void* output);
    virtual int32_t SetSpliceScreen(CDevice* device, const void* input, void* output);
    virtual int32_t GetVideoOutputCaps(CDevice* device, const void* input, void* output);
    virtual int32_t SetVideoOutput(CDevice* device, const void* input, void* output);
    virtual int32_t GetSplitGroupCount(CDevice* device, const void* input, void* output);
    // 1 when any part of the status was read, else 0; a missing record stores
    // QB_ERROR_INVALID_PARAM in the last error and gives 0.
    virtual int32_t QueryStatusInfo(CDevice* device, int32_t input, void* output);

    // The product definition "RemoteDecodeChannels": 0 with the count, else a code (the count
    // is 0 then); QB_ERROR_INVALID_HANDLE for a null device.
    int32_t GetRemoteDecodeChannels(CDevice* device, int32_t* count);
    // The number of video outputs, with the same conventions.
    int32_t GetVideoOutputCount(CDevice* device, int32_t* count);
    // "magicBox.getCPUCount" and "magicBox.getCPUUsage" for one processor: 0 with the value,
    // else the request's code with the value unchanged.
    int32_t GetCpuCount(CDevice* device, int32_t* count, int32_t timeout = kDefaultWait);
    int32_t GetCpuUsage(CDevice* device, int32_t index, int32_t* usage, int32_t timeout = kDefaultWait);
    // The split capabilities of an output, on the given split instance or on one made for it.
    int32_t GetSplitCaps(CDevice* device, int32_t channel, SplitCaps* caps, uint32_t instanceId = 0);

    // The device's remote tables, each on the given configManager instance (no "channel").
    int32_t GetRemoteDeviceTable(CDevice* device, std::vector<RemoteDeviceRecord>& table, uint32_t instanceId);
    int32_t SetRemoteDeviceTable(CDevice* device, const std::vector<RemoteDeviceRecord>& table, uint32_t instanceId);
    int32_t GetRemoteChannelTable(CDevice* device, std::vector<RemoteChannelRecord>& table, uint32_t instanceId);
    int32_t SetRemoteChannelTable(CDevice* device, const std::vector<RemoteChannelRecord>& table, uint32_t instanceId);

    int32_t OnDeviceGone(CDevice* device) override;

private:
    int32_t QueryCard(CDevice* device, int32_t index, MatrixCardInfo* card);
    int32_t QueryCpuUsage(CDevice* device, MatrixCpuStatus* part);
    void QueryFaceBoard(CDevice* device, MatrixStatusInfo* status);
    // The device's own video inputs, asked of the device; 0 when it does not say.
    int32_t VideoInputCount(CDevice* device);
    // The remote device whose id equals `id` without regard to case; 0 or -1 (none), or the
    // table read's code.
    int32_t FindRemoteDevice(CDevice* device, const std::string& id, RemoteDeviceRecord* entry);
    // The remote device and its channel behind local channel `channel`.
    int32_t FindRemoteChannelSource(CDevice* device, int32_t channel, RemoteDeviceRecord* entry, int32_t* remoteChannel);
    // Read-modify-write of a device's remote tables runs under its device's lock, so that two
    // callers changing the tables at once do not write over each other's change.
    std::shared_ptr<std::mutex> TableLock(CDevice* device);

    std::mutex m_tableLocksGuard;
    std::map<CDevice*, std::shared_ptr<std::mutex>> m_tableLocks;
};
