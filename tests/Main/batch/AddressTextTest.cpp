// The network client library's error texts and the IPv4/IPv6 text helpers.
#include "batch/AddressText.h"
#include "app/LanguageTable.h"
#include "Main/app/ScopedLanguage.h"
#include "app/SdkErrorText.h"

#include "port/excel/WorkbookFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using workbook_test::TempDir;

namespace {

// SdkErrorText looks codes up in the language table; Lang_1.xml replaces two texts, codes without
// a translation keep their English text, and unknown codes, 0 included, get the translated prefix
// followed by 0x and eight uppercase hex digits.
TEST(SdkErrorTexts, KnownCodesAndTheRest) {
    TempDir dir;
    std::ofstream(dir.path() + "/Lang_1.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n"
           "<T name=\"account is being used\" value=\"KONTO BELEGT\"/>\n"
           "<T name=\"unknow error, code:\" value=\"UNBEKANNT:\"/>\n</Language>\n";
    // The table stays switched until the end of the test, and the shipped table is restored
    // afterwards.
    const ScopedLanguage language(dir.path(), 1);
    const struct {
        unsigned code;
        const wchar_t* text;
    } cases[] = {
        {0x80000098, L"KONTO BELEGT"},
        {0x12345678, L"UNBEKANNT: 0x12345678"},
        {0x0000ABCD, L"UNBEKANNT: 0x0000ABCD"},
        {0x80000002, L"network error, maybe timeout"},
        {0x8000006C, L"network error, maybe timeout"},
        {0x80000097, L"password error"},
        {0x80000093, L"user not exist"},
        {0x8000006B, L"login time out"},
        {0x80000068, L"acount locked"},
        {0x80000056, L"password error,it has exceeded the limit number of times"},
        {100, L"Allocate memory failed"},
        {0, L"UNBEKANNT: 0x00000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(SdkErrorText(c.code), c.text) << std::hex << c.code;
}

// Both value helpers return -1 for non-digits, and the hex helper accepts either letter case.
TEST(AddressText, DigitHelpers) {
    EXPECT_TRUE(IsHexDigitChar('f') && IsHexDigitChar('A') && IsHexDigitChar('9'));
    EXPECT_FALSE(IsHexDigitChar('g') || IsHexDigitChar(':'));
    EXPECT_TRUE(IsDecimalDigitChar('0') && !IsDecimalDigitChar('a'));
    EXPECT_EQ(DecimalDigitValue('7'), 7);
    EXPECT_EQ(DecimalDigitValue('x'), -1);
    EXPECT_EQ(HexDigitValue('c'), 12);
    EXPECT_EQ(HexDigitValue('C'), 12);
    EXPECT_EQ(HexDigitValue('-'), -1);
}

TEST(AddressText, IPv4Texts) {
    uint8_t b[4] = {};
    // Leading zeros are allowed within three digits: 010 gives 10.
    EXPECT_TRUE(ParseIPv4Text("010.1.1.255", b));
    EXPECT_EQ(b[0], 10);
    EXPECT_EQ(b[3], 255);
    for (const char* bad : {"1.2.3", "1.2.3.4.", "1..2.3", "1.2.3.256", "", "a.b.c.d", " 1.2.3.4"})
        EXPECT_FALSE(IsIPv4Text(bad)) << bad;
    // A 300-character run of digits is rejected rather than read.
    EXPECT_FALSE(IsIPv4Text(std::string(300, '1').c_str()));

    EXPECT_TRUE(IsIPv4AddressText("192.168.1.0"));
    EXPECT_TRUE(IsIPv4AddressText("192.168.1.255"));
    // Host text rejects addresses ending in .0 or .255, which plain address text accepts.
    EXPECT_FALSE(IsIPv4HostText("192.168.1.0"));
    EXPECT_FALSE(IsIPv4HostText("192.168.1.255"));
    EXPECT_TRUE(IsIPv4HostText("192.168.1.1"));
    EXPECT_TRUE(IsIPv4HostText("192.168.1.254"));
    for (const char* bad : {"1.2.3.4x", "1.2.3", "256.1.1.1", "1.2.3.-1", "1.2.3.4 "})
        EXPECT_FALSE(IsIPv4AddressText(bad)) << bad;
}

TEST(AddressText, IPv6TextsAndMappedAddresses) {
    uint8_t a[16] = {};
    // Bytes are stored in network order: 2001:DB8 becomes 0x20 0x01 0x0D 0xB8.
    ASSERT_TRUE(ParseIPv6Text("2001:DB8::1", a));
    EXPECT_EQ(a[0], 0x20);
    EXPECT_EQ(a[3], 0xb8);
    EXPECT_EQ(a[15], 1);
    ASSERT_TRUE(ParseIPv6Text("::ffff:192.168.1.2", a));
    EXPECT_TRUE(IsV4MappedV6(a) == false);  // the IPv4 bytes were copied to the front too
    EXPECT_EQ(a[0], 192);
    EXPECT_EQ(a[3], 2);
    EXPECT_EQ(a[12], 192);
    for (const char* bad : {"1::2::3", "12345::", "1:2:3:4:5:6:7:8:9", "g::1", ""}) EXPECT_FALSE(IsIPv6Text(bad)) << bad;

    // A mapped address is ten zero bytes, then FF FF, then the four IPv4 bytes; v4 holds them in
    // memory in that same order, with 10 first.
    uint8_t mapped[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 10, 0, 0, 1};
    EXPECT_TRUE(IsV4MappedV6(mapped));
    uint32_t v4 = 0;
    ASSERT_TRUE(GetV4FromMappedV6(mapped, &v4));
    const uint8_t* v4bytes = reinterpret_cast<const uint8_t*>(&v4);
    EXPECT_EQ(v4bytes[0], 10);
    EXPECT_EQ(v4bytes[3], 1);
    // Clearing byte 10 breaks the FF FF marker, so the extraction fails.
    mapped[10] = 0;
    EXPECT_FALSE(GetV4FromMappedV6(mapped, &v4));
}

TEST(AddressText, PrefixesAndTheirTextForm) {
    uint8_t a[16], m[16];
    // A /10 mask has eight full bits (FF), then two more (C0), then zeros.
    ASSERT_TRUE(ParseIPv6Prefix("FE80::/10", a, m));
    EXPECT_EQ(a[0], 0xfe);
    EXPECT_EQ(m[0], 0xFF);
    EXPECT_EQ(m[1], 0xC0);
    EXPECT_EQ(m[2], 0);
    // A prefix over 128 bits, or one whose address ends in a dotted IPv4 part, is rejected.
    EXPECT_FALSE(ParseIPv6Prefix("fe80::/129", a, m));
    EXPECT_FALSE(ParseIPv6Prefix("::ffff:1.2.3.4/96", a, m));

    // Every group is written as four lowercase hex digits; as the last case shows, the :: replaces
    // the first run of zero groups, not the longest one.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"2001:db8::1/64", "2001:0db8::0001/64"},
        {"fe80::/10", "fe80::/10"},
        {"::/0", "::/0"},
        {"::1/128", "::0001/128"},
        {"1:0:2::/100", "0001::0002:0000:0000:0000:0000:0000/100"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ParseIPv6Prefix(c.in, a, m)) << c.in;
        char text[64];
        ASSERT_TRUE(FormatIPv6Text(a, m, text, sizeof text));
        EXPECT_STREQ(text, c.out);
    }
    ASSERT_TRUE(ParseIPv6Text("1:2:3:4:5:6:7:8", a));
    char text[64];
    ASSERT_TRUE(FormatIPv6Text(a, nullptr, text, sizeof text));
    EXPECT_STREQ(text, "0001:0002:0003:0004:0005:0006:0007:0008");
    EXPECT_FALSE(FormatIPv6Text(a, nullptr, text, 39));  // 39 characters need 40 bytes
    EXPECT_TRUE(FormatIPv6Text(a, nullptr, text, 40));
}

}  // namespace
