// The alarm host operations of the alarm module: each checks the caller's record, holds an
// alarm (or sub-system, serial port) instance for the call, sends one request and copies the
// answer back into the caller's record.
#include <cstddef>
#include <cstring>

#include "AlarmRecords.h"
#include "ControlDeviceRecords.h"
#include "DoorRecords.h"
#include "EventSubscribeRecords.h"
#include "ParamConvert.h"
#include "alarm/ReqAlarmGetActivateDefenceArea.h"
#include "alarm/ReqAlarmGetAlarmCaps.h"
#include "alarm/ReqAlarmGetBypassMode.h"
#include "alarm/ReqAlarmOutputs.h"
#include "alarm/ReqAlarmSetArmMode.h"
#include "alarm/ReqAlarmSetBypassMode.h"
#include "alarm/ReqAlarmStates.h"
#include "accessControlManager/ReqAccessControlManagerGetCaps.h"
#include "alarmSubSystem/ReqAlarmSubSystem.h"
#include "commPort/ReqCommPort.h"
#include "core/ModuleContext.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "device/ServiceInstance.h"
#include "eventManager/ReqEventManagerGetCaps.h"
#include "modules/alarm/AlarmCall.h"
#include "modules/alarm/AlarmFunMdl.h"

namespace {

// A size word of 0x80000000 or more reads as negative here and fails the "<= 0" checks below.
int32_t SizeOf(const void* record) { return static_cast<int32_t>(*static_cast<const uint32_t*>(record)); }

// A record copied into a zeroed local one of the current layout.
template <class R>
R Local(const void* record, void (*copier)(const R*, R*)) {
    // The copy is stamped with the current size before the converter runs, so any field the
    // converter does not fill stays zero.
    R local{};
    local.dwSize = sizeof(R);
    copier(static_cast<const R*>(record), &local);
    return local;
}

// Holds the login challenge and user name that the password requests are built with; userName is
// an empty string until filled.
struct Credentials {
    LoginDigestContext context{};
    const char* userName = "";
};

Credentials CredentialsOf(CDevice* device) {
    Credentials credentials;
    credentials.context = device->LoginChallenge();
    credentials.userName = device->UserName().c_str();
    return credentials;
}

}  // namespace

// Serves both bell commands, since the method name is taken from the request itself. The method
// check comes before the record check, so a device without the method reports that even for a null
// record. Only the record's nChannel is sent.
static int32_t BellCommand(CModuleContext* context, CDevice* device, const void* record, uint32_t instanceId, int32_t waitMs,
                           CReqAlarmBellBase& request) {
    const AlarmCall call{context, device, waitMs};
    if (const int32_t check = call.Check(request.MethodName().c_str())) return check;
    if (!record) return QB_ERROR_INVALID_PARAM;
    const AlarmBellParam bell = Local<AlarmBellParam>(record, &ParamConvertAlarmBell);
    return call.OnInstance("alarm", instanceId, request,
                           [&](const CReqEnvelope& envelope) { request.SetParams(envelope, bell.nChannel); });
}

int32_t CAlarmFunMdl::StartAlarmBell(CDevice* device, const void* record, uint32_t instanceId, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    CReqAlarmStartAlarmBell request;
    return BellCommand(m_context, device, record, instanceId, waitMs, request);
}

int32_t CAlarmFunMdl::StopAlarmBell(CDevice* device, const void* record, uint32_t instanceId, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    CReqAlarmStopAlarmBell request;
    return BellCommand(m_context, device, record, instanceId, waitMs, request);
}

// A null record counts as an invalid handle and is refused before the method check. A missing
// password is an invalid parameter.
int32_t CAlarmFunMdl::SetArmMode(CDevice* device, const void* record, uint32_t instanceId, int32_t waitMs) {
    if (!device || !record) return QB_ERROR_INVALID_HANDLE;
    const AlarmArmModeInput input = Local<AlarmArmModeInput>(record, &ParamConvertSetArmMode);
    if (!input.szPassword) return QB_ERROR_INVALID_PARAM;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("alarm.setArmMode")) return check;
    const Credentials credentials = CredentialsOf(device);
    CReqAlarmSetArmMode request;
    return call.OnInstance("alarm", instanceId, request, [&](const CReqEnvelope& envelope) { request.SetParams(envelope, input, credentials.context, credentials.userName); });
}

// Has the same checks and method name as SetArmMode; only the request type and the output differ.
int32_t CAlarmFunMdl::SetArmModeEx(CDevice* device, const void* record, void* output, uint32_t instanceId,
                                   int32_t waitMs) {
    if (!device || !record) return QB_ERROR_INVALID_HANDLE;
    const AlarmArmModeExInput input = Local<AlarmArmModeExInput>(record, &ParamConvertSetArmModeEx);
    if (!input.szPassword) return QB_ERROR_INVALID_PARAM;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("alarm.setArmMode")) return check;
    const Credentials credentials = CredentialsOf(device);
    CReqAlarmSetArmModeEx request;
    const int32_t result = call.OnInstance("alarm", instanceId, request, [&](const CReqEnvelope& envelope) { request.SetParams(envelope, input, credentials.context, credentials.userName); });
    // The output is filled from the request's result whenever output is given, even when the call
    // failed. The local output record carries only the detail lists.
    if (output) {
        ControlDeviceOutput local{};
        local.dwSize = sizeof local;
        // The memcpy needs the two detail layouts to be one size, and the build stops if they
        // differ.
        static_assert(sizeof(ControlDeviceDetail) == sizeof(AlarmArmDetail));
        std::memcpy(&local.Detail, &request.GetResult(), sizeof local.Detail);
        ParamConvertControlDeviceOutput(&local, static_cast<ControlDeviceOutput*>(output));
    }
    return result;
}

int32_t CAlarmFunMdl::SetBypassMode(CDevice* device, const void* record, uint32_t instanceId, int32_t waitMs) {
    // Every refusal in this call is reported as QB_ERROR_INVALID_HANDLE. That includes a missing
    // password, a mode of 0 or less, and a positive count without its channel array. All come
    // before the method check.
    if (!device || !record || SizeOf(record) <= 0) return QB_ERROR_INVALID_HANDLE;
    const AlarmBypassModeInput input = Local<AlarmBypassModeInput>(record, &ParamConvertSetBypassMode);
    if (!input.szPassword || input.nMode <= 0 || (input.nLocalCount > 0 && !input.pLocalChannels) ||
        (input.nExtendedCount > 0 && !input.pExtendedChannels))
        return QB_ERROR_INVALID_HANDLE;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("alarm.setBypassMode")) return check;
    const Credentials credentials = CredentialsOf(device);
    CReqAlarmSetBypassMode request;
    return call.OnInstance("alarm", instanceId, request, [&](const CReqEnvelope& envelope) { request.SetParams(envelope, input, credentials.context, credentials.userName); });
}

namespace {

// The sub-system instance for the record's index: the caller's, or one made with the caller's
// wait and ended when the holder goes.
class SubSystemInstance {
public:
    // With a given id nothing is sent and nothing is owned. With id 0, a factory request for the
    // channel is sent with the call's wait. On code 0 the answered id is used and owned; otherwise
    // Result holds the code and Id stays 0.
    SubSystemInstance(const AlarmCall& call, uint32_t givenId, int32_t channel) : m_call(call), m_id(givenId) {
        if (givenId != 0) return;
        CReqAlarmSubSystemFactoryInstance factory;
        factory.SetParams(call.Envelope(0), channel);
        m_result = call.Send(factory);
        if (m_result == 0) {
            m_id = factory.ObjectId();
            m_owned = true;
        }
    }
    // Only an instance made here is destroyed, with the module's release wait and the answer
    // dropped. This runs on every return path once the holder leaves scope, after the request that
    // used it.
    ~SubSystemInstance() {
        if (!m_owned) return;
        CReqAlarmSubSystemDestroy destroy;
        destroy.SetEnvelope(m_call.Envelope(m_id));
        m_call.context->DeviceModule()->Dispatch()->SendRequestAndWait(m_call.device, &destroy, CFunMdlBase::kReleaseWaitMs);
    }
    int32_t Result() const { return m_result; }
    uint32_t Id() const { return m_id; }

private:
    // A copy of the call, so the destructor does not rely on the caller's AlarmCall still being
    // alive.
    AlarmCall m_call;
    uint32_t m_id;
    int32_t m_result = 0;
    bool m_owned = false;
};

}  // namespace

int32_t CAlarmFunMdl::SetSubSystemActive(CDevice* device, const void* record, uint32_t instanceId, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("alarmSubSystem.setActive")) return check;
    // The record is checked only after the method check, so an unsupported method is reported
    // first.
    if (!record || SizeOf(record) <= 0) return QB_ERROR_INVALID_PARAM;
    const AlarmSubSystemActive input = Local<AlarmSubSystemActive>(record, &ParamConvertSubSystemSetActive);
    // The record's nChannel picks the sub-system only when the instance is made here. With a given
    // id it is not sent at all, and the request carries just bActive.
    SubSystemInstance instance(call, instanceId, input.nChannel);
    if (instance.Result() != 0) return instance.Result();
    CReqAlarmSubSystemSetActive request;
    request.SetParams(call.Envelope(instance.Id()), input.bActive);
    return call.Send(request);
}

int32_t CAlarmFunMdl::GetSubSystemActiveStatus(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("alarmSubSystem.getActiveStatus")) return check;
    if (!record || SizeOf(record) <= 0) return QB_ERROR_INVALID_PARAM;
    // Not const: on success the answer's bActive is stored here, and the record is converted back
    // with its other fields as read from the caller.
    AlarmSubSystemActive local = Local<AlarmSubSystemActive>(record, &ParamConvertSubSystemActiveStatus);
    SubSystemInstance instance(call, instanceId, local.nChannel);
    if (instance.Result() != 0) return instance.Result();
    CReqAlarmSubSystemGetActiveStatus request;
    request.SetEnvelope(call.Envelope(instance.Id()));
    const int32_t result = call.Send(request);
    if (result == 0) {
        local.bActive = request.Active();
        ParamConvertSubSystemActiveStatus(&local, static_cast<AlarmSubSystemActive*>(record));
    }
    return result;
}

int32_t CAlarmFunMdl::SetAlarmOut(CDevice* device, const void* record, uint32_t instanceId, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("alarm.setAlarmOut")) return check;
    if (!record || SizeOf(record) <= 0) return QB_ERROR_INVALID_PARAM;
    const AlarmOutParam input = Local<AlarmOutParam>(record, &ParamConvertSetAlarmOut);
    CReqAlarmSetAlarmOut request;
    return call.OnInstance("alarm", instanceId, request, [&](const CReqEnvelope& envelope) { request.SetParams(envelope, input); });
}

// Takes no record; the request carries only its envelope.
int32_t CAlarmFunMdl::SetSilentAlarm(CDevice* device, uint32_t instanceId, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("alarm.setSilentAlarm")) return check;
    CReqAlarmSetSilentAlarm request;
    return call.OnInstance("alarm", instanceId, request, [&](const CReqEnvelope& envelope) { request.SetEnvelope(envelope); });
}

namespace {

// A group is usable when its capacity is positive and its arrays are set. indexes defaults to a
// non-null dummy that is never read, so groups without an index array are judged by capacity and
// states alone.
bool HasGroup(int32_t capacity, const void* states, const void* indexes = reinterpret_cast<const void*>(1)) {
    return capacity > 0 && states && indexes;
}

bool ChannelsStateComplete(const AlarmChannelsState& s) {
    const bool in = HasGroup(s.nInCapacity, s.pInStates);
    const bool out = HasGroup(s.nOutCapacity, s.pOutStates);
    const bool bell = HasGroup(s.nBellCapacity, s.pBellStates);
    const bool exIn = HasGroup(s.nExInCapacity, s.pExInStates, s.pExInIndexes);
    const bool exOut = HasGroup(s.nExOutCapacity, s.pExOutStates, s.pExOutIndexes);
    // nType chooses which groups must be usable: 0 needs all five, 1 to 5 need one each, and any
    // other type is refused. Example: type 4 with capacity 8 and states set but pExInIndexes null
    // fails, so the call returns QB_ERROR_INVALID_PARAM before any instance is made.
    switch (s.nType) {
    case 0: return in && out && bell && exIn && exOut;
    case 1: return in;
    case 2: return out;
    case 3: return bell;
    case 4: return exIn;
    case 5: return exOut;
    default: return false;
    }
}

}  // namespace

int32_t CAlarmFunMdl::GetChannelsState(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("alarm.getChannelsState")) return check;
    if (!record || SizeOf(record) <= 0) return QB_ERROR_INVALID_PARAM;
    const AlarmChannelsState local = Local<AlarmChannelsState>(record, &ParamConvertAlarmChannelsState);
    if (!ChannelsStateComplete(local)) return QB_ERROR_INVALID_PARAM;
    CReqAlarmGetChannelsState request;
    // The request is built from the converted record, with the caller's arrays and capacities. On
    // success the result is converted back into the caller's layout; on failure the caller's
    // record is not written.
    const int32_t result = call.OnInstance("alarm", instanceId, request, [&](const CReqEnvelope& envelope) { request.SetParams(envelope, local); });
    if (result == 0) ParamConvertAlarmChannelsState(&request.GetResult(), static_cast<AlarmChannelsState*>(record));
    return result;
}

int32_t CAlarmFunMdl::GetExAlarmChannels(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("alarm.getExAlarmChannels")) return check;
    if (!record || SizeOf(record) <= 0) return QB_ERROR_INVALID_PARAM;
    const ExAlarmChannelsQuery local = Local<ExAlarmChannelsQuery>(record, &ParamConvertExAlarmChannels);
    // A positive capacity needs its array; a capacity of 0 or less lets the array be null.
    if ((local.nInCapacity > 0 && !local.pIn) || (local.nOutCapacity > 0 && !local.pOut)) return QB_ERROR_INVALID_PARAM;
    CReqAlarmGetExAlarmChannels request;
    const int32_t result = call.OnInstance("alarm", instanceId, request, [&](const CReqEnvelope& envelope) { request.SetParams(envelope, local); });
    if (result == 0) ParamConvertExAlarmChannels(&request.GetResult(), static_cast<ExAlarmChannelsQuery*>(record));
    return result;
}

int32_t CAlarmFunMdl::GetBypassMode(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("alarm.getBypassMode")) return check;
    if (!record || SizeOf(record) <= 0) return QB_ERROR_INVALID_PARAM;
    const AlarmBypassModeQuery local = Local<AlarmBypassModeQuery>(record, &ParamConvertBypassMode);
    // Each group with a positive count needs both its channel array and its mode array.
    if ((local.nLocalCount > 0 && (!local.pLocalChannels || !local.pLocalModes)) ||
        (local.nExtendedCount > 0 && (!local.pExtendedChannels || !local.pExtendedModes)))
        return QB_ERROR_INVALID_PARAM;
    CReqAlarmGetBypassMode request;
    const int32_t result = call.OnInstance("alarm", instanceId, request, [&](const CReqEnvelope& envelope) { request.SetParams(envelope, local); });
    if (result == 0) ParamConvertBypassMode(&request.GetResult(), static_cast<AlarmBypassModeQuery*>(record));
    return result;
}

int32_t CAlarmFunMdl::GetCommPortDeviceCount(CDevice* device, void* record, int32_t deviceType, uint32_t instanceId,
                                             int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("commPort.getDeviceCount")) return check;
    if (!record || SizeOf(record) <= 0) return QB_ERROR_INVALID_PARAM;
    CReqCommPortGetDeviceCount request;
    // deviceType comes from the argument, not the record. The record is only size-checked and is
    // written on success. The instance is one of the commPort service.
    const int32_t result = call.OnInstance("commPort", instanceId, request, [&](const CReqEnvelope& envelope) { request.SetParams(envelope, deviceType); });
    if (result == 0) ParamConvertCommPortDeviceCount(&request.GetResult(), static_cast<CommPortDeviceCount*>(record));
    return result;
}

int32_t CAlarmFunMdl::GetActivateDefenceArea(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("alarm.getActivateDefenceArea")) return check;
    if (!record || SizeOf(record) <= 0) return QB_ERROR_INVALID_PARAM;
    const ActivatedDefenceAreaQuery local = Local<ActivatedDefenceAreaQuery>(record, &ParamConvertActivateDefenceArea);
    // As above, a positive capacity needs its array, for the local and the extended areas alike.
    if ((local.nCapacity > 0 && !local.pAreas) || (local.nExCapacity > 0 && !local.pExAreas))
        return QB_ERROR_INVALID_PARAM;
    CReqAlarmGetActivateDefenceArea request;
    const int32_t result = call.OnInstance("alarm", instanceId, request, [&](const CReqEnvelope& envelope) { request.SetParams(envelope, local); });
    if (result == 0)
        ParamConvertActivateDefenceArea(&request.GetResult(), static_cast<ActivatedDefenceAreaQuery*>(record));
    return result;
}

int32_t CAlarmFunMdl::GetSubSystem(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs) {
    // Every refusal here, including a bad record, is QB_ERROR_INVALID_HANDLE and comes before the
    // method check.
    if (!device || !record || SizeOf(record) <= 0) return QB_ERROR_INVALID_HANDLE;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("alarm.getSubSystem")) return check;
    CReqAlarmGetSubSystem request;
    const int32_t result = call.OnInstance("alarm", instanceId, request, [&](const CReqEnvelope& envelope) { request.SetEnvelope(envelope); });
    if (result == 0) ParamConvertAlarmSubSystem(&request.GetResult(), static_cast<AlarmSubSystemList*>(record));
    return result;
}

int32_t CAlarmFunMdl::GetFaultState(CDevice* device, const void* query, void* result, uint32_t instanceId,
                                    int32_t waitMs) {
    // Both records are checked before the method check, each refusal as QB_ERROR_INVALID_HANDLE.
    // Only the query's nType is sent, and result is written on success only.
    if (!device || !query || !result || SizeOf(query) <= 0 || SizeOf(result) <= 0) return QB_ERROR_INVALID_HANDLE;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("alarm.getFaultState")) return check;
    const FaultStateQuery local = Local<FaultStateQuery>(query, &ParamConvertFaultStateQuery);
    CReqAlarmGetFaultState request;
    const int32_t code = call.OnInstance("alarm", instanceId, request, [&](const CReqEnvelope& envelope) { request.SetParams(envelope, local.nType); });
    if (code == 0) ParamConvertFaultState(&request.GetResult(), static_cast<FaultStateInfo*>(result));
    return code;
}

int32_t CAlarmFunMdl::GetDefenceState(CDevice* device, const void* query, void* result, uint32_t instanceId,
                                      int32_t waitMs) {
    if (!device || !query || !result || SizeOf(query) <= 0 || SizeOf(result) <= 0) return QB_ERROR_INVALID_HANDLE;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("alarm.getDefenceState")) return check;
    // Unlike GetFaultState, the whole converted query is sent.
    const DefenceStateQuery local = Local<DefenceStateQuery>(query, &ParamConvertDefenceStateQuery);
    CReqAlarmGetDefenceState request;
    const int32_t code = call.OnInstance("alarm", instanceId, request, [&](const CReqEnvelope& envelope) { request.SetParams(envelope, local); });
    if (code == 0) ParamConvertDefenceState(&request.GetResult(), static_cast<DefenceStateInfo*>(result));
    return code;
}

int32_t CAlarmFunMdl::GetAlarmCaps(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("alarm.getAlarmCaps")) return check;
    // Only the record's presence is checked here; no size word is read, and the record is written
    // on success only.
    if (!record) return QB_ERROR_INVALID_PARAM;
    CReqAlarmGetAlarmCaps request;
    const int32_t result = call.OnInstance("alarm", instanceId, request, [&](const CReqEnvelope& envelope) { request.SetEnvelope(envelope); });
    if (result == 0) ParamConvertAlarmCaps(&request.GetResult(), static_cast<AlarmCaps*>(record));
    return result;
}

int32_t CAlarmFunMdl::GetExAlarmBoxCaps(CDevice* device, void* record, uint32_t instanceId, int32_t box,
                                        int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("alarm.getExAlarmBoxCaps")) return check;
    if (!record) return QB_ERROR_INVALID_PARAM;
    CReqAlarmGetExAlarmBoxCaps request;
    // box is sent as given; no field of the record is read.
    const int32_t result = call.OnInstance("alarm", instanceId, request, [&](const CReqEnvelope& envelope) { request.SetParams(envelope, box); });
    if (result == 0) ParamConvertExAlarmBoxCaps(&request.GetResult(), static_cast<ExAlarmBoxCaps*>(record));
    return result;
}

int32_t CAlarmFunMdl::GetExAlarmCaps(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("alarm.getExAlarmCaps")) return check;
    if (!record) return QB_ERROR_INVALID_PARAM;
    CReqAlarmGetExAlarmCaps request;
    const int32_t result = call.OnInstance("alarm", instanceId, request, [&](const CReqEnvelope& envelope) { request.SetEnvelope(envelope); });
    if (result == 0) ParamConvertExAlarmCaps(&request.GetResult(), static_cast<ExAlarmCaps*>(record));
    return result;
}

// The host's records of these two capabilities are the request layer's, under public names.
static_assert(sizeof(QB_AccessControlCaps) == sizeof(AccessControlManagerCaps));
// These build-time checks let GetEventManagerCaps cast the host's record to EventManagerCaps. The
// size and the two named offsets must match.
static_assert(sizeof(QB_EventManagerCaps) == sizeof(EventManagerCaps));
static_assert(offsetof(QB_EventManagerCaps, bBeep) == offsetof(EventManagerCaps, beepEnable));
static_assert(offsetof(QB_EventManagerCaps, bAlarmServer) == offsetof(EventManagerCaps, supportAlarmServer));

int32_t CAlarmFunMdl::GetAccessControlManagerCaps(CDevice* device, void* record, uint32_t instanceId,
                                                  int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("accessControlManager.getCaps")) return check;
    if (!record) return QB_ERROR_INVALID_PARAM;
    CReqAccessControlManagerGetCaps request;
    // The instance belongs to the accessControlManager service, so with instanceId 0 one of that
    // service is made and ended for the call.
    const int32_t result = call.OnInstance("accessControlManager", instanceId, request,
                                           [&](const CReqEnvelope& envelope) { request.SetParams(envelope); });
    if (result == 0)
        ParamConvertAccessControlManagerCaps(&request.Result(), static_cast<AccessControlManagerCaps*>(record));
    return result;
}

int32_t CAlarmFunMdl::GetEventManagerCaps(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("eventManager.getCaps")) return check;
    if (!record) return QB_ERROR_INVALID_PARAM;
    CReqEventManagerGetCaps request;
    const int32_t result = call.OnInstance("eventManager", instanceId, request,
                                           [&](const CReqEnvelope& envelope) { request.SetEnvelope(envelope); });
    // The record is cast to the request layer's type and written on success only.
    if (result == 0) ParamConvertEventManagerCaps(&request.Result(), static_cast<EventManagerCaps*>(record));
    return result;
}
