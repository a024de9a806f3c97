// Settings: reading config.xml into the record, defaults, clamping, and Save read back.
#include "port/excel/WorkbookFixture.h"

#include "app/ConfigXMLPersistImp.h"
#include "app/LanguageTable.h"
#include "app/UIConfig.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

using workbook_test::TempDir;

namespace {

// Truncates the file and writes the bytes as given, so each case starts from exactly this text.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Settings : public ::testing::Test {
protected:
    std::string File() const { return m_dir.path() + "/config.xml"; }
    // A fresh record loaded from the file.
    std::unique_ptr<CUIConfig> Load() {
        // Each call builds a new record bound to the file with an XML store, so nothing read
        // earlier carries over.
        auto config = std::make_unique<CUIConfig>(File());
        config->SetPersistent(std::make_unique<CConfigXMLPersistImp>("", File()));
        config->Load();
        return config;
    }
    // The values the record holds when nothing usable is read.
    void ExpectDefaults(const CUIConfig& c) {
        EXPECT_EQ(c.m_nLanguage, 0);
        EXPECT_EQ(c.m_nPort, 37777);
        EXPECT_EQ(c.m_nUpdateTimeoutMinute, 20);
        EXPECT_EQ(c.m_nUpdateWaittimeSec, 30);
        EXPECT_FALSE(c.m_bSearchByIp);
        EXPECT_EQ(c.m_strUser, L"");
    }
    TempDir m_dir;
};

TEST_F(Settings, ReadsTheValuesOfTheFile) {
    // The root element's name is not checked; only the UIConfig section and the value attributes
    // of its elements count.
    WriteText(File(),
              "<Anything><UIConfig>"
              "<Language value=\"1\"/><Port value=\"8000\"/><User value=\"\"/>"
              "<LoginIp value=\"10.0.0.1\"/><SearchByIp value=\"YES\"/><SearchBoadcast value=\"False\"/>"
              "<nUpdateWaittime_Sec value=\"45\"/><SearchIpS value=\"摄像机\"/>"
              "</UIConfig></Anything>");
    auto c = Load();
    EXPECT_EQ(c->m_nLanguage, 1);
    EXPECT_EQ(c->m_nPort, 8000);  // no range applies
    EXPECT_EQ(c->m_strUser, L"");
    EXPECT_EQ(c->m_strLoginIp, L"10.0.0.1");
    // The file spells it YES, so booleans are read without regard to case.
    EXPECT_TRUE(c->m_bSearchByIp);
    EXPECT_FALSE(c->m_bSearchBoadcast);
    EXPECT_EQ(c->m_nUpdateWaittimeSec, 45);
    EXPECT_EQ(c->m_nUpdateTimeoutMinute, 20);  // missing key
    EXPECT_EQ(c->m_strSearchIpS, L"摄像机");
    // The file names 8 keys, yet there are 14 items, because the list holds the record's keys
    // rather than the file's.
    EXPECT_EQ(c->GetItems().size(), 14u);
}

TEST_F(Settings, BrokenOrMisplacedFilesGiveTheDefaults) {
    // Each text must leave every checked value at its default. This includes files with an XML
    // declaration or a comment before the root, and a section not named UIConfig.
    const char* files[] = {
        "<Setting><UIConfig><Language value=\"1\"/><Port value=\"80",    // cut short
        "\xff\xfe garbage",                                              // not XML
        "<?xml version=\"1.0\"?><Setting><UIConfig><Language value=\"1\"/></UIConfig></Setting>",
        "<!-- c --><Setting><UIConfig><Language value=\"1\"/></UIConfig></Setting>",
        "<Setting><Other><Language value=\"1\"/></Other></Setting>",
        // present but unreadable values keep the defaults
        "<Setting><UIConfig><Language value=\"one\"/><Port/><SearchByIp value=\"maybe\"/>"
        "<nUpdateTimeout_Minute value=\"99999999999\"/></UIConfig></Setting>",
        "",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        WriteText(File(), text);
        ExpectDefaults(*Load());
    }
    // A missing file gives the defaults as well.
    std::filesystem::remove(File());
    ExpectDefaults(*Load());
}

// ClampConfigInt takes a value, a scale, the lowest and the highest value. The bounds are
// multiplied by the scale, so 25 with scale 2 and range 1 to 10 is cut to 20.
TEST(SettingsItems, IntegerClampAndTheSpellingsOfBooleans) {
    // scale 1, range 1 to 10
    EXPECT_EQ(ClampConfigInt(0, 1, 1, 10), 1);
    EXPECT_EQ(ClampConfigInt(5, 1, 1, 10), 5);
    EXPECT_EQ(ClampConfigInt(12, 1, 1, 10), 10);
    EXPECT_EQ(ClampConfigInt(-3, 1, 1, 10), 1);
    EXPECT_EQ(ClampConfigInt(25, 2, 1, 10), 20);
    EXPECT_EQ(ClampConfigInt(12, 0, 1, 10), 12);  // no scale: no range
    EXPECT_EQ(ClampConfigInt(12, 1, 10, 10), 12);  // empty range: none
    // Booleans accept true/yes/1 and false/no/0 in any case; other text, such as "2" or empty
    // text, is refused.
    for (const char* t : {"true", "TRUE", "Yes", "1"}) {
        bool v = false;
        EXPECT_TRUE(ParseConfigBool(t, v) && v) << t;
    }
    for (const char* t : {"false", "No", "0", "FALSE"}) {
        bool v = true;
        EXPECT_TRUE(ParseConfigBool(t, v) && !v) << t;
    }
    bool v = true;
    EXPECT_FALSE(ParseConfigBool("2", v));
    EXPECT_FALSE(ParseConfigBool("", v));
}

TEST_F(Settings, ClampedItemLoadsWithinItsRange) {
    WriteText(File(), "<S><UIConfig><A value=\"0\"/><B value=\"5\"/><C value=\"12\"/></UIConfig></S>");
    CConfigXMLPersistImp store("", File());
    int a = -1, b = -1, c = -1, d = -1;
    // MakeInt takes section, key, target, default, scale and range; Load writes the read or
    // default value into the target.
    CConfigItem::MakeInt(L"UIConfig", L"A", &a, 3, 1, 1, 10).Load(store);
    CConfigItem::MakeInt(L"UIConfig", L"B", &b, 3, 1, 1, 10).Load(store);
    CConfigItem::MakeInt(L"UIConfig", L"C", &c, 3, 1, 1, 10).Load(store);
    CConfigItem::MakeInt(L"UIConfig", L"D", &d, 30, 1, 1, 10).Load(store);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(c, 10);
    EXPECT_EQ(d, 10);  // a default outside the range is clamped as well
    double real = 0;
    // A double item reads the integer text 5 of key B.
    CConfigItem::MakeDouble(L"UIConfig", L"B", &real, 1.5).Load(store);
    EXPECT_DOUBLE_EQ(real, 5.0);
    std::wstring text = L"x";
    // A missing key replaces the old content "x" with the given default.
    CConfigItem::MakeString(L"UIConfig", L"Missing", &text, L"fallback").Load(store);
    EXPECT_EQ(text, L"fallback");
}

TEST_F(Settings, SaveWritesWhatLoadReadsBackAndNoPassword) {
    WriteText(File(), "<Setting><UIConfig><Password value=\"old-secret\"/></UIConfig></Setting>");
    // The 0640 mode set here must survive Save, as the stat check below confirms.
    chmod(File().c_str(), 0640);
    {
        auto c = Load();
        EXPECT_EQ(c->m_strPassword, L"old-secret");  // old files still read
        c->m_nLanguage = 1;
        c->m_nPort = 8000;
        c->m_bSearchByIp = true;
        // The ampersand and angle brackets must be escaped when written so that they read back
        // unchanged.
        c->m_strUser = L"管理员 & <admin>";
        c->m_strPassword = L"new-secret";
        ASSERT_TRUE(c->Save());
    }
    const std::string saved = ReadText(File());
    // The password is read but never written: neither its value nor its key appears in the saved
    // text.
    EXPECT_EQ(saved.find("secret"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Password"), std::string::npos) << saved;
    EXPECT_EQ(saved.rfind("<Setting>", 0), 0u) << saved;  // no declaration in front
    struct stat st {};
    ASSERT_EQ(stat(File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Nothing but the file is left in the folder.
    size_t entries = 0;
    // Exactly one entry means Save left no file other than config.xml in the folder.
    for (auto& e : std::filesystem::directory_iterator(m_dir.path())) (void)e, ++entries;
    EXPECT_EQ(entries, 1u);

    auto c = Load();
    EXPECT_EQ(c->m_nLanguage, 1);
    EXPECT_EQ(c->m_nPort, 8000);
    EXPECT_TRUE(c->m_bSearchByIp);
    EXPECT_EQ(c->m_strUser, L"管理员 & <admin>");
    // The password comes back empty because Save did not write it.
    EXPECT_EQ(c->m_strPassword, L"");
    EXPECT_EQ(c->m_nUpdateTimeoutMinute, 20);
}

TEST_F(Settings, SaveIntoAMissingFolderFailsAndLeavesNothing) {
    // The folder does not exist; Save must fail without creating it.
    CUIConfig config(m_dir.path() + "/missing/config.xml");
    config.Load();
    EXPECT_FALSE(config.Save());
    EXPECT_FALSE(std::filesystem::exists(m_dir.path() + "/missing"));
}

TEST(SettingsAsset, TheShippedConfigReadsAsTheDefaults) {
    // Installed next to the executables, this test's included.
    const std::wstring folder = GetExecutableFolder();
    // Each wide character is narrowed to one byte to build the path.
    const std::string file = std::string(folder.begin(), folder.end()) + "/config.xml";
    ASSERT_TRUE(std::filesystem::exists(file));
    CConfigXMLPersistImp store("", file);
    // The shipped file must hold the same values that ExpectDefaults checks on the record.
    EXPECT_EQ(store.GetInt(L"UIConfig", L"Language", -1), 0);
    EXPECT_EQ(store.GetInt(L"UIConfig", L"Port", -1), 37777);
    EXPECT_EQ(store.GetInt(L"UIConfig", L"nUpdateWaittime_Sec", -1), 30);
    EXPECT_FALSE(store.GetBool(L"UIConfig", L"SearchByIp", true));
}

TEST(SettingsStore, ParseTextReplacesTheDocument) {
    // A store for a file that does not exist answers each getter with the default it is given.
    CConfigXMLPersistImp store("", "/nonexistent/config.xml");
    EXPECT_EQ(store.GetInt(L"UIConfig", L"Language", 7), 7);
    // ParseText returns 1 on success and 0 for null or broken text.
    EXPECT_EQ(store.ParseText(nullptr), 0);
    EXPECT_EQ(store.ParseText("<S><UIConfig><Language value=\"1\"/></UIConfig></S>"), 1);
    EXPECT_EQ(store.GetInt(L"UIConfig", L"Language", 7), 1);
    EXPECT_EQ(store.GetLong(L"UIConfig", L"Language", 7), 1);
    // A broken text still replaces the document: the earlier Language value 1 is gone, and the
    // default 7 comes back.
    EXPECT_EQ(store.ParseText("<S><broken"), 0);
    EXPECT_EQ(store.GetInt(L"UIConfig", L"Language", 7), 7);
}

}  // namespace
