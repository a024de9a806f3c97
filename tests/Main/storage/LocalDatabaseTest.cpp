// The local device database on a real SQLite file, read back through a listener and SQL.
#include "storage/LocalDatabase.h"

#include "port/excel/WorkbookFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

using workbook_test::TempDir;

namespace {

// Each char is widened to one wchar_t of the same value; it suits the ASCII temporary paths used
// here.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Keeps the last list each callback delivered and counts Init completions, so tests can inspect
// the results right after each call.
struct Recorder : ILocalDatabaseListener {
    void OnLoginsRead(std::shared_ptr<std::vector<TABLE_DEVINFO>> list) override { logins = list; }
    void OnLogInfoRead(int32_t device, int32_t login, std::shared_ptr<std::vector<TABLE_LOGINFO>> list) override {
        logDevice = device;
        logLogin = login;
        logs = list;
    }
    void OnInitDone(bool deleted) override {
        ++inits;
        lastDeleted = deleted;
    }
    std::shared_ptr<std::vector<TABLE_DEVINFO>> logins;
    std::shared_ptr<std::vector<TABLE_LOGINFO>> logs;
    // Both stay -1 until OnLogInfoRead is called.
    int32_t logDevice = -1, logLogin = -1;
    int inits = 0;
    bool lastDeleted = false;
};

std::shared_ptr<DeviceDescription> Found(const char* ip, int32_t port, const char* mac, const char* type,
                                         const char* sn) {
    auto d = std::make_shared<DeviceDescription>();
    // Zeroing the whole struct first leaves every string field the helper does not set empty and
    // terminated.
    std::memset(d.get(), 0, sizeof *d);
    std::strcpy(d->szIP, ip);
    d->nPort = port;
    std::strcpy(d->szMac, mac);
    std::strcpy(d->szDeviceType, type);
    std::strcpy(d->szSerialNo, sn);
    return d;
}

class LocalDb : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_dir.path() + "/local.db";
        m_db.SetListener(&m_listener);
        // Every time the database stores comes from m_now, so tests pick timestamps by assigning
        // it.
        m_db.SetClock([this] { return m_now; });
        m_param.path = Wide(m_path);
        // These found devices are inserted only when Init replaces an existing file, as the first
        // test shows.
        m_param.devices = {Found("10.0.0.1", 37777, "aa:bb", "IPC", "SN1"), Found("10.0.0.2", 80, "cc:dd", "NVR", "SN2")};
    }
    int Count(const std::wstring& sql) { return m_db.Connection().QueryInteger(sql); }
    LoginParam Login(const std::wstring& remarks, int32_t status) {
        // Always the address and MAC of the first found device, so the login attaches to device 1,
        // with login type 2.
        return LoginParam{L"10.0.0.1", L"aa:bb", 12345678.0, 2, status, remarks};
    }

    TempDir m_dir;
    std::string m_path;
    Recorder m_listener;
    LocalDatabase m_db;
    DatabaseInitParam m_param;
    int64_t m_now = 1700000000;
};

TEST_F(LocalDb, InitStartsEmptyAndAddsDevicesOnlyOverAnOldFile) {
    // No file exists yet at this path, so OnInitDone reports that nothing was deleted.
    m_db.Init(m_param);
    EXPECT_EQ(m_listener.inits, 1);
    EXPECT_FALSE(m_listener.lastDeleted);
    for (const wchar_t* t : {L"DeviceInfo", L"EventType", L"LogInfo", L"Login"}) EXPECT_TRUE(m_db.Connection().HasTable(t));
    // EventType is seeded with eight rows with IDs 0 to 7.
    EXPECT_EQ(Count(L"select count(*) from EventType;"), 8);
    EXPECT_EQ(Count(L"select count(*) from EventType where ID between 0 and 7;"), 8);
    EXPECT_EQ(m_db.Connection().RunQuery(L"select Name from EventType where ID = 7;").GetText(0, L""),
              L"Day/NightConfig");
    EXPECT_EQ(Count(L"select count(*) from DeviceInfo;"), 0);
    m_db.AddDevice({L"1.2.3.4", 80});

    m_db.Init(m_param);  // the old file goes; the found devices come in
    EXPECT_TRUE(m_listener.lastDeleted);
    EXPECT_EQ(Count(L"select count(*) from DeviceInfo;"), 2);
    // The device added by address went away with the old file; only the two found devices are in
    // the new one.
    EXPECT_EQ(Count(L"select count(*) from DeviceInfo where IP = '1.2.3.4';"), 0);
    EXPECT_EQ(Count(L"select count(*) from EventType;"), 8);
    // The scalar query returns the Port value itself, 37777.
    EXPECT_EQ(Count(L"select Port from DeviceInfo where SN = 'SN1';"), 37777);
}

TEST_F(LocalDb, AddDeviceOnceByAddressAndPort) {
    m_db.Init(m_param);
    m_db.AddDevice({L"1.2.3.4", 80});
    // A second add with the same address and port is ignored, while port 81 counts as a new
    // device, giving 2 rows.
    m_db.AddDevice({L"1.2.3.4", 80});
    m_db.AddDevice({L"1.2.3.4", 81});
    // A device added by address has the text 'NULL' as its Mac, not an SQL NULL.
    EXPECT_EQ(Count(L"select count(*) from DeviceInfo where IP = '1.2.3.4' and Port = 80 and Mac = 'NULL';"), 1);
    EXPECT_EQ(Count(L"select count(*) from DeviceInfo;"), 2);
}

TEST_F(LocalDb, LoginsInsertOnceThenUpdateAndReadBack) {
    // Writing a file first makes Init treat it as old and insert the found devices, which the
    // logins need.
    std::ofstream(m_path) << "old";
    m_db.Init(m_param);
    m_db.AddLogin(LoginParam{L"9.9.9.9", L"aa:bb", 1.0, 0, 0, L"x"});  // unknown device: nothing
    EXPECT_EQ(Count(L"select count(*) from Login;"), 0);

    m_db.ReadLogins();
    ASSERT_TRUE(m_listener.logins);
    // With no logins, ReadLogins still delivers a list, and it is empty.
    EXPECT_TRUE(m_listener.logins->empty());

    m_now = INT64_C(4102444800);  // 2100-01-01: past the 32-bit end of time
    m_db.AddLogin(Login(L"first", 1));
    // A second login for the same device updates the existing row: the count stays 1, and status
    // and remarks take the new values, quote included.
    m_db.AddLogin(Login(L"it's; DROP TABLE Login; --", 3));
    EXPECT_EQ(Count(L"select count(*) from Login;"), 1);

    m_db.ReadLogins();
    ASSERT_EQ(m_listener.logins->size(), 1u);
    const TABLE_DEVINFO& r = (*m_listener.logins)[0];
    EXPECT_EQ(r.nLoginRowID, 1);
    EXPECT_EQ(r.nDeviceID, 1);
    EXPECT_STREQ(r.szIP, "10.0.0.1");
    EXPECT_EQ(r.nPort, 37777);
    EXPECT_STREQ(r.szMac, "aa:bb");
    EXPECT_STREQ(r.szDeviceType, "IPC");
    EXPECT_STREQ(r.szSerialNo, "SN1");
    // The time is stored as seconds from the clock and read back as decimal text, with all digits
    // past 32 bits.
    EXPECT_STREQ(r.szTime, "4102444800");
    EXPECT_EQ(r.nLoginType, 2);
    EXPECT_EQ(r.nStatus, 3);
    EXPECT_STREQ(r.szRemarks, "it's; DROP TABLE Login; --");
}

TEST_F(LocalDb, LogEntriesAndTheirRemarks) {
    std::ofstream(m_path) << "old";
    m_db.Init(m_param);
    // No login yet: nothing.
    m_db.AddLogInfo(LogInfoParam{L"r", 0, L"", 6, 1, L"10.0.0.1", L"aa:bb", 12345678.0});
    EXPECT_EQ(Count(L"select count(*) from LogInfo;"), 0);

    m_db.AddLogin(Login(L"login", 1));
    m_now = INT64_C(32503680000);  // year 3000
    // This status-5 entry leaves the login's remarks as they were; the status-0 entry below
    // replaces them with its own text.
    m_db.AddLogInfo(LogInfoParam{L"failed", 5, L"", 6, 2, L"10.0.0.1", L"aa:bb", 12345678.0});
    EXPECT_EQ(m_db.Connection().RunQuery(L"select Remarks from Login;").GetText(0, L""), L"login");
    m_db.AddLogInfo(LogInfoParam{L"done 'ok'", 0, L"", 5, 3, L"10.0.0.1", L"aa:bb", 12345678.0});
    EXPECT_EQ(m_db.Connection().RunQuery(L"select Remarks from Login;").GetText(0, L""), L"done 'ok'");

    // Device 1, login 1: both entries come back in the order they were added.
    m_db.ReadLogInfo(1, 1);
    EXPECT_EQ(m_listener.logDevice, 1);
    EXPECT_EQ(m_listener.logLogin, 1);
    ASSERT_EQ(m_listener.logs->size(), 2u);
    const TABLE_LOGINFO& a = (*m_listener.logs)[0];
    EXPECT_EQ(a.nEventID, 6);
    EXPECT_EQ(a.nChannel, 2);
    EXPECT_EQ(a.nStatus, 5);
    EXPECT_STREQ(a.szTime, "32503680000");
    EXPECT_STREQ(a.szRemarks, "failed");
    EXPECT_STREQ((*m_listener.logs)[1].szRemarks, "done 'ok'");
    // There is no login 2, so an empty list is delivered.
    m_db.ReadLogInfo(1, 2);
    EXPECT_TRUE(m_listener.logs->empty());
}

TEST_F(LocalDb, FailuresReachTheCaller) {
    EXPECT_THROW(m_db.AddDevice({L"1.2.3.4", 80}), CppSQLite3Exception);  // not initialised
    DatabaseInitParam bad{Wide(m_dir.path() + "/missing/local.db"), {}};
    // Init throws when the folder is missing and never calls OnInitDone.
    EXPECT_THROW(m_db.Init(bad), CppSQLite3Exception);
    EXPECT_EQ(m_listener.inits, 0);
}

TEST(LocalDbObject, OneObjectUntilReleased) {
    // The same object is returned until it is released; a second release in a row is accepted, and
    // the next call gives an object again.
    LocalDatabase* first = GetLocalDatabase();
    EXPECT_EQ(GetLocalDatabase(), first);
    ReleaseLocalDatabase();
    ReleaseLocalDatabase();
    EXPECT_NE(GetLocalDatabase(), nullptr);
    ReleaseLocalDatabase();
}

}  // namespace
