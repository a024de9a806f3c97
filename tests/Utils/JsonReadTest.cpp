/*
 * Checks that the JsonRead helpers turn any Json::Value into each numeric type, a bool or a string
 * without throwing. It also checks that JsonMember and JsonElement give a null value wherever a
 * lookup cannot succeed, so lookups can be chained. The read expectations sit in one table with a
 * row per source value and a column per target type, and both tests walk it.
 */
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdint>
#include <limits>
#include <string>

#include "JsonRead.h"

namespace {

// Holds the expected results of reading `value` as each type, where `text` is what JsonReadString
// returns.
struct ReadCase {
    const char* name;
    Json::Value value;
    int32_t int32;
    uint32_t uint32;
    int64_t int64;
    uint64_t uint64;
    double real;
    bool boolean;
    const char* text;
};

// Builds an array from the given items, in order.
Json::Value Array(std::initializer_list<Json::Value> items) {
    Json::Value array(Json::arrayValue);
    for (const auto& item : items) array.append(item);
    return array;
}

// Builds an object holding the single member `key`.
Json::Value Object(const char* key, const Json::Value& member) {
    Json::Value object(Json::objectValue);
    object[key] = member;
    return object;
}

constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr uint64_t kUInt64Max = std::numeric_limits<uint64_t>::max();

const ReadCase kReads[] = {
    {"null", Json::Value(), 0, 0, 0, 0, 0.0, false, ""},
    {"int 5", Json::Value(5), 5, 5, 5, 5, 5.0, true, ""},
    {"int 0", Json::Value(0), 0, 0, 0, 0, 0.0, false, ""},
    {"int -1", Json::Value(-1), -1, 0, -1, 0, -1.0, true, ""},
    {"uint 2^32-1", Json::Value(Json::UInt(4294967295u)), 0, 4294967295u, 4294967295, 4294967295u, 4294967295.0,
     true, ""},
    {"int 2^31", Json::Value(Json::Int64(2147483648LL)), 0, 2147483648u, 2147483648LL, 2147483648u, 2147483648.0,
     true, ""},
    {"int64 min", Json::Value(Json::Int64(kInt64Min)), 0, 0, kInt64Min, 0, -9223372036854775808.0, true, ""},
    {"uint64 max", Json::Value(Json::UInt64(kUInt64Max)), 0, 0, 0, kUInt64Max, 18446744073709551615.0, true, ""},
    {"real 3.7", Json::Value(3.7), 3, 3, 3, 3, 3.7, true, ""},
    {"real -2.5", Json::Value(-2.5), -2, 0, -2, 0, -2.5, true, ""},
    {"real 0", Json::Value(0.0), 0, 0, 0, 0, 0.0, false, ""},
    {"real 2^31", Json::Value(2147483648.0), 0, 2147483648u, 2147483648LL, 2147483648u, 2147483648.0, true, ""},
    {"real 1e20", Json::Value(1e20), 0, 0, 0, 0, 1e20, true, ""},
    {"real 2^64", Json::Value(18446744073709551616.0), 0, 0, 0, 0, 18446744073709551616.0, true, ""},
    {"true", Json::Value(true), 1, 1, 1, 1, 1.0, true, "true"},
    {"false", Json::Value(false), 0, 0, 0, 0, 0.0, false, "false"},
    {"text 42", Json::Value("42"), 0, 0, 0, 0, 0.0, true, "42"},
    {"text empty", Json::Value(""), 0, 0, 0, 0, 0.0, false, ""},
    {"text false", Json::Value("false"), 0, 0, 0, 0, 0.0, true, "false"},
    {"array [1]", Array({1}), 0, 0, 0, 0, 0.0, true, ""},
    {"array []", Json::Value(Json::arrayValue), 0, 0, 0, 0, 0.0, false, ""},
    {"object {a:1}", Object("a", 1), 0, 0, 0, 0, 0.0, true, ""},
    {"object {}", Json::Value(Json::objectValue), 0, 0, 0, 0, 0.0, false, ""},
};

TEST(JsonReadTest, EveryTypeReadAsEveryOther) {
    for (const ReadCase& c : kReads) {
        // EXPECT_NO_THROW wraps the reads, so a conversion that throws fails that row's check and
        // names it.
        EXPECT_NO_THROW({
            EXPECT_EQ(JsonReadInt32(c.value), c.int32) << c.name;
            EXPECT_EQ(JsonReadUInt32(c.value), c.uint32) << c.name;
            EXPECT_EQ(JsonReadInt64(c.value), c.int64) << c.name;
            EXPECT_EQ(JsonReadUInt64(c.value), c.uint64) << c.name;
            EXPECT_DOUBLE_EQ(JsonReadDouble(c.value), c.real) << c.name;
            EXPECT_EQ(JsonReadBool(c.value), c.boolean) << c.name;
            EXPECT_EQ(JsonReadString(c.value), c.text) << c.name;
        }) << c.name;
    }
}

TEST(JsonReadTest, MembersAndElementsOfEveryType) {
    Json::Value root;
    Json::Reader reader;
    // The third argument false parses without collecting comments.
    ASSERT_TRUE(reader.parse(R"({"result":true,"params":{"n":7,"list":[1,"two"]},"id":"x"})", root, false));

    EXPECT_NO_THROW({
        EXPECT_EQ(JsonReadInt32(JsonMember(JsonMember(root, "params"), "n")), 7);
        const Json::Value& list = JsonMember(JsonMember(root, "params"), "list");
        EXPECT_EQ(JsonReadInt32(JsonElement(list, 0)), 1);
        EXPECT_EQ(JsonReadString(JsonElement(list, 1)), "two");
        EXPECT_TRUE(JsonElement(list, 2).isNull());
        EXPECT_TRUE(JsonMember(root, "missing").isNull());
        EXPECT_TRUE(JsonMember(root, nullptr).isNull());

        // A member of a non-object and an element of a non-array are null, whatever the type.
        for (const ReadCase& c : kReads) {
            // Objects are skipped because the table's object row really has a member "a".
            if (!c.value.isObject()) {
                EXPECT_TRUE(JsonMember(c.value, "a").isNull()) << c.name;
            }
            // Arrays are skipped because element 0 of the non-empty array exists.
            if (!c.value.isArray()) {
                EXPECT_TRUE(JsonElement(c.value, 0).isNull()) << c.name;
            }
        }
        EXPECT_TRUE(JsonMember(JsonMember(JsonMember(root, "id"), "deeper"), "still").isNull());
        EXPECT_EQ(JsonReadInt32(JsonMember(JsonMember(root, "result"), "x")), 0);
    });
}

}  // namespace
