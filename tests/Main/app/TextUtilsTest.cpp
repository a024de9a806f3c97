// Digit, address and password helpers.
#include "app/EventSignalGuard.h"
#include "app/TextUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

namespace {

// ParseDigits reads at most count leading decimal digits; a ten-digit input with a count of 9
// gives 123456789 and returns 1, while shorter runs return 0.
TEST(ParseDigits, LeadingDigitsUpToCount) {
    int value = -1;
    EXPECT_EQ(ParseDigits(L"12ab", &value, 9), 0);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(ParseDigits(L"1234567890", &value, 9), 1);
    EXPECT_EQ(value, 123456789);
    value = -1;
    EXPECT_EQ(ParseDigits(L"", &value, 9), 0);
    EXPECT_EQ(ParseDigits(L"x1", &value, 9), 0);
    EXPECT_EQ(value, -1);  // untouched
    // Leading zeros are read as digits but do not change the value: "0008" gives 8.
    EXPECT_EQ(ParseDigits2(L"0008", &value, 9), 1);
    EXPECT_EQ(value, 8);
}

TEST(ParseIPv4, ExactlyFourNumbersUpTo255) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t value;
    } cases[] = {
        {"10.0.0.1", true, 0x0A000001},        {"255.255.255.255", true, 0xFFFFFFFF},
        {"0.0.0.0", true, 0},                  {"192.168.1.10", true, 0xC0A8010A},
        {"010.1.1.255", true, 0x0A0101FF},     {"1.2.3", false, 0},
        {"1.2.3.4.5", false, 0},               {"1.2.3.256", false, 0},
        {"1..2.3", false, 0},                  {"1.2.3.4.", false, 0},
        {".1.2.3", false, 0},                  {"1.2.3.4 ", false, 0},
        {" 1.2.3.4", false, 0},                {"1.2.3.-4", false, 0},
        {"1.2.3.0004", false, 0},              {"a.b.c.d", false, 0},
        {"", false, 0},                        {"1.2.3.4x", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = ParseIPv4(c.text);
        // ASSERT ends the test on a wrong verdict, and the ok check keeps an empty optional from
        // being dereferenced.
        ASSERT_EQ(value.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*value, c.value);
        }
    }
}

TEST(IsSameSubnet, AddressMaskAndGateway) {
    struct Case {
        const char *address, *mask, *gateway;
        int expected;
    } cases[] = {
        {"192.168.1.10", "255.255.255.0", "192.168.1.1", 1},
        {"192.168.1.10", "255.255.255.0", "192.168.2.1", 0},
        {"192.168.1.10", "255.255.255.255", "192.168.1.1", 0},
        {"192.168.1.10", "255.255.255.255", "192.168.1.10", 1},  // a /32 mask is usable
        {"10.1.2.3", "255.0.0.0", "10.200.0.1", 1},
        {"10.1.2.3", "0.0.0.0", "172.16.0.1", 1},
        {"192.168.1.10", "255.255.255.0", "192.168.1.1.5", 0},
        {"192.168.1.300", "255.255.255.0", "192.168.1.1", 0},
        {"", "255.255.255.0", "192.168.1.1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " " + c.mask + " " + c.gateway);
        EXPECT_EQ(IsSameSubnet(c.address, c.mask, c.gateway), c.expected);
    }
}

// A password needs characters from two of these groups: letters, digits and other printable ASCII
// symbols; space, colon, semicolon, ampersand, quotes, control characters and non-ASCII characters
// all give 0.
TEST(IsValidDevicePassword, TwoClassesOfAsciiCharacters) {
    struct Case {
        const wchar_t* text;
        int expected;
    } cases[] = {
        {L"abcdef12", 1}, {L"abcdefgh", 0},  {L"12345678", 0},   {L"abc!defg", 1},  {L"123!456", 1},
        {L"!@#$%^*", 0},  {L"abc def1", 0},  {L"abc:def1", 0},   {L"abc;def1", 0},  {L"abc&def1", 0},
        {L"abc'def1", 0}, {L"abc\"def1", 0}, {L"Ab1~", 1},       {L"abcdéf12", 0},  {L"密码abc123", 0},
        {L"abc\x1F600" L"12", 0},            {L"abc\tdef1", 0},  {L"\xFF21\xFF22" L"12", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        EXPECT_EQ(IsValidDevicePassword(c.text, static_cast<int>(std::wcslen(c.text))), c.expected);
    }
    // A length of zero or below, or a null pointer, gives 0 without reading any text.
    EXPECT_EQ(IsValidDevicePassword(L"abc123", 0), 0);
    EXPECT_EQ(IsValidDevicePassword(L"abc123", -1), 0);
    EXPECT_EQ(IsValidDevicePassword(L"abc123xyz", 4), 1);  // only the given length counts
    EXPECT_EQ(IsValidDevicePassword(nullptr, 4), 0);
}

TEST(AddressHelpers, RangesSumsAndNumbers) {
    char out[64 * 4] = {};
    EXPECT_EQ(MakeAddressRange("10.0.0.254", 4, out), 1);
    EXPECT_STREQ(out, "10.0.0.254");
    EXPECT_STREQ(out + 64, "10.0.0.255");
    EXPECT_STREQ(out + 128, "10.0.1.0");
    EXPECT_STREQ(out + 192, "10.0.1.1");
    char stop[64 * 3];
    std::memset(stop, 'x', sizeof stop);
    MakeAddressRange("255.255.255.255", 3, stop);
    EXPECT_EQ(stop[64], 'x');  // ends before the first number passes 255

    char sum[64];
    AddToAddress("10.0.0.250", 10, sum, 0);
    EXPECT_STREQ(sum, "10.0.1.5");  // 260 carries 260 / 255 and keeps 260 % 255
    // With a last argument of 1, the output is the address unchanged.
    AddToAddress("10.0.0.250", 10, sum, 1);
    EXPECT_STREQ(sum, "10.0.0.250");
    // 255 + 300 = 555 leaves 45 and carries 2, 257 leaves 2 and carries 1, and 256 leaves 1 and
    // carries 1, while the first number stays 255.
    AddToAddress("255.255.255.255", 300, sum, 0);
    EXPECT_STREQ(sum, "255.1.2.45");

    EXPECT_EQ(DottedToNumber("1.2.3.4"), 0x01020304);
    // The result is a signed int, so an address of all ones reads as -1.
    EXPECT_EQ(DottedToNumber("255.255.255.255"), -1);
}

TEST(TextHelpers, NamesMacsHexDatesAndPaths) {
    EXPECT_TRUE(IsValidName("cam-01.lab_2"));
    EXPECT_FALSE(IsValidName(""));
    EXPECT_FALSE(IsValidName("cam 1"));
    EXPECT_EQ(IsWordChars("ab_9", 4), 1);
    EXPECT_EQ(IsWordChars("ab-9", 4), 0);
    EXPECT_EQ(IsValidMac("00:1A:2B:3C:4D:5E"), 1);
    EXPECT_EQ(IsValidMac("001A2B3C4D5E"), 0);
    EXPECT_EQ(IsValidMac("zz:zz:zz:zz:zz:zz"), 1);
    EXPECT_EQ(IsValidMac("00:1A:2B:3C:4D:5E:"), 0);

    char hex[16] = {};
    // Each byte becomes two lowercase hex digits; HexDecode reverses this and also accepts
    // uppercase digits, as AF shows.
    HexEncode("abc", hex);
    EXPECT_STREQ(hex, "616263");
    char bytes[8] = {};
    HexDecode("616263", bytes);
    EXPECT_STREQ(bytes, "abc");
    HexDecode("AF", bytes);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xAF);

    // The dates are {year, month, 0, day}; 2000 is a leap year because it divides by 400, and 1900
    // is not because it divides by 100 but not by 400.
    const uint16_t leap2000[4] = {2000, 2, 0, 29}, leap1900[4] = {1900, 2, 0, 29}, april31[4] = {2021, 4, 0, 31},
                   month13[4] = {2021, 13, 0, 1};
    EXPECT_TRUE(IsValidDate(leap2000).valid);
    EXPECT_TRUE(IsValidDate(leap2000).leap);
    EXPECT_FALSE(IsValidDate(leap1900).valid);
    EXPECT_FALSE(IsValidDate(april31).valid);
    EXPECT_FALSE(IsValidDate(month13).valid);

    std::string text = "abc-Zé";
    // The return value is the byte count, 7, because é takes two UTF-8 bytes; only the ASCII
    // letters are changed.
    EXPECT_EQ(ToUpperAscii(text), 7);
    EXPECT_EQ(text, "ABC-Zé");
    EXPECT_EQ(GetFileName("/a/b/c.bin"), "c.bin");
    EXPECT_EQ(GetFileName("c.bin"), "c.bin");
    // The last path component is replaced by Resources.
    EXPECT_EQ(GetResourcesDir(L"/opt/tool/bin/gravlin"), "/opt/tool/bin/Resources");
    EXPECT_EQ(GetResourcesDirW(L"/opt/工具/x"), L"/opt/工具/Resources");

    int32_t flags[2] = {0, 0};
    uint32_t index = 5;
    // SetFlag returns 1; TestFlag and ClearFlag map the same index to the same bit.
    EXPECT_EQ(SetFlag(flags, &index), 1u);
    EXPECT_TRUE(TestFlag(flags, &index));
    EXPECT_EQ(flags[1], 2);  // bit 5 mod 4 of the word at byte 4
    ClearFlag(flags, &index);
    EXPECT_FALSE(TestFlag(flags, &index));

    wchar_t number[64];
    FormatInt(-42, number);
    EXPECT_STREQ(number, L"-42");
    char copy[4];
    // The size 4 allows only four bytes, so memcmp compares those without relying on a terminator.
    SafeCopy(copy, 4, "abcdef");
    EXPECT_EQ(std::memcmp(copy, "abcd", 4), 0);
}

}  // namespace

namespace {

// The guard sets the event when its scope ends, and only if the event still exists: Wait(0) gives
// 258 inside the scope and 0 after it.
TEST(EventSignalGuard, SetsALivingEventOnlyWhenLeft) {
    auto event = std::make_shared<SF_SOFT_BASE::CSFEvent>();
    ASSERT_EQ(event->Create(0, 1), 1);
    {
        EventSignalGuard guard(event);
        EXPECT_EQ(event->Wait(0), 258);
    }
    EXPECT_EQ(event->Wait(0), 0);
    std::weak_ptr<SF_SOFT_BASE::CSFEvent> gone;
    {
        auto temporary = std::make_shared<SF_SOFT_BASE::CSFEvent>();
        gone = temporary;
        EventSignalGuard guard(gone);
        // The only owner is gone before the guard ends, so the guard finds nothing to set.
        temporary.reset();
    }  // nothing to set, nothing breaks
    EXPECT_TRUE(gone.expired());
}

}  // namespace
