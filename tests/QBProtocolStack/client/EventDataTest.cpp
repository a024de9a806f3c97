// The data blocks of the event stream: every family's members decode into the block's fields,
// word tables compare exactly, and malformed members leave defaults without a throw.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "client/EventData.h"
#include "client/ReqEventNotifyServerToClient.h"

namespace {

// Parses with a jsoncpp CharReader. A parse failure records a non-fatal failure that names the
// text, but the test goes on with whatever value was built, so the decoder under test still sees
// it.
Json::Value ParseJson(const std::string& text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << text;
    return value;
}

// The record DecodeEventData builds for the code from a "Data" text, with the entry's index and
// action as the notification would have set them.
EventStreamRecordPtr Decode(const char* code, const std::string& data, uint32_t index = 0,
                            int32_t action = EVENT_ACTION_UNKNOWN, const std::string& binary = "") {
    // The record is value-initialised, so every field starts at zero and the block pointer starts
    // null. size is set to the record's own size, as the notification path sets it.
    EventStreamRecordPtr record(new EventStreamRecord{});
    record->size = sizeof(EventStreamRecord);
    // Copying at most sizeof code - 1 bytes leaves the last byte at its zeroed value. A code
    // longer than the field is cut short but still NUL-terminated.
    std::strncpy(record->code, code, sizeof record->code - 1);
    record->index = index;
    record->action = action;
    // An empty binary string passes nullptr with length 0, which is the "no binary part" case.
    // Otherwise the string's own bytes and size are passed.
    DecodeEventData(code, ParseJson(data), record.get(), binary.empty() ? nullptr : binary.data(),
                    static_cast<uint32_t>(binary.size()));
    return record;
}

// A copy of the block (the record may be a temporary); a zero block when there is none.
template <class Block>
Block As(const EventStreamRecordPtr& record) {
    // A dataSize equal to sizeof(Block) shows the decoder chose the block type the test names. The
    // copy is returned by value; callers bind it to const auto&, which extends the temporary's
    // lifetime to the end of the scope.
    EXPECT_NE(record->data, nullptr);
    EXPECT_EQ(record->dataSize, sizeof(Block));
    Block copy{};
    if (record->data) std::memcpy(&copy, record->data, sizeof copy);
    return copy;
}

// Checks an SDK time field by field. dwSize is always expected to be 32, and the milliseconds are
// expected in nReserved.
void ExpectTime(const QB_SdkTime& time, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                int32_t second, int32_t milliseconds) {
    EXPECT_EQ(time.dwSize, 32u);
    EXPECT_EQ(time.nYear, year);
    EXPECT_EQ(time.nMonth, month);
    EXPECT_EQ(time.nDay, day);
    EXPECT_EQ(time.nHour, hour);
    EXPECT_EQ(time.nMinute, minute);
    EXPECT_EQ(time.nSecond, second);
    EXPECT_EQ(time.nReserved, static_cast<uint32_t>(milliseconds));
}

// 2019-03-07 08:05:00.250 UTC
const char* const kWhen = R"("UTC":1551945900,"UTCMS":250)";

// The time pair always comes first, with a comma only when members are given. For example,
// With("") is {"UTC":1551945900,"UTCMS":250} and With("\"A\":1") is
// {"UTC":1551945900,"UTCMS":250,"A":1}.
std::string With(const std::string& members) { return std::string("{") + kWhen + (members.empty() ? "" : ",") + members + "}"; }

TEST(EventDataTest, AlarmInputsStorageAndDeviceHealth) {
    {
        // SenseMethod arrives as a word and is stored as a number: "GasSensor" gives 2.
        auto r = Decode("AlarmLocal", With(R"("SenseMethod":"GasSensor","EventID":77)"));
        const auto& b = As<AlarmLocalEventData>(r);
        EXPECT_EQ(b.dwSize, 44u);
        ExpectTime(b.time, 2019, 3, 7, 8, 5, 0, 250);
        EXPECT_EQ(b.senseMethod, 2);
        EXPECT_EQ(b.eventId, 77u);
        // An unknown word gives -1, while an absent member leaves 0, so the two cases stay apart.
        EXPECT_EQ(As<AlarmLocalEventData>(Decode("AlarmLocal", With(R"("SenseMethod":"NoSensor")"))).senseMethod, -1);
        EXPECT_EQ(As<AlarmLocalEventData>(Decode("AlarmLocal", With(""))).senseMethod, 0);
    }
    {
        // Total 8589934592.9 is cut to 8589934592, which does not fit in 32 bits, so the field
        // must hold 64 bits. Free -3.7 truncates toward zero to -3.
        auto r = Decode("StorageLowSpace",
                        With(R"("Group":"ReadWrite","Device":"/dev/sda","Total":8589934592.9,"Free":-3.7,"Percent":12)"));
        const auto& b = As<StorageLowSpaceEventData>(r);
        EXPECT_EQ(b.dwSize, 192u);
        EXPECT_STREQ(b.group, "ReadWrite");
        EXPECT_STREQ(b.device, "/dev/sda");
        EXPECT_EQ(b.total, 8589934592LL);
        EXPECT_EQ(b.free, -3);
        EXPECT_EQ(b.percent, 12);
        ExpectTime(b.time, 2019, 3, 7, 8, 5, 0, 250);
        // This Data has no time members and still decodes. A total of 2.9 becomes 2, and 1e300,
        // far outside any 64-bit value, gives 0.
        EXPECT_EQ(As<StorageLowSpaceEventData>(Decode("StorageLowSpace", R"({"Total":2.9})")).total, 2);
        EXPECT_EQ(As<StorageLowSpaceEventData>(Decode("StorageLowSpace", R"({"Total":1e300})")).total, 0);
    }
    {
        const auto& b = As<StorageNotExistEventData>(Decode("StorageNotExist", With(R"("Group":"G1")")));
        EXPECT_EQ(b.dwSize, 100u);
        EXPECT_STREQ(b.group, "G1");
    }
    struct ErrorCase {
        const char* word;
        int32_t error;
    };
    // Error words match case-sensitively: "raiddegraded" gives 0, just like an unknown word.
    for (const ErrorCase& c : {ErrorCase{"Partition", 1}, {"InitializeFS", 2}, {"ReadData", 3}, {"WriteData", 4},
                               {"RaidFailed", 5}, {"RaidDegraded", 6}, {"raiddegraded", 0}, {"Other", 0}}) {
        auto r = Decode("StorageFailure", With(std::string(R"("Group":"g","Device":"d","Path":"/p","Error":")") +
                                               c.word + "\""));
        const auto& b = As<StorageFailureEventData>(r);
        EXPECT_EQ(b.error, c.error) << c.word;
        EXPECT_EQ(b.dwSize, 428u);
        EXPECT_STREQ(b.path, "/p");
    }
    {
        // Temperatures are floats, and the two-element Range array splits into rangeLow and
        // rangeHigh. The fan block below reads the same members as unsigned integers.
        const auto& b = As<TemperatureAlarmEventData>(
            Decode("TemperatureAlarm", With(R"("Name":"CPU","Current":71.5,"Range":[-10.25,80])")));
        EXPECT_EQ(b.dwSize, 112u);
        EXPECT_STREQ(b.name, "CPU");
        EXPECT_FLOAT_EQ(b.current, 71.5f);
        EXPECT_FLOAT_EQ(b.rangeLow, -10.25f);
        EXPECT_FLOAT_EQ(b.rangeHigh, 80.0f);
        const auto& fan = As<FanSpeedAlarmEventData>(
            Decode("FanSpeedAlarm", With(R"("Name":"Fan1","Current":3200,"Range":[1000,6000])")));
        EXPECT_EQ(fan.current, 3200u);
        EXPECT_EQ(fan.rangeLow, 1000u);
        EXPECT_EQ(fan.rangeHigh, 6000u);
    }
    {
        // The Data holds only the time, so index 5 in the block comes from the record's index and
        // not from any member.
        const auto& b = As<NetAbortEventData>(Decode("NetAbort", With(""), 5));
        EXPECT_EQ(b.dwSize, 40u);
        EXPECT_EQ(b.index, 5u);
        // PowerType "Backup" gives 1 and Fault "Lost" gives 0.
        const auto& p = As<PowerFaultEventData>(Decode("PowerFault", With(R"("PowerType":"Backup","Fault":"Lost")")));
        EXPECT_EQ(p.dwSize, 44u);
        EXPECT_EQ(p.powerType, 1);
        EXPECT_EQ(p.faultType, 0);
        // BellStatus decodes into the block that carries only the time.
        const auto& t = As<EventTimeOnlyData>(Decode("BellStatus", With("")));
        ExpectTime(t.time, 2019, 3, 7, 8, 5, 0, 250);
    }
}

TEST(EventDataTest, AlarmHostBlocks) {
    {
        // With no Mode the block holds -1. Because "Disarming" maps to 0, 0 cannot stand for
        // absence in this block.
        EXPECT_EQ(As<ArmModeChangeEventData>(Decode("ArmModeChange", With(""))).mode, -1);
        EXPECT_EQ(As<ArmModeChangeEventData>(Decode("ArmModeChange", With(R"("Mode":"PartArming")"))).mode, 3);
        EXPECT_EQ(As<ArmModeChangeEventData>(Decode("ArmModeChange", With(R"("Mode":"Disarming")"))).mode, 0);
        EXPECT_EQ(As<ArmModeChangeEventData>(Decode("ArmModeChange", With(R"("Mode":"Other")"))).mode, -1);
        const auto& b =
            As<ArmModeChangeEventData>(Decode("ArmModeChange", With(R"("Mode":"Arming","TriggerMode":"Net","ID":9)")));
        EXPECT_EQ(b.dwSize, 48u);
        EXPECT_EQ(b.mode, 1);
        EXPECT_EQ(b.triggerMode, 1);
        EXPECT_EQ(b.id, 9u);
    }
    {
        // The JSON boolean Extended is stored as 1, and TriggerMode "Keyboard" as 2.
        const auto& b = As<BypassModeChangeEventData>(
            Decode("BypassModeChange", With(R"("Extended":true,"Mode":"Isolated","ID":4,"TriggerMode":"Keyboard")")));
        EXPECT_EQ(b.dwSize, 52u);
        EXPECT_EQ(b.extended, 1);
        EXPECT_EQ(b.mode, 3);
        EXPECT_EQ(b.id, 4u);
        EXPECT_EQ(b.triggerMode, 2);
    }
    // The CID text is copied as sent, spaces included.
    EXPECT_STREQ(As<CIDEventData>(Decode("CIDEvent", With(R"("CID":"1131 01 001")"))).cid, "1131 01 001");
    {
        const auto& b = As<RCEmergencyCallEventData>(
            Decode("RCEmergencyCall", With(R"("AlarmType":"Medical","Mode":"WirelessControl","ID":3)")));
        // "Medical" gives alarm type 4, and mode "WirelessControl" gives 2.
        EXPECT_EQ(b.alarmType, 4);
        EXPECT_EQ(b.mode, 2);
        EXPECT_EQ(b.id, 3u);
        ExpectTime(b.time, 2019, 3, 7, 8, 5, 0, 250);
    }
    {
        const auto& b = As<BatteryPowerEventData>(
            Decode("BatteryPower", With(R"("Percent":55,"Voltage":12.5,"Charging":true)")));
        EXPECT_EQ(b.percent, 55);
        EXPECT_FLOAT_EQ(b.voltage, 12.5f);
        EXPECT_EQ(b.charging, 1);
    }
    EXPECT_EQ(As<DefenceStatusChangeEventData>(Decode("DefenceStatusChange", With(R"("Status":"Alarming")"))).status,
              4);
    {
        // An unknown SenseMethod word gives -1 here too. The source type and alarm type come from
        // the DevSrcType and AlarmType words.
        const auto& b = As<ProfileAlarmTransmitEventData>(Decode(
            "ProfileAlarmTransmit",
            With(R"("SenseMethod":"Nothing","UserID":"u7","DevSrcType":"SmartLock","AlarmType":"Duress")")));
        EXPECT_EQ(b.dwSize, 176u);
        EXPECT_EQ(b.senseMethod, -1);
        EXPECT_STREQ(b.userId, "u7");
        EXPECT_EQ(b.sourceType, 3);
        EXPECT_EQ(b.alarmType, 4);
        // Members that are no texts are not read at all.
        const auto& n = As<ProfileAlarmTransmitEventData>(
            Decode("ProfileAlarmTransmit", With(R"("SenseMethod":5,"DevSrcType":1,"AlarmType":["Key"])")));
        EXPECT_EQ(n.senseMethod, 0);
        EXPECT_EQ(n.sourceType, 0);
        EXPECT_EQ(n.alarmType, 0);
    }
    {
        // Builds 300 addresses running from -5 to 294.
        std::string addresses = "[";
        for (int i = 0; i < 300; ++i) {
            if (i) addresses += ',';
            addresses += std::to_string(i - 5);
        }
        addresses += "]";
        auto r = Decode("ModuleLost", With(R"("Type":"RS-485","DevType":"Keypad","Online":true,"Addr":)" + addresses), 6);
        const auto& b = As<ModuleLostEventData>(r);
        EXPECT_EQ(b.dwSize, 1140u);
        EXPECT_EQ(b.index, 6u);
        EXPECT_EQ(b.busType, 2);
        // Only the first 256 addresses are kept. The last one kept, at index 255, is 255 - 5 =
        // 250. Type "RS-485" gives bus type 2.
        EXPECT_EQ(b.addressCount, 256u);
        EXPECT_EQ(b.addresses[0], -5);
        EXPECT_EQ(b.addresses[255], 250);
        EXPECT_STREQ(b.deviceType, "Keypad");
        EXPECT_EQ(b.online, 1);
        // An Addr that is a single number and not an array gives a count of 0.
        EXPECT_EQ(As<ModuleLostEventData>(Decode("ModuleLost", With(R"("Addr":5)"))).addressCount, 0u);
    }
    {
        // A "YYYY-MM-DD hh:mm:ss" text fills the SDK time, with milliseconds 0.
        const auto& b = As<AutoInspectionEventData>(
            Decode("AutoInspection", With(R"("StartTime":"2019-03-07 08:05:00","CheckResult":true)")));
        EXPECT_EQ(b.dwSize, 72u);
        ExpectTime(b.startTime, 2019, 3, 7, 8, 5, 0, 0);
        EXPECT_EQ(b.checkResult, 1);
        // Text that cannot be read leaves every time field 0 except dwSize, which ExpectTime still
        // finds to be 32. A CheckResult of 1 (a number, not true) gives 0.
        const auto& bad = As<AutoInspectionEventData>(
            Decode("AutoInspection", With(R"("StartTime":"no date here","CheckResult":1)")));
        ExpectTime(bad.startTime, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(bad.checkResult, 0);
    }
}

TEST(EventDataTest, DictionaryBlocksCarryTheNineWordTime) {
    {
        // These blocks use the nine-field event time, not the SDK time. Here "Disarming" gives 2,
        // a different number from ArmModeChange's 0 for the same word.
        const auto& b = As<DefenceArmModeChangeEventData>(
            Decode("DefenceArmModeChange", R"({"Mode":"Disarming","UTC":1551945900})", 3));
        EXPECT_EQ(b.mode, 2);
        EXPECT_EQ(b.index, 3u);
        EXPECT_EQ(b.time.year, 2019);
        EXPECT_EQ(b.time.hour, 8);
    }
    {
        const auto& b = As<AlarmSubSystemStatusEventData>(
            Decode("AlarmSubSystemStatus", R"({"Status":"PartArming","Name":"Zone A","UTC":0})", 2));
        EXPECT_EQ(b.status, 6);
        EXPECT_STREQ(b.name, "Zone A");
        EXPECT_EQ(b.index, 2u);
        EXPECT_EQ(b.time.year, 1970);
    }
    {
        const auto& b = As<RadarHighSpeedEventData>(Decode("RadarHighSpeed", R"({"Speed":88.5,"Plate":"AB123"})"));
        EXPECT_EQ(b.time.year, 1970);  // no "UTC": the time of 0 seconds
        EXPECT_EQ(b.time.month, 1);
        EXPECT_FLOAT_EQ(b.speed, 88.5f);
        EXPECT_STREQ(b.plate, "AB123");
        // 951782400 is 2000-02-29, which checks that leap days are handled.
        EXPECT_EQ(As<PollingAlarmEventData>(Decode("PollingAlarm", R"({"UTC":951782400})")).time.day, 29);
    }
    struct CutCase {
        int32_t action;
        int32_t state;
    };
    // The cut-line state comes from the record's action, not from Data. Start gives 1, Stop gives
    // 2, and Pulse and unknown both give 0.
    for (const CutCase& c : {CutCase{EVENT_ACTION_START, 1}, {EVENT_ACTION_STOP, 2}, {EVENT_ACTION_PULSE, 0},
                             {EVENT_ACTION_UNKNOWN, 0}}) {
        const auto& b = As<AlarmCutLineEventData>(Decode("AlarmCutLine", "{}", 4, c.action));
        EXPECT_EQ(b.state, c.state) << c.action;
        EXPECT_EQ(b.index, 4u);
        // Unlike RadarHighSpeed above, a missing UTC here leaves the whole time at zero.
        EXPECT_EQ(b.time.year, 0);  // no "UTC": no time
    }
    struct StateCase {
        const char* word;
        int32_t state;
    };
    // State words are matched exactly as written, so "DownloadSucess" gives 6. Any other word
    // gives 0.
    for (const StateCase& c : {StateCase{"DownloadSucess", 6}, {"Succeeded", 10}, {"FileUnmatch", 12}, {"Elsewhere", 0}}) {
        const auto& b = As<UpgradeEventData>(
            Decode("Upgrade", std::string(R"({"State":")") + c.word + R"(","Progress":40,"File":"fw.bin"})"));
        EXPECT_EQ(b.state, c.state) << c.word;
        EXPECT_EQ(b.progress, 40);
        EXPECT_STREQ(b.file, "fw.bin");
    }
    {
        const auto& b = As<CallNoAnsweredEventData>(Decode("CallNoAnswered", R"({"CallID":"c-1","UTC":1551945900})"));
        EXPECT_STREQ(b.callId, "c-1");
        EXPECT_EQ(b.time.year, 2019);
        // The code DoorNotClosedLongTime decodes into DoorLongEventData. PTS stays a double, and
        // both reserved fields are zero.
        const auto& d = As<DoorLongEventData>(
            Decode("DoorNotClosedLongTime", R"({"EventID":12,"PTS":1234.5,"Name":"Door 1","UTC":1551945900})"));
        EXPECT_EQ(d.eventId, 12u);
        EXPECT_DOUBLE_EQ(d.pts, 1234.5);
        EXPECT_STREQ(d.name, "Door 1");
        EXPECT_EQ(d.time.minute, 5);
        EXPECT_EQ(d.reserved1, 0u);
        EXPECT_EQ(d.reserved2, 0u);
    }
}

TEST(EventDataTest, AccessControlEvent) {
    // This one Data object sets every member the block reads, so that each field's mapping can be
    // checked on its own below.
    const auto& b = As<AccessControlEventData>(Decode(
        "AccessControl",
        With(R"("Name":"Door 1","Type":"Exit","Status":1,"CardType":255,"Method":1,"CardNo":"C0FFEE",)"
             R"("Password":"p","ReaderID":"R2","SnapURL":"ftp://x/y.jpg","ErrorCode":16,"RecNo":321,"CardStatus":-2)")));
    EXPECT_EQ(b.dwSize, 580u);
    EXPECT_STREQ(b.name, "Door 1");
    ExpectTime(b.time, 2019, 3, 7, 8, 5, 0, 250);
    // Type "Exit" gives direction 2. A Status of 1 stays 1, and CardType 255 is kept as is.
    EXPECT_EQ(b.direction, 2);
    EXPECT_EQ(b.status, 1);
    EXPECT_EQ(b.cardType, 255);
    // Method 1 gives openMethod 2 (the table below maps the other values). A SnapURL with no
    // Numbers member counts as one snapshot.
    EXPECT_EQ(b.openMethod, 2);
    EXPECT_STREQ(b.cardNo, "C0FFEE");
    EXPECT_STREQ(b.password, "p");
    EXPECT_STREQ(b.readerId, "R2");
    EXPECT_STREQ(b.snapUrl, "ftp://x/y.jpg");
    EXPECT_EQ(b.errorCode, 16);
    EXPECT_EQ(b.recNo, 321);
    EXPECT_EQ(b.snapCount, 1);
    EXPECT_EQ(b.cardStatus, -2);

    struct MethodCase {
        const char* member;  // "" for none
        int32_t openMethod;
    };
    // Traced cases: no Method gives 0, values 0 and 7 give 1 and 8, 8 gives 10, and 9 and 10 both
    // give 11. INT32_MIN gives INT32_MIN + 1.
    for (const MethodCase& c : {MethodCase{"", 0}, {R"("Method":0)", 1}, {R"("Method":7)", 8}, {R"("Method":8)", 10},
                                {R"("Method":9)", 11}, {R"("Method":10)", 11}, {R"("Method":-2147483648)", -2147483647}})
        EXPECT_EQ(As<AccessControlEventData>(Decode("AccessControl", With(c.member))).openMethod, c.openMethod)
            << c.member;
    struct StatusCase {
        const char* member;
        int32_t status;
    };
    // An absent Status counts as 1, and so does true. The numbers 0 and 2 both give 0.
    for (const StatusCase& c : {StatusCase{"", 1}, {R"("Status":0)", 0}, {R"("Status":2)", 0}, {R"("Status":true)", 1}})
        EXPECT_EQ(As<AccessControlEventData>(Decode("AccessControl", With(c.member))).status, c.status) << c.member;
    // With no members at all, cardType is -1, while snapCount and direction stay 0.
    const auto& bare = As<AccessControlEventData>(Decode("AccessControl", "{}"));
    EXPECT_EQ(bare.cardType, -1);
    EXPECT_EQ(bare.snapCount, 0);
    EXPECT_EQ(bare.direction, 0);
    // Numbers overrides the single snapshot implied by SnapURL.
    EXPECT_EQ(As<AccessControlEventData>(Decode("AccessControl", R"({"SnapURL":"u","Numbers":3})")).snapCount, 3);
}

TEST(EventDataTest, DoorsLocksReadersAndCalls) {
    {
        // The reader ID and the event ID land in the chassis block.
        const auto& c = As<ChassisIntrudedEventData>(Decode("ChassisIntruded", With(R"("ReaderID":"R1","EventID":8)")));
        EXPECT_EQ(c.dwSize, 72u);
        EXPECT_STREQ(c.readerId, "R1");
        EXPECT_EQ(c.eventId, 8u);
        // Both codes decode into the same door-alarm block.
        for (const char* code : {"DoorNotClosed", "BreakIn"}) {
            const auto& d = As<DoorAlarmEventData>(Decode(code, With(R"("Name":"Gate","EventID":2)")));
            EXPECT_STREQ(d.name, "Gate");
            EXPECT_EQ(d.eventId, 2u);
        }
    }
    {
        // The same members; the card number and the time trade places.
        const std::string members = With(R"("Name":"N","CardNo":"1234","EventID":5)");
        const auto& repeat = As<RepeatEnterEventData>(Decode("RepeatEnter", members));
        const auto& duress = As<DuressEventData>(Decode("Duress", members));
        EXPECT_STREQ(repeat.cardNo, "1234");
        EXPECT_STREQ(duress.cardNo, "1234");
        ExpectTime(repeat.time, 2019, 3, 7, 8, 5, 0, 250);
        ExpectTime(duress.time, 2019, 3, 7, 8, 5, 0, 250);
        // The two layouts differ: the offset of time in one equals the offset of cardNo in the
        // other, yet both blocks decode the same members correctly.
        EXPECT_EQ(offsetof(RepeatEnterEventData, time), offsetof(DuressEventData, cardNo));
        EXPECT_EQ(repeat.eventId, 5u);
        EXPECT_EQ(duress.eventId, 5u);
    }
    // "Close" gives 2. The lock's "Abnormal" gives 3, and lowercase "open" gives 0, so matching is
    // case-sensitive.
    EXPECT_EQ(As<DoorStatusEventData>(Decode("DoorStatus", With(R"("Status":"Close")"))).status, 2);
    EXPECT_EQ(As<LockStatusEventData>(Decode("LockStatus", With(R"("Status":"Abnormal")"))).status, 3);
    EXPECT_EQ(As<LockStatusEventData>(Decode("LockStatus", With(R"("Status":"open")"))).status, 0);
    {
        const auto& s = As<AccessSnapEventData>(
            Decode("AccessSnap", With(R"("Type":"QRCode","CardNo":"9","FtpUrl":"ftp://h/a","Numbers":2)")));
        // Type "QRCode" gives open type 6, and Numbers sets the snapshot count to 2.
        EXPECT_EQ(s.openType, 6);
        EXPECT_STREQ(s.cardNo, "9");
        EXPECT_STREQ(s.ftpUrl, "ftp://h/a");
        EXPECT_EQ(s.snapCount, 2);
        ExpectTime(s.time, 2019, 3, 7, 8, 5, 0, 250);
    }
    struct ResultCase {
        const char* member;
        int32_t result;
    };
    // Result keeps only the numbers 1 and 0. An absent member, 5, or the text "1" all give 2.
    for (const ResultCase& c : {ResultCase{"", 2}, {R"("Result":1)", 1}, {R"("Result":0)", 0}, {R"("Result":5)", 2},
                                {R"("Result":"1")", 2}}) {
        const auto& o = As<CardOperateEventData>(
            Decode("AccessControlCardOperate", std::string(R"({"ActionType":"Remove","CardNo":"77")") +
                                                   (*c.member ? "," : "") + c.member + "}"));
        EXPECT_EQ(o.result, c.result) << c.member;
        // ActionType "Remove" gives 3.
        EXPECT_EQ(o.action, 3);
        EXPECT_STREQ(o.cardNo, "77");
    }
    {
        // The address, port, protocol and credentials are read from the nested RemoteDevice
        // object. Caller "Platform" gives 1, and ProtocolType "Private" gives 0.
        const auto& i = As<InviteEventData>(Decode(
            "Invite", With(R"("Caller":"Platform","Level":2,"RemoteDevice":{"Address":"10.1.1.9","Port":37777,)"
                           R"("ProtocolType":"Private","UserName":"admin","Password":"pw"})")));
        EXPECT_EQ(i.caller, 1);
        EXPECT_EQ(i.level, 2);
        EXPECT_STREQ(i.address, "10.1.1.9");
        EXPECT_EQ(i.port, 37777);
        EXPECT_EQ(i.protocol, 0);
        EXPECT_STREQ(i.userName, "admin");
        EXPECT_STREQ(i.password, "pw");
        // A Port at the top level is not read, so with no RemoteDevice the port stays 0 and the
        // address stays empty. Caller "Device" gives 0.
        const auto& none = As<InviteEventData>(Decode("Invite", With(R"("Caller":"Device","Port":1)")));
        EXPECT_EQ(none.caller, 0);
        EXPECT_EQ(none.port, 0);
        EXPECT_EQ(none.address[0], '\0');
        // The IgnoreInvite block is only its 4-byte dwSize.
        EXPECT_EQ(As<IgnoreInviteEventData>(Decode("IgnoreInvite", "{}")).dwSize, 4u);
    }
    {
        // "Idle" gives 2, and lowercase "idle" gives 0.
        const auto& v = As<VTStateUpdateEventData>(Decode("VTStateUpdate", With(R"("State":"Idle","LongNumber":"8001")")));
        EXPECT_EQ(v.dwSize, 64u);
        EXPECT_EQ(v.state, 2);
        EXPECT_STREQ(v.longNumber, "8001");
        EXPECT_EQ(As<VTStateUpdateEventData>(Decode("VTStateUpdate", With(R"("State":"idle")"))).state, 0);
        const auto& h = As<HumanInsideEventData>(Decode("HumanInside", With(R"("Number":3)")));
        EXPECT_EQ(h.number, 3);
        ExpectTime(h.time, 2019, 3, 7, 8, 5, 0, 250);
    }
}

TEST(EventDataTest, FingerprintTemplatesAreCopiedAndNeverClaimMoreThanWasSent) {
    // Fills 1024 template bytes with the pattern i * 7, cut to char, so a byte-for-byte comparison
    // can catch any offset or truncation.
    std::string templates(1024, '\0');
    for (size_t i = 0; i < templates.size(); ++i) templates[i] = static_cast<char>(i * 7);
    {
        auto r = Decode("Fingerprint", With(R"("ReaderID":"R","FingerprintPacket":{"Length":512,"Count":2})"), 0,
                        EVENT_ACTION_PULSE, templates);
        const auto& f = As<FingerprintEventData>(r);
        // The block holds a pointer, so its size is checked against sizeof and not against a fixed
        // number.
        EXPECT_EQ(f.dwSize, sizeof(FingerprintEventData));
        EXPECT_STREQ(f.readerId, "R");
        EXPECT_EQ(f.templateLength, 512);
        EXPECT_EQ(f.templateCount, 2);
        ASSERT_NE(f.templates, nullptr);
        // All 1024 bytes handed over as the binary part must reach templates unchanged.
        EXPECT_EQ(std::memcmp(f.templates, templates.data(), templates.size()), 0);
    }
    {
        // More templates than bytes: the count shrinks to what arrived, so length x count never
        // leads the host past the copy.
        auto r = Decode("Fingerprint", With(R"("FingerprintPacket":{"Length":300,"Count":1000})"), 0,
                        EVENT_ACTION_PULSE, templates);
        // 1024 bytes hold 1024 / 300 = 3 whole templates of length 300 (900 bytes), so a count of
        // 1000 shrinks to 3.
        const auto& f = As<FingerprintEventData>(r);
        EXPECT_EQ(f.templateLength, 300);
        EXPECT_EQ(f.templateCount, 3);
        auto negative = Decode("Fingerprint", With(R"("FingerprintPacket":{"Length":-1,"Count":-4})"), 0,
                               EVENT_ACTION_PULSE, templates);
        // A negative length and a negative count both become 0.
        EXPECT_EQ(As<FingerprintEventData>(negative).templateLength, 0);
        EXPECT_EQ(As<FingerprintEventData>(negative).templateCount, 0);
    }
    {
        // With no binary part, templates stays null, yet the count of 2 is left as sent.
        auto r = Decode("Fingerprint", With(R"("FingerprintPacket":{"Length":512,"Count":2})"));
        const auto& f = As<FingerprintEventData>(r);
        EXPECT_EQ(f.templates, nullptr);
        EXPECT_EQ(f.templateCount, 2);
    }
}

// Every member of every block given as each JSON type that it is not meant to be: no throw, and
// the block is still delivered with its dwSize.
TEST(EventDataTest, MalformedMembersGiveDefaults) {
    // Every code whose block reads members, plus a few that carry only the time.
    const char* const kCodes[] = {
        "AlarmLocal", "AlarmExtended", "StorageLowSpace", "StorageNotExist", "StorageFailure", "TemperatureAlarm",
        "FanSpeedAlarm", "AccessControl", "NetAbort", "PowerFault", "Invite", "IgnoreInvite", "ChassisIntruded",
        "DoorNotClosed", "RepeatEnter", "Duress", "DoorStatus", "ArmModeChange", "BypassModeChange", "AccessSnap",
        "CIDEvent", "RCEmergencyCall", "Fingerprint", "BatteryPower", "DefenceStatusChange", "LockStatus",
        "AccessControlCardOperate", "ProfileAlarmTransmit", "ModuleLost", "HumanInside", "HumanTumbleInside",
        "VTStateUpdate", "AutoInspection", "DefenceArmModeChange", "AlarmSubSystemStatus", "RadarHighSpeed",
        "PollingAlarm", "CallNoAnswered", "DoorClosedManually", "AlarmCutLine", "Upgrade"};
    const char* const kMembers[] = {
        "UTC", "UTCMS", "SenseMethod", "EventID", "Group", "Device", "Total", "Free", "Percent", "Path", "Error",
        "Name", "Current", "Range", "PowerType", "Fault", "Mode", "ID", "TriggerMode", "Extended", "CID", "AlarmType",
        "Voltage", "Charging", "Status", "UserID", "DevSrcType", "Type", "Addr", "DevType", "Online", "StartTime",
        "CheckResult", "Speed", "Plate", "State", "Progress", "File", "CardType", "Method", "CardNo", "Password",
        "ReaderID", "SnapURL", "ErrorCode", "RecNo", "Numbers", "CardStatus", "FtpUrl", "FingerprintPacket",
        "ActionType", "Result", "Caller", "Level", "RemoteDevice", "LongNumber", "Number", "CallID", "PTS"};
    // Every JSON type: null, a boolean, a negative number, a number past 32 bits, a huge negative
    // double, a fraction, an empty text, an escaped text, arrays, and objects whose nested Length
    // and Address have the wrong types.
    const char* const kValues[] = {"null", "true", "-1", "4294967296", "-1e300", "1.5", "\"\"", "\"\\u00e9x\"",
                                   "[]", "[1,\"a\",{}]", "{}", "{\"Length\":\"x\",\"Address\":7}"};
    // For each value, builds one Data object in which every listed member holds that same value.
    for (const char* value : kValues) {
        std::string data = "{";
        for (size_t i = 0; i < std::size(kMembers); ++i)
            data += std::string(i ? "," : "") + "\"" + kMembers[i] + "\":" + value;
        data += "}";
        for (const char* code : kCodes) {
            EventStreamRecordPtr record;
            // Index 1, action Start and a 3-byte binary part reach the branches that use the
            // index, the action and the templates.
            ASSERT_NO_THROW(record = Decode(code, data, 1, EVENT_ACTION_START, "bin")) << code << " " << value;
            ASSERT_NE(record->data, nullptr) << code << " " << value;
            EXPECT_GT(record->dataSize, 0u);
        }
    }
    // Text members that are no texts stay empty; numbers that are no numbers stay 0.
    const auto& a = As<AccessControlEventData>(Decode("AccessControl", R"({"Name":5,"CardNo":[1],"ErrorCode":"9"})"));
    // A number in place of the name, an array in place of the card number, and the text "9" in
    // place of the error code all leave the fields empty or 0.
    EXPECT_STREQ(a.name, "");
    EXPECT_STREQ(a.cardNo, "");
    EXPECT_EQ(a.errorCode, 0);
}

TEST(EventDataTest, NotificationDeliversDecodedBlocks) {
    // Two entries drive the whole path: the notification is parsed, and each entry's Data is
    // decoded into its block.
    const std::string json =
        R"({"method":"client.notifyEventStream","params":{"SID":3,"eventList":[)"
        R"({"Code":"AlarmCutLine","Index":7,"Action":"Stop","Data":{"UTC":1551945900}},)"
        R"({"Code":"DoorStatus","Index":1,"Action":"Pulse","Data":{"Status":"Open","UTC":1551945900,"UTCMS":5}}]}})";
    std::string buffer = json;
    buffer.push_back('\0');
    CReqEventNotifyServerToClient notification;
    // The length includes the NUL, and the binary length is 0.
    ASSERT_EQ(notification.ParseEx(buffer.data(), static_cast<uint32_t>(buffer.size()), 0), 0);
    std::vector<EventStreamItemPtr> items = notification.TakeEvents();
    ASSERT_EQ(items.size(), 2u);
    const auto* cut = static_cast<const AlarmCutLineEventData*>(items[0]->record->data);
    ASSERT_NE(cut, nullptr);
    // Action "Stop" gives state 2, and the entry's Index of 7 reaches the block.
    EXPECT_EQ(cut->state, 2);
    EXPECT_EQ(cut->index, 7u);
    const auto* door = static_cast<const DoorStatusEventData*>(items[1]->record->data);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->status, 1);
    // UTCMS 5 ends up in nReserved.
    EXPECT_EQ(door->time.nReserved, 5u);
}

}  // namespace
