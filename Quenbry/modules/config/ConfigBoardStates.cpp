// The state types that read the hardware's own state: face board sensors, power, memory and
// processor load, the wireless peripherals, one access record and the redundant power.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "ControlRecords.h"
#include "FaceBoardRecords.h"
#include "LowRateWPAN/ReqLowRateWPANCodeID.h"
#include "ParamConvert.h"
#include "VersionedCopy.h"
#include "core/ReqGeneric.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "device/ServiceInstance.h"
#include "faceBoard/ReqFaceBoardGetPowerState.h"
#include "faceBoard/ReqFaceBoardSensors.h"
#include "generic/GenericConverters.h"
#include "magicBox/ReqMagicBoxGetCPUCount.h"
#include "magicBox/ReqMagicBoxGetCPUUsage.h"
#include "magicBox/ReqMagicBoxGetMemoryInfo.h"
#include "modules/config/ConfigFunMdl.h"
#include "modules/config/StateBuffer.h"
#include "records/RecordTypeTable.h"
#include "recordUpdater/ReqRecordUpdaterFactoryInstance.h"
#include "recordUpdater/ReqRecordUpdaterGet.h"

namespace {

// The face board's sensors into the items of a list record of the current layout; the count.
template <class Item, class Found, class Fill>
int32_t FillSensors(Item (&items)[QB_MAX_SENSORS], const std::vector<Found>& found, Fill fill) {
    for (auto& item : items) item.dwSize = sizeof item;
    const auto count = static_cast<int32_t>(std::min<size_t>(found.size(), QB_MAX_SENSORS));
    for (int32_t i = 0; i < count; ++i) {
        CopyRecordText(items[i].szName, sizeof items[i].szName, found[i].Name, sizeof found[i].Name);
        fill(items[i], found[i]);
    }
    return count;
}

}  // namespace

int32_t CConfigFunMdl::OnFaceBoard(CDevice* device, const char* method, CReqBase& request, int32_t timeout) {
    if (const int32_t check = CheckMethod(device, method, timeout)) return check;
    CServiceInstance instance(m_manager, device, "faceBoard");
    if (instance.Result() != 0) return instance.Result();
    if (instance.Id() == 0) return QB_ERROR_NO_INSTANCE;
    request.SetEnvelope(Envelope(device, instance.Id()));
    return Devices()->SendRequestAndWait(device, &request, timeout);
}

int32_t CConfigFunMdl::StateTemperatures(StateQuery& query) {
    CReqFaceBoardGetTemperature request;
    const int32_t result = OnFaceBoard(query.device, "faceBoard.getTemperature", request, query.timeout);
    if (result != 0) return result;
    TemperatureList list{};
    list.dwSize = sizeof list;
    list.nCount = FillSensors(list.stuSensors, request.Items(),
                              [](QB_Temperature& to, const TemperatureItem& from) { to.fValue = from.Value; });
    HandOut(list, &ParamConvertTemperatures, query);
    return 0;
}

int32_t CConfigFunMdl::StateFanSpeeds(StateQuery& query) {
    CReqFaceBoardGetFanSpeed request;
    const int32_t result = OnFaceBoard(query.device, "faceBoard.getFanSpeed", request, query.timeout);
    if (result != 0) return result;
    FanSpeedList list{};
    list.dwSize = sizeof list;
    list.nCount = FillSensors(list.stuFans, request.Items(),
                              [](QB_FanSpeed& to, const FanSpeedItem& from) { to.nSpeed = from.Speed; });
    HandOut(list, &ParamConvertFanSpeeds, query);
    return 0;
}

int32_t CConfigFunMdl::StatePower(StateQuery& query) {
    CReqFaceBoardGetPowerState request;
    const int32_t result = OnFaceBoard(query.device, "faceBoard.getPowerState", request, query.timeout);
    if (result != 0) return result;
    PowerStateInfo state{};
    state.dwSize = sizeof state;
    for (auto& item : state.stuPowers) item.dwSize = sizeof item;
    for (auto& item : state.stuBatteries) item.dwSize = sizeof item;
    state.nPowerCount = static_cast<int32_t>(std::min<size_t>(request.Powers().size(), QB_MAX_POWERS));
    for (int32_t i = 0; i < state.nPowerCount; ++i) {
        state.stuPowers[i].bSwitch = request.Powers()[i].Switch;
        state.stuPowers[i].nCurrentState = request.Powers()[i].CurrentState;
    }
    state.nBatteryCount = static_cast<int32_t>(std::min<size_t>(request.Batteries().size(), QB_MAX_POWERS));
    for (int32_t i = 0; i < state.nBatteryCount; ++i) {
        const BatteryItem& battery = request.Batteries()[i];
        state.stuBatteries[i] = {sizeof(QB_BatteryItem), battery.Percent, battery.Charging, battery.BatExist,
                                 battery.State};
    }
    HandOut(state, &ParamConvertPowerState, query);
    return 0;
}

int32_t CConfigFunMdl::StateMemory(StateQuery& query) {
    CReqMagicBoxGetMemoryInfo request;
    const int32_t result = OnFaceBoard(query.device, "magicBox.getMemoryInfo", request, query.timeout);
    if (result != 0) return result;
    MemoryInfo info = request.Result();
    info.dwSize = sizeof info;
    HandOut(info, &ParamConvertMemoryInfo, query);
    return 0;
}

int32_t CConfigFunMdl::StateCpuUsage(StateQuery& query) {
    if (const int32_t check = CheckMethod(query.device, "magicBox.getCPUCount", query.timeout)) return check;
    CReqMagicBoxGetCPUCount count;
    count.SetEnvelope(Envelope(query.device));
    const int32_t result = Devices()->SendRequestAndWait(query.device, &count, query.timeout);
    if (result != 0) return result;
    CpuUsageList list{};
    list.dwSize = sizeof list;
    for (auto& item : list.stuCpus) item.dwSize = sizeof item;
    list.nCount = std::clamp(count.Count(), 0, QB_MAX_CPUS);
    // A processor that does not answer keeps its load at 0.
    for (int32_t i = 0; i < list.nCount; ++i) {
        CReqMagicBoxGetCPUUsage usage;
        usage.SetParams(Envelope(query.device), i);
        if (Devices()->SendRequestAndWait(query.device, &usage, query.timeout) == 0) list.stuCpus[i].nUsage = usage.Usage();
    }
    HandOut(list, &ParamConvertCpuUsage, query);
    return 0;
}

int32_t CConfigFunMdl::StateAccessRecord(StateQuery& query, bool withFingerprints) {
    RecordOperationParam operation{sizeof(RecordOperationParam), 0, nullptr, 0};
    const auto* header = static_cast<const RecordOperationParam*>(query.buffer);
    ParamConvertRecordOperation(header, &operation);
    const bool knownType = withFingerprints ? operation.RecordType == RECORD_TYPE_ACCESS_CONTROL_CARD
                                            : operation.RecordType >= 1 && operation.RecordType <= 4;
    if (!knownType || !operation.Record) return QB_ERROR_INVALID_PARAM;
    if (withFingerprints && (header->dwSize < 5 || operation.RecordSize < 1)) return QB_ERROR_INVALID_PARAM;
    const char* method = withFingerprints ? "RecordUpdater.getEx" : "RecordUpdater.get";
    if (const int32_t check = CheckMethod(query.device, method, query.timeout)) return check;

    // The device's answer goes into a complete record of the library's, then back into the
    // caller's record as far as its dwSize reaches; the caller's record number selects it.
    std::unique_ptr<AnyRecord> local = NewRecord(operation.RecordType);
    if (!local) return QB_ERROR_CREATE_FAILED;
    const RecordTypeInfo* type = FindRecordType(operation.RecordType);
    void* callerRecord = operation.Record;
    type->copy(callerRecord, local.get());
    operation.Record = local.get();

    CReqRecordUpdaterFactoryInstance instance;
    instance.SetParams(Envelope(query.device), operation.RecordType);
    const int32_t created = Devices()->SendRequestAndWait(query.device, &instance, kDefaultWait);
    if (created != 0) return created;
    CReqRecordUpdaterGet request;
    request.SetParams(Envelope(query.device, instance.ObjectId()), operation);
    int32_t result = 0;
    if (withFingerprints) {
        request.SetMethodName(method);
        result = Devices()->SendRequestAndWaitEx(query.device, &request, query.timeout);
    } else {
        result = Devices()->SendRequestAndWait(query.device, &request, query.timeout);
    }
    CReqRecordUpdaterDestroy destroy;
    destroy.SetEnvelope(Envelope(query.device, instance.ObjectId()));
    Devices()->SendRequestAndWait(query.device, &destroy, kReleaseWaitMs);
    if (result == 0) type->copy(local.get(), callerRecord);
    return result;
}

int32_t CConfigFunMdl::GetCodeIDCount(CDevice* device, void* record, uint32_t instanceId, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!HasRecord(record)) return QB_ERROR_INVALID_PARAM;
    if (const int32_t check = CheckMethod(device, "LowRateWPAN.getCodeIDNum", timeout)) return check;
    CServiceInstance instance(m_manager, device, "LowRateWPAN", instanceId);
    if (instance.Result() != 0) return instance.Result();
    CReqLowRateWPANGetCodeIDNum request;
    request.SetEnvelope(Envelope(device, instance.Id()));
    const int32_t result = Devices()->SendRequestAndWait(device, &request, timeout);
    if (result != 0) return result;
    const LowRateWPANCodeIDNum count{sizeof(LowRateWPANCodeIDNum), request.Total()};
    ParamConvertLowRateWPANCodeIDNum(&count, static_cast<LowRateWPANCodeIDNum*>(record));
    return 0;
}

int32_t CConfigFunMdl::GetCodeIDList(CDevice* device, void* record, uint32_t instanceId, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!HasRecord(record)) return QB_ERROR_INVALID_PARAM;
    LowRateWPANCodeIDListQuery query{sizeof(LowRateWPANCodeIDListQuery), 0, 0, 0, nullptr};
    auto* caller = static_cast<LowRateWPANCodeIDListQuery*>(record);
    ParamConvertLowRateWPANCodeIDList(caller, &query);
    if (!query.pInfos || query.nWanted < 0) return QB_ERROR_INVALID_PARAM;
    if (const int32_t check = CheckMethod(device, "LowRateWPAN.getCodeIDList", timeout)) return check;
    CServiceInstance instance(m_manager, device, "LowRateWPAN", instanceId);
    if (instance.Result() != 0) return instance.Result();
    CReqLowRateWPANGetCodeIDList request;
    request.SetParams(Envelope(device, instance.Id()), query);
    const int32_t result = Devices()->SendRequestAndWait(device, &request, timeout);
    if (result != 0) return result;
    // The caller's items lie at the stride of the first one's dwSize.
    const size_t count = std::min<size_t>(request.Records().size(), static_cast<size_t>(query.nWanted));
    for (size_t i = 0; i < count; ++i)
        ParamConvertLowRateWPANCodeIDInfo(request.Records()[i].get(),
                                          HostListElement<LowRateWPANDeviceInfo>(query.pInfos, static_cast<uint32_t>(i)));
    query.nReturned = static_cast<int32_t>(count);
    ParamConvertLowRateWPANCodeIDList(&query, caller);
    return 0;
}

int32_t CConfigFunMdl::StateRedundantPower(StateQuery& query) {
    // The caller's record is written only as far as its dwSize reaches.
    if (const int32_t check = CheckMethod(query.device, "redundantPower.getState", query.timeout)) return check;
    CReqGeneric request("redundantPower.getState");
    request.SetEnvelope(Envelope(query.device));
    const int32_t result = Devices()->SendRequestAndWait(query.device, &request, query.timeout);
    if (result != 0) return result;
    QB_RedundantPowerStateList states{};
    states.dwSize = sizeof states;
    if (!DecodeRedundantPowerGetStateResult(request.GetResult(), states)) return QB_ERROR_DECODE_ANSWER;
    // State by state, as far as the caller's record reaches.
    auto* caller = static_cast<QB_RedundantPowerStateList*>(query.buffer);
    const size_t size = caller->dwSize;
    if (size >= offsetof(QB_RedundantPowerStateList, nStates)) caller->nCount = states.nCount;
    for (size_t i = 0; i < std::size(states.nStates); ++i)
        if (size >= offsetof(QB_RedundantPowerStateList, nStates) + (i + 1) * sizeof(int32_t))
            caller->nStates[i] = states.nStates[i];
    return 0;
}
