#include "EventData.h"

#include <cstdlib>
#include <cstring>

#include "EventCodeDictionary.h"
#include "EventStreamTime.h"
#include "JsonRead.h"
#include "JsonString.h"
#include "ReqWordTable.h"
#include "SdkLog.h"

namespace {

constexpr uint32_t kAllocationFailed = 0x80000001;

// Fills a zero-filled block of the entry's size from the event's "Data" object.
using BlockReader = void (*)(const Json::Value& data, void* block, const char* binary, uint32_t binaryLength);

enum class DataKind : uint8_t {
    kNone,   // the event carries nothing but its code
    kBlock,  // a block of `size` bytes, built by `read`
};

struct EventDataEntry {
    const char* code;   // null for the codes selected by their dictionary event type
    int32_t eventType;  // the dictionary event type of those
    DataKind kind;
    uint32_t size;
    BlockReader read;   // null while the block's reader is not written: the event has no data
    bool logAllocationFailure;
};

void ReadTimeOnly(const Json::Value& data, void* block, const char*, uint32_t) {
    auto* out = static_cast<EventTimeOnlyData*>(block);
    out->dwSize = sizeof(EventTimeOnlyData);
    ReadEventSdkTime(data, &out->time);
}

// A block that is nothing but the event's time: its dwSize is the time record's own.
void ReadTimeRecord(const Json::Value& data, void* block, const char*, uint32_t) {
    ReadEventSdkTime(data, static_cast<SdkTimeRecord*>(block));
}

constexpr EventDataEntry Named(const char* code, DataKind kind = DataKind::kBlock, uint32_t size = 0,
                               BlockReader read = nullptr) {
    return {code, 0, kind, size, read, false};
}
constexpr EventDataEntry TimeOnly(const char* code) {
    return Named(code, DataKind::kBlock, sizeof(EventTimeOnlyData), &ReadTimeOnly);
}
constexpr EventDataEntry Dictionary(int32_t eventType, bool logAllocationFailure) {
    return {nullptr, eventType, DataKind::kBlock, 0, nullptr, logAllocationFailure};
}

// Every code the stream delivers, with its block. The blocks of the alarm, storage, device-health
// and alarm-host events and of the access-control, door and intercom events have their own
// readers; an entry without one delivers its events without data.
constexpr EventDataEntry kEntries[] = {
    Named("AlarmLocal"),
    TimeOnly("AlarmExtended"),
    Named("VideoMotion", DataKind::kNone),
    Named("VideoLoss", DataKind::kNone),
    Named("VideoBlind", DataKind::kNone),
    TimeOnly("Emergency"),
    Named("StorageLowSpace"),
    Named("StorageNotExist"),
    Named("StorageFailure"),
    TimeOnly("BatteryLowPower"),
    Named("TemperatureAlarm"),
    Named("FanSpeedAlarm"),
    Named("RecordFailure", DataKind::kNone),
    Named("AccessControl"),
    Named("NetAbort"),
    TimeOnly("IPConflict"),
    TimeOnly("MacConflict"),
    Named("PowerFault"),
    Named("Invite"),
    Named("IgnoreInvite"),
    TimeOnly("Hangup"),
    Named("ChassisIntruded"),
    Named("DoorNotClosed"),
    Named("BreakIn"),
    Named("RepeatEnter"),
    Named("Duress"),
    TimeOnly("AlarmInputSourceSignal"),
    Named("DoorStatus"),
    Named("ArmModeChange"),
    Named("BypassModeChange"),
    Named("AccessSnap"),
    TimeOnly("AlarmClear"),
    Named("CIDEvent"),
    Named("RCEmergencyCall"),
    TimeOnly("OpenDoorGroup"),
    Named("Fingerprint"),
    Named("BatteryPower"),
    TimeOnly("BellStatus"),
    Named("DefenceStatusChange"),
    TimeOnly("PSTNBreakLine"),
    Named("LockStatus"),
    Named("AccessControlCardOperate"),
    Named("ProfileAlarmTransmit"),
    Named("ModuleLost"),
    Named("HumanInside"),
    Named("HumanTumbleInside", DataKind::kBlock, sizeof(SdkTimeRecord), &ReadTimeRecord),
    Named("DisableLockIn", DataKind::kBlock, sizeof(SdkTimeRecord), &ReadTimeRecord),
    Named("DisableLockOut", DataKind::kBlock, sizeof(SdkTimeRecord), &ReadTimeRecord),
    Named("VTStateUpdate"),
    Named("AutoInspection"),
    Dictionary(12754, true),   // DefenceArmModeChange
    Dictionary(12755, true),   // AlarmSubSystemStatus
    Dictionary(12767, false),  // RadarHighSpeed
    Dictionary(12768, false),  // PollingAlarm
    Dictionary(12792, false),  // CallNoAnswered
    Dictionary(12807, true),   // DoorClosedManually
    Dictionary(12808, true),   // DoorNotClosedLongTime
    Dictionary(12811, true),   // AlarmCutLine
    Dictionary(12850, true),   // Upgrade
};

const EventDataEntry* FindEntry(const char* code) {
    if (!code) return nullptr;
    for (const EventDataEntry& entry : kEntries)
        if (entry.code && std::strcmp(entry.code, code) == 0) return &entry;
    const int32_t eventType = CEventCodeDictionary::GetInstance()->GetEventType(code);
    if (eventType == 0) return nullptr;
    for (const EventDataEntry& entry : kEntries)
        if (!entry.code && entry.eventType == eventType) return &entry;
    return nullptr;
}

}  // namespace

bool IsSupportedEventCode(const char* code) { return FindEntry(code) != nullptr; }

bool DecodeEventData(const char* code, const Json::Value& data, EventStreamRecord* record, const char* binary,
                     uint32_t binaryLength) {
    if (!code || !record || !data.isObject()) return false;
    record->data = nullptr;
    record->dataSize = 0;
    const EventDataEntry* entry = FindEntry(code);
    if (!entry) return false;
    if (entry->kind == DataKind::kNone) return true;
    if (!entry->read) return false;

    void* block = std::calloc(1, entry->size);
    if (!block) {
        if (entry->logAllocationFailure)
            SDK_LOG(kLogError, kAllocationFailed, "Failed to malloc memory, size:%d", static_cast<int>(entry->size));
        return false;
    }
    entry->read(data, block, binary, binaryLength);
    record->data = block;
    record->dataSize = entry->size;
    return true;
}

void ReleaseEventData(const char*, void* data) noexcept {
    // No block built so far owns a further block; the fingerprint's copy will.
    std::free(data);
}

int32_t DecodeTriggerMode(const Json::Value& data) {
    static const char* const kWords[] = {"", "Net", "Keyboard", "RemoteControl"};
    char text[64];
    GetJsonString(JsonMember(data, "TriggerMode"), text, sizeof text, true);
    return StringToEnumIndex(text, kWords);
}

void ReadEventSdkTime(const Json::Value& data, SdkTimeRecord* field) {
    UtcToSdkTime(JsonReadInt32(JsonMember(data, "UTC")), JsonReadInt32(JsonMember(data, "UTCMS")), field);
}

void EventStreamRecordDeleter::operator()(EventStreamRecord* record) const noexcept {
    if (!record) return;
    ReleaseEventData(record->code, record->data);
    delete record;
}

void EventStreamItemDeleter::operator()(EventStreamItem* item) const noexcept {
    if (!item) return;
    EventStreamRecordDeleter()(item->record);
    delete item;
}
