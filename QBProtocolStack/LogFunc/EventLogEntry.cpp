/*
 * Turns one stored event from a device's event log into the fixed-layout record of its event type.
 * DecodeEventLogInfo maps the event's "Code" to an event type through the code dictionary, then
 * reads "Action", "Index" and the "Data" object. It fills the members every event shares through
 * DecodeCommon, then lets Allocate create that type's zero-filled record in the entry's byte
 * buffer. Each switch case copies its own fields into that record. DecodeEventHandler fills the
 * linkage block that only the local-alarm record carries.
 */
#include "LogFunc/EventLogEntry.h"

#include <cstring>
#include <new>

#include "JsonRead.h"
#include "JsonString.h"
#include "SdkLog.h"
#include "client/EventTime.h"
#include "core/ReqWordTable.h"
#include "vocab/EventCodeDictionary.h"
#include "vocab/WordTables.h"

// The record sizes are fixed because Allocate reserves exactly sizeof of each record, and that
// size becomes the entry length the caller copies out.
static_assert(sizeof(QB_EventHandlerBlock) == 956);
static_assert(sizeof(QB_AlarmLocalLogEntry) == 1040);
static_assert(sizeof(QB_ChassisIntrudedLogEntry) == 72);
static_assert(sizeof(QB_DoorNotClosedLogEntry) == 168);
static_assert(sizeof(QB_BreakInLogEntry) == 164);
static_assert(sizeof(QB_RepeatEnterLogEntry) == 196);
static_assert(sizeof(QB_DuressLogEntry) == 196);

namespace {

// Logged by Allocate when no memory can be had for a record.
constexpr uint32_t kLogCodeNoMemory = 0x90000002;
// A type's number is its position here, so "Delay" stores 2. The empty word at 0 takes the missing
// case.
constexpr const char* kDefenceAreaTypes[] = {"",        "Intime",       "Delay",         "Fullday",   "Follow",
                                             "Medical", "Panic",        "Fire",          "FulldaySound",
                                             "FulldaySlient", "Entrance1", "Entrance2", "Inside", "Outside",
                                             "PeopleDetect"};
// The number stored for a PTZ link type is its position here, so "Tour" stores 2.
constexpr const char* kPtzLinkTypes[] = {"None", "Preset", "Tour", "Pattern"};

// The members every event shares.
struct EventLogCommon {
    uint32_t index = 0;
    char name[128] = {};
    double pts = 0;
    // Stays all zero unless "Data" carries "UTC".
    EventTimeRecord time{};
    uint32_t eventId = 0;
};

// Each member is written only when its key is present; an absent key keeps the default declared in
// EventLogCommon.
void DecodeCommon(const Json::Value& data, EventLogCommon& common) {
    const Json::Value& name = JsonMember(data, "Name");
    if (!name.isNull()) GetJsonString(name, common.name, sizeof common.name, true);
    const Json::Value& pts = JsonMember(data, "PTS");
    if (!pts.isNull()) common.pts = JsonReadDouble(pts);
    const Json::Value& utc = JsonMember(data, "UTC");
    // The seconds are read unsigned and then cast, so a value of 2^31 or more arrives negative and
    // UtcToEventTime turns it into year 1900.
    if (!utc.isNull()) common.time = UtcToEventTime(static_cast<int32_t>(JsonReadUInt32(utc)));
    const Json::Value& ms = JsonMember(data, "UTCMS");
    // This must follow the UTC line, because UtcToEventTime writes 0 into millisecond and would
    // erase a value set earlier.
    if (!ms.isNull()) common.time.millisecond = static_cast<int32_t>(JsonReadUInt32(ms));
    const Json::Value& id = JsonMember(data, "EventID");
    if (!id.isNull()) common.eventId = JsonReadUInt32(id);
}

// The log records keep only the six calendar words; the millisecond is dropped.
QB_EventLogTime TimeOf(const EventLogCommon& common) {
    const EventTimeRecord& t = common.time;
    return QB_EventLogTime{t.year, t.month, t.day, t.hour, t.minute, t.second};
}

// The buffer size comes from the array type, so the limit passed on always matches the target
// field.
template <size_t N>
void ReadText(const Json::Value& data, const char* key, char (&target)[N]) {
    GetJsonString(JsonMember(data, key), target, static_cast<int32_t>(N), true);
}

// Replaces whatever buffer the entry held with a zero-filled one of sizeof(Entry) bytes, and sets
// the entry length and the record's dwSize to that size. On failure it logs, leaves the buffer
// null and the length unchanged, and returns null.
template <class Entry>
Entry* Allocate(EventLogEntry& entry) {
    entry.bytes.reset(new (std::nothrow) uint8_t[sizeof(Entry)]);
    if (!entry.bytes) {
        SDK_LOG(kLogError, kLogCodeNoMemory, "Failed to malloc memory, size:%d", static_cast<int32_t>(sizeof(Entry)));
        return nullptr;
    }
    std::memset(entry.bytes.get(), 0, sizeof(Entry));
    entry.length = sizeof(Entry);
    auto* record = reinterpret_cast<Entry*>(entry.bytes.get());
    record->dwSize = sizeof(Entry);
    return record;
}

// Treats the list as channel numbers and sets a byte per channel. For example, [0, 2] with N of 4
// gives 1,0,1,0. Numbers outside 0 to N-1 and non-array input leave only zeros.
template <size_t N>
void ReadChannelBytes(const Json::Value& list, uint8_t (&bytes)[N]) {
    std::memset(bytes, 0, N);
    if (!list.isArray()) return;
    for (uint32_t i = 0; i < list.size(); ++i) {
        const int64_t n = JsonReadInt64(JsonElement(list, i));
        if (n >= 0 && n < static_cast<int64_t>(N)) bytes[n] = 1;
    }
}

// Only a JSON boolean changes the bit; any other value leaves the flag as it was. For example,
// true on bit 6 sets 0x40.
void SetFlag(uint32_t& flags, int bit, const Json::Value& value) {
    if (!value.isBool()) return;
    if (value.asBool())
        flags |= 1u << bit;
    else
        flags &= ~(1u << bit);
}

// A non-boolean value leaves the target unchanged, which is zero in a freshly allocated record.
void ReadByteFlag(const Json::Value& value, uint8_t& target) {
    if (value.isBool()) target = value.asBool() ? 1 : 0;
}

}  // namespace

// Reads one "EventHandler" object into the block; every key is optional and an absent key leaves
// its field as it was.
void DecodeEventHandler(const Json::Value& h, QB_EventHandlerBlock& block) {
    // The mask gets this fixed value whatever keys the handler carries.
    block.nActionMask = 251;
    SetFlag(block.nActionFlags, 1, JsonMember(h, "RecordEnable"));
    ReadChannelBytes(JsonMember(h, "RecordChannels"), block.byRecordChannels);
    if (!JsonMember(h, "RecordLatch").isNull()) block.nRecordLatch = JsonReadInt32(JsonMember(h, "RecordLatch"));
    if (!JsonMember(h, "Dejitter").isNull()) block.nDejitter = JsonReadInt32(JsonMember(h, "Dejitter"));
    SetFlag(block.nActionFlags, 6, JsonMember(h, "AlarmOutEnable"));
    ReadChannelBytes(JsonMember(h, "AlarmOutChannels"), block.byAlarmOut);
    if (!JsonMember(h, "AlarmOutLatch").isNull()) block.nAlarmOutLatch = JsonReadInt32(JsonMember(h, "AlarmOutLatch"));
    SetFlag(block.nActionFlags, 2, JsonMember(h, "PtzLinkEnable"));
    const Json::Value& links = JsonMember(h, "PtzLink");
    // Each link is read as an array whose element 0 is the type word, element 1 is the value and
    // element 4 is the channel. A link missing one of these reuses the previous link's value,
    // starting from an empty type, 0 and channel 0. Channels outside 0 to 31 are skipped, and a
    // later link for the same channel overwrites an earlier one.
    if (links.isArray()) {
        std::string type;
        int32_t value = 0;
        int32_t channel = 0;
        for (uint32_t i = 0; i < links.size(); ++i) {
            const Json::Value& link = JsonElement(links, i);
            if (JsonElement(link, 0).isString()) type = JsonElement(link, 0).asString();
            if (JsonElement(link, 1).isIntegral()) value = JsonReadInt32(JsonElement(link, 1));
            if (JsonElement(link, 4).isIntegral()) channel = JsonReadInt32(JsonElement(link, 4));
            if (channel < 0 || channel > 31) continue;
            block.stuPtzLink[channel].nType = StringToEnumIndex(type.c_str(), kPtzLinkTypes);
            block.stuPtzLink[channel].nValue = value;
        }
    }
    SetFlag(block.nActionFlags, 10, JsonMember(h, "SnapshotEnable"));
    ReadChannelBytes(JsonMember(h, "SnapshotChannels"), block.bySnapshotChannels);
    // Only the low 8 bits of the period are kept.
    if (!JsonMember(h, "SnapshotPeriod").isNull())
        block.bySnapshotPeriod = static_cast<uint8_t>(JsonReadInt64(JsonMember(h, "SnapshotPeriod")));
    SetFlag(block.nActionFlags, 5, JsonMember(h, "TipEnable"));
    SetFlag(block.nActionFlags, 3, JsonMember(h, "MailEnable"));
    const Json::Value& mail = JsonMember(h, "MailDetail");
    const Json::Value& attachment = JsonMember(mail, "AttachmentType");
    // Strings other than these two leave the attachment field unchanged.
    if (attachment.isString()) {
        if (attachment.asString() == "video") block.byMailAttachment = 1;
        else if (attachment.asString() == "picture") block.byMailAttachment = 0;
    }
    if (!JsonMember(mail, "MaxSize").isNull())
        block.byMailSizeKB = static_cast<uint8_t>(JsonReadInt32(JsonMember(mail, "MaxSize")) / 1024);
    if (!JsonMember(mail, "MaxTimeLength").isNull())
        block.byMailTimeLength = static_cast<uint8_t>(JsonReadInt32(JsonMember(mail, "MaxTimeLength")));
    ReadByteFlag(JsonMember(h, "MessageEnable"), block.bMessageEnable);
    SetFlag(block.nActionFlags, 8, JsonMember(h, "BeepEnable"));
    SetFlag(block.nActionFlags, 9, JsonMember(h, "VoiceEnable"));
    ReadByteFlag(JsonMember(h, "LogEnable"), block.bLogEnable);
    ReadByteFlag(JsonMember(h, "MMSEnable"), block.bMMSEnable);
    // Only the first tour entry is read.
    const Json::Value& tour = JsonElement(JsonMember(h, "MonitorTour"), 0);
    SetFlag(block.nActionFlags, 4, JsonMember(tour, "Enable"));
    ReadChannelBytes(JsonMember(tour, "Channels"), block.byTourChannels);
    ReadByteFlag(JsonMember(h, "MatrixEnable"), block.bMatrixEnable);
}

bool DecodeEventLogInfo(const Json::Value& info, EventLogEntry& entry) {
    // The event type is set before any check, so the caller sees it even when the function returns
    // false.
    entry.eventType = static_cast<uint32_t>(
        CEventCodeDictionary::GetInstance()->GetEventType(JsonReadString(JsonMember(info, "Code")).c_str()));
    // The log numbers its actions its own way: only "Start" counts as started here.
    const bool started = JsonReadString(JsonMember(info, "Action")) == "Start";
    // The record stores the inverse of started: 0 for "Start", and 1 for any other or missing
    // action.
    const int32_t notStarted = started ? 0 : 1;
    const Json::Value& indexValue = JsonMember(info, "Index");
    uint32_t index = 0;
    // A negative signed index is cast, so -1 becomes 4294967295; any other kind of value gives 0.
    if (indexValue.isUInt()) index = indexValue.asUInt();
    else if (indexValue.isInt()) index = static_cast<uint32_t>(indexValue.asInt());
    const Json::Value& data = JsonMember(info, "Data");
    // Without "Data" no record is built.
    if (data.isNull()) return false;
    EventLogCommon common;
    DecodeCommon(data, common);

    // Only the six listed event types have a record, and each case fills only the members of its
    // own layout.
    switch (entry.eventType) {
    case kEventTypeAlarmLocal: {
        auto* r = Allocate<QB_AlarmLocalLogEntry>(entry);
        if (!r) return false;
        r->nIndex = index;
        r->bNotStarted = notStarted;
        r->stuTime = TimeOf(common);
        const Json::Value& sense = JsonMember(data, "SenseMethod");
        // The "SenseMethod" word is converted by StringToSensorType into the record's sensor type.
        if (!sense.isNull()) StringToSensorType(JsonReadString(sense).c_str(), &r->nSenseMethod);
        const Json::Value& handler = JsonMember(info, "EventHandler");
        if (!handler.isNull()) DecodeEventHandler(handler, r->stuEventHandler);
        // A missing type reads as an empty string and so stores 0.
        r->nDefenceAreaType = StringToEnumIndex(JsonReadString(JsonMember(data, "DefenceAreaType")).c_str(), kDefenceAreaTypes);
        r->nEventId = common.eventId;
        ReadText(data, "Name", r->szName);
        return true;
    }
    case kEventTypeChassisIntruded: {
        auto* r = Allocate<QB_ChassisIntrudedLogEntry>(entry);
        if (!r) return false;
        r->bNotStarted = notStarted;
        r->stuTime = TimeOf(common);
        r->nIndex = index;
        ReadText(data, "ReaderID", r->szReaderId);
        r->nEventId = common.eventId;
        return true;
    }
    case kEventTypeDoorNotClosed: {
        auto* r = Allocate<QB_DoorNotClosedLogEntry>(entry);
        if (!r) return false;
        r->nIndex = index;
        ReadText(data, "Name", r->szName);
        r->stuTime = TimeOf(common);
        r->bNotStarted = notStarted;
        r->nEventId = common.eventId;
        return true;
    }
    case kEventTypeBreakIn: {
        auto* r = Allocate<QB_BreakInLogEntry>(entry);
        if (!r) return false;
        r->nIndex = index;
        ReadText(data, "Name", r->szName);
        r->stuTime = TimeOf(common);
        r->nEventId = common.eventId;
        return true;
    }
    case kEventTypeRepeatEnter: {
        auto* r = Allocate<QB_RepeatEnterLogEntry>(entry);
        if (!r) return false;
        r->nIndex = index;
        ReadText(data, "Name", r->szName);
        r->stuTime = TimeOf(common);
        ReadText(data, "CardNo", r->szCardNo);
        r->nEventId = common.eventId;
        return true;
    }
    case kEventTypeDuress: {
        auto* r = Allocate<QB_DuressLogEntry>(entry);
        if (!r) return false;
        r->nIndex = index;
        ReadText(data, "Name", r->szName);
        ReadText(data, "CardNo", r->szCardNo);
        r->stuTime = TimeOf(common);
        r->nEventId = common.eventId;
        return true;
    }
    // Any other event type keeps its event type in the entry but has no record.
    default:
        return false;
    }
}
