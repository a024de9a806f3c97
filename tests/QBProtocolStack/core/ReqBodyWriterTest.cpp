/*
 * Checks the exact wire text CReqBodyWriter produces from Json::Value trees. Each table case
 * builds a fresh value. The parameterized test writes it into a string that already holds text,
 * then compares the result with the expected text plus one line feed. The cases pin down several
 * behaviours: integers at their type limits, reals with 16 significant digits and a signed
 * three-digit exponent, escaping of quote, backslash, slash and control letters, other bytes
 * passing through unchanged, text ending at a zero byte, and object keys sorted by byte value
 * whatever their insertion order. A last test shows that WriteValue appends while Write replaces
 * the buffer, so one writer can be used more than once.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "core/ReqBodyWriter.h"

namespace {

// One table row: the test name, a factory that builds the value when called so each run writes its
// own tree, and the expected text.
struct WriterCase {
    const char* name;
    std::function<Json::Value()> make;
    std::string expected;  // without the final line feed
};

// Builds an object from key/value pairs; the insertion order is irrelevant to the output because
// the writer sorts keys, and a repeated key keeps its last value.
Json::Value Object(std::initializer_list<std::pair<const char*, Json::Value>> members) {
    Json::Value object(Json::objectValue);
    for (const auto& [key, value] : members) object[key] = value;
    return object;
}

const WriterCase kCases[] = {
    {"null root", [] { return Json::Value(); }, "null"},
    {"booleans", [] { Json::Value a(Json::arrayValue); a.append(true); a.append(false); return a; },
     "[ true, false ]"},
    {"signed", [] { Json::Value a(Json::arrayValue); a.append(-1); a.append(0); a.append(INT32_MIN); return a; },
     "[ -1, 0, -2147483648 ]"},
    {"unsigned", [] { return Json::Value(Json::UInt(4294967295u)); }, "4294967295"},
    {"64-bit", [] {
         // Both 64-bit extremes must come out as full integers, not as reals: -9223372036854775808
         // and 18446744073709551615.
         Json::Value a(Json::arrayValue);
         a.append(Json::Int64(std::numeric_limits<int64_t>::min()));
         a.append(Json::UInt64(std::numeric_limits<uint64_t>::max()));
         return a;
     },
     "[ -9223372036854775808, 18446744073709551615 ]"},
    {"reals in fixed form", [] {
         Json::Value a(Json::arrayValue);
         // Every real keeps 16 significant digits with trailing zeros, and 0.0001 is still written
         // in fixed form.
         for (double d : {1.0, 0.5, 100.0, 2.5, -0.25, 0.0001}) a.append(d);
         return a;
     },
     "[ 1.000000000000000, 0.5000000000000000, 100.0000000000000, 2.500000000000000, -0.2500000000000000, "
     "0.0001000000000000000 ]"},
    {"reals with a three-digit exponent", [] {
         Json::Value a(Json::arrayValue);
         // From 1e16 up and from 1e-5 down the exponent form is used; 123456789012345678 rounds to
         // 16 digits as 1.234567890123457e+017.
         for (double d : {1e16, 1e-5, -1.5e-300, 123456789012345678.0, 1e300}) a.append(d);
         return a;
     },
     "[ 1.000000000000000e+016, 1.000000000000000e-005, -1.500000000000000e-300, 1.234567890123457e+017, "
     "1.000000000000000e+300 ]"},
    {"a float widened to double", [] { return Json::Value(static_cast<double>(0.1f)); }, "0.1000000014901161"},
    {"escaped bytes", [] { return Json::Value(std::string("q\" b\\ s/ \b\f\n\r\t")); },
     "\"q\\\" b\\\\ s\\/ \\b\\f\\n\\r\\t\""},
    {"other bytes unchanged", [] { return Json::Value(std::string("\x01\x1f\x7f\xc3\xa9 \xff")); },
     "\"\x01\x1f\x7f\xc3\xa9 \xff\""},
    {"a slash in a Base64 text", [] { return Object({{"password", "YWCffP70lCe/Ti9+"}}); },
     "{ \"password\" : \"YWRtaW46cHc\\/Pz4+\" }"},
    {"text ends at a zero byte", [] { return Json::Value(std::string("ab\0cd", 5)); }, "\"ab\""},
    {"keys in byte order", [] { return Object({{"b", 1}, {"a", 2}, {"B", 3}, {"\xc3\xa9", 4}, {"ab", 5}}); },
     "{ \"B\" : 3, \"a\" : 2, \"ab\" : 5, \"b\" : 1, \"\xc3\xa9\" : 4 }"},
    {"top-level order of a request", [] {
         // The keys come out as id, method, object, params, session, and the null params is still
         // written.
         return Object({{"session", Json::UInt(1)}, {"params", Json::Value()}, {"object", Json::UInt(7)},
                        {"method", "x.y"}, {"id", Json::UInt(5)}});
     },
     "{ \"id\" : 5, \"method\" : \"x.y\", \"object\" : 7, \"params\" : null, \"session\" : 1 }"},
    {"a key with an escape", [] { return Object({{"a/b", 1}}); }, "{ \"a\\/b\" : 1 }"},
    {"sparse array", [] { Json::Value a(Json::arrayValue); a[2] = "x"; return a; }, "[ null, null, \"x\" ]"},
    {"empty containers", [] { return Object({{"params", Json::Value(Json::objectValue)}, {"list", Json::Value(Json::arrayValue)}}); },
     "{ \"list\" : [  ], \"params\" : {  } }"},
    {"nested", [] {
         // Indexing a null root turns it into an object, and append turns names into an array.
         Json::Value root;
         root["params"]["names"].append("a");
         root["params"]["names"].append(Object({{"k", -3}}));
         return root;
     },
     "{ \"params\" : { \"names\" : [ \"a\", { \"k\" : -3 } ] } }"},
};

// Lets gtest show a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

class ReqBodyWriterTest : public ::testing::TestWithParam<WriterCase> {};

// The buffer starts non-empty so the check also proves Write replaces earlier content instead of
// appending to it.
TEST_P(ReqBodyWriterTest, WritesTheWireForm) {
    std::string out = "left over";
    CReqBodyWriter writer(out);
    EXPECT_TRUE(writer.Write(GetParam().make()));
    EXPECT_EQ(out, GetParam().expected + "\n");
}

// gtest names allow only letters, digits and underscores, so every other character becomes '_';
// for example, "64-bit" becomes "64_bit".
INSTANTIATE_TEST_SUITE_P(Cases, ReqBodyWriterTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(ReqBodyWriterTest, WriteValueAppendsWithoutLineFeedAndWriterIsReusable) {
    std::string out = "x=";
    CReqBodyWriter writer(out);
    // WriteValue appends to the existing "x=" and adds no line feed.
    writer.WriteValue(Json::Value(1));
    EXPECT_EQ(out, "x=1");
    // Two Writes in a row: the second replaces the first, leaving only "2\n".
    writer.Write(Json::Value("a"));
    writer.Write(Json::Value(2));
    EXPECT_EQ(out, "2\n");
}

}  // namespace
