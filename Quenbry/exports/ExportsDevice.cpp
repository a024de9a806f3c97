// Configuration, state, device time, control, upgrade, attachments, users and matrix exports.
#include "modules/config/ConfigFunMdl.h"
#include "modules/control/ControlFunMdl.h"
#include "exports/ExportPatterns.h"
#include "modules/matrix/MatrixFunMdl.h"
#include "modules/user/UserFunMdl.h"

using namespace exports;

namespace {

// Each accessor looks its module up by slot in the manager on every call and static_casts it, so
// the slot must hold a module of exactly that type; no pointer is cached.
CConfigFunMdl* Config() { return ModuleAt<CConfigFunMdl>(kSlotConfig); }
CControlFunMdl* Control() { return ModuleAt<CControlFunMdl>(kSlotControl); }
CMatrixFunMdl* Matrix() { return ModuleAt<CMatrixFunMdl>(kSlotMatrix); }
CUserFunMdl* Users() { return ModuleAt<CUserFunMdl>(kSlotUser); }

}  // namespace

// The functions of one shape differ only in the module operation they call.
#define QB_CONFIG_IO(name)                                                                          \
    QB_API QB_BOOL QB_##name(QB_HANDLE hLogin, const void* pIn, void* pOut, int32_t nWaitMs) {    \
        return CheckedBool(hLogin, [&](CDevice* d) { return Config()->name(d, pIn, pOut, nWaitMs); }); \
    }
// Matrix calls use the non-negative shape: any result of 0 or more is TRUE, and only a negative
// result reaches the last error. No wait time is passed to these calls.
#define QB_MATRIX_IO(name)                                                                          \
    QB_API QB_BOOL QB_MTX_##name(QB_HANDLE hLogin, const void* pIn, void* pOut) {                 \
        return CheckedNonNegative(hLogin, [&](CDevice* d) { return Matrix()->name(d, pIn, pOut); }); \
    }
// The capacity comes before the buffer in the export but after it in the module call, which also
// gets a literal 0. The export returns the count, not the status. The count starts at 0, so a
// module that writes none returns 0 even when it fails, with its code stored.
#define QB_USER_LIST(name)                                                                           \
    QB_API int32_t QB_##name(QB_HANDLE hLogin, int32_t nCapacity, void* pRecords, int32_t nWaitMs) { \
        return UserList(hLogin, [&](CDevice* d, int32_t* count) {                                    \
            return Users()->name(d, pRecords, nCapacity, count, 0, nWaitMs);                         \
        });                                                                                          \
    }

extern "C" {

QB_API QB_BOOL QB_QueryConfig(QB_HANDLE hLogin, const QB_QueryConfigParam* pParam, QB_QueryConfigResult* pResult,
                              int32_t nWaitMs) {
    // An unknown login handle returns FALSE with QB_ERROR_INVALID_HANDLE stored before the config
    // module is reached. Otherwise 0 from the module is TRUE, and any other code is stored as the
    // last error.
    return CheckedBool(hLogin, [&](CDevice* d) { return Config()->QueryConfig(d, pParam, pResult, nWaitMs); });
}

QB_API QB_BOOL QB_SetupConfig(QB_HANDLE hLogin, const QB_SetupConfigParam* pParam, QB_SetupConfigResult* pResult,
                              int32_t nWaitMs) {
    return CheckedBool(hLogin, [&](CDevice* d) { return Config()->SetupConfig(d, pParam, pResult, nWaitMs); });
}

QB_API QB_BOOL QB_QueryState(QB_HANDLE hLogin, const QB_QueryStateParam* pType, void* pState, int32_t nWaitMs) {
    return CheckedBool(hLogin, [&](CDevice* d) { return Config()->QueryState(d, pType, pState, nWaitMs); });
}

// No wait time: the module call gets only the device and the caller's buffer.
QB_API QB_BOOL QB_QuerySystemInfo(QB_HANDLE hLogin, QB_SystemInfoCaps* pCaps) {
    return CheckedBool(hLogin, [&](CDevice* d) { return Config()->QuerySystemInfo(d, pCaps); });
}

QB_API QB_BOOL QB_QueryNewSystemInfo(QB_HANDLE hLogin, QB_NewSystemInfoParam* pCaps) {
    return CheckedBool(hLogin, [&](CDevice* d) { return Config()->QueryNewSystemInfo(d, pCaps); });
}

QB_API QB_BOOL QB_GetDeviceTime(QB_HANDLE hLogin, const QB_GetDeviceTimeParam* pIn, QB_DeviceTime* pTime, int32_t nWaitMs) {
    return CheckedBool(hLogin, [&](CDevice* d) { return Config()->GetDeviceTime(d, pIn, pTime, nWaitMs); });
}

QB_API QB_BOOL QB_SetDeviceTime(QB_HANDLE hLogin, const QB_DeviceTime* pTime, QB_SetDeviceTimeResult* pOut, int32_t nWaitMs) {
    return CheckedBool(hLogin, [&](CDevice* d) { return Config()->SetDeviceTime(d, pTime, pOut, nWaitMs); });
}

// Expands to QB_GetCapsuleLockState and the rest. Each one passes its untyped input and output
// buffers and the wait straight to the config method of the same name.
QB_CONFIG_IO(GetCapsuleLockState)
QB_CONFIG_IO(GetCapsuleHumanNum)
QB_CONFIG_IO(GetAuthClassifyList)
QB_CONFIG_IO(SetSubsystemArmMode)
QB_CONFIG_IO(GetSubsystemArmMode)
QB_CONFIG_IO(SetDefenceArmMode)
QB_CONFIG_IO(GetDefenceArmMode)

QB_API QB_BOOL QB_ControlDevice(QB_HANDLE hLogin, const QB_ControlTypeParam* pType, void* pParam, int32_t nWaitMs) {
    return CheckedBool(hLogin, [&](CDevice* d) { return Control()->ControlDevice(d, pType, pParam, nWaitMs); });
}

QB_API QB_HANDLE QB_StartUpgrade(QB_HANDLE hLogin, const QB_UpgradeParam* pParam, void* pReserved, int32_t nWaitMs) {
    // The module's handle comes back unchanged, and nullptr comes back for an unknown login. The
    // module stores its own failures, and the handle it returns is the one that QB_ExecuteUpgrade
    // and QB_StopUpgrade take.
    return CheckedPassThrough<void*>(hLogin, nullptr,
                                     [&](CDevice* d) { return Control()->StartUpgrade(d, pParam, pReserved, nWaitMs); });
}

// An upgrade handle is not a login handle, so no device is looked up or referenced. The control
// module resolves hUpgrade itself, and any nonzero result is stored.
QB_API QB_BOOL QB_ExecuteUpgrade(QB_HANDLE hUpgrade) { return ResultToBool(Control()->ExecuteUpgrade(hUpgrade)); }

QB_API QB_BOOL QB_StopUpgrade(QB_HANDLE hUpgrade) { return ResultToBool(Control()->StopUpgrade(hUpgrade)); }

QB_API QB_HANDLE QB_AttachLowRateWPAN(QB_HANDLE hLogin, const QB_AttachWPANParam* pParam, void* pOut, int32_t nWaitMs) {
    return CheckedPassThrough<void*>(hLogin, nullptr,
                                     [&](CDevice* d) { return Control()->AttachLowRateWPAN(d, pParam, pOut, nWaitMs); });
}

// Unchecked non-negative shape: a failed detach returns FALSE but stores nothing, unlike
// QB_StopUpgrade above.
QB_API QB_BOOL QB_DetachLowRateWPAN(QB_HANDLE hAttachment) { return NonNegative(Control()->DetachLowRateWPAN(hAttachment)); }

QB_API QB_BOOL QB_SelectLockToUpdate(QB_HANDLE hLogin, const void* pIn, void* pOut, int32_t nWaitMs) {
    return CheckedBool(hLogin, [&](CDevice* d) { return Control()->SelectLockToUpdate(d, pIn, pOut, nWaitMs); });
}

QB_API QB_BOOL QB_ControlCabinLED(QB_HANDLE hLogin, int32_t nType, const void* pIn, void* pOut, int32_t nWaitMs) {
    return CheckedBool(hLogin, [&](CDevice* d) { return Control()->ControlCabinLED(d, nType, pIn, pOut, nWaitMs); });
}

QB_API QB_BOOL QB_SendNotifyToDev(QB_HANDLE hLogin, int32_t nType, const void* pIn, void* pOut, int32_t nWaitMs) {
    return CheckedBool(hLogin, [&](CDevice* d) { return Control()->SendNotifyToDev(d, nType, pIn, pOut, nWaitMs); });
}

// For example, QB_GetUserList(h, 10, buf, 3000) calls Users()->GetUserList(d, buf, 10, &count, 0,
// 3000) and returns count.
QB_USER_LIST(GetUserAuthorityList)
QB_USER_LIST(GetUserGroupList)
QB_USER_LIST(GetUserList)
QB_USER_LIST(GetActiveUserList)

QB_API QB_BOOL QB_OperateUser(QB_HANDLE hLogin, const QB_UserOperationParam* pParam, void* pReserved) {
    // pReserved reaches the user module as it is.
    return CheckedBool(hLogin, [&](CDevice* d) { return Users()->OperateUser(d, pParam, pReserved); });
}

QB_MATRIX_IO(QueryBaseInfo)
QB_MATRIX_IO(QueryCardInfo)
QB_MATRIX_IO(GetRemoteChannel)
QB_MATRIX_IO(SetRemoteChannel)
QB_MATRIX_IO(GetSplitSource)
QB_MATRIX_IO(SetSplitSource)
QB_MATRIX_IO(GetSplitMode)
QB_MATRIX_IO(SetSplitMode)
QB_MATRIX_IO(GetMonitorWall)
QB_MATRIX_IO(SetMonitorWall)
QB_MATRIX_IO(GetSpliceScreen)
QB_MATRIX_IO(SetSpliceScreen)
QB_MATRIX_IO(GetVideoOutputCaps)
QB_MATRIX_IO(SetVideoOutput)
QB_MATRIX_IO(GetSplitGroupCount)

QB_API QB_BOOL QB_MTX_GetCardCount(QB_HANDLE hLogin, int32_t* pCount) {
    // Non-negative shape, so a positive result from GetCardCount is still TRUE; the count itself
    // comes back through pCount.
    return CheckedNonNegative(hLogin, [&](CDevice* d) { return Matrix()->GetCardCount(d, pCount); });
}

QB_API int32_t QB_MTX_QueryStatusInfo(QB_HANDLE hLogin, int32_t nIn, void* pOut) {
    // The matrix module's int32_t result is returned unchanged. An unknown login also gives 0,
    // with QB_ERROR_INVALID_HANDLE stored, so 0 alone does not show that the call reached the
    // device.
    return CheckedPassThrough<int32_t>(hLogin, 0, [&](CDevice* d) { return Matrix()->QueryStatusInfo(d, nIn, pOut); });
}

}  // extern "C"
