// Where the tool writes its settings and its local database: its own folder while it may write
// there, the user's XDG folders otherwise, and the settings written there are the ones read
// next time.
#include "port/excel/WorkbookFixture.h"

#include "app/ConfigXMLPersistImp.h"
#include "app/UIConfig.h"
#include "app/UserFiles.h"
#include "storage/LocalDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

using workbook_test::TempDir;

namespace {

// Sets an environment variable (or removes it) for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) setenv(name, value, 1); else unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old) setenv(m_name, m_old->c_str(), 1); else unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

int LoadLanguage(const std::string& appDir) {
    CUIConfig config(SettingsFileToWrite(appDir));
    config.SetPersistent(std::make_unique<CConfigXMLPersistImp>("", SettingsFileToRead(appDir)));
    config.Load();
    return config.m_nLanguage;
}

void SaveLanguage(const std::string& appDir, int language) {
    CUIConfig config(SettingsFileToWrite(appDir));
    config.Load();
    config.m_nLanguage = language;
    ASSERT_TRUE(config.Save()) << config.GetFileName();
}

class UserFiles : public ::testing::Test {
protected:
    TempDir m_root;
    std::string m_app = m_root.path() + "/app";
    ScopedEnv m_config{"XDG_CONFIG_HOME", (m_root.path() + "/xdg-config").c_str()};
    ScopedEnv m_data{"XDG_DATA_HOME", (m_root.path() + "/xdg-data").c_str()};

    void SetUp() override {
        std::filesystem::create_directories(m_app);
        std::ofstream(m_app + "/config.xml") << "<Setting><UIConfig><Language value=\"1\"/></UIConfig></Setting>";
    }
};

TEST_F(UserFiles, AWritableToolFolderKeepsEverythingAndNothingGoesToTheUserFolders) {
    EXPECT_TRUE(FolderIsWritable(m_app));
    EXPECT_EQ(SettingsFileToRead(m_app), m_app + "/config.xml");
    EXPECT_EQ(SettingsFileToWrite(m_app), m_app + "/config.xml");
    EXPECT_EQ(LocalDatabaseFile(m_app), m_app + "/Gravlin.db");
    EXPECT_EQ(LoadLanguage(m_app), 1);
    SaveLanguage(m_app, 0);
    EXPECT_EQ(LoadLanguage(m_app), 0);
    EXPECT_FALSE(std::filesystem::exists(m_root.path() + "/xdg-config"));
}

// No user can make a file below a regular file, root included, so this folder stands for a
// read-only install here (the install test runs the tool from a read-only mount).
TEST_F(UserFiles, AnUnwritableToolFolderReadsItsDefaultsThenTheUsersOwnSettingsFromXdg) {
    const std::string app = m_app + "/config.xml/tool";
    EXPECT_FALSE(FolderIsWritable(app));
    const std::string user = m_root.path() + "/xdg-config/gravlin/config.xml";
    EXPECT_EQ(SettingsFileToWrite(app), user);
    EXPECT_EQ(SettingsFileToRead(app), app + "/config.xml");  // nothing saved yet: the defaults

    SaveLanguage(app, 1);
    EXPECT_EQ(SettingsFileToRead(app), user);
    EXPECT_EQ(std::filesystem::status(m_root.path() + "/xdg-config/gravlin").permissions(),
              std::filesystem::perms::owner_all);
    EXPECT_EQ(LoadLanguage(app), 1);
    SaveLanguage(app, 0);
    EXPECT_EQ(LoadLanguage(app), 0);
}

TEST_F(UserFiles, TheDatabaseOfAnUnwritableToolFolderIsMadeInTheUsersDataFolder) {
    const std::string app = m_app + "/config.xml/tool";
    const std::string file = LocalDatabaseFile(app);
    EXPECT_EQ(file, m_root.path() + "/xdg-data/gravlin/Gravlin.db");
    LocalDatabase db;
    db.Init({std::wstring(file.begin(), file.end()), {}});
    db.AddDevice({L"10.0.0.7", 37777});
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

TEST_F(UserFiles, RelativeOrMissingXdgVariablesFallBackToTheHomeFolder) {
    const std::string home = m_root.path() + "/home";
    ScopedEnv homeEnv("HOME", home.c_str());
    ScopedEnv config("XDG_CONFIG_HOME", "relative/config");
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(UserConfigFolder(), home + "/.config/gravlin");
    EXPECT_EQ(UserDataFolder(), home + "/.local/share/gravlin");
}

}  // namespace
