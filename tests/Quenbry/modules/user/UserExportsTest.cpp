// The user family through the exports against the emulated accounts over real TCP: the device
// keeps added and changed passwords only in the digest form it checks at login.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "MD5Text.h"
#include "core/Manager.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "Quenbry/modules/ModuleExportsFixture.h"

namespace {

class UserExportsTest : public ModuleExportsTest {
protected:
    // The whole record is zeroed before the sizes and strings are set, so every field the test
    // does not set reads as empty or zero. Each dwSize, including those of the nested time and
    // authority records, is set to its full struct size. The strcpy calls need names that fit the
    // fixed arrays.
    static std::unique_ptr<QB_UserInfo> NewUser(const char* name, const char* password, const char* group) {
        auto user = std::make_unique<QB_UserInfo>();
        std::memset(user.get(), 0, sizeof(QB_UserInfo));
        user->dwSize = sizeof(QB_UserInfo);
        user->stuModifiedTime.dwSize = sizeof(QB_SdkTime);
        user->stuAuthorityDetail.dwSize = sizeof(QB_AuthorityDetail);
        std::strcpy(user->szName, name);
        std::strcpy(user->szPassword, password);
        std::strcpy(user->szGroup, group);
        return user;
    }
    QB_BOOL Operate(int32_t operation, void* param) {
        // The trailing 0 and the null output pointer fit operations that only send. Queries such
        // as QB_USER_GET_USER_INFO write their answer back into param.
        QB_UserOperationParam input{sizeof(input), operation, param, 0};
        return QB_OperateUser(handle, &input, nullptr);
    }
    // Looks up the emulator's current state and returns the first user with that name. It returns
    // a null Json value when there is none, which is what the delete check tests with isNull.
    static Json::Value Account(const char* name) {
        const Json::Value state = State();
        for (const Json::Value& u : state["users"])
            if (u["name"] == name) return u;
        return Json::Value();
    }
    static bool CanLogIn(const char* user, const char* password) {
        // A second session is opened and logged out at once, so it does not stay among the
        // device's active users.
        QB_HANDLE other = LogIn(user, password);
        if (other) QB_Logout(other);
        return other != nullptr;
    }
    static std::string HexUpper(const std::string& text) {
        // 33 bytes hold the 32 hex digits of an MD5 digest plus the terminating NUL.
        char hex[33] = {};
        MD5HexUpper(text.data(), static_cast<uint32_t>(text.size()), hex);
        return hex;
    }
    // Sets the authority type the library took from the device's challenge.
    void SetAuthorityType(const char* type) {
        CDevice* device = nullptr;
        // The ASSERT returns from this void helper before the null device could be used. Every
        // CheckDevice that succeeds is paired with the ReleaseDevice below.
        ASSERT_EQ(GetManager().DeviceModule()->Registry()->CheckDevice(handle, 1, &device), 0);
        LoginDigestContext digest{};
        // The stored challenge is read, changed only in its encryption name and written back, so
        // the rest of it stays as the login left it.
        device->GetInfo(kInfoLoginChallenge, &digest);
        std::strcpy(digest.encryption, type);
        device->SetInfo(kInfoLoginChallenge, &digest);
        GetManager().DeviceModule()->Registry()->ReleaseDevice(device);
    }
};

TEST_F(UserExportsTest, ListsFillWhatTheBufferHolds) {
    Json::Value profile;
    for (const char* name : {"admin", "u1", "u2", "u3", "u4"}) {
        Json::Value user;
        user["name"] = name;
        user["password"] = "pw";
        user["group"] = "operator";
        user["authorities"].append("Monitor");
        profile["users"].append(user);
    }
    Json::Value args;
    args["profile"] = profile;
    // Five users now exist, all in group operator.
    Emulator().Call("configure", args);

    // Records laid at the stride of the first one's dwSize, each copied as far as it reaches.
    const uint32_t stride = offsetof(QB_UserInfo, szPassword);
    // 0xEE fills the buffer as a sentinel, and 8 spare bytes follow the two records, so a write
    // past the second record would show at offset 2 * stride.
    std::vector<unsigned char> buffer(2 * stride + 8, 0xEE);
    for (int i = 0; i < 2; ++i) std::memcpy(buffer.data() + i * stride, &stride, sizeof stride);
    EXPECT_EQ(QB_GetUserList(handle, 2, buffer.data(), 0), 2);
    // The second record begins at offset stride, not at sizeof(QB_UserInfo).
    EXPECT_STREQ(reinterpret_cast<const QB_UserInfo*>(buffer.data() + stride)->szName, "u1");
    EXPECT_EQ(buffer[2 * stride], 0xEE) << "nothing is written past the second record";
    // A count of zero returns zero records.
    EXPECT_EQ(QB_GetUserList(handle, 0, buffer.data(), 0), 0);

    auto full = std::make_unique<QB_UserInfo[]>(5);
    for (int i = 0; i < 5; ++i) full[i].dwSize = sizeof(QB_UserInfo);
    EXPECT_EQ(QB_GetUserList(handle, 5, full.get(), 0), 5);
    EXPECT_STREQ(full[4].szGroup, "operator");
    EXPECT_STREQ(full[4].szAuthorityList[0], "Monitor");
    EXPECT_EQ(full[4].nAuthorityCount, 1);
    // Passwords are never returned in the list.
    EXPECT_EQ(full[4].szPassword[0], '\0');

    auto groups = std::make_unique<QB_UserGroupInfo[]>(4);
    for (int i = 0; i < 4; ++i) groups[i].dwSize = sizeof(QB_UserGroupInfo);
    // Only two groups exist, so the call returns 2 even though four slots were offered.
    EXPECT_EQ(QB_GetUserGroupList(handle, 4, groups.get(), 0), 2);
    EXPECT_STREQ(groups[0].szName, "admin");
    EXPECT_EQ(groups[0].nAuthorityCount, 5);
    QB_UserAuthorityItem rights[8] = {};
    for (auto& r : rights) r.dwSize = sizeof r;
    EXPECT_EQ(QB_GetUserAuthorityList(handle, 8, rights, 0), 5);
    EXPECT_STREQ(rights[2].szName, "PTZControl");
    QB_ActiveUserInfo active[4] = {};
    for (auto& a : active) a.dwSize = sizeof a;
    // The only active user is the fixture's own session.
    EXPECT_EQ(QB_GetActiveUserList(handle, 4, active, 0), 1);
    EXPECT_STREQ(active[0].szName, "admin");

    // Every query ran on an instance of its own, released afterwards.
    EXPECT_EQ(Count("userManager.factory.instance"), 5 + 1);
    // A null handle is refused and its cause is left in QB_GetLastError.
    EXPECT_EQ(QB_GetUserList(nullptr, 2, buffer.data(), 0), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
}

TEST_F(UserExportsTest, AddModifyAndDeleteAUser) {
    auto user = NewUser("guard", "Guard-pass1", "operator");
    user->nAuthorityCount = 1;
    std::strcpy(user->szAuthorityList[0], "Replay");
    ASSERT_EQ(Operate(QB_USER_ADD_USER, user.get()), 1) << std::hex << QB_GetLastError();
    Json::Value account = Account("guard");
    // The device keeps the digest of "name:realm:password" in upper-case hex, computed from the
    // realm its challenge gave.
    EXPECT_EQ(account["ha1"], HexUpper("guard:Login to EMU0000001:Guard-pass1"));
    EXPECT_FALSE(account.isMember("password")) << "the device never saw the password in the clear";
    EXPECT_TRUE(CanLogIn("guard", "Guard-pass1"));

    // The password in the changed record is "ignored" on purpose; the login check below proves
    // that modifying a user does not touch its password.
    auto changed = NewUser("guard", "ignored", "admin");
    changed->nLevel = 4;
    QB_ModifyUserParam modify{sizeof(modify), "guard", changed.get()};
    ASSERT_EQ(Operate(QB_USER_MODIFY_USER, &modify), 1) << std::hex << QB_GetLastError();
    EXPECT_EQ(Account("guard")["group"], "admin");
    EXPECT_EQ(Account("guard")["level"], 4);
    EXPECT_TRUE(CanLogIn("guard", "Guard-pass1")) << "a modified user keeps the password";

    auto one = NewUser("guard", "", "");
    // QB_USER_GET_USER_INFO fills the record it is given, looked up by its szName.
    ASSERT_EQ(Operate(QB_USER_GET_USER_INFO, one.get()), 1);
    EXPECT_EQ(one->nLevel, 4);
    EXPECT_STREQ(one->szGroup, "admin");

    ASSERT_EQ(Operate(QB_USER_DELETE_USER, const_cast<char*>("guard")), 1);
    EXPECT_TRUE(Account("guard").isNull());
    // Deleting the same user a second time fails, and the device's refusal shows as -1.
    EXPECT_EQ(Operate(QB_USER_DELETE_USER, const_cast<char*>("guard")), 0);
    EXPECT_EQ(QB_GetLastError(), -1);

    // An unknown group is the device's to refuse; a missing record is refused before sending.
    auto stray = NewUser("stray", "x", "nobody");
    EXPECT_EQ(Operate(QB_USER_ADD_USER, stray.get()), 0);
    EXPECT_EQ(QB_GetLastError(), -1);
    const int sent = Count("userManager.modifyUser");
    // A null record pointer is refused locally with QB_ERROR_INVALID_PARAM, and the message count
    // shows that nothing reached the device.
    QB_ModifyUserParam noRecord{sizeof(noRecord), "admin", nullptr};
    EXPECT_EQ(Operate(QB_USER_MODIFY_USER, &noRecord), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    EXPECT_EQ(Count("userManager.modifyUser"), sent);
    // An operation code with no meaning fails with -1.
    EXPECT_EQ(Operate(10, &noRecord), 0);
    EXPECT_EQ(QB_GetLastError(), -1);
}

TEST_F(UserExportsTest, GroupsAndPeers) {
    auto group = std::make_unique<QB_UserGroupInfo>();
    std::memset(group.get(), 0, sizeof(QB_UserGroupInfo));
    group->dwSize = sizeof(QB_UserGroupInfo);
    std::strcpy(group->szName, "night");
    group->nAuthorityCount = 1;
    std::strcpy(group->szAuthorityList[0], "Monitor");
    ASSERT_EQ(Operate(QB_USER_ADD_GROUP, group.get()), 1);
    std::strcpy(group->szMemo, "late shift");
    QB_ModifyGroupParam modify{sizeof(modify), "night", group.get()};
    ASSERT_EQ(Operate(QB_USER_MODIFY_GROUP, &modify), 1);
    // Index 2 is the added group, after the two groups that already exist.
    EXPECT_EQ(State()["groups"][2]["memo"], "late shift");
    ASSERT_EQ(Operate(QB_USER_DELETE_GROUP, const_cast<char*>("night")), 1);
    EXPECT_EQ(State()["groups"].size(), 2u);

    QB_ActiveUserInfo active{};
    active.dwSize = sizeof active;
    ASSERT_EQ(QB_GetActiveUserList(handle, 1, &active, 0), 1);
    // Blocks the fixture's own session for 60 seconds, using the id from the active list.
    QB_BlockPeerParam block{sizeof(block), active.nId, 60};
    ASSERT_EQ(Operate(QB_USER_BLOCK_PEER, &block), 1);
    uint32_t id = active.nId;
    ASSERT_EQ(Operate(QB_USER_KICK_OUT, &id), 1);
    // Peer actions are recorded in the order they were sent, so the block comes first and the kick
    // second.
    const Json::Value actions = State()["peer_actions"];
    EXPECT_EQ(actions[0]["seconds"], 60);
    EXPECT_EQ(actions[1]["action"], "kick");
}

TEST_F(UserExportsTest, PasswordChangeIsCheckedAsADigest) {
    QB_ModifyPasswordParam wrong{sizeof(wrong), "operator", "not-it", "Next-pass2"};
    // A wrong old password is refused by the device, not by the library, which is why the error is
    // -1.
    EXPECT_EQ(Operate(QB_USER_MODIFY_PASSWORD, &wrong), 0);
    EXPECT_EQ(QB_GetLastError(), -1);
    QB_ModifyPasswordParam change{sizeof(change), "operator", "op-pass-7", "Next-pass2"};
    ASSERT_EQ(Operate(QB_USER_MODIFY_PASSWORD, &change), 1) << std::hex << QB_GetLastError();
    EXPECT_EQ(Account("operator")["password_form"], "digest");
    const Json::Value params = LastMessage("userManager.modifyPassword")["json"]["params"];
    // The old password travels as its digest, never in the clear.
    EXPECT_EQ(params["pwdOld"].asString(), HexUpper("operator:Login to EMU0000001:op-pass-7"));
    EXPECT_TRUE(CanLogIn("operator", "Next-pass2"));
    EXPECT_FALSE(CanLogIn("operator", "op-pass-7"));
}

TEST_F(UserExportsTest, AnUnknownAuthorityTypeSendsNoPassword) {
    // With an authority type the library does not know, it can form neither a digest nor a clear
    // password, so nothing may be sent.
    SetAuthorityType("Sha9");
    auto user = NewUser("guard", "Guard-pass1", "operator");
    EXPECT_EQ(Operate(QB_USER_ADD_USER, user.get()), 0);
    EXPECT_EQ(QB_GetLastError(), -1);
    QB_ModifyPasswordParam change{sizeof(change), "operator", "op-pass-7", "Next-pass2"};
    EXPECT_EQ(Operate(QB_USER_MODIFY_PASSWORD, &change), 0);
    EXPECT_EQ(QB_GetLastError(), -1);
    EXPECT_EQ(Count("userManager.addUser") + Count("userManager.modifyPassword"), 0);

    SetAuthorityType("basic");
    Json::Value basic;
    basic["profile"]["authority"] = "Basic";
    Emulator().Call("configure", basic);
    // The same user record is reused, since the refused add left nothing on the device.
    ASSERT_EQ(Operate(QB_USER_ADD_USER, user.get()), 1);
    // With Basic authority, the password goes out in the fixed encoded form shown.
    EXPECT_EQ(LastMessage("userManager.addUser")["json"]["params"]["user"]["Password"], "Z3SuzaN3N2KnyrHbgNMdeyO=");
}

TEST_F(UserExportsTest, NoPasswordOrDigestIsLogged) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qb-user-log-test";
    // The folder is removed and made anew, so log files from an earlier run cannot hide or fake a
    // match.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    QB_LogOpenParam log{};
    log.dwSize = sizeof log;
    log.bSetFilePath = 1;
    std::snprintf(log.szLogFilePath, sizeof log.szLogFilePath, "%s/sdk.log", folder.c_str());
    ASSERT_EQ(QB_LogOpen(&log), 1);
    // The debug level makes the library write its most detailed entries, the ones most likely to
    // contain request bodies.
    LogOne_SetPrintLevel(LOGONE_LEVEL_DEBUG);

    auto user = NewUser("guard", "Guard-pass1", "operator");
    ASSERT_EQ(Operate(QB_USER_ADD_USER, user.get()), 1);
    QB_ModifyPasswordParam change{sizeof(change), "guard", "Guard-pass1", "Next-pass2"};
    ASSERT_EQ(Operate(QB_USER_MODIFY_PASSWORD, &change), 1);
    // This change must fail because the old password was already changed. It covers what gets
    // logged on the failure path.
    QB_ModifyPasswordParam wrong{sizeof(wrong), "guard", "Guard-pass1", "Other-pass3"};
    EXPECT_EQ(Operate(QB_USER_MODIFY_PASSWORD, &wrong), 0);
    // The log is closed before the files are read.
    QB_LogClose();

    std::string all;
    // Every file in the folder is read, not only sdk.log.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string realm = ":Login to EMU0000001:";
    for (const std::string& secret : {std::string("Guard-pass1"), std::string("Next-pass2"), std::string("Other-pass3"),
                                      HexUpper("guard" + realm + "Guard-pass1"), HexUpper("guard" + realm + "Next-pass2")})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    std::filesystem::remove_all(folder);
}

}  // namespace
