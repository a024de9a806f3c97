// The stored event log and the self-inspection trigger of the alarm module.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "LogFunc/ReqGetAlarmEventLog.h"
#include "core/ModuleContext.h"
#include "core/ReqGeneric.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "generic/GenericConverters.h"
#include "modules/alarm/AlarmFunMdl.h"

int32_t CAlarmFunMdl::GetEventLog(CDevice* device, const void* query, void* output, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!query || !output) return QB_ERROR_INVALID_PARAM;
    // The query is copied whole, as a record of the current layout.
    QB_EventLogQuery localQuery{};
    std::memcpy(&localQuery, query, sizeof localQuery);
    // The descriptor's fields are taken only as far as the caller's record reaches.
    auto* caller = static_cast<QB_EventLogOutput*>(output);
    QB_EventLogOutput localOutput{};
    // Example: a caller record with dwSize 8 supplies only its first 8 bytes. The rest of
    // localOutput stays zero, and its dwSize is then set to the current size before it becomes the
    // result buffer.
    std::memcpy(&localOutput, caller, std::min<size_t>(caller->dwSize, sizeof localOutput));
    localOutput.dwSize = sizeof localOutput;

    CReqGetAlarmEventLog request;
    request.SetParams({device->SessionId(), m_context->NextRequestId(), 0}, localQuery);
    request.SetResultBuffer(localOutput);
    const int32_t result = m_context->DeviceModule()->Dispatch()->SendRequestAndWaitEx(device, &request, waitMs);
    const QB_EventLogOutput& answer = request.GetResult();
    // Each field is written back only when the caller's dwSize reaches the field's end, so a
    // shorter record is never written past its size.
    if (caller->dwSize >= offsetof(QB_EventLogOutput, nEventType) + sizeof answer.nEventType)
        caller->nEventType = answer.nEventType;
    if (caller->dwSize >= offsetof(QB_EventLogOutput, nReturnedLength) + sizeof answer.nReturnedLength)
        caller->nReturnedLength = answer.nReturnedLength;
    return result;
}

int32_t CAlarmFunMdl::TriggerAutoInspection(CDevice* device, const void* input, void* output, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    CReqGeneric request("RPCTest.autoInspection");
    request.SetEnvelope({device->SessionId(), m_context->NextRequestId(), 0});
    Json::Value params;
    // An encoding failure returns before anything is sent.
    if (!EncodeRPCTestAutoInspectionParams(input, params)) return QB_ERROR_ENCODE_PARAMS;
    request.SetParams(params);
    const int32_t result = m_context->DeviceModule()->Dispatch()->SendRequestAndWait(device, &request, waitMs);
    // A negative result is returned undecoded. A decoding failure replaces an otherwise successful
    // result with QB_ERROR_DECODE_ANSWER.
    if (result < 0) return result;
    if (!DecodeRPCTestAutoInspectionResult(request.GetResult(), output)) return QB_ERROR_DECODE_ANSWER;
    return result;
}
