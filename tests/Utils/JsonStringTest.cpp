/*
 * Checks copying a JSON string into a fixed char buffer, with and without conversion, and storing
 * C text into a Json::Value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "JsonString.h"

namespace {

TEST(JsonStringTest, GetCopiesOnlyStringsWithinTheBuffer) {
    char buffer[8];
    memset(buffer, 'x', sizeof buffer);
    EXPECT_FALSE(GetJsonString(Json::Value(5), buffer, sizeof buffer, false));
    // A non-string value returns false but still zeroes the whole buffer.
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(8, '\0'));

    for (bool convert : {false, true}) {
        memset(buffer, 'x', sizeof buffer);
        EXPECT_TRUE(GetJsonString(Json::Value("0123456789"), buffer, sizeof buffer, convert));
        // Ten characters in eight bytes keep the first seven and a terminator, and the call
        // returns true either way.
        EXPECT_STREQ(buffer, "0123456") << convert;
    }
    // A cut never leaves half a character behind when converting.
    EXPECT_TRUE(GetJsonString(Json::Value("abcde\xE4\xB8\xAD"), buffer, sizeof buffer, true));
    EXPECT_STREQ(buffer, "abcde");

    memset(buffer, 'x', sizeof buffer);
    // A null value is not a string, yet unlike GetJsonString on a number it leaves the buffer
    // alone.
    GetJsonAnsiString(Json::Value(), buffer, sizeof buffer);
    EXPECT_EQ(buffer[0], 'x') << "a null value leaves the buffer alone";
    GetJsonAnsiString(Json::Value("ok"), buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "ok");
}

TEST(JsonStringTest, SetReplacesTheValue) {
    Json::Value value(42);
    // A null text returns false and leaves the value as it was.
    EXPECT_FALSE(SetJsonString(value, nullptr, false));
    EXPECT_EQ(value, Json::Value(42));
    EXPECT_TRUE(SetJsonString(value, "plain", false));
    EXPECT_EQ(value, Json::Value("plain"));
    // The multibyte text is stored byte for byte.
    EXPECT_TRUE(SetJsonAnsiString(value, "\xE4\xB8\xAD\xE6\x96\x87"));
    EXPECT_EQ(value, Json::Value("\xE4\xB8\xAD\xE6\x96\x87"));
    EXPECT_TRUE(SetJsonAnsiString(value, ""));
    EXPECT_EQ(value, Json::Value(""));
}

}  // namespace
