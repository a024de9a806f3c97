/*
 * Checks userManager requests end to end: how user and group records, names and passwords are
 * encoded as JSON params, how each password is digested according to the login's encryption type,
 * and how list and single-user answers fill host records. The fixture's helpers supply a digest
 * context, parse the encoded body back into its params, compute uppercase MD5 hex, and build an
 * admin record whose password is "P". The last test covers the record copiers, which copy only as
 * much of a record as the destination's dwSize covers.
 */
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstring>
#include <memory>
#include <string>

#include "MD5Text.h"
#include "ParamConvert.h"
#include "userManager/ReqUserManagerByName.h"
#include "userManager/ReqUserManagerGetUserInfo.h"
#include "userManager/ReqUserManagerGroupChanges.h"
#include "userManager/ReqUserManagerLists.h"
#include "userManager/ReqUserManagerModifyPassword.h"
#include "userManager/ReqUserManagerPeers.h"
#include "userManager/ReqUserManagerUserChanges.h"
#include "QBProtocolStack/ReqTestFixture.h"

namespace {

class UserRequestsTest : public ReqTest {
protected:
    // Builds a digest context with realm "R", random "12345" and the given encryption type; strcpy
    // needs each text to fit its field.
    static LoginDigestContext Digest(const char* type) {
        LoginDigestContext digest{};
        std::strcpy(digest.realm, "R");
        std::strcpy(digest.random, "12345");
        std::strcpy(digest.encryption, type);
        return digest;
    }
    // Encodes the request and parses the body as JSON; if parsing fails, the body is reported and
    // a null params value is returned.
    static Json::Value Params(CReqBase& request) {
        const std::string body = EncodeBody(request);
        Json::Value root;
        EXPECT_TRUE(Json::Reader().parse(body, root)) << body;
        return root["params"];
    }
    // MD5HexUpper writes 32 hex characters, so the buffer holds 33 bytes to leave room for the
    // terminator.
    static std::string HexUpper(const std::string& text) {
        char hex[33] = {};
        MD5HexUpper(text.data(), static_cast<uint32_t>(text.size()), hex);
        return hex;
    }
    // The user starts from EmptyUserInfoRecord so that every field not set here keeps its empty
    // value.
    static std::unique_ptr<UserInfoRecord> Admin() {
        auto user = std::make_unique<UserInfoRecord>(EmptyUserInfoRecord());
        std::strcpy(user->szName, "admin");
        std::strcpy(user->szPassword, "P");
        return user;
    }
};

// "Default", "default" and an empty type all send the uppercase MD5 of "name:realm:password", here
// "admin:R:P"; "OldDigest" sends MD5OldDigest of the bare password, and "BASIC" sends the fixed
// text shown.
TEST_F(UserRequestsTest, AddUserSendsThePasswordInTheDevicesForm) {
    char old[9] = {};
    MD5OldDigest(old, "P");
    const std::string single = HexUpper("admin:R:P");
    const std::pair<const char*, std::string> forms[] = {
        {"Default", single}, {"default", single}, {"", single}, {"OldDigest", old}, {"BASIC", "YWRtaW46UA=="}};
    for (const auto& [type, expected] : forms) {
        auto add = std::make_unique<CReqUserManagerAddUser>();
        add->SetParams(kEnvelope, *Admin(), Digest(type));
        const Json::Value user = Params(*add)["user"];
        EXPECT_EQ(user["Password"].asString(), expected) << type;
        EXPECT_EQ(user["Name"], "admin");
    }
    // No empty password for a form this side does not know: the account is not made.
    auto add = std::make_unique<CReqUserManagerAddUser>();
    add->SetParams(kEnvelope, *Admin(), Digest("Sha9"));
    EXPECT_EQ(EncodeBody(*add), "<none>");
}

TEST_F(UserRequestsTest, PasswordChangeSendsBothPasswordsDigested) {
    CReqUserManagerModifyPassword change;
    // Both the old and the new password are digested with the target name "operator", not with the
    // login user.
    change.SetParams(kEnvelope, "operator", "new", "old", Digest("Default"));
    const Json::Value params = Params(change);
    EXPECT_EQ(params["name"], "operator");
    EXPECT_EQ(params["pwdOld"].asString(), HexUpper("operator:R:old"));
    EXPECT_EQ(params["pwd"].asString(), HexUpper("operator:R:new"));
    // A second SetParams call with an unknown type replaces the valid one set above, so nothing is
    // encoded.
    change.SetParams(kEnvelope, "operator", "new", "old", Digest("Unknown"));
    EXPECT_EQ(EncodeBody(change), "<none>");
    EXPECT_EQ(ParseAnswer(change, R"({"result":false})"), -1);
}

TEST_F(UserRequestsTest, UserAndGroupObjects) {
    auto user = Admin();
    auto modify = std::make_unique<CReqUserManagerModifyUser>();
    // A modify request never sends the Password. An empty authority list and an empty PoliceID are
    // left out, a zeroed time prints as "0-0-0 0:0:0", and an empty rights detail is still sent as
    // an empty object.
    modify->SetParams(kEnvelope, "old-name", *user, Digest("Default"));
    Json::Value params = Params(*modify);
    EXPECT_EQ(params["name"], "old-name");
    EXPECT_FALSE(params["user"].isMember("Password"));
    EXPECT_FALSE(params["user"].isMember("AuthorityList"));
    EXPECT_FALSE(params["user"].isMember("PoliceID"));
    EXPECT_EQ(params["user"]["ModifiedTime"], "0-0-0 0:0:0");
    EXPECT_EQ(params["user"]["Reserved"], false);
    EXPECT_EQ(params["user"]["AuthorityDetail"], Json::Value(Json::objectValue));

    // Once the lists are filled, they appear: AuthorityList follows nAuthorityCount and Bypass
    // follows nBypassCount, so index 1 carries the 9.
    user->nAuthorityCount = 1;
    std::strcpy(user->szAuthorityList[0], "Monitor");
    user->stuAuthorityDetail.nBypassCount = 2;
    user->stuAuthorityDetail.nBypass[1] = 9;
    std::strcpy(user->szPoliceID, "77");
    modify->SetParams(kEnvelope, "old-name", *user, Digest("Default"));
    params = Params(*modify);
    EXPECT_EQ(params["user"]["AuthorityList"][0], "Monitor");
    EXPECT_EQ(params["user"]["AuthorityDetail"]["Bypass"][1], 9);
    EXPECT_EQ(params["user"]["PoliceID"], "77");

    auto group = std::make_unique<UserGroupRecord>(EmptyUserGroupRecord());
    // A count of 2000 is capped, so only 1024 entries are written, and groups carry no
    // AuthorityDetail.
    group->nAuthorityCount = 2000;
    std::strcpy(group->szName, "ops");
    auto add = std::make_unique<CReqUserManagerAddGroup>();
    add->SetParams(kEnvelope, *group);
    params = Params(*add);
    EXPECT_EQ(params["group"]["AuthorityList"].size(), 1024u);
    EXPECT_EQ(params["group"]["Name"], "ops");
    EXPECT_FALSE(params["group"].isMember("AuthorityDetail"));

    CReqUserManagerBlockPeer block;
    block.SetParams(kEnvelope, 17, 60);
    EXPECT_EQ(EncodeBody(block), EnvelopeBody("userManager.blockPeer", "{ \"id\" : 17, \"seconds\" : 60 }"));
    CReqUserManagerDeleteUser remove;
    // A null name is sent as an empty string rather than refused.
    remove.SetParams(kEnvelope, nullptr);
    EXPECT_EQ(EncodeBody(remove), EnvelopeBody("userManager.deleteUser", "{ \"name\" : \"\" }"));
}

TEST_F(UserRequestsTest, ListAnswers) {
    CReqUserManagerGetAuthorityList rights;
    // Each string in the params array becomes one record, with dwSize set to 68.
    ASSERT_EQ(ParseAnswer(rights, R"({"result":true,"params":["Monitor","Replay"]})"), 0);
    ASSERT_EQ(rights.Records().size(), 2u);
    EXPECT_STREQ(rights.Records()[1]->szName, "Replay");
    EXPECT_EQ(rights.Records()[1]->dwSize, 68u);
    // A true answer without params still succeeds and empties the records left by the previous
    // parse.
    EXPECT_EQ(ParseAnswer(rights, R"({"result":true})"), 0);
    EXPECT_TRUE(rights.Records().empty());
    EXPECT_EQ(ParseAnswer(rights, R"({"result":false,"params":["x"]})"), -1);

    CReqUserManagerGetGroupInfoAll groups;
    // Elements that are not objects, here null and 5, are skipped. Bypass with three entries sets
    // nBypassCount to 3, and lists that are absent keep a count of 0.
    ASSERT_EQ(ParseAnswer(groups, R"({"result":true,"params":[null, 5, {"Id": 2,
        "AuthorityDetail": {"Bypass": [1, 2, 3]}}]})"), 0);
    ASSERT_EQ(groups.Records().size(), 1u);
    EXPECT_EQ(groups.Records()[0]->nId, 2u);
    EXPECT_EQ(groups.Records()[0]->stuAuthorityDetail.nBypassCount, 3u);
    EXPECT_EQ(groups.Records()[0]->stuAuthorityDetail.nAlarmOutCount, 0u);

    std::string names;
    // The list holds 1500 names, "r0" to "r1499", which is more than the record can hold.
    for (int i = 0; i < 1500; ++i) names += (i ? ",\"r" : "\"r") + std::to_string(i) + "\"";
    CReqUserManagerGetUserInfoAll users;
    ASSERT_EQ(ParseAnswer(users, R"({"result":true,"params":{"users":[{"Id": 4, "Name": "admin", "Reserved": true,
        "ModifiedTime": "2018-04-28 10:05:00", "Anonymous": true, "AuthorityList": [)" + names + "]}]}}"),
              0);
    const UserInfoRecord& user = *users.Records().at(0);
    // The first 1024 names are kept, ending at "r1023", and the rest are dropped.
    EXPECT_EQ(user.nAuthorityCount, 1024);
    EXPECT_STREQ(user.szAuthorityList[1023], "r1023");
    // JSON booleans become 1, the "2018-04-28 10:05:00" text fills the time fields, and the nested
    // time and rights blocks get dwSize 32 and 5144.
    EXPECT_EQ(user.bReserved, 1);
    EXPECT_EQ(user.bAnonymous, 1);
    EXPECT_EQ(user.stuModifiedTime.nYear, 2018);
    EXPECT_EQ(user.stuModifiedTime.nMinute, 5);
    EXPECT_EQ(user.stuModifiedTime.dwSize, 32u);
    EXPECT_EQ(user.stuAuthorityDetail.dwSize, 5144u);

    CReqUserManagerGetActiveUserInfoAll active;
    ASSERT_EQ(ParseAnswer(active, R"({"result":true,"params":{"users":[{"Id": 9, "ClientAddress": "127.0.0.1"}]}})"), 0);
    EXPECT_STREQ(active.Records().at(0)->szClientAddress, "127.0.0.1");

    auto one = std::make_unique<CReqUserManagerGetUserInfo>();
    one->SetParams(kEnvelope, "admin");
    EXPECT_EQ(EncodeBody(*one), EnvelopeBody("userManager.getUserInfo", "{ \"name\" : \"admin\" }"));
    // An empty params object has no "user", so the parse fails with -1.
    EXPECT_EQ(ParseAnswer(*one, R"({"result":true,"params":{}})"), -1);
    EXPECT_EQ(ParseAnswer(*one, R"({"result":true,"params":{"user":{"Name":"admin","Level":3}}})"), 0);
    EXPECT_EQ(one->User().nLevel, 3);
}

// With a host dwSize of 168, the copier fills only the part of the record those bytes cover: nId
// and szMemo arrive, but nAuthorityCount stays 0.
TEST(UserCopiersTest, ShortHostRecordsTakeOnlyWhatTheyCover) {
    auto full = std::make_unique<UserGroupRecord>(EmptyUserGroupRecord());
    full->nId = 3;
    std::strcpy(full->szName, "ops");
    std::strcpy(full->szMemo, "m");
    full->nAuthorityCount = 5;
    auto host = std::make_unique<UserGroupRecord>(EmptyUserGroupRecord());
    host->dwSize = 168;
    ParamConvertUserGroupInfo(full.get(), host.get());
    EXPECT_EQ(host->nId, 3u);
    EXPECT_STREQ(host->szMemo, "m");
    EXPECT_EQ(host->nAuthorityCount, 0);

    // The nested time and rights count with their own dwSize.
    auto user = std::make_unique<UserInfoRecord>(EmptyUserInfoRecord());
    // The destination keeps its full dwSize here, so the nested time, the rights block and the
    // flag after them are all copied.
    user->stuModifiedTime.nYear = 2024;
    user->stuAuthorityDetail.nBypassCount = 1;
    user->bAnonymous = 1;
    auto into = std::make_unique<UserInfoRecord>(EmptyUserInfoRecord());
    ParamConvertUserInfo(user.get(), into.get());
    EXPECT_EQ(into->stuModifiedTime.nYear, 2024);
    EXPECT_EQ(into->stuAuthorityDetail.nBypassCount, 1u);
    EXPECT_EQ(into->bAnonymous, 1);
}

}  // namespace
