/*
 * Exercises the shared helpers: text conversion between UTF-8 and the ANSI code page into sized
 * targets and strings, and 16- and 32-bit reads and writes in either byte order. It also covers
 * two bit-field reshufflings (a packed time and a byte), the word tables that map names to codes,
 * the sequence-number counter and several string searches. Sized targets are wrapped in
 * GuardedTarget, so every case also proves that nothing past the stated capacity is written. The
 * conversion cases are table-driven, and each row runs through three entry points.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "CommonHelpers.h"
#include "vocab/WordTables.h"

namespace {

// A target of `size` usable bytes followed by guard bytes that no conversion may touch.
struct GuardedTarget {
    // The usable bytes and the eight guard bytes all start as '#', so any byte left untouched
    // stays visible.
    explicit GuardedTarget(size_t size) : size(size), bytes(size + 8, '#') {}
    char* data() { return bytes.data(); }
    int32_t capacity() const { return int32_t(size); }
    // The guard is intact when the eight bytes after `size` are still all '#'.
    bool GuardIntact() const { return std::string(bytes.begin() + long(size), bytes.end()) == std::string(8, '#'); }
    // Text stops at the first zero within the usable bytes, or takes all of them if none is zero.
    std::string Text() const { return std::string(bytes.data(), strnlen(bytes.data(), size)); }
    size_t size;
    std::vector<char> bytes;
};

const char kChinese[] = "\xe4\xb8\xad\xe6\x96\x87";  // two characters, three bytes each
// The three-byte sequence the conversions are expected to write for each byte they cannot decode.
const char kReplacement[] = "\xef\xbf\xbd";

// One row holds the source, the target capacity including the terminator, the count the buffer
// conversion returns and the text left in the target.
struct BufferCase {
    const char* name;
    std::string source;
    int32_t targetSize;
    int32_t result;
    std::string text;
};

// Each row is checked in both directions, so the rows expect ANSI conversion to leave valid UTF-8
// unchanged. On a cut the result is the capacity minus one: in "wide cut" five bytes hold one
// three-byte character, the result is 4, and bytes 3 and 4 are both zero.
const BufferCase kBufferCases[] = {
    {"fits", "abc", 4, 3, "abc"},
    {"one short", "abc", 3, 2, "ab"},
    {"terminator only", "abc", 1, 0, ""},
    {"empty", "", 4, 0, ""},
    {"wide fits", kChinese, 7, 6, kChinese},
    // A character that does not fit whole is left out, never cut.
    {"wide cut", kChinese, 5, 4, "\xe4\xb8\xad"},
    {"wide none", kChinese, 3, 2, ""},
    {"invalid byte", "a\xff", 8, 4, std::string("a") + kReplacement},
    {"overlong", "\xc0\xaf", 8, 6, std::string(kReplacement) + kReplacement},
};

TEST(TextConvertTest, BufferConversionsWithSmallTargets) {
    for (const BufferCase& c : kBufferCases) {
        GuardedTarget toAnsi(size_t(c.targetSize));
        // The UTF-8 length passed includes the terminator, while the ANSI call below gets the bare
        // size.
        EXPECT_EQ(Utf8ToAnsiBuffer(c.source.c_str(), int32_t(c.source.size()) + 1, toAnsi.data(), c.targetSize),
                  c.result)
            << c.name;
        EXPECT_EQ(toAnsi.Text(), c.text) << c.name;
        // The terminator sits at the index the result names, even when a dropped partial character
        // left fewer text bytes before it.
        EXPECT_EQ(toAnsi.bytes[size_t(c.result)], '\0') << c.name;
        EXPECT_TRUE(toAnsi.GuardIntact()) << c.name;

        GuardedTarget toUtf8(size_t(c.targetSize));
        // The empty source goes in with length 0, which returns 0, so its target text is not
        // checked.
        const int32_t expected = c.source.empty() ? 0 : c.result;
        EXPECT_EQ(AnsiToUtf8Buffer(c.source.data(), int32_t(c.source.size()), toUtf8.data(), c.targetSize), expected)
            << c.name;
        if (!c.source.empty()) {
            EXPECT_EQ(toUtf8.Text(), c.text) << c.name;
        }
        EXPECT_TRUE(toUtf8.GuardIntact()) << c.name;

        GuardedTarget converted(size_t(c.targetSize));
        ConvertUtf8ToAnsi(c.source.c_str(), converted.data(), c.targetSize);
        EXPECT_EQ(converted.Text(), c.text) << c.name;
        // ConvertUtf8ToAnsi returns nothing, so only the text and a terminator somewhere within
        // the capacity are checked.
        EXPECT_NE(std::memchr(converted.data(), '\0', size_t(c.targetSize)), nullptr) << c.name;
        EXPECT_TRUE(converted.GuardIntact()) << c.name;
    }
}

TEST(TextConvertTest, LengthsNullsAndStringForms) {
    char target[8] = "keep";
    // A null source, a zero source length, a null target and a zero capacity each give 0.
    EXPECT_EQ(Utf8ToAnsiBuffer(nullptr, 3, target, 8), 0);
    EXPECT_EQ(Utf8ToAnsiBuffer("abc", 0, target, 8), 0);
    EXPECT_EQ(AnsiToUtf8Buffer("abc", 3, nullptr, 8), 0);
    EXPECT_EQ(AnsiToUtf8Buffer("abc", 3, target, 0), 0);
    ConvertUtf8ToAnsi("abc", target, 0);
    // A zero capacity writes nothing, so the earlier text survives.
    EXPECT_STREQ(target, "keep");

    // The UTF-8 source is read to its terminator; the ANSI source exactly as long as given.
    EXPECT_EQ(Utf8ToAnsiBuffer("abcdef", 1, target, 8), 6);
    // Only three bytes are converted, and a terminator follows them, covering the "def" left by
    // the previous call.
    EXPECT_EQ(AnsiToUtf8Buffer("abcdef", 3, target, 8), 3);
    EXPECT_STREQ(target, "abc");

    // Converting into a limited target writes whole characters and no terminator.
    GuardedTarget unterminated(4);
    ConvertAnsiToUtf8(kChinese, 6, unterminated.data(), 4);
    // The fourth byte is still the '#' fill, because the second character needs three more bytes
    // and is left out whole.
    EXPECT_EQ(std::string(unterminated.data(), 4), std::string("\xe4\xb8\xad#"));
    EXPECT_TRUE(unterminated.GuardIntact());

    EXPECT_EQ(Utf8ToAnsiString(kChinese), kChinese);
    // The string forms apply the same replacement to a byte that cannot be decoded.
    EXPECT_EQ(AnsiToUtf8String("a\xff"), std::string("a") + kReplacement);
    EXPECT_EQ(Utf8ToAnsiString(""), "");
    char stale[4] = "old";
    EXPECT_EQ(Utf8StringToAnsiBuffer("", stale, 4), 0);
    // An empty source still writes a terminator over the old text and returns 0.
    EXPECT_STREQ(stale, "");
}

TEST(ByteOrderTest, ReadsAndWritesInBothOrders) {
    const uint8_t bytes[5] = {0x00, 0x12, 0x34, 0x56, 0x78};
    const uint8_t* odd = bytes + 1;  // unaligned on purpose

    uint32_t u32 = 0;
    // The LE readers return the value and also store it through the pointer.
    EXPECT_EQ(ReadU32LE(odd, &u32), 0x78563412u);
    EXPECT_EQ(u32, 0x78563412u);
    // Order 1 reads the least significant byte first and order 0 the most significant, so bytes 12
    // 34 56 78 give 0x78563412 and 0x12345678.
    EXPECT_EQ(ReadU32Order(odd, 1), 0x78563412u);
    EXPECT_EQ(ReadU32Order(odd, 0), 0x12345678u);
    uint16_t u16 = 0;
    EXPECT_EQ(ReadU16LE(odd, &u16), 0x3412);
    uint32_t wide16 = 0xFFFFFFFF;
    // Read into a 32-bit variable, the 16-bit reader replaces all of it and clears the upper half
    // that was 0xFFFF.
    EXPECT_EQ(ReadU16LE(odd, &wide16), 0x3412u);
    EXPECT_EQ(wide16, 0x3412u);
    // Order 7 counts as least significant byte first, just like 1.
    EXPECT_EQ(ReadU16Order(odd, 7), 0x3412);
    EXPECT_EQ(ReadU16Order(odd, 0), 0x1234);

    uint8_t out[5] = {};
    const uint32_t value = 0xA1B2C3D4;
    WriteU32LE(&value, out + 1);
    EXPECT_EQ(std::vector<uint8_t>(out + 1, out + 5), (std::vector<uint8_t>{0xD4, 0xC3, 0xB2, 0xA1}));
    // Order 0 writes the most significant byte first.
    WriteU32Order(value, out + 1, 0);
    EXPECT_EQ(std::vector<uint8_t>(out + 1, out + 5), (std::vector<uint8_t>{0xA1, 0xB2, 0xC3, 0xD4}));
    const uint16_t half = 0xBEEF;
    WriteU16LE(&half, out + 1);
    EXPECT_EQ(std::vector<uint8_t>(out + 1, out + 3), (std::vector<uint8_t>{0xEF, 0xBE}));
    // Given a 32-bit source, the 16-bit writer stores its low half, D4 C3.
    WriteU16LE(&value, out + 1);
    EXPECT_EQ(std::vector<uint8_t>(out + 1, out + 3), (std::vector<uint8_t>{0xD4, 0xC3}));
    WriteU16Order(half, out + 1, 0);
    EXPECT_EQ(std::vector<uint8_t>(out + 1, out + 3), (std::vector<uint8_t>{0xBE, 0xEF}));
}

TEST(ByteOrderTest, PackedTimeMovesEachField) {
    struct Case {
        uint32_t wire;
        uint32_t bitFields;
    };
    // The single-field rows each trace one field. For example, month 15 at bits 22 to 25 of the
    // wire, 0x03C00000, moves to bits 6 to 9, 0x3C0. The all-ones and zero rows check that nothing
    // is lost or added.
    const Case cases[] = {
        // 19-05-17 13:45:30: wire 19<<26|5<<22|17<<17|13<<12|45<<6|30, fields 19|5<<6|17<<10|13<<15|45<<20|30<<26
        {0x4D62DB5E, 0x7AD6C553},
        {0x0000003F, 0xFC000000},  // second alone
        {0xFC000000, 0x0000003F},  // year alone
        {0x03C00000, 0x000003C0},  // month alone
        {0xFFFFFFFF, 0xFFFFFFFF},
        {0, 0},
    };
    for (const Case& c : cases) {
        uint8_t wire[4];
        // Order 1 lays the wire value out least significant byte first, and ReadPackedTime is fed
        // that layout.
        WriteU32Order(c.wire, wire, 1);
        uint32_t fields = 0;
        ReadPackedTime(wire, &fields);
        EXPECT_EQ(fields, c.bitFields) << std::hex << c.wire;
        uint8_t back[4] = {};
        // WritePackedTime must reverse the move exactly, giving back the wire value when read in
        // the same order.
        WritePackedTime(&c.bitFields, back);
        EXPECT_EQ(ReadU32Order(back, 1), c.wire) << std::hex << c.wire;
    }
}

TEST(ByteOrderTest, MirroredByteFields) {
    const uint8_t source = 0xE5;  // fields from bit 0: 0101, 10, 11
    uint8_t mirrored = 0;
    MirrorByteFields422(&source, &mirrored);
    EXPECT_EQ(mirrored, 0x5B);  // 11 | 10 << 2 | 0101 << 4
    // Applying the 2-2-4 mirror after the 4-2-2 one must restore every one of the 256 byte values.
    for (int b = 0; b < 256; ++b) {
        const uint8_t original = uint8_t(b);
        uint8_t there = 0, back = 0;
        MirrorByteFields422(&original, &there);
        MirrorByteFields224(&there, &back);
        EXPECT_EQ(back, original);
    }
}

TEST(WordTablesTest, NamesToNumbers) {
    struct SensorCase {
        const char* name;
        int32_t type;
    };
    // Sensor names match regardless of case, and unknown names and null store -1 over the 99
    // placed beforehand.
    for (const SensorCase& c : std::vector<SensorCase>{
             {"co2", 38}, {"DoorMagnetism", 0}, {"AMBIENTLIGHT", 43}, {"Smoke", -1}, {nullptr, -1}}) {
        int32_t type = 99;
        StringToSensorType(c.name, &type);
        EXPECT_EQ(type, c.type) << (c.name ? c.name : "null");
    }
    int32_t unit = 99;
    StringToSensorUnit("M/S", &unit);
    EXPECT_EQ(unit, 2);
    // An unknown unit stores -1 over the previous value.
    StringToSensorUnit("Kelvin", &unit);
    EXPECT_EQ(unit, -1);

    struct DiskCase {
        const char* name;
        int32_t type;
    };
    // Disk names ignore case. Text after a dash does not stop a match, but other trailing letters
    // do, and NASFTP maps only when a dash suffix follows it.
    for (const DiskCase& c : std::vector<DiskCase>{{"readwrite-1", 0x1001},
                                                   {"ReadWrite", 0x1001},
                                                   {"ReadOnly", 0x1002},
                                                   {"readonly", 0x1002},
                                                   {"ReadOnlyX", 0},
                                                   {"DrawFrame", 0x1005},
                                                   {"nasftp-backup", 0x1006},
                                                   {"NASCloud-x", 0x100A},
                                                   {"NASFTP", 0},
                                                   {nullptr, 0}}) {
        EXPECT_EQ(StringToDiskType(c.name), c.type) << (c.name ? c.name : "null");
    }

    // Null and unrecognised names both map to 12.
    EXPECT_EQ(StreamErrorNameToCode(nullptr), 12);
    EXPECT_EQ(StreamErrorNameToCode("Unknown"), 12);
    EXPECT_EQ(StreamErrorNameToCode("offline"), 11);
    EXPECT_EQ(StreamErrorNameToCode("Disconnect"), 1);
    // Only the exact spelling Successed is accepted, and null gives false.
    EXPECT_TRUE(IsSucceededText("Successed"));
    EXPECT_FALSE(IsSucceededText("Succeeded"));
    EXPECT_FALSE(IsSucceededText(nullptr));
    EXPECT_EQ(TourModeFromString("tour"), 0);
    EXPECT_EQ(TourModeFromString("RealTime"), 1);
    // A null mode gives 2, which neither tour nor RealTime produces.
    EXPECT_EQ(TourModeFromString(nullptr), 2);

    // Empty and null names both give index 0.
    EXPECT_EQ(StreamTypeIndexFromName(""), 0);
    EXPECT_EQ(StreamTypeIndexFromName(nullptr), 0);
    EXPECT_EQ(StreamTypeIndexFromName("extra2"), 3);
    EXPECT_EQ(StreamTypeIndexFromName("None"), 9);
    // Of these indexes only 1 and 9 have names, while 0, 10 and the largest value give an empty
    // string.
    for (uint32_t index : {0u, 1u, 9u, 10u, 0xFFFFFFFFu}) {
        const char* expected = index == 1 ? "Main" : index == 9 ? "None" : "";
        EXPECT_EQ(StreamTypeIndexToName(&index), expected) << index;
    }

    // A code with no entry in the event table, here 1 or 540, gives size 0.
    EXPECT_EQ(AnalysisEventRecordSize(273), 132u);
    EXPECT_EQ(AnalysisEventRecordSize(294), 339228u);
    EXPECT_EQ(AnalysisEventRecordSize(21), 347232u);
    EXPECT_EQ(AnalysisEventRecordSize(539), 341444u);
    EXPECT_EQ(AnalysisEventRecordSize(1), 0u);
    EXPECT_EQ(AnalysisEventRecordSize(540), 0u);

    EXPECT_EQ(AnalysisEventTypeByName("CrossLineDetection"), 2u);
    // Event names are matched with case, so the lower-case form gives 0.
    EXPECT_EQ(AnalysisEventTypeByName("crosslinedetection"), 0u);
    EXPECT_EQ(AnalysisEventTypeByName(nullptr), 0u);
}

TEST(WordTablesTest, VendorsBothWaysWithSizedTarget) {
    EXPECT_EQ(VendorNameToCode("rvi"), 84);
    EXPECT_EQ(VendorNameToCode("Multicast"), 79);
    EXPECT_EQ(VendorNameToCode("TJGS"), 66);
    EXPECT_EQ(VendorNameToCode("HYUNDAI"), 56);
    EXPECT_EQ(VendorNameToCode("DFWL"), 54);
    // Unknown names and null both give 0.
    EXPECT_EQ(VendorNameToCode("Nobody"), 0);
    EXPECT_EQ(VendorNameToCode(nullptr), 0);

    GuardedTarget full(10);
    EXPECT_TRUE(VendorCodeToName(58, full.data(), full.capacity()));
    EXPECT_EQ(full.Text(), "WELLTRANS");
    GuardedTarget small(4);
    // A four-byte target receives the first three letters and a terminator, and the call still
    // reports success.
    EXPECT_TRUE(VendorCodeToName(58, small.data(), small.capacity()));
    EXPECT_EQ(small.Text(), "WEL");
    EXPECT_TRUE(small.GuardIntact());

    char untouched[8] = "keep";
    // An unknown code, a zero capacity or a null target each return false and leave the target as
    // it was.
    EXPECT_FALSE(VendorCodeToName(55, untouched, 8));
    EXPECT_FALSE(VendorCodeToName(84, untouched, 0));
    EXPECT_FALSE(VendorCodeToName(84, nullptr, 8));
    EXPECT_STREQ(untouched, "keep");
}

TEST(SequenceNumberTest, WrapsAfterTheLimit) {
    std::atomic<int32_t> counter{int32_t(kSequenceNumberLimit) - 1};
    // Starting one below the limit, this call returns 8388592, and the two calls after it wrap
    // back to 1 and 2.
    EXPECT_EQ(NextSequenceNumber(&counter), 8388592u);
    EXPECT_EQ(NextSequenceNumber(&counter), 1u);
    EXPECT_EQ(NextSequenceNumber(&counter), 2u);

    // Without an argument the shared counter is used, whose value here is at least 1, and
    // consecutive calls differ by one.
    const uint32_t first = NextSequenceNumber();
    EXPECT_GE(first, 1u);
    EXPECT_EQ(NextSequenceNumber(), first + 1);
}

TEST(TextSearchTest, SearchesAndComparisons) {
    const char* text = "aaa";
    // Overlapping matches are not counted: in "aaa" the result is offset 0, not 1, while in
    // "abcabc" the later "bc" at offset 4 wins.
    EXPECT_EQ(FindLastSubstring(text, "aa"), text);
    const char* abc = "abcabc";
    EXPECT_EQ(FindLastSubstring(abc, "bc"), abc + 4);
    EXPECT_EQ(FindLastSubstring(abc, "x"), nullptr);
    // An empty needle and a null text both give null.
    EXPECT_EQ(FindLastSubstring(abc, ""), nullptr);
    EXPECT_EQ(FindLastSubstring(nullptr, "a"), nullptr);

    const char* marked = "x<a>hello</a><a>second</a>";
    char target[8] = "#######";
    // The result points at the extracted text inside the source, just after the first "<a>". The
    // target gets "hello" and all its remaining bytes are zeroed.
    EXPECT_EQ(ExtractBetweenMarkers(marked, "<a>", "</a>", target, 8), marked + 4);
    EXPECT_EQ(std::string(target, 8), std::string("hello\0\0\0", 8));
    char tooSmall[5] = "keep";
    // "hello" plus its terminator needs six bytes, so a five-byte target gives null and stays
    // untouched.
    EXPECT_EQ(ExtractBetweenMarkers(marked, "<a>", "</a>", tooSmall, 5), nullptr);
    EXPECT_STREQ(tooSmall, "keep");
    EXPECT_EQ(ExtractBetweenMarkers(marked, "<b>", "</a>", target, 8), nullptr);
    // A missing start marker or a missing end marker gives null.
    EXPECT_EQ(ExtractBetweenMarkers(marked, "</a>", "<c>", target, 8), nullptr);

    // A third argument of 0 compares without case and 1 with case. A text shorter than the prefix,
    // an empty prefix and a null text all give false.
    EXPECT_TRUE(StartsWith("HelloWorld", "hello", 0));
    EXPECT_FALSE(StartsWith("HelloWorld", "hello", 1));
    EXPECT_TRUE(StartsWith("HelloWorld", "Hello", 1));
    EXPECT_FALSE(StartsWith("He", "Hello", 0));
    EXPECT_FALSE(StartsWith("", "", 0));
    EXPECT_FALSE(StartsWith(nullptr, "a", 0));

    // Comparison ignores case over at most n characters and returns -1, 0 or 1. At six characters
    // X sorts before Y, and a string that ends early sorts first.
    EXPECT_EQ(CompareFirstChars("HelloX", "helloY", 5), 0);
    EXPECT_EQ(CompareFirstChars("HelloX", "helloY", 6), -1);
    EXPECT_EQ(CompareFirstChars("helloZ", "HELLOY", 6), 1);
    EXPECT_EQ(CompareFirstChars("ab", "abc", 5), -1);

    // The name is looked for in a 1035-byte block. Placed at 1023 it ends at the block's last
    // byte, and when it also appears at 5 the earlier offset is returned.
    std::vector<uint8_t> block(1035, 0);
    EXPECT_EQ(FindLibraryNameOffset(block.data()), -1);
    std::memcpy(block.data() + 1023, "Ostrynet.dll", 12);
    EXPECT_EQ(FindLibraryNameOffset(block.data()), 1023);
    std::memcpy(block.data() + 5, "Ostrynet.dll", 12);
    EXPECT_EQ(FindLibraryNameOffset(block.data()), 5);
}

}  // namespace
