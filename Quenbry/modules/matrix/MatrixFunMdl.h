// The function module for matrix cards, split screens, remote channels, the monitor wall and
// video outputs.
#pragma once

#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"

class CMatrixFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    // Each: (device, the export's two further arguments) -> 0 or more on success, else a code.
    virtual int32_t QueryBaseInfo(CDevice*, const void*, void*) { return kModuleNotBuilt; }
    virtual int32_t GetCardCount(CDevice*, int32_t*) { return kModuleNotBuilt; }
    virtual int32_t QueryCardInfo(CDevice*, const void*, void*) { return kModuleNotBuilt; }
    virtual int32_t GetRemoteChannel(CDevice*, const void*, void*) { return kModuleNotBuilt; }
    virtual int32_t SetRemoteChannel(CDevice*, const void*, void*) { return kModuleNotBuilt; }
    virtual int32_t GetSplitSource(CDevice*, const void*, void*) { return kModuleNotBuilt; }
    virtual int32_t SetSplitSource(CDevice*, const void*, void*) { return kModuleNotBuilt; }
    virtual int32_t GetSplitMode(CDevice*, const void*, void*) { return kModuleNotBuilt; }
    virtual int32_t SetSplitMode(CDevice*, const void*, void*) { return kModuleNotBuilt; }
    virtual int32_t GetMonitorWall(CDevice*, const void*, void*) { return kModuleNotBuilt; }
    virtual int32_t SetMonitorWall(CDevice*, const void*, void*) { return kModuleNotBuilt; }
    virtual int32_t GetSpliceScreen(CDevice*, const void*, void*) { return kModuleNotBuilt; }
    virtual int32_t SetSpliceScreen(CDevice*, const void*, void*) { return kModuleNotBuilt; }
    virtual int32_t GetVideoOutputCaps(CDevice*, const void*, void*) { return kModuleNotBuilt; }
    virtual int32_t SetVideoOutput(CDevice*, const void*, void*) { return kModuleNotBuilt; }
    virtual int32_t GetSplitGroupCount(CDevice*, const void*, void*) { return kModuleNotBuilt; }
    // Stores no last error.
    virtual int32_t QueryStatusInfo(CDevice*, int32_t, void*) { return kModuleNotBuilt; }

    // The product definition "RemoteDecodeChannels": 0 with the count, else a code (the count
    // is 0 then); QB_ERROR_INVALID_HANDLE for a null device.
    int32_t GetRemoteDecodeChannels(CDevice* device, int32_t* count);
    // The number of video outputs, with the same conventions.
    int32_t GetVideoOutputCount(CDevice* device, int32_t* count);
};
