/*
 * Covers the free converters between protocol words and numbers: time text and DateTimeRecord, and
 * the word tables for split mode, device class, protocol type, stream type, definition and audio
 * codec, each with its fallback for unknown input. It also covers the bit flags built from an
 * apply-result array, the extraction of text between two markers into a fixed buffer, and reading
 * the "object" id from an answer.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "vocab/ProtocolConverters.h"

namespace {

TEST(ProtocolConvertersTest, TimeTextsBothWays) {
    DateTimeRecord record{};
    // Parsing sets dwSize to 32 and clears reserved, so the 99 must not survive.
    record.reserved = 99;
    ASSERT_TRUE(StringToTime("2019-05-06 07:08:09", &record));
    EXPECT_EQ(record.dwSize, 32u);
    EXPECT_EQ(record.reserved, 0);
    EXPECT_EQ(record.year, 2019);
    EXPECT_EQ(record.second, 9);
    ASSERT_TRUE(StringToTime("2019-5-6 7:8:9", &record)) << "one-digit fields";
    // The text is written without zero padding, so one-digit fields stay one digit.
    EXPECT_EQ(TimeToString(&record), "2019-5-6 7:8:9");

    // The record starts with dwSize 32 and 1 in every time field. A date-only text fills year,
    // month and day and then returns false, while the time fields keep their 1.
    DateTimeRecord partial{32, 1, 1, 1, 1, 1, 1, 0};
    EXPECT_FALSE(StringToTime("2020-02-03", &partial));
    EXPECT_EQ(partial.year, 2020);
    EXPECT_EQ(partial.day, 3);
    EXPECT_EQ(partial.hour, 1) << "fields after the stop keep their values";

    DateTimeRecord untouched{};
    // A null text or a null record returns false, and a null text leaves the record unchanged.
    EXPECT_FALSE(StringToTime(nullptr, &untouched));
    EXPECT_EQ(untouched.dwSize, 0u);
    EXPECT_FALSE(StringToTime("2019-05-06 07:08:09", nullptr));
}

TEST(ProtocolConvertersTest, WordTables) {
    // Split 144 reads "Split144" and 1003 reads "PIP3". Codes that are not listed give an empty
    // text, while the reverse direction falls back to 1 for unknown or wrongly cased words.
    EXPECT_EQ(SplitModeToString(144), "Split144");
    EXPECT_EQ(SplitModeToString(1003), "PIP3");
    EXPECT_EQ(SplitModeToString(3), "");
    EXPECT_EQ(SplitModeToString(0), "");
    EXPECT_EQ(StringToSplitMode("Split16"), 16);
    EXPECT_EQ(StringToSplitMode("split16"), 1) << "exact case";
    EXPECT_EQ(StringToSplitMode("Nothing"), 1);

    // Device words match regardless of case, and both "arc" and "A" give 12. Null or unknown text
    // gives 0, and codes 6, 9, 11, 12 and 17 have no word in the reverse direction.
    EXPECT_EQ(StringToDeviceClass("ipc"), 3);
    EXPECT_EQ(StringToDeviceClass("arc"), 12);
    EXPECT_EQ(StringToDeviceClass("A"), 12);
    EXPECT_EQ(StringToDeviceClass("ITC"), 6);
    EXPECT_EQ(StringToDeviceClass("vts"), 17);
    EXPECT_EQ(StringToDeviceClass(nullptr), 0);
    EXPECT_EQ(StringToDeviceClass("PC"), 0);
    EXPECT_EQ(DeviceClassToString(3), "IPC");
    EXPECT_EQ(DeviceClassToString(10), "MATRIX");
    for (uint32_t unwritten : {0u, 6u, 9u, 11u, 12u, 17u}) EXPECT_EQ(DeviceClassToString(unwritten), "") << unwritten;

    // Protocol codes run from 1 to 23; codes outside that range give an empty text, and the word
    // lookup is case-sensitive, with an unknown word giving 0.
    EXPECT_EQ(ProtocolTypeToString(1), "Tornil2");
    EXPECT_EQ(ProtocolTypeToString(23), "VideoTrec");
    EXPECT_EQ(ProtocolTypeToString(24), "");
    EXPECT_EQ(ProtocolTypeToString(static_cast<uint32_t>(-1)), "");
    EXPECT_EQ(StringToProtocolType("Onvif"), 4);
    EXPECT_EQ(StringToProtocolType("onvif"), 0);

    // Stream -1 is "Auto" and 3 is "Extra3". Codes outside the table, such as 7 and -2, read as
    // "Main", and an unknown word such as "main" gives 0.
    EXPECT_EQ(StreamTypeToString(-1), "Auto");
    EXPECT_EQ(StreamTypeToString(3), "Extra3");
    EXPECT_EQ(StreamTypeToString(7), "Main");
    EXPECT_EQ(StreamTypeToString(-2), "Main");
    EXPECT_EQ(StringToStreamType("Auto"), -1);
    EXPECT_EQ(StringToStreamType("Extra2"), 2);
    EXPECT_EQ(StringToStreamType("main"), 0);

    EXPECT_EQ(DefinitionToString(1), "High");
    EXPECT_EQ(DefinitionToString(2), "");
    EXPECT_EQ(StringToDefinition("Standard"), 0);
    // Definition words are case-sensitive, and an unknown word gives -1.
    EXPECT_EQ(StringToDefinition("high"), -1);

    EXPECT_EQ(AudioCodecToString(3), "G.711Mu");
    EXPECT_EQ(AudioCodecToString(9), "PCM");
    // Any codec number outside the table reads as "PCM".
    EXPECT_EQ(AudioCodecToString(static_cast<uint32_t>(-1)), "PCM");
    int32_t codec = 7;
    // The codec is written through the pointer: a matching word sets its number, and an unmatched
    // word, such as the wrong case "G.711MU", sets 0.
    StringToAudioCodec("G.711Mu", &codec);
    EXPECT_EQ(codec, 3);
    StringToAudioCodec("G.711MU", &codec);
    EXPECT_EQ(codec, 0);
    StringToAudioCodec("AAC", &codec);
    EXPECT_EQ(codec, 8);
}

TEST(ProtocolConvertersTest, ApplyResultFlags) {
    Json::Value array(Json::arrayValue);
    array.append("NeedReboot");
    array.append("NeedReboot");
    array.append("ValidateFailed");
    array.append(5);
    array.append("Other");
    // Duplicate words add their bit only once, and numbers and unknown words are ignored, so
    // NeedReboot and ValidateFailed together give 0x12. Anything other than a non-empty array
    // gives 0.
    EXPECT_EQ(ParseApplyResult(array), 0x12u);
    EXPECT_EQ(ParseApplyResult(Json::Value(Json::objectValue)), 0u);
    EXPECT_EQ(ParseApplyResult(Json::Value(Json::arrayValue)), 0u);
    EXPECT_EQ(ParseApplyResult(Json::Value()), 0u);
    Json::Value all(Json::arrayValue);
    for (const char* word : {"NeedRestart", "NeedReboot", "WriteFileError", "CapsNotSupport", "ValidateFailed"})
        all.append(word);
    // All five known words together set 0x1F, so each word owns a distinct bit.
    EXPECT_EQ(ParseApplyResult(all), 0x1Fu);
}

TEST(ProtocolConvertersTest, ExtractBetweenAndObjectId) {
    char buffer[5];
    memset(buffer, 'x', sizeof buffer);
    const char* text = "<a>four</a>";
    // The return value points to the start of the content, three bytes into the text. "four" plus
    // its terminator just fills the 5-byte buffer.
    EXPECT_EQ(ExtractBetween(text, "<a>", "</a>", buffer, sizeof buffer), text + 3);
    EXPECT_STREQ(buffer, "four");
    memset(buffer, 'x', sizeof buffer);
    // "fives" needs six bytes with its terminator, so the call returns null and the whole buffer
    // is zeroed.
    EXPECT_EQ(ExtractBetween("<a>fives</a>", "<a>", "</a>", buffer, sizeof buffer), nullptr);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(5, '\0')) << "too long: cleared";
    memset(buffer, 'x', sizeof buffer);
    // An end marker that appears before the begin marker gives null and leaves the buffer as it
    // was.
    EXPECT_EQ(ExtractBetween("</a>x<a>", "<a>", "</a>", buffer, sizeof buffer), nullptr);
    EXPECT_EQ(buffer[0], 'x') << "end marker only before the begin marker: untouched";
    const char* adjacent = "<a></a>";
    // With nothing between the markers, the call still succeeds and writes an empty string.
    EXPECT_EQ(ExtractBetween(adjacent, "<a>", "</a>", buffer, sizeof buffer), adjacent + 3);
    EXPECT_STREQ(buffer, "");

    const struct {
        const char* json;
        uint32_t object;
    } cases[] = {{R"({"object":12345})", 12345},      {R"({"result":true})", 0},  {"not json", 0},
                 {R"({"object":-3})", 0},            {R"({"object":"7"})", 0},   {R"({"object":true})", 1},
                 {R"({"object":4294967295})", 4294967295u}, {R"({"object":5e10})", 0}, {"[1,2]", 0}};
    for (const auto& c : cases) EXPECT_EQ(ParseObjectId(c.json, strlen(c.json)), c.object) << c.json;
}

}  // namespace
