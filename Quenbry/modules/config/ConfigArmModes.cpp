// The capsule, arm-mode, right-classification and redundant-power operations of the
// configuration module: generic requests with their converters, and the defence and sub-region
// arming requests.
#include <cstring>

#include "AlarmRecords.h"
#include "SdkLog.h"
#include "alarm/ReqAlarmSetDefenceMode.h"
#include "alarmSubregion/ReqAlarmSubregionSetArmMode.h"
#include "core/Manager.h"
#include "core/ReqGeneric.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "generic/GenericConverters.h"
#include "modules/config/ConfigFunMdl.h"

namespace {

constexpr uint32_t kLogCodeNullParameter = 0x90000001;

// Both pointers are logged so the log shows which one was null. The result is always
// QB_ERROR_INVALID_PARAM.
int32_t NullParameter(const void* input, const void* output) {
    SDK_LOG(kLogError, kLogCodeNullParameter, "Parameter is null, Inparam = %p, Outparam = %p", input, output);
    return QB_ERROR_INVALID_PARAM;
}

// One generic request: the encoder (may be null) builds "params" from the input, the decoder
// reads the answer's "params" into the output.
template <class Encode, class Decode>
int32_t RunGeneric(CManager* manager, CDevice* device, const char* method, int32_t timeout, Encode encode,
                   Decode decode) {
    // The envelope carries the session id, a fresh request id from the manager and instance 0.
    CReqGeneric request(method);
    request.SetEnvelope({device->SessionId(), manager->NextRequestId(), 0});
    Json::Value params;
    // A failed encode stops before anything is sent.
    if (!encode(params)) return QB_ERROR_ENCODE_PARAMS;
    request.SetParams(params);
    const int32_t result = manager->DeviceModule()->SendRequestAndWait(device, &request, timeout);
    // A nonzero send result is returned before the decoder runs, so the output is then not written
    // by the decoder.
    if (result != 0) return result;
    if (!decode(request.GetResult())) return QB_ERROR_DECODE_ANSWER;
    return 0;
}

// Leaves params as a default Json::Value and reports success, for methods sent without parameters.
bool NoParams(Json::Value&) { return true; }

// The arm-mode inputs go whole, but never more of the caller's record than its dwSize claims.
void CopyWholeRecord(const void* input, void* local, size_t size) {
    // The input's first 32-bit word is read as its dwSize. A caller record claiming 40 bytes
    // copied into a 64-byte local copies 40 bytes and leaves the rest zero; one claiming 100
    // copies only 64.
    const uint32_t claimed = *static_cast<const uint32_t*>(input);
    std::memcpy(local, input, claimed < size ? claimed : size);
}

}  // namespace

// The device is checked, then both pointers, before any request. Each lambda casts input and
// output to that method's own host records.
int32_t CConfigFunMdl::GetCapsuleLockState(CDevice* device, const void* input, void* output, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!input || !output) return NullParameter(input, output);
    return RunGeneric(
        m_manager, device, "accessControl.getLockStatus", timeout,
        [&](Json::Value& p) { return EncodeAccessControlGetLockStatusParams(*static_cast<const QB_CapsuleChannelQuery*>(input), p); },
        [&](const Json::Value& r) { return DecodeAccessControlGetLockStatusResult(r, *static_cast<QB_CapsuleLockState*>(output)); });
}

int32_t CConfigFunMdl::GetCapsuleHumanNum(CDevice* device, const void* input, void* output, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!input || !output) return NullParameter(input, output);
    return RunGeneric(
        m_manager, device, "accessControl.getHumanNum", timeout,
        [&](Json::Value& p) { return EncodeAccessControlGetHumanNumParams(*static_cast<const QB_CapsuleChannelQuery*>(input), p); },
        [&](const Json::Value& r) { return DecodeAccessControlGetHumanNumResult(r, *static_cast<QB_CapsuleHumanCount*>(output)); });
}

int32_t CConfigFunMdl::GetDefenceArmMode(CDevice* device, const void* input, void* output, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!input || !output) return NullParameter(input, output);
    return RunGeneric(
        m_manager, device, "alarm.getDefenceArmMode", timeout,
        [&](Json::Value& p) { return EncodeAlarmGetDefenceArmModeParams(*static_cast<const QB_DefenceArmModeQuery*>(input), p); },
        [&](const Json::Value& r) { return DecodeAlarmGetDefenceArmModeResult(r, *static_cast<QB_ArmModeList*>(output)); });
}

int32_t CConfigFunMdl::GetSubsystemArmMode(CDevice* device, const void* input, void* output, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!input || !output) return NullParameter(input, output);
    // alarm.getSubSystem is sent without parameters, and only the answer is read into output.
    return RunGeneric(m_manager, device, "alarm.getSubSystem", timeout, &NoParams, [&](const Json::Value& r) {
        return DecodeAlarmGetSubSystemResult(r, *static_cast<QB_ArmModeList*>(output));
    });
}

int32_t CConfigFunMdl::GetAuthClassifyList(CDevice* device, const void*, void* output, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    // A null output is refused here rather than written through.
    if (!output) return QB_ERROR_INVALID_PARAM;
    return RunGeneric(m_manager, device, "userAuth.getClassify", timeout, &NoParams, [&](const Json::Value& r) {
        return DecodeUserAuthGetClassifyResult(r, *static_cast<QB_AuthClassifyList*>(output));
    });
}

// The method is checked first. The answer is decoded into a sized local list, and state is
// assigned whole only on 0, so a failed request or decode leaves it unchanged.
int32_t CConfigFunMdl::GetRedundantPowerState(CDevice* device, QB_RedundantPowerStateList& state, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (const int32_t check = CheckMethod(device, "redundantPower.getState", timeout)) return check;
    QB_RedundantPowerStateList read{sizeof(QB_RedundantPowerStateList), 0, {}};
    const int32_t result = RunGeneric(m_manager, device, "redundantPower.getState", timeout, &NoParams,
                                      [&](const Json::Value& r) { return DecodeRedundantPowerGetStateResult(r, read); });
    if (result == 0) state = read;
    return result;
}

int32_t CConfigFunMdl::SetSubsystemArmMode(CDevice* device, const void* input, void* output, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!input || !output) return NullParameter(input, output);
    // The zeroed local record takes at most its own size from the caller's record, however large
    // the caller's dwSize claims.
    SubregionArmModeInput local{};
    CopyWholeRecord(input, &local, sizeof local);
    // The device's login challenge and user name go into the request together with the local
    // input.
    const LoginDigestContext context = device->LoginChallenge();
    CReqAlarmSubregionSetArmMode request;
    request.SetParams({device->SessionId(), m_manager->NextRequestId(), 0}, local, context, device->UserName().c_str());
    const int32_t result = m_manager->DeviceModule()->SendRequestAndWait(device, &request, timeout);
    // Output receives sizeof(AlarmArmDetail) bytes of the request's result on every path past the
    // checks, whatever the send returned, so it must be at least that large.
    std::memcpy(output, &request.GetResult(), sizeof(AlarmArmDetail));
    return result;
}

int32_t CConfigFunMdl::SetDefenceArmMode(CDevice* device, const void* input, void* output, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!input || !output) return NullParameter(input, output);
    DefenceModeInput local{};
    CopyWholeRecord(input, &local, sizeof local);
    const LoginDigestContext context = device->LoginChallenge();
    CReqAlarmSetDefenceMode request;
    request.SetParams({device->SessionId(), m_manager->NextRequestId(), 0}, local, context, device->UserName().c_str());
    const int32_t result = m_manager->DeviceModule()->SendRequestAndWait(device, &request, timeout);
    // Here output receives sizeof(DefenceModeResult) bytes only on 0, and on failure it is not
    // written.
    if (result == 0) std::memcpy(output, &request.GetResult(), sizeof(DefenceModeResult));
    return result;
}
