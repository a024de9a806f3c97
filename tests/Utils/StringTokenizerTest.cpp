/*
 * Drives CStringTokenizer through a table of delimiter, trim and text cases. It then checks the
 * reading cursor, the fallback text for indexes without a token, when a new delimiter takes effect
 * and how tokens turn into integers. Reading past the last token returns the fallback text rather
 * than failing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StringTokenizer.h"

namespace {

// The text a default-constructed tokenizer returns for an index that has no token.
const std::string kDefaultFallback = "Access Violation! Possibly a fatal error, check your code.";

struct SplitCase {
    const char* delimiter;
    bool trim;
    std::string text;
    bool split;
    std::vector<std::string> tokens;
};

// Empty fields, even at either end, yield empty tokens, and trimming strips spaces, tabs, CR and
// LF. A lone "&" is not the "&&" delimiter, and an empty text or empty delimiter fails with no
// tokens.
const SplitCase kSplits[] = {
    {":", true, "a:b", true, {"a", "b"}},
    {":", true, "a::b", true, {"a", "", "b"}},
    {":", true, ":a", true, {"", "a"}},
    {":", true, "a:b:", true, {"a", "b", ""}},
    {":", true, ":", true, {"", ""}},
    {":", true, " a : b ", true, {"a", "b"}},
    {":", true, "\ta\r\n:\n b", true, {"a", "b"}},
    {":", false, " a : b", true, {" a ", " b"}},
    {":", true, "abc", true, {"abc"}},
    {"::", true, "a::b::", true, {"a", "b", ""}},
    {"&&", true, "x&&y&z&&", true, {"x", "y&z", ""}},
    {".", true, "configManager.getConfig", true, {"configManager", "getConfig"}},
    {":", true, "", false, {}},
    {"", true, "a:b", false, {}},
};

TEST(StringTokenizerTest, SplitTable) {
    for (const SplitCase& c : kSplits) {
        CStringTokenizer tokenizer;
        tokenizer.SetDelimiter(c.delimiter);
        tokenizer.SetTrim(c.trim);
        EXPECT_EQ(tokenizer.SetString(c.text), c.split) << "[" << c.text << "]";
        ASSERT_EQ(tokenizer.GetCount(), c.tokens.size()) << "[" << c.text << "]";
        for (size_t i = 0; i < c.tokens.size(); ++i) {
            EXPECT_EQ(tokenizer.GetToken(int32_t(i)), c.tokens[i]) << "[" << c.text << "] token " << i;
        }
        EXPECT_EQ(tokenizer.GetToken(int32_t(c.tokens.size())), kDefaultFallback);
    }
}

TEST(StringTokenizerTest, RunningReadsAndFallbacks) {
    CStringTokenizer fresh;
    EXPECT_EQ(fresh.GetCount(), 0u);
    EXPECT_EQ(fresh.GetToken(0), kDefaultFallback);

    CStringTokenizer tokenizer;
    tokenizer.SetString("x:y");
    // An index of -1 reads the token at the cursor and advances it.
    EXPECT_EQ(tokenizer.GetToken(-1), "x");
    EXPECT_EQ(tokenizer.GetToken(-1), "y");
    EXPECT_EQ(tokenizer.GetToken(-1), kDefaultFallback);
    // Reading by index moves the cursor to the next index.
    EXPECT_EQ(tokenizer.GetToken(0), "x");
    EXPECT_EQ(tokenizer.GetToken(-1), "y");
    EXPECT_EQ(tokenizer.GetToken(INT32_MAX), kDefaultFallback);

    // A tokenizer made with text and delimiter falls back to the empty text.
    CStringTokenizer made("1,2", ",");
    EXPECT_EQ(made.GetCount(), 2u);
    EXPECT_EQ(made.GetToken(2), "");
}

TEST(StringTokenizerTest, DelimiterChangesAtTheNextSplitOnly) {
    CStringTokenizer tokenizer;
    tokenizer.SetString("a:b,c");
    // The delimiter is stored at once, but the earlier split stands until SetString runs again.
    tokenizer.SetDelimiter(",");
    EXPECT_EQ(tokenizer.GetDelimiter(), ",");
    ASSERT_EQ(tokenizer.GetCount(), 2u);
    EXPECT_EQ(tokenizer.GetToken(1), "b,c");
    tokenizer.SetString("a:b,c");
    ASSERT_EQ(tokenizer.GetCount(), 2u);
    EXPECT_EQ(tokenizer.GetToken(0), "a:b");
    EXPECT_EQ(tokenizer.GetToken(-1), "c");
}

TEST(StringTokenizerTest, TokenIntegers) {
    CStringTokenizer tokenizer;
    tokenizer.SetString("42: -7 :+3x:abc::99999999999:-99999999999");
    // Leading digits are read, so "+3x" gives 3, and a token with none gives 0. Values beyond 32
    // bits clamp to INT32_MAX or INT32_MIN, and index 7, past the seven tokens, gives 0.
    const int32_t expected[] = {42, -7, 3, 0, 0, INT32_MAX, INT32_MIN, 0};
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(tokenizer.GetTokenInt(i), expected[i]) << i;
}

}  // namespace
