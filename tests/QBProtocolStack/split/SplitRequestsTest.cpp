// The split-screen requests: their bodies, their answers and the split records' copiers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ParamConvert.h"
#include "split/ReqSplitCounts.h"
#include "split/ReqSplitGetCaps.h"
#include "split/ReqSplitInstance.h"
#include "split/ReqSplitMode.h"
#include "split/ReqSplitSource.h"
#include "QBProtocolStack/ReqTestFixture.h"

namespace {

using SplitRequestsTest = ReqTest;

TEST_F(SplitRequestsTest, InstanceAndModeBodies) {
    CReqSplitFactoryInstance instance;
    instance.SetParams(kEnvelope, 2);
    EXPECT_EQ(EncodeBody(instance), EnvelopeBody("split.factory.instance", R"({ "channel" : 2 })"));
    // A result of 7 is the object id, and 0 is refused.
    EXPECT_EQ(ParseAnswer(instance, R"({"result":7})"), 0);
    EXPECT_EQ(instance.ObjectId(), 7u);
    EXPECT_EQ(ParseAnswer(instance, R"({"result":0})"), -1);

    struct Case {
        int32_t mode;
        int32_t group;
        const char* params;
    };
    // Mode 9 is "Split9" and 1001 is "PIP1". Mode 5 has no word, so an empty one is sent.
    for (const Case& c : {Case{9, 2, R"({ "group" : 2, "mode" : "Split9" })"},
                          Case{1001, 0, R"({ "group" : 0, "mode" : "PIP1" })"},
                          Case{5, 1, R"({ "group" : 1, "mode" : "" })"}}) {
        CReqSplitSetMode set;
        set.SetParams(kEnvelope, c.mode, c.group);
        EXPECT_EQ(EncodeBody(set), EnvelopeBody("split.setMode", c.params));
    }
    CReqSplitGetGroupCount groups;
    groups.SetParams(kEnvelope, 16);
    EXPECT_EQ(EncodeBody(groups), EnvelopeBody("split.getGroupCount", R"({ "mode" : "Split16" })"));
    EXPECT_EQ(ParseAnswer(groups, R"({"result":true,"params":{"count":3}})"), 0);
    EXPECT_EQ(groups.Count(), 3);
    CReqSplitSaveSources save;
    save.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(save), EnvelopeBody("split.saveSources", ""));
}

TEST_F(SplitRequestsTest, ModeAndCapsAnswers) {
    CReqSplitGetMode mode;
    // Before any answer, and after an unknown word such as "Split7", Mode() reports 1.
    EXPECT_EQ(mode.Mode(), 1);
    EXPECT_EQ(ParseAnswer(mode, R"({"result":true,"params":{"mode":"Split16","group":2}})"), 0);
    EXPECT_EQ(mode.Mode(), 16);
    EXPECT_EQ(mode.Group(), 2);
    EXPECT_EQ(ParseAnswer(mode, R"({"result":true,"params":{"mode":"Split7"}})"), 0);
    EXPECT_EQ(mode.Mode(), 1);
    EXPECT_EQ(ParseAnswer(mode, R"({"result":false})"), -1);

    // The answer lists 70 modes with "PIP3" in second place. Only 64 are kept, and "PIP3" maps to
    // 1003 while "Split4" maps to 4.
    std::string seventy = R"({"result":true,"params":{"caps":{"DisplaySources":4,"Modes":[)";
    for (int i = 0; i < 70; ++i) seventy += std::string(i ? "," : "") + (i == 1 ? "\"PIP3\"" : "\"Split4\"");
    seventy += "]}}}";
    CReqSplitGetCaps caps;
    EXPECT_EQ(ParseAnswer(caps, seventy), 0);
    EXPECT_EQ(caps.Caps().modeCount, 64);
    EXPECT_EQ(caps.Caps().modes[1], 1003);
    EXPECT_EQ(caps.Caps().modes[63], 4);
    CReqSplitGetCaps noModes;
    // Without "Modes" the count is 0, but DisplaySources is still read.
    EXPECT_EQ(ParseAnswer(noModes, R"({"result":true,"params":{"caps":{"DisplaySources":9}}})"), 0);
    EXPECT_EQ(noModes.Caps().modeCount, 0);
    EXPECT_EQ(noModes.Caps().displaySources, 9);
}

TEST_F(SplitRequestsTest, SourceAnswersByDeviceWord) {
    struct Case {
        const char* source;
        int32_t valid;
        int32_t kind;
        const char* device;
    };
    // "Remote" sets kind 1 and "Local" kind 0, both with an empty device. Any other word sets kind
    // 1 and is copied as the device name. A source without "Device", or a null one, is not valid.
    const Case cases[] = {
        {R"({"Device":"Remote","Enable":true,"VideoChannel":5,"VideoStream":"Extra1"})", 1, 1, ""},
        {R"({"Device":"Local","Enable":true,"VideoChannel":5,"VideoStream":"Extra1"})", 1, 0, ""},
        {R"({"Device":"cam-7","Enable":true,"VideoChannel":5,"VideoStream":"Extra1"})", 1, 1, "cam-7"},
        {R"({"Enable":true,"VideoChannel":5})", 0, 0, ""},
        {"null", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        CReqSplitGetSource request;
        request.SetParams(kEnvelope, 3);
        EXPECT_EQ(EncodeBody(request), EnvelopeBody("split.getSource", R"({ "window" : 3 })"));
        ASSERT_EQ(ParseAnswer(request, std::string(R"({"result":true,"params":{"source":)") + c.source + "}}"), 0);
        const SplitSource& s = request.Source();
        EXPECT_EQ(s.valid, c.valid);
        EXPECT_EQ(s.deviceKind, c.kind);
        EXPECT_STREQ(s.device, c.device);
        if (c.valid) {
            EXPECT_EQ(s.enable, 1);
            EXPECT_EQ(s.videoChannel, 5);
            // The word "Extra1" is read as stream 1.
            EXPECT_EQ(s.videoStream, 1);
        }
    }
}

// The helper fills a remote channel with fixed credentials and 4 inputs. Its stream type of -1 and
// protocol of 0 show up in the bodies below as "Auto" and "Local". The address is also sent as the
// device's Name.
RemoteChannelInfo Source(const char* address, int32_t port, int32_t definition) {
    RemoteChannelInfo info{};
    info.dwSize = sizeof info;
    info.bEnable = 1;
    std::strcpy(info.szAddress, address);
    std::strcpy(info.szUserName, "viewer");
    std::strcpy(info.szPassword, "pw");
    info.nPort = port;
    info.nRemoteChannel = 2;
    info.nStreamType = -1;
    info.nDefinition = definition;
    info.nProtocolType = 0;
    info.nVideoInputChannels = 4;
    return info;
}

TEST_F(SplitRequestsTest, SetSourceBodies) {
    const std::string deviceInfo = R"("Address" : "10.1.1.5", "AudioInputChannels" : 0, )";
    struct Case {
        RemoteChannelInfo source;
        std::string params;
    };
    // A definition of 0 omits "Definition", while 1 sends "High". An empty address or a port of 0
    // makes the whole source null.
    const Case cases[] = {
        {Source("10.1.1.5", 37777, 0),
         R"({ "source" : { "DeviceInfo" : { )" + deviceInfo +
             R"("Enable" : true, "Name" : "10.1.1.5", "Password" : "pw", "Port" : 37777, "ProtocolType" : "Local", )"
             R"("UserName" : "viewer", "VideoInputChannels" : 4 }, "Enable" : true, "VideoChannel" : 2, )"
             R"("VideoStream" : "Auto" }, "window" : 1 })"},
        {Source("10.1.1.5", 37777, 1),
         R"({ "source" : { "DeviceInfo" : { )" + deviceInfo +
             R"("Definition" : "High", "Enable" : true, "Name" : "10.1.1.5", "Password" : "pw", "Port" : 37777, )"
             R"("ProtocolType" : "Local", "UserName" : "viewer", "VideoInputChannels" : 4 }, "Enable" : true, )"
             R"("VideoChannel" : 2, "VideoStream" : "Auto" }, "window" : 1 })"},
        {Source("", 37777, 0), R"({ "source" : null, "window" : 1 })"},
        {Source("10.1.1.5", 0, 0), R"({ "source" : null, "window" : 1 })"},
    };
    for (const Case& c : cases) {
        CReqSplitSetSource request;
        request.SetParams(kEnvelope, 1, c.source);
        EXPECT_EQ(EncodeBody(request), EnvelopeBody("split.setSource", c.params));
    }
}

TEST(ParamConvertSplitTest, TheNestedSourceCountsWithItsOwnSize) {
    SetSplitSourceParam host{};
    host.dwSize = sizeof host;
    host.nChannel = 2;
    host.nWindow = 3;
    host.stuSource = Source("10.1.1.5", 80, 0);
    SetSplitSourceParam own{};
    own.dwSize = sizeof own;
    own.stuSource.dwSize = sizeof(RemoteChannelInfo);
    // Both records have full size, so the window and the nested source's fields, down to the
    // password, are copied.
    ParamConvertSetSplitSourceIn(&host, &own);
    EXPECT_EQ(own.nWindow, 3);
    EXPECT_STREQ(own.stuSource.szPassword, "pw");

    // A source record of 0 counts as whole; a host record that ends inside it gives no source.
    host.stuSource.dwSize = 0;
    SetSplitSourceParam cut{};
    cut.dwSize = sizeof cut;
    cut.stuSource.dwSize = sizeof(RemoteChannelInfo);
    // Cutting 4 bytes off the host record drops the source, but nWindow still arrives.
    host.dwSize = sizeof host - 4;
    ParamConvertSetSplitSourceIn(&host, &cut);
    EXPECT_EQ(cut.nWindow, 3);
    EXPECT_STREQ(cut.stuSource.szAddress, "");
}

}  // namespace
