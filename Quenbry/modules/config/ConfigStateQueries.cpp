// QB_QueryState: each state type selects one operation, which fills the caller's buffer. The
// types of the configuration module are its own; the alarm and door types are the alarm and
// access modules' operations, only reached from here. Every buffer is checked against its kind
// here, before any operation reads it; a buffer that is too small reports the size it needs in
// the returned length.
#include <cstddef>
#include <iterator>

#include "ControlRecords.h"
#include "ParamConvert.h"
#include "core/ModuleContext.h"
#include "device/DeviceFunMdl.h"
#include "modules/access/AccessFunMdl.h"
#include "modules/alarm/AlarmFunMdl.h"
#include "modules/config/ConfigFunMdl.h"
#include "modules/config/StateBuffer.h"
#include "quenbry/quenbry.h"

namespace {

template <class R, class F>
void CopyCovered(const R* source, R* destination, F R::*field) {
    const size_t end = reinterpret_cast<const char*>(&(destination->*field)) - reinterpret_cast<const char*>(destination) + sizeof(F);
    if (source->dwSize >= end && destination->dwSize >= end) destination->*field = source->*field;
}

enum class BufferKind {
    Record,        // a versioned record: dwSize from 1 up to the buffer size
    RecordOrZero,  // likewise, and a dwSize of 0 takes nothing
    Items,         // an array of versioned items at the first item's dwSize
    Value,         // one 32-bit value
    Bytes,         // checked by the type itself
};

struct StateType {
    BufferKind kind;
    uint32_t needed;  // the full record, one item or one value
};

// By state type; types 0 and 5 do not exist.
constexpr StateType kStateTypes[] = {
    {BufferKind::Bytes, 0},
    {BufferKind::Record, sizeof(QB_DeviceVersionInfo)},
    {BufferKind::Record, sizeof(QB_AudioEncodeFormatList)},
    {BufferKind::Value, sizeof(int32_t)},
    {BufferKind::Bytes, 0},  // one byte per channel: the type reports the count it needs
    {BufferKind::Bytes, 0},
    {BufferKind::RecordOrZero, sizeof(QB_TransactionNameList)},
    {BufferKind::Record, sizeof(QB_ChannelCounts)},
    {BufferKind::Items, sizeof(QB_RemoteDeviceStatus)},
    {BufferKind::Value, sizeof(int32_t)},
    {BufferKind::Value, sizeof(int32_t)},
    {BufferKind::Items, sizeof(QB_NetInterface)},
    {BufferKind::RecordOrZero, sizeof(QB_WorkDirectoryList)},
    {BufferKind::Record, sizeof(QB_TemperatureList)},
    {BufferKind::Record, sizeof(QB_PowerState)},
    {BufferKind::Record, sizeof(QB_CpuUsageList)},
    {BufferKind::Record, sizeof(QB_FanSpeedList)},
    {BufferKind::Record, sizeof(QB_MemoryInfo)},
    {BufferKind::Record, sizeof(QB_ServiceList)},
    {BufferKind::Record, sizeof(QB_AlarmChannelsState)},
    {BufferKind::Record, sizeof(QB_ExAlarmChannelsQuery)},
    {BufferKind::Record, sizeof(QB_AlarmBypassModeQuery)},
    {BufferKind::Record, sizeof(QB_CommPortDeviceCount)},
    {BufferKind::Record, sizeof(QB_ActivatedDefenceAreaQuery)},
    {BufferKind::Record, sizeof(QB_RecordOperation)},
    {BufferKind::Record, sizeof(QB_DoorStatus)},
    {BufferKind::Bytes, 0},  // the connected flag: a short buffer has its own error
    {BufferKind::Record, sizeof(QB_AlarmSubSystemActive)},
    {BufferKind::Record, sizeof(QB_AlarmSubSystemList)},
    {BufferKind::Record, sizeof(QB_FaultStateInfo)},
    {BufferKind::Record, sizeof(QB_DefenceStateInfo)},
    {BufferKind::Record, sizeof(QB_WPANCodeIDCount)},
    {BufferKind::Record, sizeof(QB_WPANCodeIDList)},
    {BufferKind::Record, sizeof(QB_RecordOperation)},
    {BufferKind::Record, sizeof(QB_LockVersion)},
    {BufferKind::Record, sizeof(QB_DoorWorkMode)},
    // The record was once read without a look at its size; now it must fit the buffer.
    {BufferKind::Record, sizeof(QB_RedundantPowerStateList)},
};
constexpr int32_t kLastStateType = QB_STATE_REDUNDANT_POWER;
static_assert(std::size(kStateTypes) == kLastStateType + 1);

bool BufferFits(BufferKind kind, const void* buffer, int32_t size) {
    switch (kind) {
    case BufferKind::Record: return RecordFits(buffer, size);
    case BufferKind::RecordOrZero: return RecordFits(buffer, size, true);
    case BufferKind::Items: return ItemStride(buffer, size) != 0;
    case BufferKind::Value: return ValueFits(buffer, size);
    case BufferKind::Bytes: return true;
    }
    return false;
}

}  // namespace

int32_t CConfigFunMdl::QueryState(CDevice* device, const void* input, void* output, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!input || !output) return QB_ERROR_INVALID_PARAM;
    QB_QueryStateParam in{sizeof(QB_QueryStateParam), 0, nullptr};
    const auto* callerIn = static_cast<const QB_QueryStateParam*>(input);
    CopyCovered(callerIn, &in, &QB_QueryStateParam::nType);
    CopyCovered(callerIn, &in, &QB_QueryStateParam::pParam);
    QB_QueryStateResult out{sizeof(QB_QueryStateResult), nullptr, 0, 0};
    auto* callerOut = static_cast<QB_QueryStateResult*>(output);
    CopyCovered(callerOut, &out, &QB_QueryStateResult::pBuffer);
    CopyCovered(callerOut, &out, &QB_QueryStateResult::nBufferSize);
    if (!out.pBuffer || out.nBufferSize <= 0) return QB_ERROR_INVALID_PARAM;
    if (in.nType <= 0 || in.nType == 5 || in.nType > kLastStateType) return QB_ERROR_UNKNOWN_TYPE;

    StateQuery query{device, in.pParam, out.pBuffer, out.nBufferSize, timeout, 0, 0};
    const StateType& row = kStateTypes[in.nType];
    int32_t result = QB_ERROR_INVALID_PARAM;
    if (!BufferFits(row.kind, out.pBuffer, out.nBufferSize))
        query.needed = static_cast<int32_t>(row.needed);
    else
        result = RunStateType(in.nType, query);
    if (result != 0) {
        if (result == QB_ERROR_INVALID_PARAM && query.needed > 0) {
            out.nReturnedLength = query.needed;
            CopyCovered(&out, callerOut, &QB_QueryStateResult::nReturnedLength);
        }
        return result;
    }
    out.nReturnedLength = query.returned;
    CopyCovered(&out, callerOut, &QB_QueryStateResult::nReturnedLength);
    return 0;
}

int32_t CConfigFunMdl::RunStateType(int32_t type, StateQuery& query) {
    CDevice* device = query.device;
    void* buffer = query.buffer;
    const int32_t timeout = query.timeout;
    CAlarmFunMdl* alarm = static_cast<CAlarmFunMdl*>(m_context->Module(kSlotAlarm));
    auto* access = static_cast<CAccessFunMdl*>(m_context->Module(kSlotAccess));
    switch (type) {
    case QB_STATE_DEVICE_INFO: return StateDeviceInfo(query);
    case QB_STATE_AUDIO_FORMATS: return StateAudioFormats(query);
    case QB_STATE_API_VERSION: return StateApiVersion(query);
    case QB_STATE_RECORDING: return StateRecording(query);
    case QB_STATE_TRANSACTION_NAMES: return StateTransactionNames(query);
    case QB_STATE_CHANNEL_COUNTS: return StateChannelCounts(query);
    case QB_STATE_REMOTE_DEVICES: return StateRemoteDevices(query);
    case QB_STATE_VIDEO_STANDARDS: return StateVideoStandards(query);
    case QB_STATE_MAX_EXTRA_STREAMS: return StateMaxExtraStreams(query);
    case QB_STATE_NET_INTERFACES: return StateNetInterfaces(query);
    case QB_STATE_WORK_DIRECTORIES: return StateWorkDirectories(query);
    case QB_STATE_TEMPERATURES: return StateTemperatures(query);
    case QB_STATE_POWER: return StatePower(query);
    case QB_STATE_CPU_USAGE: return StateCpuUsage(query);
    case QB_STATE_FAN_SPEEDS: return StateFanSpeeds(query);
    case QB_STATE_MEMORY: return StateMemory(query);
    case QB_STATE_SERVICES: return StateServices(query);
    case QB_STATE_ALARM_CHANNELS: return alarm->GetChannelsState(device, buffer, 0, timeout);
    case QB_STATE_EX_ALARM_CHANNELS: return alarm->GetExAlarmChannels(device, buffer, 0, timeout);
    case QB_STATE_BYPASS_MODE: return alarm->GetBypassMode(device, buffer, 0, timeout);
    case QB_STATE_ALARM_KEYBOARDS: return alarm->GetCommPortDeviceCount(device, buffer, 22, 0, timeout);
    case QB_STATE_ACTIVATED_AREAS: return alarm->GetActivateDefenceArea(device, buffer, 0, timeout);
    case QB_STATE_ACCESS_RECORD: return StateAccessRecord(query, false);
    case QB_STATE_DOOR_STATUS: return access->GetDoorStatus(device, buffer, 0, timeout);
    case QB_STATE_CONNECTED: return StateConnected(query);
    case QB_STATE_SUBSYSTEM_ACTIVE: return alarm->GetSubSystemActiveStatus(device, buffer, 0, timeout);
    case QB_STATE_SUBSYSTEMS: return alarm->GetSubSystem(device, buffer, 0, timeout);
    case QB_STATE_FAULTS: return alarm->GetFaultState(device, query.param, buffer, 0, timeout);
    case QB_STATE_DEFENCE: return alarm->GetDefenceState(device, query.param, buffer, 0, timeout);
    case QB_STATE_WPAN_COUNT: return StateCodeIDCount(query);
    case QB_STATE_WPAN_LIST: return StateCodeIDList(query);
    case QB_STATE_CARD_FINGERPRINT: return StateAccessRecord(query, true);
    case QB_STATE_LOCK_VERSION: return access->GetLockVersion(device, query.param, buffer, timeout);
    case QB_STATE_DOOR_WORK_MODE: return access->GetDoorWorkMode(device, buffer, 0, timeout);
    case QB_STATE_REDUNDANT_POWER: return StateRedundantPower(query);
    default: return QB_ERROR_UNKNOWN_TYPE;
    }
}
