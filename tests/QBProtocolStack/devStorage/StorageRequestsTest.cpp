// Where and whether a device records: recordManager state, devStorage disks and the work
// directories.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devStorage/ReqDevStorageGetDeviceInfo.h"
#include "devStorage/ReqDevStorageInstance.h"
#include "recordManager/ReqRecordManagerGetState.h"
#include "recordManager/ReqRecordManagerInstance.h"
#include "workDirectory/ReqWorkDirectoryFactoryGetCollect.h"
#include "workDirectory/ReqWorkDirectoryGetInfo.h"
#include "workDirectory/ReqWorkDirectoryInstance.h"
#include "QBProtocolStack/ReqTestFixture.h"

namespace {

using StorageRequestsTest = ReqTest;

TEST_F(StorageRequestsTest, GoldenBodies) {
    struct Case {
        // Factories returning CReqBase let differently typed requests share one table and loop,
        // each case getting a fresh object.
        std::function<std::unique_ptr<CReqBase>()> make;
        const char* method;
        const char* params;
    };
    const Case cases[] = {
        {[] { return std::make_unique<CReqRecordManagerFactoryInstance>(); }, "recordManager.factory.instance", ""},
        {[] { return std::make_unique<CReqRecordManagerDestroy>(); }, "recordManager.destroy", ""},
        {[] {
             auto r = std::make_unique<CReqRecordManagerGetState>();
             r->SetParams(kEnvelope, 2);
             return r;
         },
         "recordManager.getState", "{ \"channel\" : 2 }"},
        {[] {
             auto r = std::make_unique<CReqDevStorageFactoryInstance>();
             // Slashes in the name are written escaped as \/.
             r->SetParams(kEnvelope, "/dev/sda");
             return r;
         },
         "devStorage.factory.instance", "{ \"name\" : \"\\/dev\\/sda\" }"},
        {[] {
             auto r = std::make_unique<CReqDevStorageFactoryInstance>();
             // A null name is encoded as an empty text.
             r->SetParams(kEnvelope, nullptr);
             return r;
         },
         "devStorage.factory.instance", "{ \"name\" : \"\" }"},
        {[] { return std::make_unique<CReqDevStorageDestroy>(); }, "devStorage.destroy", ""},
        {[] { return std::make_unique<CReqDevStorageFactoryGetCollect>(); }, "devStorage.factory.getCollect", ""},
        {[] { return std::make_unique<CReqDevStorageGetDeviceInfo>(); }, "devStorage.getDeviceInfo", ""},
        {[] {
             auto r = std::make_unique<CReqWorkDirectoryFactoryInstance>();
             r->SetParams(kEnvelope, "/mnt/dvr/sda0");
             return r;
         },
         "workDirectory.factory.instance", "{ \"name\" : \"\\/mnt\\/dvr\\/sda0\" }"},
        {[] { return std::make_unique<CReqWorkDirectoryDestroy>(); }, "workDirectory.destroy", ""},
        {[] { return std::make_unique<CReqWorkDirectoryGetInfo>(); }, "workDirectory.getInfo", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        auto request = c.make();
        request->SetEnvelope(kEnvelope);
        EXPECT_EQ(EncodeBody(*request), EnvelopeBody(c.method, c.params));
        EXPECT_EQ(ParseAnswer(*request, R"({"result":false,"params":{}})"), -1);
        // Truncated JSON gives kReqInvalidAnswer.
        EXPECT_EQ(ParseAnswer(*request, "[1,"), kReqInvalidAnswer);
    }

    CReqWorkDirectoryFactoryInstance unnamed;
    unnamed.SetParams(kEnvelope, nullptr);
    EXPECT_EQ(EncodeBody(unnamed), "<none>");
}

TEST_F(StorageRequestsTest, WorkDirectoryListIsBuiltWithoutAnObject) {
    CReqWorkDirectoryFactoryGetCollect request;
    request.SetParams(kEnvelope);
    // ObjectId reads 5, yet the body has no object member, only id, method and session in key
    // order.
    EXPECT_EQ(request.ObjectId(), 5u);
    EXPECT_EQ(EncodeBody(request),
              "{ \"id\" : 7, \"method\" : \"workDirectory.factory.getCollect\", \"session\" : 100 }\n");

    ASSERT_EQ(ParseAnswer(request, R"({"result":true,"params":{"list":["/mnt/dvr/sda0","/mnt/dvr/sdb0"]}})"), 0);
    EXPECT_EQ(request.Names(), (std::vector<std::string>{"/mnt/dvr/sda0", "/mnt/dvr/sdb0"}));
    // Here a false result gives kReqInvalidAnswer rather than -1, and it clears the names from the
    // previous parse.
    EXPECT_EQ(ParseAnswer(request, R"({"result":false,"params":{"list":["x"]}})"), kReqInvalidAnswer);
    EXPECT_TRUE(request.Names().empty());
    // A missing result is invalid too.
    EXPECT_EQ(ParseAnswer(request, R"({"params":{"list":["x"]}})"), kReqInvalidAnswer);
    // A list that is not an array still succeeds, but with no names.
    EXPECT_EQ(ParseAnswer(request, R"({"result":true,"params":{"list":"x"}})"), 0);
    EXPECT_TRUE(request.Names().empty());
    EXPECT_EQ(ParseAnswer(request, "{"), kReqInvalidAnswer);
}

TEST_F(StorageRequestsTest, RecordStateAndInstances) {
    struct Case {
        const char* answer;
        int32_t code;
        int32_t state;
    };
    // State true or any nonzero number gives 1; 0 or missing params give 0; a false result gives
    // -1 and leaves state 0.
    const Case cases[] = {{R"({"result":true,"params":{"state":true}})", 0, 1},
                          {R"({"result":true,"params":{"state":2}})", 0, 1},
                          {R"({"result":true,"params":{"state":0}})", 0, 0},
                          {R"({"result":true})", 0, 0},
                          {R"({"result":false,"params":{"state":true}})", -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CReqRecordManagerGetState request;
        EXPECT_EQ(ParseAnswer(request, c.answer), c.code);
        EXPECT_EQ(request.State(), c.state);
    }

    // A storage instance id written as a negative number is kept as it is.
    CReqDevStorageFactoryInstance negative;
    EXPECT_EQ(ParseAnswer(negative, R"({"result":-12})"), 0);
    // -12 is kept as its unsigned 32-bit pattern, 4294967284.
    EXPECT_EQ(negative.ObjectId(), static_cast<uint32_t>(-12));
    CReqDevStorageFactoryInstance zero;
    // Result 0 is refused with -1.
    EXPECT_EQ(ParseAnswer(zero, R"({"result":0})"), -1);
    CReqDevStorageFactoryInstance big;
    // 3000000000 is above the signed 32-bit range and is still accepted.
    EXPECT_EQ(ParseAnswer(big, R"({"result":3000000000})"), 0);
    EXPECT_EQ(big.ObjectId(), 3000000000u);

    CReqDevStorageFactoryGetCollect names;
    // The non-text element 1 becomes an empty name and keeps its position.
    ASSERT_EQ(ParseAnswer(names, R"({"result":true,"params":{"list":["/dev/sda","/dev/sdb",1]}})"), 0);
    EXPECT_EQ(names.Names(), (std::vector<std::string>{"/dev/sda", "/dev/sdb", ""}));
}

TEST_F(StorageRequestsTest, StorageDeviceInfo) {
    CReqDevStorageGetDeviceInfo request;
    ASSERT_EQ(ParseAnswer(request, R"({"result":true,"params":{"device":{
        "Name":"/dev/sda","Media":"CDROM","BUS":"USB","Volume":"RaidVolume","State":"Spare",
        "PhysicNo":2,"LogicNo":-1,"Parent":"md0","Module":"WD40PURX","SerialNo":"WX1","Firmware":"80.00A80",
        "Capacity":4000787030016.0,
        "Partitions":[{"Name":"p1","Total":1000,"Remain":100,"MountOn":"/mnt/a","FileSystem":"ext4","Status":"LvAvailable"},
                      {"Name":"p2","Total":500,"Remain":50,"Status":"lvavailable"}],
        "Raid":{"Level":5,"State":["Degraded","Recovering","Checking","Unknown"],"Members":["/dev/sdc","/dev/sdd"]},
        "Unknown":true}}})"),
              0);
    const StorageDeviceInfo& info = request.Result();
    // dwSize is set to the record's full size, 8056, once a device object is present.
    EXPECT_EQ(info.dwSize, 8056u);
    EXPECT_STREQ(info.name, "/dev/sda");
    // The words map to numbers: CDROM gives 1, USB 2, RaidVolume 1 and Spare 4.
    EXPECT_EQ(info.media, 1);
    EXPECT_EQ(info.bus, 2);
    EXPECT_EQ(info.volume, 1);
    EXPECT_EQ(info.state, 4);
    EXPECT_EQ(info.physicNo, 2);
    // A negative LogicNo is kept.
    EXPECT_EQ(info.logicNo, -1);
    EXPECT_STREQ(info.parent, "md0");
    EXPECT_STREQ(info.module, "WD40PURX");
    EXPECT_STREQ(info.serialNo, "WX1");
    EXPECT_STREQ(info.firmware, "80.00A80");
    // Capacity given as a real reads into the 64-bit integer field.
    EXPECT_EQ(info.capacity, 4000787030016ull);
    EXPECT_EQ(info.partitionCount, 2);
    // freeSpace is the sum of the partitions' Remain values: 100 + 50 = 150.
    EXPECT_EQ(info.freeSpace, 150u);
    EXPECT_EQ(info.partitions[0].dwSize, 176u);
    EXPECT_EQ(info.partitions[0].total, 1000u);
    EXPECT_STREQ(info.partitions[0].mountOn, "/mnt/a");
    EXPECT_STREQ(info.partitions[0].fileSystem, "ext4");
    // "LvAvailable" gives 1.
    EXPECT_EQ(info.partitions[0].status, 1);
    EXPECT_EQ(info.partitions[1].status, 0) << "the status word is compared exactly";
    EXPECT_EQ(info.raid.dwSize, 2064u);
    EXPECT_EQ(info.raid.level, 5);
    // The four State words combine into the mask 0x130, with bits 4, 5 and 8 set.
    EXPECT_EQ(info.raid.state, 0x130u);
    // The two Members give memberCount 2.
    EXPECT_EQ(info.raid.memberCount, 2);
    EXPECT_STREQ(info.raid.members[1], "/dev/sdd");
}

TEST_F(StorageRequestsTest, StorageDeviceLimitsAndOddAnswers) {
    std::string partitions, members;
    // 40 partitions, each with Remain 1, and 40 raid members.
    for (int i = 0; i < 40; ++i) {
        partitions += std::string(i ? "," : "") + "{\"Name\":\"p" + std::to_string(i) + "\",\"Remain\":1}";
        members += std::string(i ? "," : "") + "\"m" + std::to_string(i) + "\"";
    }
    CReqDevStorageGetDeviceInfo many;
    ASSERT_EQ(ParseAnswer(many, "{\"result\":true,\"params\":{\"device\":{\"Media\":\"cdrom\",\"Partitions\":[" +
                                    partitions + "],\"Raid\":{\"Members\":[" + members + "]}}}}"),
              0);
    EXPECT_EQ(many.Result().media, 0) << "words are compared with their case";
    // Only the first 32 partitions are stored, and freeSpace sums only those: 32, not 40.
    EXPECT_EQ(many.Result().partitionCount, 32);
    EXPECT_EQ(many.Result().freeSpace, 32u);
    EXPECT_STREQ(many.Result().partitions[31].name, "p31");
    // Raid members are also capped at 32, so the last one kept is m31.
    EXPECT_EQ(many.Result().raid.memberCount, 32);
    EXPECT_STREQ(many.Result().raid.members[31], "m31");

    CReqDevStorageGetDeviceInfo none;
    // Without a device object the parse still succeeds, but the result stays unfilled, with dwSize
    // 0.
    EXPECT_EQ(ParseAnswer(none, R"({"result":true,"params":{}})"), 0);
    EXPECT_EQ(none.Result().dwSize, 0u);
    CReqDevStorageGetDeviceInfo notArray;
    // Partitions given as an object are ignored and Capacity as text reads as 0, but dwSize is
    // still set because device is an object.
    EXPECT_EQ(ParseAnswer(notArray, R"({"result":true,"params":{"device":{"Partitions":{"Name":"p"},"Capacity":"9"}}})"),
              0);
    EXPECT_EQ(notArray.Result().dwSize, 8056u);
    EXPECT_EQ(notArray.Result().partitionCount, 0);
    EXPECT_EQ(notArray.Result().capacity, 0u);
}

TEST_F(StorageRequestsTest, WorkDirectoryInfo) {
    CReqWorkDirectoryGetInfo request;
    ASSERT_EQ(ParseAnswer(request, R"({"result":true,"params":{"info":{"Path":"/mnt/dvr/sda0","Group":"Group1",
        "IsCurrent":true,"IsError":false,"TotalSpace":1000,"FreeSpace":400}}})"),
              0);
    const WorkDirectoryInfo& info = request.Result();
    EXPECT_EQ(info.dwSize, 352u);
    EXPECT_STREQ(info.szPath, "/mnt/dvr/sda0");
    EXPECT_STREQ(info.szGroup, "Group1");
    // Booleans become 1 and 0.
    EXPECT_EQ(info.bCurrent, 1);
    EXPECT_EQ(info.bError, 0);
    // FreeSpace lies before TotalSpace in the record.
    EXPECT_EQ(info.nFreeSpace, 400u);
    EXPECT_EQ(info.nTotalSpace, 1000u);

    CReqWorkDirectoryGetInfo none;
    // A null info leaves the result unfilled, with dwSize 0.
    EXPECT_EQ(ParseAnswer(none, R"({"result":true,"params":{"info":null}})"), 0);
    EXPECT_EQ(none.Result().dwSize, 0u);
}

}  // namespace
