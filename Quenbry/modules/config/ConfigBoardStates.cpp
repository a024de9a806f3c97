// The state types that read the hardware's own state (face board sensors, power, memory and
// processor load, the wireless peripherals, one access record, the redundant power): the
// module's getters read the device, and the caller's record receives what its dwSize covers.
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>

#include "ControlRecords.h"
#include "FaceBoardRecords.h"
#include "ParamConvert.h"
#include "modules/config/ConfigFunMdl.h"
#include "modules/config/StateBuffer.h"
#include "records/RecordTypeTable.h"

// Each State reader reads into a zeroed local record through its getter. HandOut runs only when
// the getter returns 0, so on failure nothing reaches the caller's buffer.
int32_t CConfigFunMdl::StateTemperatures(StateQuery& query) {
    TemperatureList sensors{};
    const int32_t result = GetTemperatures(query.device, 0, sensors, query.timeout);
    if (result == 0) HandOut(sensors, &ParamConvertTemperatures, query);
    return result;
}

int32_t CConfigFunMdl::StateFanSpeeds(StateQuery& query) {
    FanSpeedList fans{};
    const int32_t result = GetFanSpeeds(query.device, 0, fans, query.timeout);
    if (result == 0) HandOut(fans, &ParamConvertFanSpeeds, query);
    return result;
}

int32_t CConfigFunMdl::StatePower(StateQuery& query) {
    PowerStateList state{};
    const int32_t result = GetPowerState(query.device, 0, state, query.timeout);
    if (result == 0) HandOut(state, &ParamConvertPowerState, query);
    return result;
}

int32_t CConfigFunMdl::StateMemory(StateQuery& query) {
    MemoryInfo memory{};
    const int32_t result = GetMemoryInfo(query.device, 0, memory, query.timeout);
    // dwSize is set after the read, so the converter sees the local record's full size whatever
    // the getter left in it.
    memory.dwSize = sizeof memory;
    if (result == 0) HandOut(memory, &ParamConvertMemoryInfo, query);
    return result;
}

int32_t CConfigFunMdl::StateCpuUsage(StateQuery& query) {
    CpuUsageList usage{};
    const int32_t result = GetCpuUsage(query.device, usage, query.timeout);
    if (result == 0) HandOut(usage, &ParamConvertCpuUsage, query);
    return result;
}

int32_t CConfigFunMdl::StateAccessRecord(StateQuery& query, bool withFingerprints) {
    RecordOperationParam operation{sizeof(RecordOperationParam), 0, nullptr, 0};
    const auto* header = static_cast<const RecordOperationParam*>(query.buffer);
    ParamConvertRecordOperation(header, &operation);
    // With fingerprints only the card type is accepted. Without them, any type code from card
    // through holiday passes this check.
    const bool knownType = withFingerprints ? operation.RecordType == RECORD_TYPE_ACCESS_CONTROL_CARD
                                            : operation.RecordType >= RECORD_TYPE_ACCESS_CONTROL_CARD &&
                                                  operation.RecordType <= RECORD_TYPE_HOLIDAY;
    if (!knownType || !operation.Record) return QB_ERROR_INVALID_PARAM;
    if (withFingerprints && (header->dwSize < 5 || operation.RecordSize < 1)) return QB_ERROR_INVALID_PARAM;

    // The caller's record, of whatever version, goes through a complete one of the library's;
    // its record number selects the record on the device.
    std::unique_ptr<AnyRecord> local = NewRecord(operation.RecordType);
    if (!local) return QB_ERROR_CREATE_FAILED;
    const RecordTypeInfo* type = FindRecordType(operation.RecordType);
    // The caller's record is moved into local before the read and moved back only on 0, so a
    // failed read leaves the caller's record as it was.
    type->copy(operation.Record, local.get());
    int32_t result = QB_ERROR_INVALID_PARAM;
    // A type that passed the range check but has no case keeps QB_ERROR_INVALID_PARAM.
    switch (operation.RecordType) {
    case RECORD_TYPE_ACCESS_CONTROL_CARD:
        result = withFingerprints ? GetAccessCardEx(query.device, local->card, query.timeout)
                                  : GetAccessRecord(query.device, local->card, query.timeout);
        break;
    case RECORD_TYPE_ACCESS_CONTROL_CUSTOM_PASSWORD:
        result = GetAccessRecord(query.device, local->password, query.timeout);
        break;
    case RECORD_TYPE_ACCESS_CONTROL_CARD_REC: result = GetAccessRecord(query.device, local->cardRec, query.timeout); break;
    case RECORD_TYPE_HOLIDAY: result = GetAccessRecord(query.device, local->holiday, query.timeout); break;
    default: break;
    }
    if (result == 0) type->copy(local.get(), operation.Record);
    return result;
}

int32_t CConfigFunMdl::StateCodeIDCount(StateQuery& query) {
    int32_t total = 0;
    const int32_t result = GetCodeIDCount(query.device, 0, total, query.timeout);
    if (result != 0) return result;
    // The total goes out through a full local record converted into the caller's buffer. Nothing
    // is written when the read fails.
    const LowRateWPANCodeIDNum count{sizeof(LowRateWPANCodeIDNum), total};
    ParamConvertLowRateWPANCodeIDNum(&count, static_cast<LowRateWPANCodeIDNum*>(query.buffer));
    return 0;
}

int32_t CConfigFunMdl::StateCodeIDList(StateQuery& query) {
    auto* caller = static_cast<LowRateWPANCodeIDListQuery*>(query.buffer);
    LowRateWPANCodeIDListQuery local{sizeof(LowRateWPANCodeIDListQuery), 0, 0, 0, nullptr};
    // The caller's query is converted in for its buffer pointer, and the filled local record is
    // converted back only on 0. A null pInfos is refused before any request.
    ParamConvertLowRateWPANCodeIDList(caller, &local);
    if (!local.pInfos) return QB_ERROR_INVALID_PARAM;
    const int32_t result = GetCodeIDList(query.device, 0, local, query.timeout);
    if (result == 0) ParamConvertLowRateWPANCodeIDList(&local, caller);
    return result;
}

int32_t CConfigFunMdl::StateRedundantPower(StateQuery& query) {
    QB_RedundantPowerStateList states{};
    const int32_t result = GetRedundantPowerState(query.device, states, query.timeout);
    if (result != 0) return result;
    // State by state, as far as the caller's record reaches.
    auto* caller = static_cast<QB_RedundantPowerStateList*>(query.buffer);
    // Each field is written only when dwSize reaches its end. For a dwSize equal to the offset of
    // nStates plus 8, nCount and nStates[0] and [1] are written, and the other states keep the
    // caller's values.
    const size_t size = caller->dwSize;
    if (size >= offsetof(QB_RedundantPowerStateList, nStates)) caller->nCount = states.nCount;
    for (size_t i = 0; i < std::size(states.nStates); ++i)
        if (size >= offsetof(QB_RedundantPowerStateList, nStates) + (i + 1) * sizeof(int32_t))
            caller->nStates[i] = states.nStates[i];
    return 0;
}
