/*
 * Turns the "Data" object of an event-stream notification into a heap block chosen by the event's
 * code. kEntries maps each code, or a dictionary event type for codes it does not name, to a block
 * size and a reader; FindEntry matches names first and only then asks CEventCodeDictionary.
 * DecodeEventData clears the record's data, callocs a zero-filled block and lets the reader fill
 * it, so any member a reader skips stays 0 or an empty string. ReleaseEventData and the two
 * deleters free the block, plus the fingerprint template copy, by the record's code, so that code
 * must stay the one the block was decoded under.
 */
#include "client/EventData.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "vocab/EventCodeDictionary.h"
#include "client/EventStreamTime.h"
#include "JsonRead.h"
#include "JsonString.h"
#include "core/ReqWordTable.h"
#include "SdkLog.h"
#include "vocab/WordTables.h"
#include "quenbry/errors.h"

namespace {

// QB_ERROR_CREATE_FAILED as an unsigned value for the log call.
constexpr uint32_t kAllocationFailed = static_cast<uint32_t>(QB_ERROR_CREATE_FAILED);
// Logged when AutoInspection's StartTime text cannot be parsed.
constexpr uint32_t kStartTimeUnreadable = 0x90003004;

// What a block reader reads from: the event's "Data" object, its record (index and action) and
// the notification's binary part.
struct EventSource {
    // References only: DecodeEventData builds an EventSource as a temporary for one reader call,
    // and none may outlive the notification it points into.
    const Json::Value& data;
    const EventStreamRecord& record;
    const char* binary;
    uint32_t binaryLength;

    // A member that is present with a JSON null value looks the same to Has as one that is absent.
    const Json::Value& operator[](const char* key) const { return JsonMember(data, key); }
    bool Has(const char* key) const { return !JsonMember(data, key).isNull(); }
};

// Fills a zero-filled block of the entry's size.
using BlockReader = void (*)(const EventSource& in, void* block);

// Entries of kind kNone get no block: the record's data stays null and decoding still succeeds.
enum class DataKind : uint8_t {
    kNone,   // the event carries nothing but its code
    kBlock,  // a block of `size` bytes, built by `read`
};

struct EventDataEntry {
    const char* code;   // null for the codes selected by their dictionary event type
    int32_t eventType;  // the dictionary event type of those
    DataKind kind;
    uint32_t size;
    BlockReader read;
    // Only Dictionary entries can set this; Named, NoData, TimeOnly and TimeRecord pass false.
    bool logAllocationFailure;
};

// --- reading rules ------------------------------------------------------------------------------

// A text member, converted from UTF-8, into the whole array; empty when it is no text.
template <size_t N>
void ReadText(const Json::Value& member, char (&field)[N]) {
    // The array size bounds the copy, so a long text is cut to fit the field.
    GetJsonString(member, field, static_cast<int32_t>(N), true);
}

// A word of at most `limit` characters looked up in a table (letter case counts): its position,
// or `fallback` when no word matches.
template <size_t N>
int32_t ReadWord(const Json::Value& member, const char* const (&table)[N], int32_t fallback, size_t limit = 127) {
    char text[256];
    // The buffer holds limit characters plus the terminator, capped at 256 bytes; e.g. limit 31
    // gives 32 bytes, so longer text is cut to 31 characters before the comparison.
    const size_t size = (limit + 1 < sizeof text ? limit + 1 : sizeof text);
    GetJsonString(member, text, static_cast<int32_t>(size), true);
    // Null entries in a table never match, which lets tables keep later words at fixed positions.
    const int32_t index = FindEnumWord(text, table, table + N, false);
    return index < 0 ? fallback : index;
}

// A real number as single precision; 0 for a value outside its range, like every other number
// that does not fit its field.
float ReadFloat(const Json::Value& member) {
    const double value = JsonReadDouble(member);
    // NaN also fails the comparison and gives 0.
    return std::fabs(value) <= std::numeric_limits<float>::max() ? static_cast<float>(value) : 0.0f;
}

// A real number cut toward zero into 64 bits; 0 outside the range.
int64_t ReadTruncatedInt64(const Json::Value& member) {
    const double value = std::trunc(JsonReadDouble(member));
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    // Both bounds are exclusive, so exactly -2^63 also gives 0; truncation turns 3.9 into 3 and
    // -3.9 into -3, and NaN gives 0.
    return value > -kLimit && value < kLimit ? static_cast<int64_t>(value) : 0;
}

int32_t ReadFlag(const Json::Value& member) { return JsonReadBool(member) ? 1 : 0; }

// The dictionary events' time from "UTC" (unsigned on the wire, taken as 32-bit seconds).
void ReadEventTime(const Json::Value& utc, QB_EventTime* field) {
    *field = UtcToEventTime(static_cast<int32_t>(JsonReadUInt32(utc)));
}
// The radar and polling readers use this one and read UTC even when it is absent.
void ReadSignedEventTime(const Json::Value& utc, QB_EventTime* field) { *field = UtcToEventTime(JsonReadInt32(utc)); }

// --- alarm inputs, storage, device health, network ------------------------------------------------

void ReadTimeOnly(const EventSource& in, void* block) {
    auto* out = static_cast<EventTimeOnlyData*>(block);
    // Each named block records its own size before the reader fills it.
    out->dwSize = sizeof *out;
    ReadEventSdkTime(in.data, &out->time);
}

// A block that is nothing but the event's time: its dwSize is the time record's own.
void ReadTimeRecord(const EventSource& in, void* block) { ReadEventSdkTime(in.data, static_cast<QB_SdkTime*>(block)); }

// The sensor type's number, -1 for a name that is none.
int32_t ReadSensorType(const Json::Value& member) {
    char text[128];
    GetJsonString(member, text, sizeof text, true);
    // Preset so the value returned is defined even where StringToSensorType does not write it.
    int32_t type = 0;
    StringToSensorType(text, &type);
    return type;
}

void ReadAlarmLocal(const EventSource& in, void* block) {
    auto* out = static_cast<AlarmLocalEventData*>(block);
    out->dwSize = sizeof *out;
    ReadEventSdkTime(in.data, &out->time);
    // Without SenseMethod the member stays 0 from the zero-filled block.
    if (in.Has("SenseMethod")) out->senseMethod = ReadSensorType(in["SenseMethod"]);
    out->eventId = JsonReadUInt32(in["EventID"]);
}

void ReadStorageLowSpace(const EventSource& in, void* block) {
    auto* out = static_cast<StorageLowSpaceEventData*>(block);
    out->dwSize = sizeof *out;
    ReadText(in["Group"], out->group);
    ReadText(in["Device"], out->device);
    // Byte counts pass through ReadTruncatedInt64, so fractional values are cut and out-of-range
    // ones become 0.
    out->total = ReadTruncatedInt64(in["Total"]);
    out->free = ReadTruncatedInt64(in["Free"]);
    out->percent = JsonReadInt32(in["Percent"]);
    ReadEventSdkTime(in.data, &out->time);
}

void ReadStorageNotExist(const EventSource& in, void* block) {
    auto* out = static_cast<StorageNotExistEventData*>(block);
    out->dwSize = sizeof *out;
    ReadText(in["Group"], out->group);
    ReadEventSdkTime(in.data, &out->time);
}

void ReadStorageFailure(const EventSource& in, void* block) {
    static const char* const kErrors[] = {"", "Partition", "InitializeFS", "ReadData", "WriteData", "RaidFailed",
                                          "RaidDegraded"};
    auto* out = static_cast<StorageFailureEventData*>(block);
    out->dwSize = sizeof *out;
    ReadText(in["Group"], out->group);
    ReadText(in["Device"], out->device);
    ReadText(in["Path"], out->path);
    // The leading empty word makes index 0 both "no error" and the fallback, e.g. "Partition"
    // gives 1 and an unknown word 0.
    out->error = ReadWord(in["Error"], kErrors, 0, 31);
    ReadEventSdkTime(in.data, &out->time);
}

void ReadTemperatureAlarm(const EventSource& in, void* block) {
    auto* out = static_cast<TemperatureAlarmEventData*>(block);
    out->dwSize = sizeof *out;
    ReadText(in["Name"], out->name);
    out->current = ReadFloat(in["Current"]);
    // Range is read as a two-element list, low then high.
    out->rangeLow = ReadFloat(JsonElement(in["Range"], 0));
    out->rangeHigh = ReadFloat(JsonElement(in["Range"], 1));
    ReadEventSdkTime(in.data, &out->time);
}

void ReadFanSpeedAlarm(const EventSource& in, void* block) {
    auto* out = static_cast<FanSpeedAlarmEventData*>(block);
    out->dwSize = sizeof *out;
    ReadText(in["Name"], out->name);
    out->current = JsonReadUInt32(in["Current"]);
    out->rangeLow = JsonReadUInt32(JsonElement(in["Range"], 0));
    out->rangeHigh = JsonReadUInt32(JsonElement(in["Range"], 1));
    ReadEventSdkTime(in.data, &out->time);
}

void ReadNetAbort(const EventSource& in, void* block) {
    auto* out = static_cast<NetAbortEventData*>(block);
    out->dwSize = sizeof *out;
    // The index comes from the stream record, not from "Data".
    out->index = in.record.index;
    ReadEventSdkTime(in.data, &out->time);
}

void ReadPowerFault(const EventSource& in, void* block) {
    static const char* const kPowerTypes[] = {"Main", "Backup"};
    auto* out = static_cast<PowerFaultEventData*>(block);
    out->dwSize = sizeof *out;
    out->powerType = ReadWord(in["PowerType"], kPowerTypes, 0, 63);
    out->faultType = 0;  // "Lost" is the only fault the devices name, and it is 0
    ReadEventSdkTime(in.data, &out->time);
}

// --- alarm host -----------------------------------------------------------------------------------

void ReadArmModeChange(const EventSource& in, void* block) {
    // The null slot keeps "PartArming" at 3; unlike most readers here, an unknown mode gives -1.
    static const char* const kModes[] = {"Disarming", "Arming", nullptr, "PartArming"};
    auto* out = static_cast<ArmModeChangeEventData*>(block);
    out->dwSize = sizeof *out;
    ReadEventSdkTime(in.data, &out->time);
    out->mode = ReadWord(in["Mode"], kModes, -1);
    out->id = JsonReadUInt32(in["ID"]);
    // TriggerMode goes through the shared word table, e.g. "Keyboard" gives 2.
    out->triggerMode = DecodeTriggerMode(in.data);
}

void ReadBypassModeChange(const EventSource& in, void* block) {
    static const char* const kModes[] = {"", "Bypass", "Normal", "Isolated"};
    auto* out = static_cast<BypassModeChangeEventData*>(block);
    out->dwSize = sizeof *out;
    ReadEventSdkTime(in.data, &out->time);
    // An absent Extended is written as 0 explicitly.
    out->extended = in.Has("Extended") ? ReadFlag(in["Extended"]) : 0;
    out->mode = ReadWord(in["Mode"], kModes, 0);
    out->id = JsonReadUInt32(in["ID"]);
    out->triggerMode = DecodeTriggerMode(in.data);
}

void ReadCIDEvent(const EventSource& in, void* block) {
    auto* out = static_cast<CIDEventData*>(block);
    out->dwSize = sizeof *out;
    ReadEventSdkTime(in.data, &out->time);
    ReadText(in["CID"], out->cid);
}

void ReadRCEmergencyCall(const EventSource& in, void* block) {
    static const char* const kAlarmTypes[] = {"", "Fire", "Duress", "Robber", "Medical", "Emergency"};
    static const char* const kModes[] = {"", "Keyboard", "WirelessControl"};
    auto* out = static_cast<RCEmergencyCallEventData*>(block);
    out->dwSize = sizeof *out;
    // Each of these members is read only when present, otherwise it stays 0.
    if (in.Has("AlarmType")) out->alarmType = ReadWord(in["AlarmType"], kAlarmTypes, 0);
    ReadEventSdkTime(in.data, &out->time);
    if (in.Has("Mode")) out->mode = ReadWord(in["Mode"], kModes, 0);
    if (in.Has("ID")) out->id = JsonReadUInt32(in["ID"]);
}

void ReadBatteryPower(const EventSource& in, void* block) {
    auto* out = static_cast<BatteryPowerEventData*>(block);
    out->dwSize = sizeof *out;
    ReadEventSdkTime(in.data, &out->time);
    if (in.Has("Percent")) out->percent = JsonReadInt32(in["Percent"]);
    if (in.Has("Voltage")) out->voltage = ReadFloat(in["Voltage"]);
    if (in.Has("Charging")) out->charging = ReadFlag(in["Charging"]);
}

void ReadDefenceStatusChange(const EventSource& in, void* block) {
    static const char* const kStatuses[] = {"", "Bypass", "Open", "Close", "Alarming"};
    auto* out = static_cast<DefenceStatusChangeEventData*>(block);
    out->dwSize = sizeof *out;
    ReadEventSdkTime(in.data, &out->time);
    if (in.Has("Status")) out->status = ReadWord(in["Status"], kStatuses, 0, 63);
}

void ReadProfileAlarmTransmit(const EventSource& in, void* block) {
    static const char* const kSources[] = {"", "Digit", "Analog", "SmartLock"};
    static const char* const kAlarmTypes[] = {"", "PreventRemove", "LowerPower", "Key", "Duress"};
    auto* out = static_cast<ProfileAlarmTransmitEventData*>(block);
    out->dwSize = sizeof *out;
    ReadEventSdkTime(in.data, &out->time);
    // Only a text value is looked up; any other type leaves the member at 0.
    if (in["SenseMethod"].isString()) out->senseMethod = ReadSensorType(in["SenseMethod"]);
    ReadText(in["UserID"], out->userId);
    if (in["DevSrcType"].isString()) out->sourceType = ReadWord(in["DevSrcType"], kSources, 0);
    if (in["AlarmType"].isString()) out->alarmType = ReadWord(in["AlarmType"], kAlarmTypes, 0);
}

void ReadModuleLost(const EventSource& in, void* block) {
    static const char* const kBusTypes[] = {"", "M-BUS", "RS-485"};
    auto* out = static_cast<ModuleLostEventData*>(block);
    out->dwSize = sizeof *out;
    ReadEventSdkTime(in.data, &out->time);
    out->index = in.record.index;
    if (in.Has("Type")) out->busType = ReadWord(in["Type"], kBusTypes, 0, 31);
    const Json::Value& addresses = in["Addr"];
    if (addresses.isArray()) {
        constexpr uint32_t kCapacity = sizeof out->addresses / sizeof out->addresses[0];
        // The count is cut to the array's capacity, taken from its own size, so a longer device
        // list never writes past it.
        out->addressCount = addresses.size() < kCapacity ? addresses.size() : kCapacity;
        for (uint32_t i = 0; i < out->addressCount; ++i) out->addresses[i] = JsonReadInt32(JsonElement(addresses, i));
    }
    ReadText(in["DevType"], out->deviceType);
    if (in.Has("Online")) out->online = ReadFlag(in["Online"]);
}

void ReadAutoInspection(const EventSource& in, void* block) {
    auto* out = static_cast<AutoInspectionEventData*>(block);
    out->dwSize = sizeof *out;
    ReadEventSdkTime(in.data, &out->time);
    if (in["StartTime"].isString()) {
        SdkTimeRecord start{};
        start.dwSize = sizeof start;
        // A failed parse is only logged; the zero-filled record with its dwSize is still copied
        // below.
        if (!ParseEventTimeText(in["StartTime"], &start))
            SDK_LOG(kLogError, kStartTimeUnreadable, "Failed to parse StartTime.");
        std::memcpy(&out->startTime, &start, sizeof start);
    }
    // Only a JSON bool is taken; a string or number leaves the member at 0.
    if (in["CheckResult"].isBool()) out->checkResult = in["CheckResult"].asBool() ? 1 : 0;
}

// --- the dictionary events of the alarm host ------------------------------------------------------

void ReadDefenceArmModeChange(const EventSource& in, void* block) {
    static const char* const kModes[] = {"", "Arming", "Disarming"};
    auto* out = static_cast<DefenceArmModeChangeEventData*>(block);
    // No dwSize is written in the dictionary readers; an unknown mode gives 0 as does the empty
    // word.
    out->mode = ReadWord(in["Mode"], kModes, 0);
    out->index = in.record.index;
    if (in.Has("UTC")) ReadEventTime(in["UTC"], &out->time);
}

void ReadAlarmSubSystemStatus(const EventSource& in, void* block) {
    // Four null placeholders put "AllArming" at 4, "AllDisarming" at 5 and "PartArming" at 6.
    static const char* const kStatuses[] = {nullptr, nullptr, nullptr, nullptr, "AllArming", "AllDisarming",
                                            "PartArming"};
    auto* out = static_cast<AlarmSubSystemStatusEventData*>(block);
    if (in.Has("Status")) out->status = ReadWord(in["Status"], kStatuses, 0);
    if (in.Has("UTC")) ReadEventTime(in["UTC"], &out->time);
    ReadText(in["Name"], out->name);
    out->index = in.record.index;
}

void ReadRadarHighSpeed(const EventSource& in, void* block) {
    auto* out = static_cast<RadarHighSpeedEventData*>(block);
    // UTC is read without a presence check.
    ReadSignedEventTime(in["UTC"], &out->time);
    out->speed = ReadFloat(in["Speed"]);
    ReadText(in["Plate"], out->plate);
}

void ReadPollingAlarm(const EventSource& in, void* block) {
    ReadSignedEventTime(in["UTC"], &static_cast<PollingAlarmEventData*>(block)->time);
}

void ReadAlarmCutLine(const EventSource& in, void* block) {
    auto* out = static_cast<AlarmCutLineEventData*>(block);
    out->index = in.record.index;
    // A stopped event gives 2, a started one 1, any other action 0.
    switch (in.record.action) {
    case EVENT_ACTION_STOP: out->state = 2; break;
    case EVENT_ACTION_START: out->state = 1; break;
    default: out->state = 0; break;
    }
    if (in.Has("UTC")) ReadEventTime(in["UTC"], &out->time);
}

void ReadUpgrade(const EventSource& in, void* block) {
    static const char* const kStates[] = {"",        "None",      "Invalid", "NotEnoughMemory", "Downloading",
                                          "DownloadFailed", "DownloadSucess", "Preparing", "Upgrading",
                                          "Failed",  "Succeeded", "Cancelled", "FileUnmatch"};
    auto* out = static_cast<UpgradeEventData*>(block);
    // E.g. "Downloading" gives 4 and "FileUnmatch" 12; an unknown word falls back to 0.
    out->state = ReadWord(in["State"], kStates, 0);
    out->progress = JsonReadInt32(in["Progress"]);
    ReadText(in["File"], out->file);
}

// --- doors, locks, card readers, intercom ---------------------------------------------------------

// The device numbers its opening methods from 0 and skips two of the SDK's numbers.
int32_t OpenMethodFromDevice(int32_t method) {
    // E.g. 0 becomes 1, 7 becomes 8, 8 becomes 10 and any value from 9 up becomes 11.
    if (method == 8) return 10;
    if (method >= 9) return 11;
    // Through the unsigned cast, -1 becomes 0.
    return static_cast<int32_t>(static_cast<uint32_t>(method) + 1u);  // no overflow at the bottom either
}

void ReadAccessControl(const EventSource& in, void* block) {
    static const char* const kDirections[] = {"", "Entry", "Exit"};
    auto* out = static_cast<AccessControlEventData*>(block);
    out->dwSize = sizeof *out;
    ReadText(in["Name"], out->name);
    ReadEventSdkTime(in.data, &out->time);
    out->direction = ReadWord(in["Type"], kDirections, 0, 63);
    // Status counts as 1 when absent or exactly 1; any other value gives 0.
    out->status = !in.Has("Status") || JsonReadInt32(in["Status"]) == 1 ? 1 : 0;
    // An absent CardType gives -1 rather than 0.
    out->cardType = in.Has("CardType") ? JsonReadInt32(in["CardType"]) : -1;
    if (in.Has("Method")) out->openMethod = OpenMethodFromDevice(JsonReadInt32(in["Method"]));
    ReadText(in["CardNo"], out->cardNo);
    ReadText(in["Password"], out->password);
    ReadText(in["ReaderID"], out->readerId);
    ReadText(in["SnapURL"], out->snapUrl);
    if (in.Has("ErrorCode")) out->errorCode = JsonReadInt32(in["ErrorCode"]);
    if (in.Has("RecNo")) out->recNo = JsonReadInt32(in["RecNo"]);
    // One snapshot is assumed when a SnapURL came; Numbers, when present, replaces that guess.
    out->snapCount = out->snapUrl[0] != '\0' ? 1 : 0;
    if (in.Has("Numbers")) out->snapCount = JsonReadInt32(in["Numbers"]);
    out->cardStatus = JsonReadInt32(in["CardStatus"]);
}

void ReadChassisIntruded(const EventSource& in, void* block) {
    auto* out = static_cast<ChassisIntrudedEventData*>(block);
    out->dwSize = sizeof *out;
    ReadEventSdkTime(in.data, &out->time);
    ReadText(in["ReaderID"], out->readerId);
    out->eventId = JsonReadUInt32(in["EventID"]);
}

void ReadDoorAlarm(const EventSource& in, void* block) {
    auto* out = static_cast<DoorAlarmEventData*>(block);
    out->dwSize = sizeof *out;
    ReadText(in["Name"], out->name);
    ReadEventSdkTime(in.data, &out->time);
    out->eventId = JsonReadUInt32(in["EventID"]);
}

void ReadRepeatEnter(const EventSource& in, void* block) {
    auto* out = static_cast<RepeatEnterEventData*>(block);
    out->dwSize = sizeof *out;
    ReadText(in["Name"], out->name);
    ReadEventSdkTime(in.data, &out->time);
    ReadText(in["CardNo"], out->cardNo);
    out->eventId = JsonReadUInt32(in["EventID"]);
}

void ReadDuress(const EventSource& in, void* block) {
    auto* out = static_cast<DuressEventData*>(block);
    out->dwSize = sizeof *out;
    ReadText(in["Name"], out->name);
    ReadText(in["CardNo"], out->cardNo);
    ReadEventSdkTime(in.data, &out->time);
    out->eventId = JsonReadUInt32(in["EventID"]);
}

void ReadDoorStatus(const EventSource& in, void* block) {
    static const char* const kStatuses[] = {"", "Open", "Close"};
    auto* out = static_cast<DoorStatusEventData*>(block);
    out->dwSize = sizeof *out;
    ReadEventSdkTime(in.data, &out->time);
    if (in.Has("Status")) out->status = ReadWord(in["Status"], kStatuses, 0);
}

void ReadLockStatus(const EventSource& in, void* block) {
    static const char* const kStatuses[] = {"", "Open", "Close", "Abnormal"};
    auto* out = static_cast<LockStatusEventData*>(block);
    out->dwSize = sizeof *out;
    ReadEventSdkTime(in.data, &out->time);
    if (in.Has("Status")) out->status = ReadWord(in["Status"], kStatuses, 0);
}

void ReadAccessSnap(const EventSource& in, void* block) {
    static const char* const kOpenTypes[] = {"",           "Card",   "Password",  "Remote", "Button",
                                             "FingerPrint", "QRCode", "BlueTooth", "Face"};
    auto* out = static_cast<AccessSnapEventData*>(block);
    out->dwSize = sizeof *out;
    out->openType = ReadWord(in["Type"], kOpenTypes, 0);
    ReadText(in["CardNo"], out->cardNo);
    ReadText(in["Password"], out->password);
    ReadText(in["FtpUrl"], out->ftpUrl);
    out->snapCount = JsonReadInt32(in["Numbers"]);
    ReadEventSdkTime(in.data, &out->time);
}

void ReadFingerprint(const EventSource& in, void* block) {
    auto* out = static_cast<FingerprintEventData*>(block);
    out->dwSize = sizeof *out;
    ReadEventSdkTime(in.data, &out->time);
    ReadText(in["ReaderID"], out->readerId);
    const Json::Value& packet = in["FingerprintPacket"];
    if (!JsonMember(packet, "Length").isNull()) out->templateLength = JsonReadInt32(JsonMember(packet, "Length"));
    if (!JsonMember(packet, "Count").isNull()) out->templateCount = JsonReadInt32(JsonMember(packet, "Count"));
    // Without a binary part no copy is made and templates stays null.
    if (!in.binary || in.binaryLength == 0) return;
    // A failed copy leaves the pointer null; the event is delivered all the same.
    out->templates = static_cast<uint8_t*>(std::malloc(in.binaryLength));
    if (!out->templates) return;
    std::memcpy(out->templates, in.binary, in.binaryLength);
    // The host sizes the copy as length times count: never let the device's numbers claim more
    // bytes than it sent.
    if (out->templateLength < 0) out->templateLength = 0;
    // E.g. length 10, count 5 and 30 bytes received: 50 > 30, so the count becomes 30 / 10 = 3. A
    // zero length gives count 0, and a negative count is always recomputed.
    if (out->templateCount < 0 ||
        static_cast<uint64_t>(out->templateLength) * static_cast<uint64_t>(out->templateCount) > in.binaryLength)
        out->templateCount = out->templateLength > 0 ? static_cast<int32_t>(in.binaryLength / out->templateLength) : 0;
}

void ReadCardOperate(const EventSource& in, void* block) {
    static const char* const kActions[] = {"", "Insert", "Update", "Remove"};
    auto* out = static_cast<CardOperateEventData*>(block);
    out->dwSize = sizeof *out;
    if (in.Has("ActionType")) out->action = ReadWord(in["ActionType"], kActions, 0, 31);
    ReadText(in["CardNo"], out->cardNo);
    // 0 failed and 1 succeeded; any other value, or none, is "unknown".
    const Json::Value& result = in["Result"];
    // true and false are not taken as 1 and 0; a whole number other than 0 or 1, e.g. 5, becomes
    // 2.
    const int32_t value = result.isIntegral() && !result.isBool() ? JsonReadInt32(result) : 2;
    out->result = value == 0 || value == 1 ? value : 2;
}

void ReadInvite(const EventSource& in, void* block) {
    auto* out = static_cast<InviteEventData*>(block);
    out->dwSize = sizeof *out;
    // Only the exact word "Platform" gives 1; anything else, or no text, gives 0.
    out->caller = in["Caller"].isString() && JsonReadString(in["Caller"]) == "Platform" ? 1 : 0;
    ReadEventSdkTime(in.data, &out->time);
    out->level = JsonReadInt32(in["Level"]);
    const Json::Value& remote = in["RemoteDevice"];
    // Without RemoteDevice the address, port, protocol and credentials stay empty or 0.
    if (remote.isNull()) return;
    ReadText(JsonMember(remote, "Address"), out->address);
    if (!JsonMember(remote, "Port").isNull()) out->port = JsonReadInt32(JsonMember(remote, "Port"));
    const Json::Value& protocol = JsonMember(remote, "ProtocolType");
    // A present ProtocolType gives 1 only for one exact word, and 0 for any other value.
    if (!protocol.isNull()) out->protocol = protocol.isString() && JsonReadString(protocol) == "HIKVISION" ? 1 : 0;
    ReadText(JsonMember(remote, "UserName"), out->userName);
    ReadText(JsonMember(remote, "Password"), out->password);
}

// The block carries nothing but its size.
void ReadIgnoreInvite(const EventSource&, void* block) {
    static_cast<IgnoreInviteEventData*>(block)->dwSize = sizeof(IgnoreInviteEventData);
}

void ReadVTStateUpdate(const EventSource& in, void* block) {
    static const char* const kStates[] = {"", "Busy", "Idle"};
    auto* out = static_cast<VTStateUpdateEventData*>(block);
    out->dwSize = sizeof *out;
    ReadEventSdkTime(in.data, &out->time);
    out->state = ReadWord(in["State"], kStates, 0);
    ReadText(in["LongNumber"], out->longNumber);
}

void ReadHumanInside(const EventSource& in, void* block) {
    auto* out = static_cast<HumanInsideEventData*>(block);
    // Number is written only when present, otherwise it stays 0.
    if (in.Has("Number")) out->number = JsonReadInt32(in["Number"]);
    ReadEventSdkTime(in.data, &out->time);
}

void ReadCallNoAnswered(const EventSource& in, void* block) {
    auto* out = static_cast<CallNoAnsweredEventData*>(block);
    if (in.Has("UTC")) ReadEventTime(in["UTC"], &out->time);
    ReadText(in["CallID"], out->callId);
}

void ReadDoorLong(const EventSource& in, void* block) {
    auto* out = static_cast<DoorLongEventData*>(block);
    out->eventId = JsonReadUInt32(in["EventID"]);
    // PTS is kept as the double it arrives as.
    out->pts = JsonReadDouble(in["PTS"]);
    if (in.Has("UTC")) ReadEventTime(in["UTC"], &out->time);
    ReadText(in["Name"], out->name);
}

// The block size comes from the type, so table and reader cannot disagree on it.
template <class Block>
constexpr EventDataEntry Named(const char* code, BlockReader read) {
    return {code, 0, DataKind::kBlock, sizeof(Block), read, false};
}
// The null reader is never called, since DecodeEventData returns before allocating for kNone.
constexpr EventDataEntry NoData(const char* code) { return {code, 0, DataKind::kNone, 0, nullptr, false}; }
constexpr EventDataEntry TimeOnly(const char* code) { return Named<EventTimeOnlyData>(code, &ReadTimeOnly); }
// The block here is the time record itself, so its size is that record's.
constexpr EventDataEntry TimeRecord(const char* code) { return Named<QB_SdkTime>(code, &ReadTimeRecord); }
template <class Block>
constexpr EventDataEntry Dictionary(int32_t eventType, BlockReader read, bool logAllocationFailure) {
    return {nullptr, eventType, DataKind::kBlock, sizeof(Block), read, logAllocationFailure};
}

// Every code the stream delivers, with its block, in the order the codes are compared.
constexpr EventDataEntry kEntries[] = {
    Named<AlarmLocalEventData>("AlarmLocal", &ReadAlarmLocal),
    TimeOnly("AlarmExtended"),
    NoData("VideoMotion"),
    NoData("VideoLoss"),
    NoData("VideoBlind"),
    TimeOnly("Emergency"),
    Named<StorageLowSpaceEventData>("StorageLowSpace", &ReadStorageLowSpace),
    Named<StorageNotExistEventData>("StorageNotExist", &ReadStorageNotExist),
    Named<StorageFailureEventData>("StorageFailure", &ReadStorageFailure),
    TimeOnly("BatteryLowPower"),
    Named<TemperatureAlarmEventData>("TemperatureAlarm", &ReadTemperatureAlarm),
    Named<FanSpeedAlarmEventData>("FanSpeedAlarm", &ReadFanSpeedAlarm),
    NoData("RecordFailure"),
    Named<AccessControlEventData>("AccessControl", &ReadAccessControl),
    Named<NetAbortEventData>("NetAbort", &ReadNetAbort),
    TimeOnly("IPConflict"),
    TimeOnly("MacConflict"),
    Named<PowerFaultEventData>("PowerFault", &ReadPowerFault),
    Named<InviteEventData>("Invite", &ReadInvite),
    Named<IgnoreInviteEventData>("IgnoreInvite", &ReadIgnoreInvite),
    TimeOnly("Hangup"),
    Named<ChassisIntrudedEventData>("ChassisIntruded", &ReadChassisIntruded),
    Named<DoorAlarmEventData>("DoorNotClosed", &ReadDoorAlarm),
    Named<DoorAlarmEventData>("BreakIn", &ReadDoorAlarm),
    Named<RepeatEnterEventData>("RepeatEnter", &ReadRepeatEnter),
    Named<DuressEventData>("Duress", &ReadDuress),
    TimeOnly("AlarmInputSourceSignal"),
    Named<DoorStatusEventData>("DoorStatus", &ReadDoorStatus),
    Named<ArmModeChangeEventData>("ArmModeChange", &ReadArmModeChange),
    Named<BypassModeChangeEventData>("BypassModeChange", &ReadBypassModeChange),
    Named<AccessSnapEventData>("AccessSnap", &ReadAccessSnap),
    TimeOnly("AlarmClear"),
    Named<CIDEventData>("CIDEvent", &ReadCIDEvent),
    Named<RCEmergencyCallEventData>("RCEmergencyCall", &ReadRCEmergencyCall),
    TimeOnly("OpenDoorGroup"),
    Named<FingerprintEventData>("Fingerprint", &ReadFingerprint),
    Named<BatteryPowerEventData>("BatteryPower", &ReadBatteryPower),
    TimeOnly("BellStatus"),
    Named<DefenceStatusChangeEventData>("DefenceStatusChange", &ReadDefenceStatusChange),
    TimeOnly("PSTNBreakLine"),
    Named<LockStatusEventData>("LockStatus", &ReadLockStatus),
    Named<CardOperateEventData>("AccessControlCardOperate", &ReadCardOperate),
    Named<ProfileAlarmTransmitEventData>("ProfileAlarmTransmit", &ReadProfileAlarmTransmit),
    Named<ModuleLostEventData>("ModuleLost", &ReadModuleLost),
    Named<HumanInsideEventData>("HumanInside", &ReadHumanInside),
    TimeRecord("HumanTumbleInside"),
    TimeRecord("DisableLockIn"),
    TimeRecord("DisableLockOut"),
    Named<VTStateUpdateEventData>("VTStateUpdate", &ReadVTStateUpdate),
    Named<AutoInspectionEventData>("AutoInspection", &ReadAutoInspection),
    Dictionary<DefenceArmModeChangeEventData>(12754, &ReadDefenceArmModeChange, true),
    Dictionary<AlarmSubSystemStatusEventData>(12755, &ReadAlarmSubSystemStatus, true),
    Dictionary<RadarHighSpeedEventData>(12767, &ReadRadarHighSpeed, false),
    Dictionary<PollingAlarmEventData>(12768, &ReadPollingAlarm, false),
    Dictionary<CallNoAnsweredEventData>(12792, &ReadCallNoAnswered, false),
    Dictionary<DoorLongEventData>(12807, &ReadDoorLong, true),   // DoorClosedManually
    Dictionary<DoorLongEventData>(12808, &ReadDoorLong, true),   // DoorNotClosedLongTime
    Dictionary<AlarmCutLineEventData>(12811, &ReadAlarmCutLine, true),
    Dictionary<UpgradeEventData>(12850, &ReadUpgrade, true),
};

// A code named in kEntries is matched by its exact name and never reaches the dictionary; other
// codes are mapped to a dictionary event type, where 0 means none, and matched against the unnamed
// entries.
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

// Supported includes the kNone codes, which decode to no block.
bool IsSupportedEventCode(const char* code) { return FindEntry(code) != nullptr; }

bool DecodeEventData(const char* code, const Json::Value& data, EventStreamRecord* record, const char* binary,
                     uint32_t binaryLength) {
    // Bad input returns false before the record is touched.
    if (!code || !record || !data.isObject()) return false;
    // Cleared first, so an unsupported code or failed allocation leaves the record with null data
    // and size 0.
    record->data = nullptr;
    record->dataSize = 0;
    const EventDataEntry* entry = FindEntry(code);
    if (!entry) return false;
    // A code without data succeeds with no block.
    if (entry->kind == DataKind::kNone) return true;

    // The zero fill is what gives every member a reader skips its default of 0 or an empty string.
    void* block = std::calloc(1, entry->size);
    if (!block) {
        // Only flagged entries log the failure; every entry returns false.
        if (entry->logAllocationFailure)
            SDK_LOG(kLogError, kAllocationFailed, "Failed to malloc memory, size:%d", static_cast<int>(entry->size));
        return false;
    }
    entry->read(EventSource{data, *record, binary, binaryLength}, block);
    // The record now owns the block; it must be freed through ReleaseEventData with the same code.
    record->data = block;
    record->dataSize = entry->size;
    return true;
}

// Null data is ignored; the code decides whether the fingerprint template copy is freed before the
// block.
void ReleaseEventData(const char* code, void* data) noexcept {
    if (!data) return;
    // The fingerprint block owns the copy of the templates.
    if (code && std::strcmp(code, "Fingerprint") == 0) std::free(static_cast<FingerprintEventData*>(data)->templates);
    std::free(data);
}

int32_t DecodeTriggerMode(const Json::Value& data) {
    // The empty first word keeps the positions: "Net" gives 1, "Keyboard" 2 and "RemoteControl" 3.
    static const char* const kWords[] = {"", "Net", "Keyboard", "RemoteControl"};
    char text[64];
    GetJsonString(JsonMember(data, "TriggerMode"), text, sizeof text, true);
    return StringToEnumIndex(text, kWords);
}

void ReadEventSdkTime(const Json::Value& data, QB_SdkTime* field) {
    SdkTimeRecord time{};
    // Seconds and milliseconds are both read as signed 32-bit values, and the converted record is
    // copied byte for byte into the field.
    UtcToSdkTime(JsonReadInt32(JsonMember(data, "UTC")), JsonReadInt32(JsonMember(data, "UTCMS")), &time);
    std::memcpy(field, &time, sizeof time);
}

void EventStreamRecordDeleter::operator()(EventStreamRecord* record) const noexcept {
    if (!record) return;
    // The block is released under the record's own code, then the record itself is deleted.
    ReleaseEventData(record->code, record->data);
    delete record;
}

void EventStreamItemDeleter::operator()(EventStreamItem* item) const noexcept {
    if (!item) return;
    // A null record is handled by the record deleter, so an item without one is still freed.
    EventStreamRecordDeleter()(item->record);
    delete item;
}
