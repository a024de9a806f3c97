// The language table: lookup, fallback to the key, the rotating buffers, reloading.
#include "port/excel/WorkbookFixture.h"

#include "app/ConfigXMLPersistImp.h"
#include "app/LanguageTable.h"
#include "Main/app/ScopedLanguage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using workbook_test::TempDir;

namespace {

void WriteText(const std::string& path, const std::string& text) {
    // Binary and truncating, so the bytes land as given and a rewrite replaces the file's earlier
    // content completely.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::wstring Wide(const std::string& s) {
    // Widens byte by byte with no decoding, each char becoming one wchar_t of the same value.
    return std::wstring(s.begin(), s.end());  // ASCII folders only (mkdtemp)
}

// Each test gets its own temporary folder, so the language files of one test never reach another.
class Language : public ::testing::Test {
protected:
    CLanguageTable Table(int number = 0) {
        const std::wstring folder = Wide(m_dir.path());
        // The folder and number are captured by value, so the table keeps its own copies after
        // Table returns.
        return CLanguageTable([folder] { return folder; }, [number] { return number; });
    }
    std::string File(int number) const { return m_dir.path() + "/Lang_" + std::to_string(number) + ".xml"; }
    TempDir m_dir;
};

TEST_F(Language, TranslatesAndFallsBackToTheKey) {
    // The root's name does not matter and an X element is read like T; the comment and the entries
    // without a name or a value are skipped.
    WriteText(File(0),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Any>"
              "<!-- comments and incomplete entries are passed over -->"
              "<T name=\"About\" value=\"Info\"/><T name=\"Help\" value=\"First\"/>"
              "<T name=\"Help\" value=\"Second\"/><T name=\"NoValue\"/><T value=\"no name\"/>"
              "<X name=\"Close\" value=\"关闭\"/></Any>");
    CLanguageTable table = Table(0);
    EXPECT_STREQ(table.Translate(L"About"), L"Info");
    EXPECT_STREQ(table.Translate(L"Help"), L"Second");  // the later entry wins
    EXPECT_STREQ(table.Translate(L"Close"), L"关闭");
    EXPECT_STREQ(table.Translate(L"Not in the file"), L"Not in the file");
    // Its entry has no value, so it was skipped and the key comes back.
    EXPECT_STREQ(table.Translate(L"NoValue"), L"NoValue");
    EXPECT_STREQ(table.Translate(L""), L"");
    EXPECT_TRUE(table.IsLoaded());
}

TEST_F(Language, SixthLookupReusesTheFirstBuffer) {
    // No language file is written here, so each lookup returns its own key.
    CLanguageTable table = Table(0);
    const wchar_t* results[6];
    const wchar_t* keys[6] = {L"one", L"two", L"three", L"four", L"five", L"six"};
    for (int i = 0; i < 6; ++i) results[i] = table.Translate(keys[i]);
    // Only the first five pointers, which must all differ: five buffers rotate.
    std::set<const wchar_t*> distinct(results, results + 5);
    EXPECT_EQ(distinct.size(), 5u);
    EXPECT_EQ(results[5], results[0]);
    // The sixth lookup overwrote the first buffer, so the first pointer now reads "six".
    EXPECT_STREQ(results[0], L"six");
    EXPECT_STREQ(results[1], L"two");  // five results stay valid together
    EXPECT_STREQ(results[4], L"five");
}

TEST_F(Language, RetriesUntilAFileLoadsThenKeepsIt) {
    // Nothing exists for number 1 yet, so the lookup falls back to the key and the table stays
    // unloaded.
    CLanguageTable table = Table(1);
    EXPECT_STREQ(table.Translate(L"Help"), L"Help");
    EXPECT_FALSE(table.IsLoaded());
    // Unclosed root, so the XML fails to parse and the next lookup tries again.
    WriteText(File(1), "<L><T name=\"Help\" value=\"帮助\"/>");  // broken: still not loaded
    EXPECT_STREQ(table.Translate(L"Help"), L"Help");
    EXPECT_FALSE(table.IsLoaded());
    WriteText(File(1), "<L><T name=\"Help\" value=\"帮助\"/></L>");
    EXPECT_STREQ(table.Translate(L"Help"), L"帮助");
    WriteText(File(1), "<L><T name=\"Help\" value=\"changed\"/></L>");
    EXPECT_STREQ(table.Translate(L"Help"), L"帮助");  // loaded once per process
}

TEST_F(Language, OverlongTextsAreCutAndTerminated) {
    const std::string longValue(3000, 'v');
    WriteText(File(0), "<L><T name=\"long\" value=\"" + longValue + "\"/></L>");
    CLanguageTable table = Table(0);
    const wchar_t* text = table.Translate(L"long");
    // Buffers of 1024 wide characters: 3000 characters come back as 1023 plus the terminator.
    EXPECT_EQ(std::wcslen(text), 1023u);
    const std::wstring longKey(1024, L'k');
    // A key with no entry falls back to itself and is cut to the same 1023 characters.
    EXPECT_EQ(std::wstring(table.Translate(longKey.c_str())), longKey.substr(0, 1023));
}

TEST_F(Language, ProcessTableFollowsTheLanguageNumber) {
    WriteText(File(1), "<L><T name=\"About\" value=\"关于\"/></L>");
    WriteText(File(0), "<L><T name=\"About\" value=\"About us\"/></L>");
    // Sets the process table's folder and number 1 for this test.
    const ScopedLanguage language(m_dir.path(), 1);
    EXPECT_STREQ(TranslateText(L"About"), L"关于");
    LanguageNumber = 0;
    // Setting the number alone is not enough once the table has loaded; the reset rebuilds it from
    // the folder with number 0.
    ResetLanguageTableForTest(Wide(m_dir.path()));
    EXPECT_STREQ(TranslateText(L"About"), L"About us");
}

}  // namespace

#include "app/ErrorTextTable.h"

#include <tinyxml2.h>

#include <map>

namespace {

// name -> value of a shipped language file; fails on a duplicated name.
std::map<std::string, std::string> ShippedEntries(int number) {
    // The files are installed next to the executables, this test's included.
    const std::wstring folder = GetExecutableFolder();
    const std::string file =
        std::string(folder.begin(), folder.end()) + "/Lang_" + std::to_string(number) + ".xml";
    tinyxml2::XMLDocument document;
    // EXPECT rather than ASSERT: a failed load leaves no root, and the empty map returned is
    // caught by the caller's emptiness check.
    EXPECT_EQ(document.LoadFile(file.c_str()), tinyxml2::XML_SUCCESS) << file;
    std::map<std::string, std::string> entries;
    if (!document.RootElement()) return entries;
    for (auto* e = document.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* name = e->Attribute("name");
        const char* value = e->Attribute("value");
        // An entry without a name or value, or with an empty value, is reported; the next line
        // only skips the missing ones.
        EXPECT_TRUE(name && value && *value);
        if (!name || !value) continue;
        // emplace's second member is false when the name is already in the map.
        EXPECT_TRUE(entries.emplace(name, value).second) << "twice: " << name;
    }
    return entries;
}

std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; *text; ++text) {
        // The keys of the result texts are ASCII.
        EXPECT_LT(*text, 0x80);
        out += static_cast<char>(*text);
    }
    return out;
}

TEST(LanguageFiles, BothLanguagesCarryTheSameKeysAndEveryResultText) {
    const auto english = ShippedEntries(0);
    const auto chinese = ShippedEntries(1);
    ASSERT_FALSE(english.empty());
    std::set<std::string> englishKeys, chineseKeys;
    for (auto& [k, v] : english) englishKeys.insert(k);
    for (auto& [k, v] : chinese) chineseKeys.insert(k);
    EXPECT_EQ(englishKeys, chineseKeys);

    std::vector<std::string> needed = {"Success", "Setting Success", "Config compression error: ",
                                       ", Config smart encode error: ", ",Reboot failed", "Attention",
                                       "This excel file has been opend,please save as anthor file.",
                                       "upgread done,please check excel.", "ProductName", "Help", "About"};
    // Every key of ErrorTextTable must exist in both files as well.
    for (const auto& row : ErrorTextTable) needed.push_back(Narrow(row));
    for (const std::string& key : needed) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(english.count(key));
        ASSERT_TRUE(chinese.count(key));
        // Every result text reads as Chinese in the Chinese file.
        const std::string& zh = chinese.at(key);
        // The product name is exempt from the Chinese check.
        if (key != "ProductName") {
            // A UTF-8 byte of 0xE0 or more starts a three-byte sequence, which the Chinese
            // characters use and ASCII never does.
            EXPECT_TRUE(std::any_of(zh.begin(), zh.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE0; }))
                << zh;
        }
    }
    // The English file reads as English, without the keys' slips.
    EXPECT_EQ(english.at("acount locked"), "Account locked");
    // Both the key and its English value are compared, so a slip in either shows.
    EXPECT_EQ(english.at("upgread done,please check excel."), "Upgrade done, please check the workbook.");
}

}  // namespace
