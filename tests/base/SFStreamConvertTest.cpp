/*
 * Checks CSFStreamConvert, which keeps a multibyte copy and a wide copy of one text. Converting
 * from either form fills both copies, code pages 65001 and 0 both yield UTF-8, and malformed input
 * is replaced rather than rejected.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SFStreamConvert.h"

using SF_SOFT_BASE::CSFStreamConvert;

// A default object has null buffers, yet GetMultiByteString still returns an empty string.
TEST(SFStreamConvert, DefaultHoldsNoText) {
    CSFStreamConvert convert;
    EXPECT_EQ(convert.GetMultiByte(), nullptr);
    EXPECT_EQ(convert.GetWideChar(), nullptr);
    EXPECT_EQ(convert.GetMultiByteString(), "");
}

TEST(SFStreamConvert, CjkTextRoundTripsThroughUtf8InBothCodePages) {
    const wchar_t text[] = {0x4E2D, 0x6587, 0};  // two ideographs
    for (int codePage : {65001, 0}) {
        CSFStreamConvert toBytes(text, codePage);
        // Two characters of three UTF-8 bytes each give 6.
        ASSERT_EQ(std::strlen(toBytes.GetMultiByte()), 6u);
        EXPECT_EQ(toBytes.GetMultiByteString(), "\xE4\xB8\xAD\xE6\x96\x87");
        EXPECT_EQ(toBytes.GetWideString(), std::wstring(text));

        CSFStreamConvert back(toBytes.GetMultiByte(), codePage);
        EXPECT_EQ(back.GetWideString(), std::wstring(text));
        EXPECT_EQ(back.GetMultiByteString(), toBytes.GetMultiByteString());
    }
}

TEST(SFStreamConvert, FourByteCharacterAndEmptyText) {
    const wchar_t emoji[] = {0x1F600, L'a', 0};
    CSFStreamConvert convert(emoji, 65001);
    EXPECT_EQ(convert.GetMultiByteString(), "\xF0\x9F\x98\x80" "a");
    EXPECT_EQ(std::wstring(convert.MultiByteToWide(convert.GetMultiByteString().c_str(), 65001)), emoji);

    // Empty input gives non-null buffers that hold only a terminator, unlike the default state.
    convert.WideToMultiByte(L"", 65001);
    ASSERT_NE(convert.GetMultiByte(), nullptr);
    EXPECT_EQ(convert.GetMultiByte()[0], '\0');
    EXPECT_EQ(convert.GetWideChar()[0], L'\0');
    convert.MultiByteToWide("", 65001);
    EXPECT_EQ(convert.GetMultiByte()[0], '\0');
    EXPECT_EQ(convert.GetWideChar()[0], L'\0');
}

TEST(SFStreamConvert, InvalidUtf8BecomesReplacementCharacters) {
    struct Case {
        const char* bytes;
        std::wstring expected;
    };
    // Each malformed sequence becomes a single U+FFFD, so a truncated prefix counts once while two
    // separate invalid lead bytes count twice.
    const Case cases[] = {
        {"a\x80" "b", L"a\uFFFDb"},                 // stray continuation byte
        {"\xE4\xB8", L"\uFFFD"},                    // truncated at the end
        {"\xE4\xB8" "z", L"\uFFFDz"},               // truncated before a plain byte
        {"\xC0\xAF", L"\uFFFD"},                    // overlong '/'
        {"\xED\xA0\x80", L"\uFFFD"},                // encoded surrogate
        {"\xF4\x90\x80\x80", L"\uFFFD"},            // past U+10FFFF
        {"\xFF\xFE", L"\uFFFD\uFFFD"},              // bytes that never start a character
    };
    for (const Case& c : cases) {
        CSFStreamConvert convert(c.bytes, 65001);
        EXPECT_EQ(convert.GetWideString(), c.expected) << c.bytes;
        // The multibyte copy keeps the input bytes unchanged.
        EXPECT_STREQ(convert.GetMultiByte(), c.bytes);
    }
}

TEST(SFStreamConvert, UnencodableWideCharactersAndNullInput) {
    const wchar_t bad[] = {L'x', 0xD800, static_cast<wchar_t>(0x110000), 0};
    CSFStreamConvert convert(bad, 65001);
    // The lone surrogate and the value past the Unicode range each become the same three-byte
    // sequence.
    EXPECT_EQ(convert.GetMultiByteString(), "x\xEF\xBF\xBD\xEF\xBF\xBD");

    // Null input is treated like empty text, so neither copy is left null.
    convert.MultiByteToWide(static_cast<const char*>(nullptr), 65001);
    EXPECT_STREQ(convert.GetMultiByte(), "");
    EXPECT_EQ(convert.GetWideString(), L"");
}

TEST(SFStreamConvert, UnknownCodePageGivesEmptyConversion) {
    // An unsupported code page empties the multibyte copy while the wide text is kept.
    CSFStreamConvert convert(L"abc", 936);
    EXPECT_STREQ(convert.GetMultiByte(), "");
    EXPECT_EQ(convert.GetWideString(), L"abc");
}

TEST(SFStreamConvert, ClearDropsBothTexts) {
    CSFStreamConvert convert("abc", 65001);
    convert.Clear();
    EXPECT_EQ(convert.GetMultiByte(), nullptr);
    EXPECT_EQ(convert.GetWideChar(), nullptr);
}
