// The monitor walls and spliced screens, each read and written as its whole table on a
// configManager instance held for the call.
#include "modules/matrix/MatrixFunMdl.h"
#include "modules/config/ConfigFunMdl.h"
#include "core/ModuleContext.h"
#include "device/DeviceFunMdl.h"
#include "ParamConvert.h"
#include "configManager/ReqConfigMonitorWall.h"
#include "configManager/ReqConfigVideoOutputComposite.h"

namespace {

// Runs `send(instanceId)` on a configManager instance made for it and released afterwards.
template <class Send>
int32_t OnConfigInstance(CModuleContext* context, CDevice* device, Send&& send) {
    // The configuration module is taken from the context's config slot. The return value of
    // CreateConfigManager is not checked; the guard's Id is checked instead.
    auto* config = static_cast<CConfigFunMdl*>(context->Module(kSlotConfig));
    uint32_t id = 0;
    config->CreateConfigManager(device, &id);
    // The guard releases the instance when this function returns, which is after send has finished
    // and its result has been taken.
    CConfigManagerGuard guard(config, device, id);
    // An Id of 0 means no instance was made, and send is then never called.
    if (guard.Id() == 0) return QB_ERROR_NO_INSTANCE;
    return send(guard.Id());
}

}  // namespace

// Only checks that the pointers are non-null rather than using HasRecord. The whole wall table is
// read, and it is converted into the host's list only on a reply of 0.
int32_t CMatrixFunMdl::GetMonitorWall(CDevice* device, const void* input, void* output) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!input || !output) return QB_ERROR_INVALID_PARAM;
    return OnConfigInstance(m_context, device, [&](uint32_t id) {
        CReqConfigMonitorWall request(true);
        request.SetParams(Envelope(device, id), -1);
        const int32_t result = Dispatch()->SendRequestAndWait(device, &request, kDefaultWait);
        if (result == 0) ParamConvertMonitorWallListOut(request.Table(), static_cast<MonitorWallList*>(output));
        return result;
    });
}

// The output is optional here. The apply result is converted only when the write returned 0 and an
// output record was given.
int32_t CMatrixFunMdl::SetMonitorWall(CDevice* device, const void* input, void* output) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!HasRecord(input)) return QB_ERROR_INVALID_PARAM;
    return OnConfigInstance(m_context, device, [&](uint32_t id) {
        CReqConfigMonitorWall request(false);
        request.SetParams(Envelope(device, id), -1);
        request.SetTable(ParamConvertMonitorWallListIn(static_cast<const MonitorWallList*>(input)));
        const int32_t result = Dispatch()->SendRequestAndWait(device, &request, kDefaultWait);
        if (result == 0 && output) {
            const ConfigApplyResult applied{sizeof(ConfigApplyResult), request.ApplyResult()};
            ParamConvertMonitorWallApplyResult(&applied, static_cast<ConfigApplyResult*>(output));
        }
        return result;
    });
}

// Follows the same path as GetMonitorWall, but with the video-output composite table and the
// splice-screen list converter.
int32_t CMatrixFunMdl::GetSpliceScreen(CDevice* device, const void* input, void* output) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!input || !output) return QB_ERROR_INVALID_PARAM;
    return OnConfigInstance(m_context, device, [&](uint32_t id) {
        CReqConfigVideoOutputComposite request(true);
        request.SetParams(Envelope(device, id), -1);
        const int32_t result = Dispatch()->SendRequestAndWait(device, &request, kDefaultWait);
        if (result == 0) ParamConvertSpliceScreenListOut(request.Table(), static_cast<SpliceScreenList*>(output));
        return result;
    });
}

// Unlike SetMonitorWall, this call requires an output record, and the apply result is written to
// it on every reply of 0.
int32_t CMatrixFunMdl::SetSpliceScreen(CDevice* device, const void* input, void* output) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!HasRecord(input) || !HasRecord(output)) return QB_ERROR_INVALID_PARAM;
    return OnConfigInstance(m_context, device, [&](uint32_t id) {
        CReqConfigVideoOutputComposite request(false);
        request.SetParams(Envelope(device, id), -1);
        request.SetTable(ParamConvertSpliceScreenListIn(static_cast<const SpliceScreenList*>(input)));
        const int32_t result = Dispatch()->SendRequestAndWait(device, &request, kDefaultWait);
        if (result == 0) {
            const ConfigApplyResult applied{sizeof(ConfigApplyResult), request.ApplyResult()};
            ParamConvertSpliceScreenApplyResult(&applied, static_cast<ConfigApplyResult*>(output));
        }
        return result;
    });
}
