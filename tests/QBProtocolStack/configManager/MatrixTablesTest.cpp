// The typed configuration tables of the matrix family: "RemoteDevice", "RemoteChannel",
// "MonitorWall" and "VideoOutputComposite", and the list copiers between them and the host.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ParamConvert.h"
#include "configManager/ReqConfigMonitorWall.h"
#include "configManager/ReqConfigRemoteChannel.h"
#include "configManager/ReqConfigRemoteDevice.h"
#include "configManager/ReqConfigVideoOutputComposite.h"
#include "QBProtocolStack/ReqTestFixture.h"

namespace {

using MatrixTablesTest = ReqTest;

// A channel of -1 omits "channel", while 0 sends it. The answer's table is an object keyed by id.
// Records come out in key order ("a" first though sent second), and the null entry "z" is dropped.
// A missing Definition reads as -1; "High" maps to 1, "IPC" to 3 and "Rtsp" to 3. Each record gets
// dwSize 336.
TEST_F(MatrixTablesTest, RemoteDeviceBodiesAndOrder) {
    CReqConfigRemoteDevice get(true);
    get.SetParams(kEnvelope, -1);
    EXPECT_EQ(EncodeBody(get), EnvelopeBody("configManager.getConfig", R"({ "name" : "RemoteDevice" })"));
    get.SetParams(kEnvelope, 0);
    EXPECT_EQ(EncodeBody(get), EnvelopeBody("configManager.getConfig", R"({ "channel" : 0, "name" : "RemoteDevice" })"));

    ASSERT_EQ(ParseAnswer(get, R"({"result":true,"params":{"table":{
        "b":{"Name":"second","Enable":true,"Address":"10.0.0.2","Port":80,"Definition":"High","ProtocolType":"Rtsp"},
        "a":{"Name":"first","Enable":false,"UserName":"u","Password":"p","DeviceClass":"IPC"},
        "z":null}}})"),
              0);
    ASSERT_EQ(get.Table().size(), 2u);
    EXPECT_STREQ(get.Table()[0].id, "a");
    EXPECT_EQ(get.Table()[0].definition, -1);
    EXPECT_EQ(get.Table()[0].deviceClass, 3);
    EXPECT_STREQ(get.Table()[0].password, "p");
    EXPECT_STREQ(get.Table()[1].id, "b");
    EXPECT_EQ(get.Table()[1].enable, 1);
    EXPECT_EQ(get.Table()[1].definition, 1);
    EXPECT_EQ(get.Table()[1].protocolType, 3);
    EXPECT_EQ(get.Table()[1].dwSize, 336u);

    CReqConfigRemoteDevice set(false);
    set.SetParams(kEnvelope, -1);
    // A set with no table yet sends "table" : null.
    EXPECT_EQ(EncodeBody(set), EnvelopeBody("configManager.setConfig", R"({ "name" : "RemoteDevice", "table" : null })"));
    RemoteDeviceRecord record = get.Table()[1];
    // A definition of -1 keeps "Definition" out of the encoded record, while empty strings and
    // zero counts are still written.
    record.definition = -1;
    set.SetTable({record});
    EXPECT_EQ(EncodeBody(set),
              EnvelopeBody("configManager.setConfig",
                           R"({ "name" : "RemoteDevice", "table" : { "b" : { "Address" : "10.0.0.2", )"
                           R"("AudioInputChannels" : 0, "DeviceClass" : "", "Enable" : true, "Name" : "second", )"
                           R"("Password" : "", "Port" : 80, "ProtocolType" : "Rtsp", "UserName" : "", )"
                           R"("VideoInputChannels" : 0 } } })"));
    EXPECT_EQ(ParseAnswer(set, R"({"result":true,"params":{"options":["NeedReboot"]}})"), 0);
    ConfigApplyResult applied{sizeof(ConfigApplyResult), 0};
    const ConfigApplyResult own{sizeof(ConfigApplyResult), set.ApplyResult()};
    // The request's own apply flags are translated into the host's flag values, so NeedReboot
    // arrives as QB_CONFIG_NEED_REBOOT.
    ParamConvertMonitorWallApplyResult(&own, &applied);
    EXPECT_EQ(applied.nApplyResult, static_cast<uint32_t>(QB_CONFIG_NEED_REBOOT));
}

TEST_F(MatrixTablesTest, RemoteChannelTable) {
    CReqConfigRemoteChannel set(false);
    set.SetParams(kEnvelope, -1);
    EXPECT_EQ(EncodeBody(set), EnvelopeBody("configManager.setConfig", R"({ "name" : "RemoteChannel", "table" : null })"));
    RemoteChannelRecord one{1, "10.0.0.2:80", 3};
    // This table is an array in record order. A default record is written in full, with Enable
    // false, an empty Device and Channel 0.
    set.SetTable({one, RemoteChannelRecord{}});
    EXPECT_EQ(EncodeBody(set), EnvelopeBody("configManager.setConfig",
                                            R"({ "name" : "RemoteChannel", "table" : [ { "Channel" : 3, )"
                                            R"("Device" : "10.0.0.2:80", "Enable" : true }, )"
                                            R"({ "Channel" : 0, "Device" : "", "Enable" : false } ] })"));

    CReqConfigRemoteChannel get(true);
    // Unlike RemoteDevice, a null entry here becomes a default record (enable 0) instead of being
    // dropped, so the table has 2 entries.
    ASSERT_EQ(ParseAnswer(get, R"({"result":true,"params":{"table":[{"Enable":true,"Device":"x","Channel":2},null]}})"), 0);
    ASSERT_EQ(get.Table().size(), 2u);
    EXPECT_EQ(get.Table()[0].channel, 2);
    EXPECT_STREQ(get.Table()[0].device, "x");
    EXPECT_EQ(get.Table()[1].enable, 0);
    CReqConfigRemoteChannel failed(true);
    // A false result leaves the table empty even though params holds one.
    EXPECT_EQ(ParseAnswer(failed, R"({"result":false,"params":{"table":[{"Channel":2}]}})"), -1);
    EXPECT_TRUE(failed.Table().empty());
}

// There are six entries: W1 with two blocks, the second having a three-value Rect, then a null
// that is dropped, then W2 to W5, making five walls.
const char* const kWalls = R"({"result":true,"params":{"table":[
    {"Name":"W1","GridLine":2,"GridColumn":3,"Blocks":[
        {"Line":1,"Column":2,"Rect":[0,0,100,100],"VideoOutputs":[{"Device":"Local","Channel":0,"Name":"o1"},
                                                                  {"Device":"","Channel":1,"Name":"o2"}]},
        {"Line":1,"Column":1,"Rect":[1,2,3]}]},
    null, {"Name":"W2"}, {"Name":"W3"}, {"Name":"W4"}, {"Name":"W5"}]}})";

TEST_F(MatrixTablesTest, MonitorWallDecodeListOutAndBackIn) {
    CReqConfigMonitorWall get(true);
    ASSERT_EQ(ParseAnswer(get, kWalls), 0);
    ASSERT_EQ(get.Table().size(), 5u);
    const OwnedMonitorWall& first = get.Table()[0];
    EXPECT_EQ(first.record.nBlockCount, 2);
    EXPECT_EQ(first.record.pBlocks[0].stuRect.nRight, 100);
    EXPECT_EQ(first.record.pBlocks[0].stuRect.dwSize, 20u);
    // Only a four-value Rect is read, and it sets dwSize 20 along with the values; a Rect of any
    // other length leaves the whole struct zero.
    EXPECT_EQ(first.record.pBlocks[1].stuRect.dwSize, 0u) << "a rect of three values stays all zero";
    EXPECT_EQ(first.record.pBlocks[0].pOutputs[1].nChannel, 1);

    // The host has room for two walls, one block each and one output per block.
    MonitorWallOutput outputs[2]{};
    for (auto& o : outputs) o.dwSize = sizeof o;
    MonitorWallBlock blocks[2]{};
    for (int i = 0; i < 2; ++i) blocks[i] = MonitorWallBlock{sizeof(MonitorWallBlock), 0, 0, {20, 0, 0, 0, 0}, &outputs[i], 1, 0};
    MonitorWallRecord walls[2]{};
    for (int i = 0; i < 2; ++i) {
        walls[i].dwSize = sizeof(MonitorWallRecord);
        walls[i].pBlocks = &blocks[i];
        walls[i].nBlockCapacity = 1;
    }
    // The host's capacity of 2 caps nReturned at 2 of the five walls. Each wall is also cut to the
    // host's block and output capacities, so W1 returns 1 of its 2 blocks and 1 of that block's 2
    // outputs.
    MonitorWallList list{sizeof(MonitorWallList), walls, 2, 0};
    ParamConvertMonitorWallListOut(get.Table(), &list);
    EXPECT_EQ(list.nReturned, 2);
    EXPECT_STREQ(walls[0].szName, "W1");
    EXPECT_EQ(walls[0].nGridColumn, 3);
    EXPECT_EQ(walls[0].nBlockCount, 1);
    EXPECT_EQ(blocks[0].nColumn, 2);
    EXPECT_EQ(blocks[0].nOutputCount, 1);
    EXPECT_STREQ(outputs[0].szName, "o1");
    EXPECT_STREQ(walls[1].szName, "W2");
    EXPECT_EQ(walls[1].nBlockCount, 0);

    // Written back: the host's walls become the request's own, an empty device goes as "Local".
    std::strcpy(outputs[0].szDevice, "");
    CReqConfigMonitorWall set(false);
    set.SetParams(kEnvelope, -1);
    // With nCapacity lowered to 1, only W1 is read back, though nReturned still says 2.
    list.nCapacity = 1;
    set.SetTable(ParamConvertMonitorWallListIn(&list));
    EXPECT_EQ(EncodeBody(set),
              EnvelopeBody("configManager.setConfig",
                           R"({ "name" : "MonitorWall", "table" : [ { "Blocks" : [ { "Column" : 2, "Line" : 1, )"
                           R"("Rect" : [ 0, 0, 100, 100 ], "VideoOutputs" : [ { "Channel" : 0, "Device" : "Local", )"
                           R"("Name" : "o1" } ] } ], "GridColumn" : 3, "GridLine" : 2, "Name" : "W1" } ] })"));
    // A list whose dwSize of 12 is below the list header's size is refused, giving an empty table.
    MonitorWallList tooShort{12, walls, 2, 0};
    EXPECT_TRUE(ParamConvertMonitorWallListIn(&tooShort).empty());
}

TEST_F(MatrixTablesTest, SpliceScreens) {
    CReqConfigVideoOutputComposite get(true);
    ASSERT_EQ(ParseAnswer(get, R"({"result":true,"params":{"table":[
        {"Name":"S1","MonitorWallName":"W1","BlockIndex":1,"Rect":[1,2,3,4]},{"Name":"S2","Rect":[1]}]}})"),
              0);
    ASSERT_EQ(get.Table().size(), 2u);
    EXPECT_EQ(get.Table()[0].stuRect.nBottom, 4);
    // Unlike MonitorWall, a short Rect here still gets dwSize 20, with its values left at 0.
    EXPECT_EQ(get.Table()[1].stuRect.dwSize, 20u);
    EXPECT_EQ(get.Table()[1].stuRect.nLeft, 0);

    VideoOutputCompositeRecord host[1]{};
    host[0].dwSize = sizeof host[0];
    // With room for one record, only S1 is copied out, and nReturned is 1.
    SpliceScreenList list{sizeof(SpliceScreenList), host, 1, 0};
    ParamConvertSpliceScreenListOut(get.Table(), &list);
    EXPECT_EQ(list.nReturned, 1);
    EXPECT_STREQ(host[0].szMonitorWallName, "W1");

    CReqConfigVideoOutputComposite set(false);
    set.SetParams(kEnvelope, -1);
    set.SetTable(ParamConvertSpliceScreenListIn(&list));
    // Only the first record is read back in, so the body holds S1 alone.
    EXPECT_EQ(EncodeBody(set), EnvelopeBody("configManager.setConfig",
                                            R"({ "name" : "VideoOutputComposite", "table" : [ { "BlockIndex" : 1, )"
                                            R"("MonitorWallName" : "W1", "Name" : "S1" } ] })"));
}

}  // namespace
