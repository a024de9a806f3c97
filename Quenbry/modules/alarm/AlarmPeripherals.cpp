// The alarm module's queries of what hangs on an alarm host's serial buses and analog inputs,
// each on an instance of its service held for the call.
#include <cstring>

#include "AlarmRecords.h"
#include "analogAlarm/ReqAnalogAlarm.h"
#include "commPort/ReqCommPort.h"
#include "devComm/ReqDevComm.h"
#include "modules/alarm/AlarmCall.h"
#include "modules/alarm/AlarmFunMdl.h"

int32_t CAlarmFunMdl::GetCommPortNumberOfPorts(CDevice* device, int32_t* ports, uint32_t instanceId, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("commPort.getNumberOfPorts")) return check;
    if (!ports) return QB_ERROR_INVALID_PARAM;
    CReqCommPortGetNumberOfPorts request;
    const int32_t result = call.OnInstance("commPort", instanceId, request, [&](const CReqEnvelope& envelope) { request.SetEnvelope(envelope); });
    if (result == 0) *ports = request.Ports();
    return result;
}

int32_t CAlarmFunMdl::GetDevCommCaps(CDevice* device, void* record, int32_t channel, uint32_t instanceId,
                                     int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("devComm.getCaps")) return check;
    if (!record) return QB_ERROR_INVALID_PARAM;
    CReqDevCommFactoryInstance factory;
    factory.SetParams({}, channel);
    CReqDevCommGetCaps request;
    const int32_t result = call.OnInstance("devComm", instanceId, factory, request, [&](const CReqEnvelope& envelope) { request.SetEnvelope(envelope); });
    // The record has no size of its own: it is the layout the caller was built with.
    if (result == 0) std::memcpy(record, &request.GetResult(), sizeof(DevCommCaps));
    return result;
}

int32_t CAlarmFunMdl::GetAnalogAlarmCaps(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    const AlarmCall call{m_context, device, waitMs};
    if (const int32_t check = call.Check("AnalogAlarm.getCaps")) return check;
    if (!record) return QB_ERROR_INVALID_PARAM;
    CReqAnalogAlarmGetCaps request;
    const int32_t result = call.OnInstance("analogAlarm", instanceId, request, [&](const CReqEnvelope& envelope) { request.SetEnvelope(envelope); });
    if (result == 0) ParamConvertAnalogAlarmCaps(&request.GetResult(), static_cast<AnalogAlarmCaps*>(record));
    return result;
}
