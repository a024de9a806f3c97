/*
 * Tests the event-stream notification from raw buffer to delivered records. ParseNotification lays
 * out the JSON text, a NUL and a binary part, then calls ParseEx with the text length (NUL
 * included) and the binary length. Parsed entries pile up in the notification object until
 * TakeEvents hands them out and empties it, or DeliverEvents passes them to an IEventStreamSink in
 * order. Further tests cover action words, malformed notifications, the supported codes and the
 * DecodeEventData dispatch. The remaining tests check the UTC, local-time and text time
 * conversions; the LocalTimeTest fixture sets and restores TZ.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "vocab/EventCodeDictionary.h"
#include "client/EventData.h"
#include "client/EventStreamTime.h"
#include "client/EventTime.h"
#include "client/ReqEventNotifyServerToClient.h"

namespace {

// The notification as the alarm module hands it over: JSON text, a NUL, then the binary part.
int32_t ParseNotification(CReqEventNotifyServerToClient& notification, const std::string& json,
                          const std::string& binary = "") {
    // The binary bytes follow directly after the NUL. The text length given to ParseEx counts that
    // NUL, so the binary part starts right after the text.
    std::string buffer = json;
    buffer.push_back('\0');
    buffer += binary;
    return notification.ParseEx(buffer.data(), static_cast<uint32_t>(json.size() + 1),
                                static_cast<uint32_t>(binary.size()));
}

// Wraps an eventList in the notifyEventStream method with SID 12.
std::string Notification(const std::string& eventList) {
    return R"({"method":"client.notifyEventStream","params":{"SID":12,"eventList":)" + eventList + "}}";
}

struct ExpectedEvent {
    const char* code;
    uint32_t index;
    int32_t action;
    uint32_t dataSize;  // 0: no data block
};

// An ASSERT inside this void helper returns only from the helper, which is why callers check
// HasFatalFailure before using the items.
void ExpectEvents(std::vector<EventStreamItemPtr>& items, const std::vector<ExpectedEvent>& expected) {
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(expected[i].code);
        const EventStreamItem& item = *items[i];
        ASSERT_NE(item.record, nullptr);
        const EventStreamRecord& record = *item.record;
        EXPECT_STREQ(item.code, expected[i].code);
        EXPECT_EQ(item.recordSize, sizeof(EventStreamRecord));
        EXPECT_EQ(record.size, sizeof(EventStreamRecord));
        EXPECT_STREQ(record.code, expected[i].code);
        EXPECT_EQ(record.index, expected[i].index);
        EXPECT_EQ(record.action, expected[i].action);
        EXPECT_EQ(record.dataSize, expected[i].dataSize);
        // A block pointer must be present exactly when a nonzero data size is expected.
        EXPECT_EQ(record.data != nullptr, expected[i].dataSize != 0);
    }
}

TEST(EventStreamTest, SeveralEventsAreFilteredAndKeptInOrder) {
    // Nine entries, of which two are dropped: an unknown code and the bare 5, which is no object.
    // The others show the fallbacks: a text Index gives 0, as does a negative one; a missing,
    // lowercase or numeric Action gives unknown; an array Data gives no block.
    const std::string json = Notification(R"([
        {"Code":"VideoMotion","Index":3,"Action":"Start"},
        {"Code":"NoSuchCode","Index":1,"Action":"Start","Data":{"UTC":1}},
        {"Code":"AlarmExtended","Index":0,"Action":"Stop","Data":{"UTC":1551945900,"UTCMS":250}},
        {"Code":"Upgrade","Index":2,"Action":"Pulse","Data":{"UTC":0}},
        {"Code":"HumanTumbleInside","Action":"start","Data":{"UTC":0,"UTCMS":250}},
        {"Code":"AlarmLocal","Index":"7"},
        5,
        {"Code":"DisableLockIn","Index":4294967295,"Action":"Pulse","Data":{"UTC":-1,"UTCMS":9}},
        {"Code":"Emergency","Index":-4,"Action":1,"Data":[{"UTC":5}]}
    ])");
    CReqEventNotifyServerToClient notification;
    ASSERT_EQ(ParseNotification(notification, json), 0);
    // EventCount is 7, and after TakeEvents it is 0.
    EXPECT_EQ(notification.EventCount(), 7u);
    std::vector<EventStreamItemPtr> items = notification.TakeEvents();
    EXPECT_EQ(notification.EventCount(), 0u);
    ExpectEvents(items, {
                            {"VideoMotion", 3, EVENT_ACTION_START, 0},
                            {"AlarmExtended", 0, EVENT_ACTION_STOP, sizeof(EventTimeOnlyData)},
                            {"Upgrade", 2, EVENT_ACTION_PULSE, sizeof(UpgradeEventData)},
                            {"HumanTumbleInside", 0, EVENT_ACTION_UNKNOWN, sizeof(SdkTimeRecord)},
                            {"AlarmLocal", 0, EVENT_ACTION_UNKNOWN, 0},
                            {"DisableLockIn", 4294967295u, EVENT_ACTION_PULSE, sizeof(SdkTimeRecord)},
                            {"Emergency", 0, EVENT_ACTION_UNKNOWN, 0},
                        });
    // Stops here when ExpectEvents failed fatally, since the casts below rely on the item count
    // and the block types.
    if (testing::Test::HasFatalFailure()) return;

    const auto* timeOnly = static_cast<const EventTimeOnlyData*>(items[1]->record->data);
    // 36 bytes: the block's own 4-byte dwSize followed by the 32-byte time.
    EXPECT_EQ(timeOnly->dwSize, 36u);
    const SdkTimeRecord expected{32, 2019, 3, 7, 8, 5, 0, 250};
    EXPECT_EQ(std::memcmp(&timeOnly->time, &expected, sizeof expected), 0);

    // UTC 0 with UTCMS 250 gives 1970-01-01 with the milliseconds in the last field.
    const auto* alone = static_cast<const SdkTimeRecord*>(items[3]->record->data);
    const SdkTimeRecord epoch{32, 1970, 1, 1, 0, 0, 0, 250};
    EXPECT_EQ(std::memcmp(alone, &epoch, sizeof epoch), 0);

    // A time before 1970 leaves the field all zero, its dwSize included.
    const SdkTimeRecord zero{};
    // This is DisableLockIn with UTC -1. Its UTCMS of 9 is dropped along with the rest of the
    // time.
    EXPECT_EQ(std::memcmp(items[5]->record->data, &zero, sizeof zero), 0);
}

TEST(EventStreamTest, ActionWords) {
    struct Case {
        const char* action;  // the member's JSON text, or null for none
        int32_t expected;
    };
    // Only the exact words Start, Stop and Pulse count. Case changes, a trailing space, the empty
    // text, a number, null and a missing member all give -1.
    const Case cases[] = {
        {R"("Start")", 1}, {R"("Stop")", 0},  {R"("Pulse")", 2}, {R"("start")", -1}, {R"("STOP")", -1},
        {R"("")", -1},     {R"(1)", -1},      {R"(null)", -1},   {nullptr, -1},      {R"("Start ")", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action ? c.action : "(none)");
        const std::string element = std::string(R"({"Code":"VideoLoss")") +
                                    (c.action ? std::string(R"(,"Action":)") + c.action : "") + "}";
        CReqEventNotifyServerToClient notification;
        ASSERT_EQ(ParseNotification(notification, Notification("[" + element + "]")), 0);
        auto items = notification.TakeEvents();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->record->action, c.expected);
    }
}

TEST(EventStreamTest, MalformedNotifications) {
    struct Case {
        const char* json;
        int32_t code;
    };
    // A missing, null or empty eventList gives 0 with no events, and entries that are not objects
    // are skipped. A non-array eventList, another method, a method that differs only in case, a
    // non-text or missing method, cut-off JSON, empty text and a top-level array all give
    // kReqInvalidAnswer.
    const Case cases[] = {
        {R"({"method":"client.notifyEventStream","params":{"eventList":[]}})", 0},
        {R"({"method":"client.notifyEventStream","params":{}})", 0},
        {R"({"method":"client.notifyEventStream"})", 0},
        {R"({"method":"client.notifyEventStream","params":{"eventList":null}})", 0},
        {R"({"method":"client.notifyEventStream","params":{"eventList":[1,"VideoMotion",null,[]]}})", 0},
        {R"({"method":"client.notifyEventStream","params":{"eventList":5}})", kReqInvalidAnswer},
        {R"({"method":"client.notifyEventStream","params":{"eventList":{"Code":"VideoMotion"}}})", kReqInvalidAnswer},
        {R"({"method":"client.notifyTalkState","params":{"eventList":[{"Code":"VideoMotion"}]}})", kReqInvalidAnswer},
        {R"({"method":"Client.NotifyEventStream","params":{"eventList":[{"Code":"VideoMotion"}]}})", kReqInvalidAnswer},
        {R"({"method":7,"params":{"eventList":[{"Code":"VideoMotion"}]}})", kReqInvalidAnswer},
        {R"({"params":{"eventList":[{"Code":"VideoMotion"}]}})", kReqInvalidAnswer},
        {R"({"method":"client.notifyEventStream","params":{"eventList":[{"Code":"VideoMotion"})", kReqInvalidAnswer},
        {"", kReqInvalidAnswer},
        {"[]", kReqInvalidAnswer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        CReqEventNotifyServerToClient notification;
        EXPECT_EQ(ParseNotification(notification, c.json), c.code);
        EXPECT_EQ(notification.EventCount(), 0u);
    }
    CReqEventNotifyServerToClient notification;
    // A null buffer is refused even though it comes with a nonzero length.
    EXPECT_EQ(notification.ParseEx(nullptr, 10, 0), kReqInvalidAnswer);
    uint32_t length = 9;
    // Encode returns nullptr and sets its in-out length to 0.
    EXPECT_EQ(notification.Encode(length), nullptr);
    EXPECT_EQ(length, 0u);
}

TEST(EventStreamTest, TextEndsAtItsFirstZeroByteButNeverPastItsLength) {
    // JSON text, its NUL, then binary bytes that are themselves no JSON.
    const std::string json = Notification(R"([{"Code":"VideoBlind","Index":1}])");
    CReqEventNotifyServerToClient withBinary;
    // The binary bytes include JSON brackets, yet parsing succeeds, because the text is read only
    // up to its NUL and its given length.
    ASSERT_EQ(ParseNotification(withBinary, json, std::string("\x01\x02{[", 4)), 0);
    EXPECT_EQ(withBinary.EventCount(), 1u);

    // A zero byte inside the text cuts it short.
    std::string cut = json;
    // Replacing the first letter of eventList with a NUL cuts the JSON short, so parsing fails
    // even though the length given covers the rest.
    cut[json.find("eventList")] = '\0';
    CReqEventNotifyServerToClient early;
    EXPECT_EQ(early.ParseEx(cut.data(), static_cast<uint32_t>(cut.size()), 0), kReqInvalidAnswer);

    // No zero byte at all: the reader stays within the JSON length (a buffer of exactly that size).
    std::vector<char> exact(json.begin(), json.end());
    CReqEventNotifyServerToClient unterminated;
    EXPECT_EQ(unterminated.ParseEx(exact.data(), static_cast<uint32_t>(exact.size()), 0), 0);
    EXPECT_EQ(unterminated.EventCount(), 1u);
}

TEST(EventStreamTest, ParsingTwiceAppends) {
    CReqEventNotifyServerToClient notification;
    ASSERT_EQ(ParseNotification(notification, Notification(R"([{"Code":"VideoLoss","Index":1}])")), 0);
    ASSERT_EQ(ParseNotification(notification, Notification(R"([{"Code":"VideoBlind","Index":2}])")), 0);
    auto items = notification.TakeEvents();
    // The second parse appends to the first parse's events. With no Action, both items carry -1.
    ExpectEvents(items, {{"VideoLoss", 1, -1, 0}, {"VideoBlind", 2, -1, 0}});
}

class RecordingSink : public IEventStreamSink {
public:
    // Copies the code, then moves the record out of the item into records and leaves item->record
    // null. The test can then read the block after delivery.
    void OnEventStreamItem(EventStreamItemPtr item) override {
        codes.emplace_back(item->code);
        // The module hands the record to the host and frees it after the host's callback.
        EventStreamRecordPtr record(item->record);
        item->record = nullptr;
        records.push_back(std::move(record));
    }
    std::vector<std::string> codes;
    std::vector<EventStreamRecordPtr> records;
};

TEST(EventStreamTest, EventsGoToTheSinkAndLeftoversAreFreed) {
    const std::string json = Notification(
        R"([{"Code":"BellStatus","Data":{"UTC":10}},{"Code":"VideoMotion"},{"Code":"DisableLockOut","Data":{"UTC":20}}])");
    CReqEventNotifyServerToClient notification;
    ASSERT_EQ(ParseNotification(notification, json), 0);
    RecordingSink sink;
    // DeliverEvents returns how many items it passed, in parse order. A second call finds none.
    EXPECT_EQ(notification.DeliverEvents(sink), 3u);
    EXPECT_EQ(sink.codes, (std::vector<std::string>{"BellStatus", "VideoMotion", "DisableLockOut"}));
    // The third record, DisableLockOut with UTC 20, is a bare SDK time whose second field is 20.
    EXPECT_EQ(static_cast<const SdkTimeRecord*>(sink.records[2]->data)->second, 20);
    EXPECT_EQ(notification.DeliverEvents(sink), 0u);

    // Items nobody took are freed with the object (the leak check of the sanitizer run sees it).
    CReqEventNotifyServerToClient untaken;
    ASSERT_EQ(ParseNotification(untaken, json), 0);
    // The items stay queued and are released together with the object.
    EXPECT_EQ(untaken.EventCount(), 3u);
}

TEST(EventStreamTest, SupportedCodes) {
    const char* const kNamed[] = {
        "AlarmLocal", "VideoMotion", "VideoLoss", "VideoBlind", "AlarmExtended", "Emergency", "StorageLowSpace",
        "StorageNotExist", "StorageFailure", "BatteryLowPower", "TemperatureAlarm", "FanSpeedAlarm", "RecordFailure",
        "NetAbort", "IPConflict", "MacConflict", "PowerFault", "Invite", "IgnoreInvite", "Hangup", "ChassisIntruded",
        "DoorNotClosed", "BreakIn", "RepeatEnter", "Duress", "AccessControl", "AlarmInputSourceSignal", "DoorStatus",
        "ArmModeChange", "BypassModeChange", "AccessSnap", "AlarmClear", "CIDEvent", "RCEmergencyCall",
        "OpenDoorGroup", "Fingerprint", "BatteryPower", "BellStatus", "DefenceStatusChange", "PSTNBreakLine",
        "LockStatus", "AccessControlCardOperate", "ProfileAlarmTransmit", "ModuleLost", "HumanInside",
        "HumanTumbleInside", "DisableLockIn", "DisableLockOut", "VTStateUpdate", "AutoInspection",
        "DefenceArmModeChange", "AlarmSubSystemStatus", "RadarHighSpeed", "PollingAlarm", "CallNoAnswered",
        "DoorClosedManually", "DoorNotClosedLongTime", "AlarmCutLine", "Upgrade",
    };
    // The count is checked so that no name can go missing from the list without notice.
    EXPECT_EQ(std::size(kNamed), 59u);
    for (const char* code : kNamed) EXPECT_TRUE(IsSupportedEventCode(code)) << code;

    // Dictionary codes outside the nine delivered types, near-misses and nothing at all.
    int32_t otherDictionaryCodes = 0;
    // Matching is exact: a lowercase name, a trailing space, the empty text and an added suffix
    // are all refused, and so is null.
    for (const char* code : {"Unknown", "videomotion", "VideoMotion ", "", "AlarmLocal2"})
        EXPECT_FALSE(IsSupportedEventCode(code)) << code;
    EXPECT_FALSE(IsSupportedEventCode(nullptr));
    for (const char* code : {"DoorStatusChange", "CrossLineDetection", "FaceDetection", "LeftDetection"}) {
        // Codes the dictionary does not know are skipped. The check after the loop needs at least
        // one known code, so the loop cannot pass while checking nothing.
        if (CEventCodeDictionary::GetInstance()->GetEventType(code) == 0) continue;
        ++otherDictionaryCodes;
        EXPECT_FALSE(IsSupportedEventCode(code)) << code;
    }
    EXPECT_GT(otherDictionaryCodes, 0) << "the dictionary holds other codes that the stream does not deliver";
}

TEST(EventStreamTest, EventDataDispatch) {
    const Json::Value time = [] {
        Json::Value v;
        v["UTC"] = 951782400;
        v["UTCMS"] = 999;
        return v;
    }();
    EventStreamRecord record{};
    // The record points to itself as a marker: every refused call below must leave it unchanged.
    record.data = &record;  // stays as it was when the call refuses
    // Refused: null Data, non-object Data, a null code and a null record.
    EXPECT_FALSE(DecodeEventData("AlarmClear", Json::Value(), &record, nullptr, 0));
    EXPECT_FALSE(DecodeEventData("AlarmClear", Json::Value(5), &record, nullptr, 0));
    EXPECT_FALSE(DecodeEventData(nullptr, time, &record, nullptr, 0));
    EXPECT_FALSE(DecodeEventData("AlarmClear", time, nullptr, nullptr, 0));
    EXPECT_EQ(record.data, &record);

    // RecordFailure is accepted but gets no block, so data is cleared and dataSize is 0.
    EXPECT_TRUE(DecodeEventData("RecordFailure", time, &record, nullptr, 0));
    EXPECT_EQ(record.data, nullptr);
    EXPECT_EQ(record.dataSize, 0u);
    EXPECT_FALSE(DecodeEventData("NoSuchCode", time, &record, nullptr, 0));

    ASSERT_TRUE(DecodeEventData("AlarmClear", time, &record, nullptr, 0));
    ASSERT_NE(record.data, nullptr);
    const auto* block = static_cast<const EventTimeOnlyData*>(record.data);
    // The block's dwSize matches the record's dataSize. The time is 2000-02-29 with 999
    // milliseconds.
    EXPECT_EQ(block->dwSize, record.dataSize);
    EXPECT_EQ(block->time.nYear, 2000);
    EXPECT_EQ(block->time.nMonth, 2);
    EXPECT_EQ(block->time.nDay, 29);
    EXPECT_EQ(block->time.nReserved, 999u);
    // The block is released through the same code it was decoded with.
    ReleaseEventData("AlarmClear", record.data);
}

TEST(EventTimeTest, UtcToEventTime) {
    struct Case {
        int32_t seconds;
        EventTimeRecord expected;
    };
    // Any negative second count, including INT32_MIN from the cast, gives 1900-01-00, not a date
    // before 1970. 2147483647 gives 2038-01-19 03:14:07.
    const Case cases[] = {
        {0, {1970, 1, 1, 0, 0, 0, 0, 0, 0}},
        {951782400, {2000, 2, 29, 0, 0, 0, 0, 0, 0}},
        {1551945900, {2019, 3, 7, 8, 5, 0, 0, 0, 0}},
        {2147483647, {2038, 1, 19, 3, 14, 7, 0, 0, 0}},
        {-1, {1900, 1, 0, 0, 0, 0, 0, 0, 0}},
        {static_cast<int32_t>(2147483648u), {1900, 1, 0, 0, 0, 0, 0, 0, 0}},
        {-28800, {1900, 1, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const EventTimeRecord got = UtcToEventTime(c.seconds);
        EXPECT_EQ(std::memcmp(&got, &c.expected, sizeof got), 0)
            << got.year << "-" << got.month << "-" << got.day << " " << got.hour << ":" << got.minute << ":"
            << got.second;
    }
}

TEST(EventTimeTest, UtcToSdkTime) {
    struct Case {
        int32_t seconds;
        int32_t milliseconds;
        bool ok;
        SdkTimeRecord expected;
    };
    const SdkTimeRecord untouched{7, 7, 7, 7, 7, 7, 7, 7};
    // On success, dwSize is 32 and the milliseconds are copied as given, even -5. Negative seconds
    // return false and leave the record exactly as it was.
    const Case cases[] = {
        {0, 250, true, {32, 1970, 1, 1, 0, 0, 0, 250}},
        {1551945900, 0, true, {32, 2019, 3, 7, 8, 5, 0, 0}},
        {2147483647, -5, true, {32, 2038, 1, 19, 3, 14, 7, -5}},
        {-1, 250, false, untouched},
        {-28800, 0, false, untouched},
        {-28801, 0, false, untouched},
        {INT32_MIN, 0, false, untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        SdkTimeRecord record = untouched;
        EXPECT_EQ(UtcToSdkTime(c.seconds, c.milliseconds, &record), c.ok);
        EXPECT_EQ(std::memcmp(&record, &c.expected, sizeof record), 0);
    }
    // A null record returns false.
    EXPECT_FALSE(UtcToSdkTime(0, 0, nullptr));
}

class LocalTimeTest : public testing::Test {
protected:
    // Saves TZ so it can be restored. It then sets a POSIX rule string for central European time;
    // tzset makes the C library read the new value.
    void SetUp() override {
        const char* old = std::getenv("TZ");
        m_hadZone = old != nullptr;
        if (old) m_oldZone = old;
        // Central European time with its summer time, written out so no zone files are needed.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    // Restores the old zone, or removes TZ when there was none, and calls tzset again so later
    // tests see the original zone.
    void TearDown() override {
        if (m_hadZone)
            setenv("TZ", m_oldZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_hadZone = false;
    std::string m_oldZone;
};

TEST_F(LocalTimeTest, SdkTimeToTimeTTakesLocalTime) {
    struct Case {
        SdkTimeRecord time;
        int32_t expected;
    };
    // The fields are read as local time: 08:05 in CET on 2019-03-07 is 07:05 UTC, that is
    // 1551945900 - 3600. A date in 2040 gives -1.
    const Case cases[] = {
        {{32, 2019, 3, 7, 8, 5, 0, 0}, 1551945900 - 3600},   // winter: one hour ahead of UTC
        {{32, 2019, 7, 1, 12, 0, 0, 0}, 1561982400 - 7200},  // summer: two hours
        {{0, 1970, 1, 1, 1, 0, 0, 99}, 0},                   // dwSize and the last word are not looked at
        {{32, 2040, 1, 1, 0, 0, 0, 0}, -1},                  // past signed 32-bit seconds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.year);
        EXPECT_EQ(SdkTimeToTimeT(&c.time), c.expected);
    }
    // A null time gives 0.
    EXPECT_EQ(SdkTimeToTimeT(nullptr), 0);
}

TEST(EventTimeTest, TimeTextsAndTriggerModes) {
    struct TextCase {
        Json::Value member;
        bool ok;
        int32_t year;
        int32_t second;
    };
    // Unpadded fields are accepted. A date alone returns false, yet the year 2019 is already
    // written while the second stays -1. Non-text members leave the record unchanged.
    const TextCase texts[] = {
        {Json::Value("2019-03-07 08:05:09"), true, 2019, 9},
        {Json::Value("2019-3-7 8:5:9"), true, 2019, 9},
        {Json::Value("2019-03-07"), false, 2019, -1},
        {Json::Value(20190307), false, -1, -1},
        {Json::Value(), false, -1, -1},
    };
    for (const TextCase& c : texts) {
        SCOPED_TRACE(c.member.toStyledString());
        SdkTimeRecord record{5, -1, -1, -1, -1, -1, -1, 77};
        EXPECT_EQ(ParseEventTimeText(c.member, &record), c.ok);
        EXPECT_EQ(record.year, c.year);
        EXPECT_EQ(record.second, c.second);
        // dwSize and the reserved field are never written, whatever the input.
        EXPECT_EQ(record.dwSize, 5u);
        EXPECT_EQ(record.reserved, 77);
    }

    struct ModeCase {
        const char* json;
        int32_t mode;
    };
    // Only the exact words Net, Keyboard and RemoteControl give 1 to 3. A lowercase word, the
    // empty text, a number and a missing member all give 0.
    const ModeCase modes[] = {
        {R"({"TriggerMode":"Net"})", 1},        {R"({"TriggerMode":"Keyboard"})", 2},
        {R"({"TriggerMode":"RemoteControl"})", 3}, {R"({"TriggerMode":"keyboard"})", 0},
        {R"({"TriggerMode":""})", 0},           {R"({"TriggerMode":2})", 0},
        {R"({})", 0},
    };
    for (const ModeCase& c : modes) {
        SCOPED_TRACE(c.json);
        Json::Value data;
        ASSERT_TRUE(CReqBase::ReadJson(c.json, std::strlen(c.json), data));
        EXPECT_EQ(DecodeTriggerMode(data), c.mode);
    }
    // A bare text value, not an object holding TriggerMode, gives 0.
    EXPECT_EQ(DecodeTriggerMode(Json::Value("Net")), 0);
}

}  // namespace
