// The per-row checks of the IP change and access-filter jobs, and the worker tasks run
// directly on the test's thread against the emulated device (their results are dropped: no
// GUI half exists).
#include "support/EmulatorTest.h"

#include "batch/JobChecks.h"
#include "batch/BatchWorker.h"

#include <ostrynet.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// CheckDottedQuad returns 0 or -1. Text after the fourth number, spaces before a number and a
// leading plus are all accepted. A space before a dot is rejected, and so are three parts, values
// over 255, negative parts and a value too large for 32 bits.
TEST(JobChecks, CheckDottedQuadReadsLikeThePattern) {
    struct Case {
        const char* text;
        int32_t result;
    } cases[] = {
        {"1.2.3.4", 0},        {"255.255.255.255", 0}, {"0.0.0.0", 0},         {"1.2.3.4abc", 0},
        {" 1. 2. 3. 4", 0},    {"+1.2.3.4", 0},        {"1.2.3", -1},          {"256.1.1.1", -1},
        {"1.2.3.-1", -1},      {"1..2.3", -1},         {"", -1},               {"a.b.c.d", -1},
        {"4294967297.1.1.1", -1}, {"1 .2.3.4", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckDottedQuad(c.text), c.result) << c.text;
}

// The twelve slots form six start/end pairs, with slot 2k as the start and 2k+1 as the end. An
// empty pair passes, and a pair with only one side fails. Pairs are checked in order and the first
// failure sets the code: the last case fails on its first pair before the "x" in slot 2 is looked
// at.
TEST(JobChecks, AccessRangesFirstFailingCheckWins) {
    struct Case {
        std::vector<std::pair<int, const char*>> cells;  // slot (0..11) -> text
        int32_t valid;
        uint32_t code;
    } cases[] = {
        {{}, 1, 0},
        {{{2, "10.0.0.1"}, {3, "10.0.0.9"}}, 1, 0},              // range 2 alone
        {{{0, "10.0.0.5"}, {1, "10.0.0.5"}}, 1, 0},              // start equals end
        {{{0, "10.0.0.1"}}, 0, 0x800000D3},                      // start only
        {{{1, "10.0.0.1"}}, 0, 0x800000D2},                      // end only
        {{{0, "10.0.0.300"}, {1, "10.0.0.1"}}, 0, 0x800000D2},
        {{{10, "1.1.1.1"}, {11, "1.1.1"}}, 0, 0x800000DD},       // range 6 end
        {{{4, "10.0.1.0"}, {5, "10.0.0.255"}}, 0, 0x800000E0},   // range 3 start above end
        {{{0, "9.0.0.0"}, {1, "10.0.0.0"}}, 1, 0},               // compared as numbers, not text
        {{{0, "1.1.1.9"}, {1, "1.1.1.1"}, {2, "x"}}, 0, 0x800000DE},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Both template types get the same cells and must give the same result and code. bSuccess
        // starts at 7, so a failing row's 0 can be seen as written by the check.
        DEVICE_ADDWHITETEMPLATE white{};
        DEVICE_ADDBLACKTEMPLATE black{};
        white.bSuccess = black.bSuccess = 7;
        for (auto& [slot, text] : cases[i].cells) {
            std::strcpy(white.szRangeIP[slot], text);
            std::strcpy(black.szRangeIP[slot], text);
        }
        EXPECT_EQ(ValidateAccessRanges(white), cases[i].valid);
        EXPECT_EQ(ValidateAccessRanges(black), cases[i].valid);
        EXPECT_EQ(white.dwErrorCode, cases[i].code);
        EXPECT_EQ(black.dwErrorCode, cases[i].code);
        if (!cases[i].valid) {
            EXPECT_EQ(white.bSuccess, 0);
        }
    }
}

class JobRows : public testsupport::EmulatorTest {
protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        ASSERT_EQ(ONET_Init(nullptr, nullptr), 1);
    }
    void TearDown() override { ONET_Cleanup(); }

    template <class Record>
    Record Row(const char* password = "admin123") {
        Record r{};
        r.nPort = Emulator().Port() | 0x70000;  // only the low 16 bits are the port
        std::strcpy(r.szUserName, "admin");
        std::strcpy(r.szPassword, password);
        std::strcpy(r.szDeviceIP, "127.0.0.1");
        return r;
    }

    static DEVICE_IPMODIFYTEMPLATE WithAddresses(DEVICE_IPMODIFYTEMPLATE r, const char* ip, const char* mask,
                                                 const char* gateway) {
        std::strcpy(r.szNewIP, ip);
        std::strcpy(r.szNewMask, mask);
        std::strcpy(r.szNewGateway, gateway);
        return r;
    }

    // Counts "connect" events in the emulator's record, which grows across every worker call made
    // in one test.
    int Connections() {
        int count = 0;
        const Json::Value record = Emulator().Call("record");
        for (const Json::Value& e : record["events"]) count += e["event"].asString() == "connect";
        return count;
    }

    Json::Value Config(const char* name) { return Emulator().Call("state")["config"][name]; }

    // The worker is given an empty weak_ptr, so it has no scheduler to hand results to; the tests
    // read the rows it changed in place.
    std::shared_ptr<CBatchWorker> m_logic = std::make_shared<CBatchWorker>(std::weak_ptr<CBatchScheduler>());
};

TEST_F(JobRows, IPChangeChecksFailBeforeAnyLogin) {
    struct Case {
        const char* ip;
        const char* mask;
        const char* gateway;
        uint32_t code;
    } cases[] = {
        {"10.0.0.5", "255.255.255.0", "10.0.1.1", 0x800000D0},
        {"10.0.0", "255.255.255.0", "10.0.0.1", 0x800000D1},
        {"10.0.0.5", "255.255.256.0", "10.0.0.1", 0x800000D1},
        {"10.0.0.5", "255.255.255.0", "", 0x800000D1},
    };
    std::vector<DEVICE_IPMODIFYTEMPLATE> rows;
    for (const Case& c : cases) rows.push_back(WithAddresses(Row<DEVICE_IPMODIFYTEMPLATE>(), c.ip, c.mask, c.gateway));
    // Rows the reader marked keep their code.
    DEVICE_IPMODIFYTEMPLATE marked = WithAddresses(Row<DEVICE_IPMODIFYTEMPLATE>(), "10.0.0.5", "255.0.0.0", "10.0.0.1");
    marked.dwErrorCode = kErrPasswordTooLong;
    rows.push_back(marked);
    marked.dwErrorCode = kErrUserNameTooLong;
    rows.push_back(marked);
    m_logic->Task_StartModifyIP(rows);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(rows[i].bSuccess, 0);
        EXPECT_EQ(rows[i].dwErrorCode, cases[i].code) << i;
    }
    EXPECT_EQ(rows[4].dwErrorCode, kErrPasswordTooLong);
    EXPECT_EQ(rows[5].dwErrorCode, kErrUserNameTooLong);
    // No connection was made, so every row failed its checks before a login was tried.
    EXPECT_EQ(Connections(), 0);
}

TEST_F(JobRows, IPChangeTouchesOnlyTheInterfaceTheToolReached) {
    // Gives the emulator two interfaces: eth1 is a copy of the old eth0, whose address the rows
    // dial, and eth0 gets another address. Both start with DHCP on.
    Json::Value config = Emulator().Call("state")["config"];
    Json::Value& network = config["Network"];
    network["eth1"] = network["eth0"];
    network["eth0"]["IPAddress"] = "192.0.2.10";
    network["eth0"]["DhcpEnable"] = true;
    network["eth1"]["DhcpEnable"] = true;
    Json::Value args;
    args["profile"]["config"] = config;
    Emulator().Call("configure", args);

    std::vector<DEVICE_IPMODIFYTEMPLATE> rows = {
        WithAddresses(Row<DEVICE_IPMODIFYTEMPLATE>("wrong"), "10.9.0.5", "255.255.0.0", "10.9.0.1"),
        WithAddresses(Row<DEVICE_IPMODIFYTEMPLATE>(), "10.9.0.5", "255.255.0.0", "10.9.0.1"),
    };
    m_logic->Task_StartModifyIP(rows);
    // The wrong-password row fails at login and changes nothing.
    EXPECT_EQ(rows[0].dwErrorCode, ONET_ERROR_LOGIN_PASSWORD);
    EXPECT_EQ(rows[1].bSuccess, 1);
    EXPECT_EQ(rows[1].dwErrorCode, 0u);
    const Json::Value after = Config("Network");
    EXPECT_EQ(after["eth0"]["IPAddress"].asString(), "192.0.2.10");
    EXPECT_TRUE(after["eth0"]["DhcpEnable"].asBool());
    EXPECT_EQ(after["eth1"]["IPAddress"].asString(), "10.9.0.5");
    EXPECT_EQ(after["eth1"]["SubnetMask"].asString(), "255.255.0.0");
    EXPECT_EQ(after["eth1"]["DefaultGateway"].asString(), "10.9.0.1");
    // Only eth1, whose address matched the one the tool dialled, is rewritten, and DHCP is turned
    // off on it; eth0 is left exactly as it was.
    EXPECT_FALSE(after["eth1"]["DhcpEnable"].asBool());
}

TEST_F(JobRows, ADeviceWithoutTheReachedInterfaceIsNotReportedWithAnEarlierRowsError) {
    std::vector<DEVICE_IPMODIFYTEMPLATE> rows = {
        WithAddresses(Row<DEVICE_IPMODIFYTEMPLATE>("wrong"), "10.9.0.5", "255.255.0.0", "10.9.0.1"),
        WithAddresses(Row<DEVICE_IPMODIFYTEMPLATE>(), "10.9.0.5", "255.255.0.0", "10.9.0.1"),
    };
    // "localhost" resolves to the emulator but matches no interface address, so the worker finds
    // no interface to change.
    std::strcpy(rows[1].szDeviceIP, "localhost");  // reaches the device, names no interface of it
    m_logic->Task_StartModifyIP(rows);
    EXPECT_EQ(rows[0].dwErrorCode, ONET_ERROR_LOGIN_PASSWORD);
    EXPECT_EQ(rows[1].bSuccess, 0);
    // The row gets its own code, not the LOGIN_PASSWORD code left from row 0.
    EXPECT_EQ(rows[1].dwErrorCode, ONET_ERROR_INVALID_ANSWER);
    EXPECT_EQ(Config("Network")["eth0"]["IPAddress"].asString(), "127.0.0.1");
}

TEST_F(JobRows, FilterRowsWithoutRanges) {
    // A black list without ranges still switches the filter on with an empty list.
    std::vector<DEVICE_ADDBLACKTEMPLATE> black = {Row<DEVICE_ADDBLACKTEMPLATE>()};
    m_logic->Task_SetBlackList(black);
    EXPECT_EQ(black[0].bSuccess, 1);
    Json::Value filter = Config("AccessFilter");
    EXPECT_TRUE(filter["Enable"].asBool());
    EXPECT_EQ(filter["Type"].asString(), "BannedList");
    EXPECT_EQ(filter["BannedList"].size(), 0u);

    // A white list without ranges switches it off; one range of equal ends is one entry.
    std::vector<DEVICE_ADDWHITETEMPLATE> white = {Row<DEVICE_ADDWHITETEMPLATE>()};
    m_logic->Task_SetWhiteList(white);
    EXPECT_EQ(white[0].bSuccess, 1);
    EXPECT_FALSE(Config("AccessFilter")["Enable"].asBool());
    // Slots 10 and 11 are the sixth pair. The device stores the pair as "start-end" even when both
    // ends are the same address.
    std::strcpy(white[0].szRangeIP[10], "10.6.0.1");
    std::strcpy(white[0].szRangeIP[11], "10.6.0.1");
    m_logic->Task_SetWhiteList(white);
    filter = Config("AccessFilter");
    EXPECT_TRUE(filter["Enable"].asBool());
    ASSERT_EQ(filter["TrustList"].size(), 1u);
    EXPECT_EQ(filter["TrustList"][0]["Address"].asString(), "10.6.0.1-10.6.0.1");
}

TEST_F(JobRows, EveryJobLogsOutWhateverStepAfterTheLoginFails) {
    // Every device call after the login fails: each job leaves its row early, and each login
    // it made is closed all the same.
    for (const char* method : {"configManager.getConfig", "configManager.setConfig", "userManager.getUserInfoAll"}) {
        Json::Value args;
        args["method"] = method;
        args["mode"] = "error";
        Emulator().Call("set_answer", args);
    }
    // A timeout of 0 reads the number of logouts seen so far without waiting.
    auto logouts = [] {
        Json::Value args;
        args["method"] = "global.logout";
        args["timeout_ms"] = 0;
        return Emulator().Call("wait", args)["seen"].asInt();
    };
    std::vector<DEVICE_ADDWHITETEMPLATE> white = {Row<DEVICE_ADDWHITETEMPLATE>()};
    std::vector<DEVICE_ADDBLACKTEMPLATE> black = {Row<DEVICE_ADDBLACKTEMPLATE>()};
    std::vector<DEVICE_IPMODIFYTEMPLATE> ip = {
        WithAddresses(Row<DEVICE_IPMODIFYTEMPLATE>(), "10.9.0.5", "255.255.0.0", "10.9.0.1")};
    std::vector<DEVICE_MODIFYPWDTEMPLATE> password = {Row<DEVICE_MODIFYPWDTEMPLATE>()};
    std::strcpy(password[0].szNewPassword, "NewPass123");
    // The encode row is given a compression value and an empty smart-encode setting; the
    // connection count below shows it gets as far as the login.
    std::vector<DEVICE_CFGENCODETEMPLATE> encode = {Row<DEVICE_CFGENCODETEMPLATE>()};
    std::strcpy(encode[0].szCompression, "H.265");
    encode[0].nSmartEncode = kSmartEncodeEmpty;

    const struct Job {
        const char* name;
        std::function<void()> run;
        std::function<int32_t()> success;
    } jobs[] = {
        {"white list", [&] { m_logic->Task_SetWhiteList(white); }, [&] { return white[0].bSuccess; }},
        {"black list", [&] { m_logic->Task_SetBlackList(black); }, [&] { return black[0].bSuccess; }},
        {"IP change", [&] { m_logic->Task_StartModifyIP(ip); }, [&] { return ip[0].bSuccess; }},
        {"password change", [&] { m_logic->Task_StartModifyPwd(password); }, [&] { return password[0].bSuccess; }},
        {"encode", [&] { m_logic->Task_ConfigEncode(encode); }, [&] { return encode[0].bSuccess; }},
    };
    // The emulator is not reset between jobs, so connection and logout counts add up: after the
    // n-th job both must equal n.
    int expected = 0;
    for (const Job& job : jobs) {
        job.run();
        EXPECT_EQ(job.success(), 0) << job.name;
        EXPECT_EQ(Connections(), ++expected) << job.name;
        EXPECT_EQ(logouts(), expected) << job.name;
    }
}

}  // namespace
