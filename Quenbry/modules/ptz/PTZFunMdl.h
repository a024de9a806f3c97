// The function module for PTZ control. A PTZ handle names a module record of the device and the
// "ptz" instance opened on it for one channel; it is valid while listed.
#pragma once

#include <cstdint>
#include <vector>

#include "PtzRecords.h"
#include "core/FunMdlBase.h"
#include "core/ModuleHandleList.h"
#include "ptz/ReqPtzGetList.h"

struct PtzHandle {
    CDevice* device;
    uint32_t objectId;
};

class CPTZFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
    ~CPTZFunMdl() override;

    // Each closes the instances of its handles ("ptz.destroy", not waited for) and frees them.
    int32_t Stop() override;
    int32_t OnDeviceGone(CDevice* device) override;

    // The handle, or null with the failure stored in the last error.
    virtual void* StartPTZ(CDevice* device, int32_t channel);
    // 1 on success; 0 with the failure stored in the last error.
    virtual int32_t ControlPTZ(void* handle, const void* input);
    // 0 once the handle is closed, whatever the device answers to the instance's end; -1 with
    // QB_ERROR_INVALID_HANDLE stored for a handle that is not listed.
    virtual int32_t StopPTZ(void* handle);

    // The queries of the system information family, on an instance the caller opened. 0 or a
    // code: QB_ERROR_INVALID_HANDLE without a device, QB_ERROR_INVALID_PARAM for object id 0.
    int32_t GetPresets(CDevice* device, std::vector<PtzListEntry>& list, uint32_t objectId, int32_t waitMs);
    int32_t GetTours(CDevice* device, std::vector<PtzListEntry>& list, uint32_t objectId, int32_t waitMs);
    int32_t GetPatterns(CDevice* device, std::vector<PtzListEntry>& list, uint32_t objectId, int32_t waitMs);
    // The capabilities go into the caller's record by its dwSize.
    int32_t GetProtocolCaps(CDevice* device, PtzProtocolCaps* caps, uint32_t objectId, int32_t waitMs);
    // "ptz.factory.instance" for the channel with the default wait: the object id, or 0 with the
    // failure in *result.
    uint32_t CreateInstance(CDevice* device, int32_t channel, int32_t* result);
    // "ptz.destroy", not waited for; -1 without sending for object id 0.
    int32_t DestroyInstance(CDevice* device, uint32_t objectId);

    size_t HandleCount() { return m_handles.Count(); }

private:
    template <class Request>
    int32_t GetList(CDevice* device, std::vector<PtzListEntry>& list, uint32_t objectId, int32_t waitMs);
    // The command's request, built from a local copy of its record and sent.
    int32_t RunCommand(CDevice* device, uint32_t objectId, int32_t command, const void* param, int32_t waitMs);

    CModuleHandleList<PtzHandle> m_handles;
};
