/*
 * Checks the SDK's helper routines against fixed examples. The cases cover local-time conversion
 * under chosen TZ zones, calendar arithmetic and comparison of DateTime6, packed date-times and
 * time sections, and in-place text splitting, trimming and UTF-8 cutting. They also cover IPv4 and
 * IPv6 text, device word tables, colon and ampersand record texts with their round trips, record
 * file conversion and sorting, and random number lengths. ScopedTimeZone sets TZ for a block and
 * restores it afterward, so zone-dependent cases do not leak into the other tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "AddressText.h"
#include "vocab/DeviceWords.h"
#include "RandomNumber.h"
#include "RecordFiles.h"
#include "RecordTexts.h"
#include "SdkTime.h"
#include "TextSplit.h"

namespace {

// Runs a test body in a given time zone and restores the previous one.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // Remembers whether TZ was set at all, since an unset TZ is restored by unsetting rather
        // than by setting a value.
        if (const char* old = getenv("TZ")) previous_ = old, hadPrevious_ = true;
        setenv("TZ", zone, 1);
        // tzset makes the C library reread TZ; without it, local-time conversions could keep using
        // the old zone.
        tzset();
    }
    ~ScopedTimeZone() {
        if (hadPrevious_)
            setenv("TZ", previous_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string previous_;
    bool hadPrevious_ = false;
};

// DateTime6 has no equality operator here, so results are compared byte by byte.
bool operator==(const DateTime6& a, const DateTime6& b) { return memcmp(&a, &b, sizeof a) == 0; }

TEST(SdkTimeTest, MakeTimeFollowsTheZoneAndRefusesTimesBefore1970) {
    {
        ScopedTimeZone utc("UTC0");
        EXPECT_EQ(MakeTimeT(1970, 1, 1, 0, 0, 0), 0);
        // 2019-05-06 07:08:09 UTC is 1557126489 seconds after the epoch.
        EXPECT_EQ(MakeTimeT(2019, 5, 6, 7, 8, 9), 1557126489);
        EXPECT_EQ(MakeTimeT(2040, 1, 1, 0, 0, 0), 2208988800) << "years after 2038 keep their value";
        // One second before the epoch is refused with -1.
        EXPECT_EQ(MakeTimeT(1969, 12, 31, 23, 59, 59), -1);
        EXPECT_EQ(DiffTimeSeconds(2019, 12, 31, 23, 59, 59, 2020, 1, 1, 0, 0, 0), 1);
    }
    {
        // Central European time with daylight saving: the spring change skips an hour.
        ScopedTimeZone cet("CET-1CEST,M3.5.0,M10.5.0/3");
        // January noon here is 11:00 UTC and July noon, under summer time, is 10:00 UTC, so the
        // values are 3600 and 7200 below the UTC noons.
        EXPECT_EQ(MakeTimeT(2019, 1, 15, 12, 0, 0), 1547550000);
        EXPECT_EQ(MakeTimeT(2019, 7, 15, 12, 0, 0), 1563184800);
        // From 1:00 to 4:00 on the day of the spring change is three clock hours but only two
        // elapsed, because 2:00 jumps to 3:00.
        EXPECT_EQ(DiffTimeSeconds(2019, 3, 31, 1, 0, 0, 2019, 3, 31, 4, 0, 0), 2 * 3600);
        EXPECT_EQ(MakeTimeT(1970, 1, 1, 0, 0, 0), -1) << "midnight in Berlin is still 1969 in UTC";
    }
}

TEST(SdkTimeTest, CalendarArithmetic) {
    // 2000 is a leap year as a multiple of 400, 1900 is not as a plain century, and 2024 is as a
    // multiple of four; month 13 yields 0.
    EXPECT_EQ(GetDaysOfMonth(DateTime6{2000, 0, 0, 0, 0, 0}, 2), 29u);
    EXPECT_EQ(GetDaysOfMonth(DateTime6{1900, 0, 0, 0, 0, 0}, 2), 28u);
    EXPECT_EQ(GetDaysOfMonth(DateTime6{2024, 0, 0, 0, 0, 0}, 2), 29u);
    EXPECT_EQ(GetDaysOfMonth(DateTime6{2019, 0, 0, 0, 0, 0}, 13), 0u);

    struct Case {
        DateTime6 start;
        uint32_t seconds;
        DateTime6 expected;
    };
    // Each case crosses one boundary: a year end, a leap February 29, a common-year March 1, 59
    // days from January 31 (31 days to March 3, then 28 to March 31), and zero seconds.
    const Case cases[] = {
        {{2019, 12, 31, 23, 59, 59}, 1, {2020, 1, 1, 0, 0, 0}},
        {{2020, 2, 28, 12, 0, 0}, 86400, {2020, 2, 29, 12, 0, 0}},
        {{2019, 2, 28, 12, 0, 0}, 86400, {2019, 3, 1, 12, 0, 0}},
        {{2019, 1, 31, 0, 0, 0}, 31 * 86400 + 28 * 86400, {2019, 3, 31, 0, 0, 0}},
        {{2019, 6, 1, 0, 0, 0}, 0, {2019, 6, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        DateTime6 result{};
        // The result is written into the output argument and that same pointer is returned.
        EXPECT_EQ(AddSecondsToTime(&result, c.start, c.seconds), &result);
        EXPECT_TRUE(result == c.expected) << c.start.year << "-" << c.start.month << " +" << c.seconds;
    }
}

TEST(SdkTimeTest, ComparisonsAndPackedTimes) {
    const DateTime6 early{2019, 5, 6, 7, 8, 9}, late{2019, 5, 6, 7, 8, 10}, invalid{2019, 13, 1, 0, 0, 0};
    EXPECT_TRUE(IsTimeEarlier(early, late));
    EXPECT_TRUE(IsTimeLater(late, early));
    EXPECT_TRUE(IsTimeNotEarlier(early, early));
    EXPECT_TRUE(IsTimeNotLater(early, early));
    EXPECT_TRUE(IsTimeEarlier(invalid, early)) << "an invalid date compares as the earliest";
    EXPECT_TRUE(IsDatePairSet(early, late));
    // A month of 0 makes the pair count as not set.
    EXPECT_FALSE(IsDatePairSet(early, DateTime6{2019, 0, 1, 0, 0, 0}));

    PackedDateTime fromText = 0, fromRecord = 0;
    EXPECT_EQ(PackDateTimeText("2019-05-06 07:08:09", 19, &fromText), 0);
    EXPECT_EQ(PackDateTime(early, &fromRecord), fromText);
    EXPECT_EQ(fromRecord, fromText);
    // The year minus 2000 sits from bit 26, the month from bit 22, the day from 17, the hour from
    // 12, the minute from 6 and the second in the low six bits; 2019 gives 19.
    EXPECT_EQ(fromText, (19u << 26) | (5u << 22) | (6u << 17) | (7u << 12) | (8u << 6) | 9u);
    // A text with only the date, or a length of 0, is refused with -1.
    EXPECT_EQ(PackDateTimeText("2019-05-06", 10, &fromText), -1);
    EXPECT_EQ(PackDateTimeText("2019-05-06 07:08:09", 0, &fromText), -1);

    PackedDateTime endOfDay = 0, lastSecond = 0;
    PackDateTime(DateTime6{2019, 5, 6, 24, 0, 0}, &endOfDay);
    PackDateTime(DateTime6{2019, 5, 6, 23, 59, 59}, &lastSecond);
    EXPECT_TRUE(IsPackedTimeNotEarlier(endOfDay, lastSecond));
    EXPECT_TRUE(IsPackedTimeNotEarlier(lastSecond, endOfDay)) << "hour 24 reads as 23:59:59";

    // The first field 0x55 must survive parsing, since only the time fields are written.
    TimeSection section{0x55, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ParseTimeSection("8:30:00-17:45:59", 16, &section), 0);
    EXPECT_EQ(section.leading, 0x55);
    EXPECT_EQ(section.beginHour, 8);
    EXPECT_EQ(section.beginMinute, 30);
    EXPECT_EQ(section.endHour, 17);
    EXPECT_EQ(section.endSecond, 59);
    // A text with no dash and no end time is refused.
    EXPECT_EQ(ParseTimeSection("8:30", 4, &section), -1);
}

TEST(TextSplitTest, SplitAtFirstInPlaceAndTrim) {
    char text[64] = "name::rest::more";
    char before[64] = {};
    // The same buffer serves as input and rest, so the split works in place: the part before the
    // first "::" is copied out and the remainder moves to the start.
    EXPECT_EQ(SplitAtFirst(text, before, text, "::", 0), 0);
    EXPECT_STREQ(before, "name");
    EXPECT_STREQ(text, "rest::more");
    // With no delimiter present, the whole text goes to the first part and the rest is left empty.
    EXPECT_EQ(SplitAtFirst(text, before, text, "&&", 0), 0);
    EXPECT_STREQ(before, "rest::more");
    EXPECT_STREQ(text, "");
    EXPECT_EQ(SplitAtFirst(text, before, text, "::", 0), -1000) << "empty text";
    EXPECT_EQ(SplitAtFirst(nullptr, before, text, "::", 0), -1000);
    char bounded[32] = "abc:def";
    char rest[32] = {};
    // A limit of 5 reads only "abc:d", so the rest stops after one character.
    EXPECT_EQ(SplitAtFirst(bounded, before, rest, ":", 5), 0);
    EXPECT_STREQ(before, "abc");
    EXPECT_STREQ(rest, "d");

    char padded[32] = " \t value \r\n";
    // The result 6 counts the removed characters: a space, a tab and a space in front, and a
    // space, CR and LF behind.
    EXPECT_EQ(TrimBlanks(padded, 0), 6);
    EXPECT_STREQ(padded, "value");
    char empty[4] = "";
    EXPECT_EQ(TrimBlanks(empty, 0), 0);
}

TEST(TextSplitTest, CutUtf8Tail) {
    char twoOfThree[16] = "ab\xE4\xB8";  // the first two bytes of a three-byte character
    // A trailing sequence that is incomplete is removed, whether it is two bytes of three or a
    // lone lead byte; a complete one and plain ASCII are kept, each with the status shown.
    EXPECT_EQ(CutUtf8Tail(twoOfThree, 0), 1);
    EXPECT_STREQ(twoOfThree, "ab");
    char loneLead[16] = "ab\xC3";
    EXPECT_EQ(CutUtf8Tail(loneLead, 0), 0);
    EXPECT_STREQ(loneLead, "ab");
    char whole[16] = "a\xE4\xB8\xAD";
    EXPECT_EQ(CutUtf8Tail(whole, 0), 2);
    EXPECT_STREQ(whole, "a\xE4\xB8\xAD");
    char ascii[16] = "plain";
    EXPECT_EQ(CutUtf8Tail(ascii, 0), 8);
    EXPECT_EQ(CutUtf8Tail(ascii, 9), 0) << "a length beyond the text";
    // A null text or a negative length gives -1.
    EXPECT_EQ(CutUtf8Tail(nullptr, 0), -1);
    EXPECT_EQ(CutUtf8Tail(ascii, -1), -1);
}

TEST(TextSplitTest, SlotsAndDottedPairs) {
    char slots[3][8] = {};
    // In three 8-byte slots each token is cut to 7 bytes plus a terminator, so "twelve-long"
    // becomes "twelve-"; the count of filled slots is returned.
    EXPECT_EQ(SplitToSlots("one&&twelve-long&&three", 23, &slots[0][0], sizeof slots, 8), 3);
    EXPECT_STREQ(slots[0], "one");
    EXPECT_STREQ(slots[1], "twelve-") << "cut to the slot and terminated";
    EXPECT_EQ(std::string(slots[2], 5), "three");
    EXPECT_EQ(SplitToSlots("a&&b&&c&&d", 10, &slots[0][0], sizeof slots, 8), 3) << "no whole slot left";
    // A length of 0 is refused with -1, while -1 returns 0.
    EXPECT_EQ(SplitToSlots("a", 0, &slots[0][0], sizeof slots, 8), -1);
    EXPECT_EQ(SplitToSlots("a", -1, &slots[0][0], sizeof slots, 8), 0);

    uint32_t pair = 7;
    EXPECT_EQ(ParseDottedPair("3.14", 4, &pair), 0);
    // The first number goes in the upper 16 bits and the second in the lower, so "3.14" gives 3
    // times 65536 plus 14.
    EXPECT_EQ(pair, (3u << 16) | 14u);
    EXPECT_EQ(ParseDottedPair("2.5.1", 5, &pair), 0);
    EXPECT_EQ(pair, (2u << 16) | 5u);
    // Only the first two numbers count, a text with no dot yields 0, and a 32-digit first number
    // is refused.
    EXPECT_EQ(ParseDottedPair("12", 2, &pair), 0);
    EXPECT_EQ(pair, 0u);
    EXPECT_EQ(ParseDottedPair((std::string(32, '1') + ".1").c_str(), 34, &pair), -1);
}

TEST(AddressTextTest, Ipv4) {
    char buffer[16];
    const uint8_t bytes[4] = {192, 168, 1, 108};
    uint32_t size = sizeof buffer;
    EXPECT_STREQ(IpToString(bytes, buffer, &size), "192.168.1.108");
    uint32_t small = 15;
    // A size of 15 is refused with nullptr.
    EXPECT_EQ(IpToString(bytes, buffer, &small), nullptr);
    // The 32-bit form holds the first octet in its low byte: 0x6C01A8C0 read from the bottom byte
    // up is C0 A8 01 6C, which is 192.168.1.108.
    EXPECT_STREQ(Ipv4ToText(0x6C01A8C0, buffer, sizeof buffer), "192.168.1.108");
    EXPECT_EQ(TextToIpv4("192.168.1.108"), 0x6C01A8C0u);
    // 300 minus 256 is 44, or 0x2C, which lands in the low byte as the first octet.
    EXPECT_EQ(TextToIpv4("300.1.1.1"), 0x0101012Cu) << "each number keeps its low 8 bits";
}

TEST(AddressTextTest, Ipv6ParseAndFormat) {
    uint8_t address[16], mask[16];
    // A prefix of 64 sets the first 8 mask bytes to 0xff and the rest to 0.
    ASSERT_TRUE(ParseIpv6Text("FE80::1/64", address, mask));
    const uint8_t expectedAddress[16] = {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    const uint8_t expectedMask[16] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(memcmp(address, expectedAddress, 16), 0);
    EXPECT_EQ(memcmp(mask, expectedMask, 16), 0);

    struct Case {
        const char* text;
        bool valid;
    };
    // The invalid cases are two "::", a group of more than four hex digits, fewer or more than
    // eight groups without "::", a non-hex digit and a prefix above 128.
    const Case cases[] = {{"1::2::3", false},          {"12345::1", false},   {"::", true},
                          {"1:2:3:4:5:6:7:8", true},    {"1:2:3:4:5:6:7", false}, {"1:2:3:4:5:6:7:8:9", false},
                          {"::ffff:1", true},           {"fe80::", true},      {"g::1", false},
                          {"2001:db8::1/129", false}};
    for (const Case& c : cases) EXPECT_EQ(ParseIpv6Text(c.text, address, mask), c.valid) << c.text;

    char text[64];
    EXPECT_TRUE(FormatIpv6Text(expectedAddress, nullptr, text, sizeof text));
    // Groups are written as four lower-case hex digits, and a run of zero groups as "::".
    EXPECT_STREQ(text, "fe80::0001");
    EXPECT_TRUE(FormatIpv6Text(expectedAddress, expectedMask, text, sizeof text));
    EXPECT_STREQ(text, "fe80::0001/64");
    const uint8_t zero[16] = {};
    EXPECT_TRUE(FormatIpv6Text(zero, nullptr, text, sizeof text));
    EXPECT_STREQ(text, "::");
    const uint8_t loneZero[16] = {0, 1, 0, 0, 0, 2, 0, 3, 0, 0, 0, 0, 0, 4, 0, 5};
    EXPECT_TRUE(FormatIpv6Text(loneZero, nullptr, text, sizeof text));
    // The single zero group is written out, while the run of two zero groups becomes "::".
    EXPECT_STREQ(text, "0001:0000:0002:0003::0004:0005");
    char tight[10];
    // Ten bytes cannot hold the ten characters of "fe80::0001" plus the terminator; on failure the
    // buffer is left empty.
    EXPECT_FALSE(FormatIpv6Text(expectedAddress, nullptr, tight, sizeof tight));
    EXPECT_STREQ(tight, "");
    ASSERT_TRUE(ParseIpv6Text("fe80::0001/64", address, mask)) << "the formatted text reads back";
    EXPECT_EQ(memcmp(address, expectedAddress, 16), 0);
}

TEST(AddressTextTest, AdapterMacOfAnUnknownAddressFails) {
    uint8_t mac[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(GetAdapterMac(mac, "203.0.113.254"), -1);
    EXPECT_EQ(mac[0], 1) << "nothing is written on failure";
    EXPECT_EQ(GetAdapterMac(nullptr, nullptr), -1);
}

TEST(DeviceWordsTest, Tables) {
    // Unknown words and null map to -1, an unknown resolution number reads as "Original" and an
    // unknown resolution name gives 255.
    EXPECT_EQ(ResultTextToCode("ok"), 0);
    EXPECT_EQ(ResultTextToCode("CompressOpened"), 15);
    EXPECT_EQ(ResultTextToCode("Unknown"), -1);
    EXPECT_EQ(ResultTextToCode(nullptr), -1);
    EXPECT_STREQ(NumberToResolution(19), "1_3M");
    EXPECT_STREQ(NumberToResolution(2), "BCIF");
    EXPECT_STREQ(NumberToResolution(99), "Original");
    EXPECT_EQ(ResolutionToNumber("qvga"), 6);
    EXPECT_EQ(ResolutionToNumber("1280x960"), 19);
    EXPECT_EQ(ResolutionToNumber("320x176"), 37);
    EXPECT_EQ(ResolutionToNumber("8K"), 255);
}

TEST(DeviceWordsTest, EncodeModeAndEnableTexts) {
    EncodeModeRecord mode{0xAA, 0, 9};
    // Parsing writes enable and mode but leaves the leading field, 0xAA, as it was.
    EXPECT_EQ(ParseEncodeModeText("1::fluency-first", 16, &mode), 0);
    EXPECT_EQ(mode.leading, 0xAAu);
    EXPECT_EQ(mode.enable, 1);
    EXPECT_EQ(mode.mode, 1);
    EXPECT_EQ(ParseEncodeModeText("0::Unknown", 10, &mode), 0);
    EXPECT_EQ(mode.mode, 1) << "an unknown word leaves the mode";
    EXPECT_EQ(mode.enable, 0);

    char text[32];
    uint32_t written = 0;
    mode = {0, 1, 7};
    EXPECT_EQ(FormatEncodeModeText(&mode, text, sizeof text, &written), 0);
    EXPECT_STREQ(text, "1::ImgQlty-First");
    // written is 16, the text length without its terminator.
    EXPECT_EQ(written, 16u);
    EXPECT_EQ(FormatEncodeModeText(&mode, text, 16, &written), -1) << "no room for the terminator";

    EnableRecord enable{0, 0};
    // Any nonzero number enables: 5 reads as 1, and formatting writes it back as "1".
    EXPECT_EQ(ParseEnableText("5::x", 4, &enable), 0);
    EXPECT_EQ(enable.enable, 1);
    EXPECT_EQ(FormatEnableText(&enable, text, sizeof text, &written), 0);
    EXPECT_STREQ(text, "1");
}

TEST(RecordTextsTest, ColonRecordRoundTrip) {
    ColonRecord record{};
    // Fields are separated by "::", and the empty fields before the tail are kept, so formatting
    // the parsed record gives back the exact text.
    const char text[] = "1::42::short::7::8::first text::second text::::::tail";
    ASSERT_EQ(ParseColonRecord(text, sizeof text - 1, &record), 0);
    EXPECT_EQ(record.enable, 1);
    EXPECT_EQ(record.numberA, 42);
    EXPECT_STREQ(record.text16, "short");
    EXPECT_EQ(record.numberC, 8);
    EXPECT_STREQ(record.secondText128, "second text");
    EXPECT_STREQ(record.text48, "tail");
    char out[512];
    uint32_t written = 0;
    ASSERT_EQ(FormatColonRecord(&record, out, sizeof out, &written), 0);
    EXPECT_STREQ(out, text);
    // A null record yields the status 0x80000007, read as a negative int32_t.
    EXPECT_EQ(FormatColonRecord(nullptr, out, sizeof out, &written), static_cast<int32_t>(0x80000007));

    ColonRecord bad{};
    // A 16-character third field is refused, but fields parsed before it stay written.
    EXPECT_EQ(ParseColonRecord("1::2::sixteen-chars-xx::4", 25, &bad), -1);
    EXPECT_EQ(bad.numberA, 2) << "fields before the bad one stay written";
    // One field more than the record holds is also refused.
    EXPECT_EQ(ParseColonRecord("1::2::a::4::5::b::c::::::d::extra", 33, &bad), -1);
}

TEST(RecordTextsTest, AmpersandListParseAndFormat) {
    AmpersandEntryBlock block{};
    uint32_t flags = 0;
    const std::string entry1 = "1&&1&&name&&address&&80&&conv&&conv64&&a&&b&&9&&opt64&&default&&tail";
    const std::string entry2 = "2&&0&&n2&&addr2&&81&&c2&&c64&&x&&y";
    const std::string text = entry1 + "::" + entry2;
    // Entries are separated by "::" and fields by "&&"; the first entry carries fields beyond the
    // ninth, while the second has only nine.
    ASSERT_EQ(ParseAmpersandEntryList(text.c_str(), static_cast<int32_t>(text.size()), &block, &flags), 0);
    EXPECT_EQ(block.size, 9448u);
    EXPECT_EQ(block.count, 2u);
    EXPECT_EQ(flags, 0x38u);
    EXPECT_EQ(block.entries[0].optionalNumber, 9);
    EXPECT_STREQ(block.entries[0].optionalText64, "opt64");
    EXPECT_EQ(block.entries[0].modeIsDefault, 1);
    EXPECT_STREQ(block.entries[0].optionalText63, "tail");
    EXPECT_STREQ(block.entries[1].thirdText32, "y");

    char out[2048];
    uint32_t size = sizeof out;
    ASSERT_EQ(FormatAmpersandEntryList(&block, out, &size, 0), 0);
    // Formatting writes only the first nine fields of each entry, so the first entry's extra
    // fields are not written back.
    EXPECT_EQ(std::string(out, size), "1&&1&&name&&address&&80&&conv&&conv64&&a&&b::" + entry2);
    size = 20;
    // A buffer that is too small makes the call fail and sets size to 0.
    EXPECT_EQ(FormatAmpersandEntryList(&block, out, &size, 0), -1);
    EXPECT_EQ(size, 0u);

    const std::string tooLong = "1&&1&&" + std::string(32, 'n') + "&&a&&1&&c&&d&&e&&f";
    // A 32-character name is refused.
    EXPECT_EQ(ParseAmpersandEntryList(tooLong.c_str(), static_cast<int32_t>(tooLong.size()), &block, &flags), -1);
}

TEST(RecordFilesTest, ConvertClipAndSort) {
    FoundRecordFile file{};
    file.channel = 2;
    file.start = {2019, 5, 6, 10, 0, 0};
    file.end = {2019, 5, 6, 11, 0, 0};
    file.size64 = 10 * 1024 * 1024;
    file.name = "/mnt/sd/2019-05-06/001.dav";
    file.secondExtra = 3;
    file.eventCodes = {100, 284, 285};
    file.flagCodes = {2};
    const DateTime6 windowStart{2019, 5, 6, 10, 30, 0}, windowEnd{2019, 5, 6, 12, 0, 0};

    RecordFileEntry entry{};
    // The file spans 10:00 to 11:00 and the window starts at 10:30, so the entry starts at 10:30;
    // 10 MiB is reported as 10240 KB.
    EXPECT_EQ(ConvertRecordFileInfo(file, &entry, windowStart, windowEnd, true, 0), 1);
    EXPECT_EQ(entry.sizeKB, 10240u);
    EXPECT_EQ(entry.type, 2) << "the first known code decides";
    EXPECT_EQ(entry.marked, 1);
    EXPECT_EQ(entry.byteG, 2);
    EXPECT_TRUE(entry.start == windowStart) << "clipped to the window";
    EXPECT_EQ(ConvertRecordFileInfo(file, &entry, windowStart, windowEnd, true, 3), 1);
    EXPECT_EQ(ConvertRecordFileInfo(file, &entry, windowStart, windowEnd, true, 1), 0);

    const DateTime6 edgeStart{2019, 5, 6, 11, 0, 0}, edgeEnd{2019, 5, 6, 12, 0, 0};
    EXPECT_EQ(ConvertRecordFileInfo(file, &entry, edgeStart, edgeEnd, true, 0), 0) << "only touches the edge";
    // With the fifth argument false, a file that ends exactly at the window start is kept.
    EXPECT_EQ(ConvertRecordFileInfo(file, &entry, edgeStart, edgeEnd, false, 0), 1);

    FoundRecordFile reversed = file;
    std::swap(reversed.start, reversed.end);
    // A file whose start is after its end is not converted.
    EXPECT_EQ(ConvertRecordFileInfo(reversed, &entry, DateTime6{2019, 1, 1, 0, 0, 0}, windowEnd, false, 0), 0);

    RecordFileEntry a{}, b{}, c{};
    a.start = {2019, 5, 6, 12, 0, 0};
    b.start = {2019, 5, 6, 10, 0, 0};
    c.start = {2019, 5, 6, 12, 0, 0};
    std::vector<RecordFileEntry*> files = {&a, &b, &c};
    // b starts earliest, and a and c share a start and keep their input order, so the sort is
    // stable.
    SortRecordFiles(files);
    EXPECT_EQ(files[0], &b);
    EXPECT_EQ(files[1], &a) << "equal starts keep their order";
    EXPECT_EQ(files[2], &c);
}

TEST(RandomNumberTest, DigitsComeFromTheSystemSource) {
    const int64_t first = MakeRandomNumber(16);
    const int64_t second = MakeRandomNumber(16);
    // A length of 16 yields exactly 16 decimal digits, so the first digit is never 0.
    EXPECT_EQ(std::to_string(first).size(), 16u);
    EXPECT_EQ(std::to_string(second).size(), 16u);
    EXPECT_NE(first, second) << "two calls in the same second differ";
    EXPECT_EQ(std::to_string(MakeRandomNumber(1)).size(), 1u);
    EXPECT_EQ(MakeRandomNumber(0), 0);
    // A length of 40 is held to at most 18 digits, below the 19 digits of the int64_t maximum.
    EXPECT_LE(std::to_string(MakeRandomNumber(40)).size(), 18u);
}

}  // namespace
