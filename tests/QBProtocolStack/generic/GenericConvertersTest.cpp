// The converters of the generic requests: the "params" each encoder writes and what each
// decoder reads, including the right-classification tables.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/ReqBodyWriter.h"
#include "core/ReqBase.h"
#include "generic/GenericConverters.h"

namespace {

// ReadJson gets the text together with its length. A failed read is reported with the text as the
// failure message.
Json::Value Parse(const std::string& text) {
    Json::Value value;
    EXPECT_TRUE(CReqBase::ReadJson(text.c_str(), text.size(), value)) << text;
    return value;
}

// WriteReqBody's styled text, ending in a newline, is what the encoded params are compared
// against.
std::string Written(const Json::Value& params) { return WriteReqBody(params); }

// A count of 200 is capped at 128 channels. A count of 0 or below still returns true but leaves
// params null.
TEST(GenericConvertersTest, EncodersWriteTheirParams) {
    QB_DefenceArmModeQuery defence{};
    defence.nCount = 200;
    Json::Value params;
    EXPECT_TRUE(EncodeAlarmGetDefenceArmModeParams(defence, params));
    EXPECT_EQ(params["channel"].size(), 128u);
    for (int32_t count : {0, -1}) {
        defence.nCount = count;
        Json::Value none;
        EXPECT_TRUE(EncodeAlarmGetDefenceArmModeParams(defence, none));
        EXPECT_TRUE(none.isNull());
    }
    QB_LockUpgradeSelection locks{};
    // A lock count of 40 is cut to 32 channels, the index range filled here.
    locks.nCount = 40;
    for (int i = 0; i < 32; ++i) locks.nChannels[i] = i;
    Json::Value lockParams;
    EncodeRemoteUpgraderSelectLockParams(locks, lockParams);
    EXPECT_EQ(lockParams["channel"].size(), 32u);
    EXPECT_EQ(lockParams["channel"][31].asInt(), 31);

    Json::Value capsule;
    // The leading 8 of each small record is not sent; only its second member appears.
    EncodeAccessControlGetLockStatusParams(QB_CapsuleChannelQuery{8, 3}, capsule);
    EXPECT_EQ(Written(capsule), "{ \"channel\" : 3 }\n");

    Json::Value notify;
    // Status 1 becomes "Start" beside the fixed action "Pulse" and index 0, while 0 and 9 leave
    // Status empty.
    EncodeEventManagerNotifyParams(QB_DeviceNotifyParam{8, 1}, notify);
    EXPECT_EQ(notify["action"].asString(), "Pulse");
    EXPECT_EQ(notify["index"].asInt(), 0);
    EXPECT_EQ(notify["info"]["Status"].asString(), "Start");
    for (int32_t status : {0, 9}) {
        Json::Value other;
        EncodeEventManagerNotifyParams(QB_DeviceNotifyParam{8, status}, other);
        EXPECT_EQ(other["info"]["Status"].asString(), "");
    }

    Json::Value talk;
    // This encoder takes params first and the record second. Action 1 becomes "Invite", and 2
    // writes an empty string.
    EncodeVideoTalkPeerRemoteTalkControlParams(talk, QB_TalkControlParam{8, 1});
    EXPECT_EQ(talk["action"].asString(), "Invite");
    EncodeVideoTalkPeerRemoteTalkControlParams(talk, QB_TalkControlParam{8, 2});
    EXPECT_EQ(talk["action"].asString(), "");

    Json::Value none;
    // A null block is accepted and leaves params null.
    EXPECT_TRUE(EncodeRPCTestAutoInspectionParams(nullptr, none));
    EXPECT_TRUE(none.isNull());
}

TEST(GenericConvertersTest, DeliveryFileListsAreCutAt128) {
    // The record is zeroed after allocation, so every unset file and time field is 0.
    auto delivery = std::make_unique<QB_DeliveryFileParam>();
    std::memset(delivery.get(), 0, sizeof(QB_DeliveryFileParam));
    const int32_t start[6] = {2019, 3, 7, 8, 5, 0};
    std::memcpy(delivery->nStartTime, start, sizeof start);
    // The URL array is filled with no NUL, and the encoder keeps one byte less than the filled
    // array: 127 characters.
    std::memset(delivery->stuFiles[0].szURL, 'u', sizeof delivery->stuFiles[0].szURL);
    struct Case {
        uint32_t count;
        uint32_t files;
    };
    // Counts above 128, the 32-bit maximum included, are clamped to 128 files rather than
    // wrapping. A count of 0 still yields an empty FileList array.
    for (const Case c : {Case{0, 0}, Case{3, 3}, Case{300, 128}, Case{0xFFFFFFFFu, 128}}) {
        delivery->nCount = c.count;
        Json::Value params;
        EXPECT_TRUE(EncodeVideoOutputDeliveryFileParams(*delivery, params));
        EXPECT_TRUE(params["FileList"].isArray());
        EXPECT_EQ(params["FileList"].size(), c.files);
        // The six time integers are joined as year-month-day hour:minute:second, each field after
        // the year padded to two digits.
        EXPECT_EQ(params["StartTime"].asString(), "2019-03-07 08:05:00");
        if (c.files) {
            EXPECT_EQ(params["FileList"][0]["URL"].asString(), std::string(127, 'u'));
        }
    }
}

TEST(GenericConvertersTest, DecodersReadTheirAnswers) {
    QB_ArmModeList modes{};
    // State words match without regard to case, so "DISARMING" gives 2. "Bypass" gives 0 here.
    EXPECT_TRUE(DecodeAlarmGetDefenceArmModeResult(Parse(R"({"State":["Arming","DISARMING","Bypass"]})"), modes));
    EXPECT_EQ(modes.nCount, 3);
    EXPECT_EQ(modes.nModes[0], 1);
    EXPECT_EQ(modes.nModes[1], 2);
    EXPECT_EQ(modes.nModes[2], 0);
    EXPECT_TRUE(DecodeAlarmGetDefenceArmModeResult(Parse("{}"), modes));
    EXPECT_EQ(modes.nCount, 0);
    // The subsystem decoder uses its own words: "PartArming" is 6 and lower-case "active" is 1.
    EXPECT_TRUE(DecodeAlarmGetSubSystemResult(Parse(R"({"State":["PartArming","active"]})"), modes));
    EXPECT_EQ(modes.nModes[0], 6);
    EXPECT_EQ(modes.nModes[1], 1);
    Json::Value many;
    for (int i = 0; i < 300; ++i) many["State"].append("x");
    // 300 entries are cut to 128.
    EXPECT_TRUE(DecodeAlarmGetSubSystemResult(many, modes));
    EXPECT_EQ(modes.nCount, 128);

    QB_RedundantPowerStateList power{};
    // Every element is counted, null and empty ones included, but only "On" gives 1, not "on". A
    // state that is not an array, or a null root, makes the decoder fail.
    EXPECT_TRUE(DecodeRedundantPowerGetStateResult(Parse(R"({"state":[{"Switch":"On"},{},null,{"Switch":"on"}]})"), power));
    EXPECT_EQ(power.nCount, 4);
    EXPECT_EQ(power.nStates[0], 1);
    EXPECT_EQ(power.nStates[1], 0);
    EXPECT_EQ(power.nStates[3], 0);
    EXPECT_FALSE(DecodeRedundantPowerGetStateResult(Parse(R"({"state":{}})"), power));
    EXPECT_FALSE(DecodeRedundantPowerGetStateResult(Json::Value(), power));

    QB_CapsuleLockState lock{};
    // Lock words are case-sensitive: "Close" is 2, but "close" is 0.
    DecodeAccessControlGetLockStatusResult(Parse(R"({"status":"Close","linkState":"OffLine"})"), lock);
    EXPECT_EQ(lock.nStatus, 2);
    EXPECT_EQ(lock.nLinkState, 2);
    DecodeAccessControlGetLockStatusResult(Parse(R"({"status":"close"})"), lock);
    EXPECT_EQ(lock.nStatus, 0);
}

TEST(GenericConvertersTest, RightClassification) {
    QB_AuthClassifyList list{};
    list.nCount = 77;
    EXPECT_TRUE(DecodeUserAuthGetClassifyResult(Parse("{}"), list));
    EXPECT_EQ(list.nCount, 77) << "without a list nothing is written";

    // Keys are visited in byte order, so Alarm fills entry 0 and Record fills entry 1. The value
    // "nope" gives classify 0, while "Record" gives a non-zero one.
    EXPECT_TRUE(DecodeUserAuthGetClassifyResult(Parse(R"({"list":{"Record":"Record","Alarm":"nope"}})"), list));
    EXPECT_EQ(list.nCount, 2);
    EXPECT_EQ(list.stuEntries[0].nRightType, 20);
    EXPECT_EQ(list.stuEntries[0].nClassifyType, 0);
    EXPECT_EQ(list.stuEntries[0].nIndex, -1);
    EXPECT_EQ(list.stuEntries[1].nRightType, 16);
    EXPECT_GT(list.stuEntries[1].nClassifyType, 0);

    struct Case {
        const char* name;
        int32_t right;  // 0 or not
        int32_t index;
    };
    // A name is a right word, optionally followed by "_" and digits that become nIndex. A trailing
    // "_", a non-digit suffix, an unknown word or a second "_" all give right 0 and index -1. A
    // right of 1 means only a non-zero value is checked.
    const Case cases[] = {{"Unknown_3", 0, -1}, {"Record_", 0, -1}, {"Record_x1", 0, -1},
                          {"Monitor_12", 1, 12}, {"A_B_12", 0, -1}, {"Backup", 6, -1}, {"Arming", 37, -1},
                          {"Bypass", 39, -1}, {"AlarmBell", 41, -1}, {"Talk", 45, -1}, {"AccessControl", 54, -1},
                          {"RemoteDevice", 29, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value answer;
        answer["list"][c.name] = "System";
        DecodeUserAuthGetClassifyResult(answer, list);
        EXPECT_EQ(list.stuEntries[0].nRightType != 0, c.right != 0);
        if (c.right > 1) {
            EXPECT_EQ(list.stuEntries[0].nRightType, c.right);
        }
        EXPECT_EQ(list.stuEntries[0].nIndex, c.index);
    }
    Json::Value large;
    for (int i = 0; i < 300; ++i) {
        std::string key = "R";
        key += std::to_string(1000 + i);
        large["list"][key] = "x";
    }
    // 300 keys are cut to 256 entries.
    auto big = std::make_unique<QB_AuthClassifyList>();
    DecodeUserAuthGetClassifyResult(large, *big);
    EXPECT_EQ(big->nCount, 256);
}

}  // namespace
