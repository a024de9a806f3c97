/*
 * Exercises the shared event-code dictionary, which maps event names to signed event codes and
 * analysis names to unsigned analysis codes, in both directions. Several names can share one code;
 * the reverse lookup then returns one chosen name, and the Ex variant can pick the alias instead.
 * The tests pin the entry counts, the case-sensitive matching, what an unknown code writes, how
 * names are copied into short buffers, the alarm-to-event mapping, and a single instance when many
 * threads use it first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "vocab/EventCodeDictionary.h"

namespace {

const CEventCodeDictionary& Dictionary() { return *CEventCodeDictionary::GetInstance(); }

// The buffer starts zeroed, so a lookup that writes nothing yields an empty string.
std::string EventName(int32_t type) {
    char buffer[64] = {};
    Dictionary().GetEventCodeName(type, buffer, sizeof buffer);
    return buffer;
}

std::string AnalysisName(uint32_t type) {
    char buffer[64] = {};
    Dictionary().GetAnalysisEventName(type, buffer, sizeof buffer);
    return buffer;
}

TEST(EventCodeDictionaryTest, EntryCounts) {
    // There are three more event names than event numbers, because aliases such as "GPSStatus" and
    // "AudioAnomaly" share the code of another name.
    EXPECT_EQ(Dictionary().EventTypeNameCount(), 267u);
    EXPECT_EQ(Dictionary().EventTypeNumberCount(), 264u);
    EXPECT_EQ(Dictionary().AnalysisTypeNameCount(), 169u);
    EXPECT_EQ(Dictionary().AnalysisTypeNumberCount(), 169u);
}

TEST(EventCodeDictionaryTest, SdkEventTypesBothWays) {
    struct Case {
        const char* name;
        int32_t type;
    };
    const Case cases[] = {
        {"CoilFault", 0x2119},        {"VideoMotion", 0x218F},      {"RioterDetection", 0x2197},
        {"TrafficFlowInfo", 0x3009},  {"GyroAbnormalAttitude", 0x3011}, {"AccessControl", 0x3181},
        {"DoorStatus", 0x3185},       {"LockBreak", 0x31C0},        {"SubWayDoorState", 0x31FF},
        {"SubWayPECESwitch", 0x3200}, {"DriverNotConfirm", 0x323F}, {"RobotShelfError", 0x325B},
        {"UserLock", 0x3300},         {"DownloadRemoteFile", 0x3301},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Dictionary().GetEventType(c.name), c.type) << c.name;
        EXPECT_EQ(EventName(c.type), c.name) << std::hex << c.type;
    }
    // Matching is exact: a name in the wrong case, or an empty name, gives 0.
    EXPECT_EQ(Dictionary().GetEventType("videomotion"), 0) << "names are case-sensitive";
    EXPECT_EQ(Dictionary().GetEventType(""), 0);
    // Both "GPS" and "GPSStatus" give 0x2143, but the reverse lookup returns "GPS".
    EXPECT_EQ(Dictionary().GetEventType("GPS"), 0x2143);
    EXPECT_EQ(Dictionary().GetEventType("GPSStatus"), 0x2143);
    EXPECT_EQ(EventName(0x2143), "GPS");
    EXPECT_EQ(EventName(0x2178), "AudioAbnormalDetection");
    EXPECT_EQ(Dictionary().GetEventType("AudioAnomaly"), 0x2178);
}

TEST(EventCodeDictionaryTest, NumberWithoutReverseEntryLeavesBufferUntouched) {
    // "TrafficPictureAnalyse" has a code, but that code has no reverse entry, so the name lookup
    // writes nothing into the buffer.
    EXPECT_EQ(Dictionary().GetEventType("TrafficPictureAnalyse"), 0x31D7);
    char buffer[8] = "keepme";
    Dictionary().GetEventCodeName(0x31D7, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "keepme");
}

TEST(EventCodeDictionaryTest, AnalysisTypesBothWays) {
    struct Case {
        const char* name;
        uint32_t type;
    };
    const Case cases[] = {{"All", 0x001},        {"CrossLineDetection", 0x002}, {"TrafficJam", 0x01B},
                          {"TrafficU-Turn", 0x105}, {"VideoMotion", 0x11C},     {"TumbleDetection", 0x177},
                          {"AccessControl", 0x204}, {"PedestrianJunction", 0x230}};
    for (const Case& c : cases) {
        EXPECT_EQ(Dictionary().GetAnalysisEventType(c.name), c.type) << c.name;
        EXPECT_EQ(AnalysisName(c.type), c.name);
    }
    // Two names share 0x10E and the reverse lookup returns "TrafficYellowPlateInLane". "Traffic*"
    // exists only in the number-to-name direction, as 0x1FF, and any code that is not listed reads
    // back as "All".
    EXPECT_EQ(Dictionary().GetAnalysisEventType("TrafficYellowInRoute"), 0x10Eu);
    EXPECT_EQ(Dictionary().GetAnalysisEventType("TrafficYellowPlateInLane"), 0x10Eu);
    EXPECT_EQ(Dictionary().GetAnalysisEventType("Traffic*"), 0u);
    EXPECT_EQ(AnalysisName(0x10E), "TrafficYellowPlateInLane");
    EXPECT_EQ(AnalysisName(0x1FF), "Traffic*");
    for (uint32_t absent : {0x140u, 9999u, 0u}) EXPECT_EQ(AnalysisName(absent), "All") << absent;

    char buffer[64] = {};
    // With the flag true, the Ex lookup returns the alias of a shared code; for a code without an
    // alias, such as 0x002, it returns the ordinary name.
    Dictionary().GetAnalysisEventNameEx(0x10E, buffer, sizeof buffer, true);
    EXPECT_STREQ(buffer, "TrafficYellowInRoute");
    Dictionary().GetAnalysisEventNameEx(0x10E, buffer, sizeof buffer, false);
    EXPECT_STREQ(buffer, "TrafficYellowPlateInLane");
    Dictionary().GetAnalysisEventNameEx(0x002, buffer, sizeof buffer, true);
    EXPECT_STREQ(buffer, "CrossLineDetection");
}

TEST(EventCodeDictionaryTest, ShortBufferCopyRule) {
    char analysis[4] = {'x', 'x', 'x', 'x'};
    // Analysis names are cut to size minus one and terminated, so a 4-byte buffer gets "Cro" and a
    // NUL.
    Dictionary().GetAnalysisEventName(2, analysis, sizeof analysis);
    EXPECT_EQ(std::string(analysis, 4), std::string("Cro\0", 4));
    char event[4] = {'x', 'x', 'x', 'x'};
    // Event names are copied differently: a name that is too long fills size minus one bytes and
    // writes no terminator, so the fourth byte keeps its 'x'.
    Dictionary().GetEventCodeName(0x2188, event, sizeof event);
    EXPECT_EQ(std::string(event, 4), "Crox") << "the last byte is not written";
    char shortName[8];
    memset(shortName, 'x', sizeof shortName);
    // "Record" fits in 8 bytes: its six letters and the NUL are written, and the eighth byte is
    // left as it was.
    Dictionary().GetEventCodeName(0x3211, shortName, sizeof shortName);  // "Record"
    EXPECT_EQ(std::string(shortName, 8), std::string("Record\0x", 8));
}

TEST(EventCodeDictionaryTest, AlarmTypes) {
    struct Case {
        int32_t alarm;
        int32_t event;
    };
    // Alarm types with no event, including 0, gaps such as 8 and 21, values past 202, and
    // negatives, all give -1.
    const Case cases[] = {{1, 0x2101},   {7, 0x2107},   {19, 0x2118},  {20, 0x2117}, {25, 0x2119},
                          {156, 0x210E}, {170, 0x2129}, {194, 0x2185}, {202, 0x2187}, {0, -1},
                          {8, -1},       {21, -1},      {171, -1},     {203, -1},    {-5, -1}};
    for (const Case& c : cases) EXPECT_EQ(AlarmTypeToEventType(c.alarm), c.event) << c.alarm;
    int mapped = 0;
    // Scanning -10 to 299 finds 42 alarm types that map to an event.
    for (int32_t type = -10; type < 300; ++type) mapped += AlarmTypeToEventType(type) != -1;
    EXPECT_EQ(mapped, 42);
}

// Eight threads call GetInstance at the same time; each must get the same pointer, and each must
// see the table already filled.
TEST(EventCodeDictionaryTest, FirstUseFromManyThreadsSeesOneCompleteInstance) {
    std::vector<std::thread> threads;
    std::vector<const CEventCodeDictionary*> seen(8);
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = CEventCodeDictionary::GetInstance(); });
    for (auto& t : threads) t.join();
    for (const auto* d : seen) {
        EXPECT_EQ(d, seen[0]);
        EXPECT_EQ(d->GetEventType("VideoMotion"), 0x218F);
    }
}

}  // namespace
