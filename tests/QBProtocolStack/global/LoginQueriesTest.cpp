// The queries a login sends after it is accepted: device class and type, alarm slots, the
// configuration member names, video input/output counts, remote decode channels and the alarm
// instance pair.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "alarm/ReqAlarmInstance.h"
#include "alarm/ReqAlarmSlots.h"
#include "configManager/ReqConfigManagerGetMemberNames.h"
#include "core/ReqFactoryGetCollect.h"
#include "magicBox/ReqMagicBoxGetDeviceClass.h"
#include "magicBox/ReqMagicBoxGetDeviceType.h"
#include "magicBox/ReqMagicBoxGetProductDefinition.h"
#include "QBProtocolStack/ReqTestFixture.h"
#include "wire/TNIPHeader.h"

namespace {

using LoginQueriesTest = ReqTest;

// Each of these eight queries takes only an envelope, and its expected body is the envelope with
// empty params text.
TEST_F(LoginQueriesTest, QueriesWithoutParamsSendNoParamsMember) {
    CReqMagicBoxGetDeviceClass deviceClass;
    CReqMagicBoxGetDeviceType deviceType;
    CReqAlarmGetInSlots inSlots;
    CReqAlarmGetOutSlots outSlots;
    CReqDevVideoInputFactoryGetCollect inputs;
    CReqDevVideoOutputFactoryGetCollect outputs;
    CReqAlarmFactoryInstance instance;
    CReqAlarmDestroy destroy;
    CReqBase* requests[] = {&deviceClass, &deviceType, &inSlots, &outSlots, &inputs, &outputs, &instance, &destroy};
    const char* methods[] = {"magicBox.getDeviceClass",          "magicBox.getDeviceType",
                             "alarm.getInSlots",                 "alarm.getOutSlots",
                             "devVideoInput.factory.getCollect", "devVideoOutput.factory.getCollect",
                             "alarm.factory.instance",           "alarm.destroy"};
    for (size_t i = 0; i < std::size(requests); ++i) {
        requests[i]->SetEnvelope(kEnvelope);
        EXPECT_EQ(EncodeBody(*requests[i]), EnvelopeBody(methods[i], ""));
    }
}

TEST_F(LoginQueriesTest, PacketsCarryTheEnvelopeInTheirHeader) {
    CReqMagicBoxGetDeviceClass deviceClass;
    CReqMagicBoxGetDeviceType deviceType;
    CReqAlarmGetInSlots inSlots;
    CReqAlarmGetOutSlots outSlots;
    // The session 0x11223344 has four different bytes, so a header written in the wrong byte order
    // would show a different sessionId.
    const CReqEnvelope envelope{0x11223344, 9, 0};
    struct Item {
        CReqBase* request;
        std::unique_ptr<char[]> (*encode)(CReqBase&, uint32_t&);
    };
    // EncodePacket is called on the concrete class, so each lambda casts the CReqBase back to that
    // class.
    const Item items[] = {
        {&deviceClass, [](CReqBase& r, uint32_t& n) { return static_cast<CReqMagicBoxGetDeviceClass&>(r).EncodePacket(n); }},
        {&deviceType, [](CReqBase& r, uint32_t& n) { return static_cast<CReqMagicBoxGetDeviceType&>(r).EncodePacket(n); }},
        {&inSlots, [](CReqBase& r, uint32_t& n) { return static_cast<CReqAlarmGetInSlots&>(r).EncodePacket(n); }},
        {&outSlots, [](CReqBase& r, uint32_t& n) { return static_cast<CReqAlarmGetOutSlots&>(r).EncodePacket(n); }},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.request->MethodName());
        item.request->SetEnvelope(envelope);
        const std::string body = EncodeBody(*item.request);
        uint32_t length = 0;
        const auto packet = item.encode(*item.request, length);
        ASSERT_TRUE(packet);
        // The packet is a 32-byte header followed by the body, and length counts both.
        ASSERT_EQ(length, body.size() + 32);
        const TNIPHeader header = LoadTnipHeader(reinterpret_cast<const uint8_t*>(packet.get()));
        EXPECT_EQ(header.headerLength, 32u);
        EXPECT_TRUE(HasTnipMagic(reinterpret_cast<const uint8_t*>(packet.get())));
        EXPECT_EQ(header.sessionId, 0x11223344u);
        EXPECT_EQ(header.requestId, 9u);
        EXPECT_EQ(header.bodyLength, body.size());
        EXPECT_EQ(header.packetIndex, 0u);
        // This is a single packet: index 0, a JSON total equal to this body's length, and no
        // binary part.
        EXPECT_EQ(header.totalJsonLength, body.size());
        EXPECT_EQ(header.totalBinaryLength, 0u);
        EXPECT_EQ(std::string(packet.get() + 32, body.size()), body);
        // The buffer holds one byte past length, a NUL that ends the body text.
        EXPECT_EQ(packet[length], '\0');
        EXPECT_EQ(body.find("\"object\""), std::string::npos);
    }
}

// The type word is matched without regard to case, so IPC and ipc both give 3. An unknown word or
// a missing type gives 0 with success, and DeviceClass stays 0 when the answer is refused or is
// not JSON.
TEST_F(LoginQueriesTest, DeviceClassReadsTheWordIgnoringCase) {
    struct Case {
        const char* answer;
        int32_t code;
        uint32_t deviceClass;
    };
    const Case cases[] = {
        {R"({"result":true,"params":{"type":"IPC"}})", 0, 3},
        {R"({"result":true,"params":{"type":"ipc"}})", 0, 3},
        {R"({"result":true,"params":{"type":"NoSuchClass"}})", 0, 0},
        {R"({"result":true,"params":{}})", 0, 0},
        {R"({"result":false,"params":{"type":"IPC"}})", -1, 0},
        {R"({"params":{"type":"IPC"}})", -1, 0},
        {"not json", kReqInvalidAnswer, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CReqMagicBoxGetDeviceClass request;
        EXPECT_EQ(ParseAnswer(request, c.answer), c.code);
        EXPECT_EQ(request.DeviceClass(), c.deviceClass);
    }
}

TEST_F(LoginQueriesTest, DeviceTypeIsTheTextAsSent) {
    CReqMagicBoxGetDeviceType request;
    EXPECT_EQ(ParseAnswer(request, R"({"result":true,"params":{"type":"QB-IPC-\u00e9 4MP"}})"), 0);
    EXPECT_EQ(request.GetResult(), "QB-IPC-\xc3\xa9 4MP");

    CReqMagicBoxGetDeviceType refused;
    EXPECT_EQ(ParseAnswer(refused, R"({"result":false,"params":{"type":"X"}})"), -1);
    EXPECT_EQ(refused.GetResult(), "");
    CReqMagicBoxGetDeviceType number;
    // A numeric type is not converted: the answer succeeds and the text stays empty.
    EXPECT_EQ(ParseAnswer(number, R"({"result":true,"params":{"type":12}})"), 0);
    EXPECT_EQ(number.GetResult(), "");
}

TEST_F(LoginQueriesTest, SlotCountsAndChannelCounts) {
    struct Case {
        const char* answer;
        int32_t code;
        int32_t count;
    };
    const Case slotCases[] = {
        {R"({"result":true,"params":{"inputs":16,"outputs":4}})", 0, -1},
        {R"({"result":true})", 0, 0},
        {R"({"result":false,"params":{"inputs":16,"outputs":4}})", -1, 0},
        {R"({"result":true,"params":{"inputs":"16","outputs":"4"}})", 0, 0},
    };
    for (const Case& c : slotCases) {
        SCOPED_TRACE(c.answer);
        CReqAlarmGetInSlots in;
        CReqAlarmGetOutSlots out;
        EXPECT_EQ(ParseAnswer(in, c.answer), c.code);
        EXPECT_EQ(ParseAnswer(out, c.answer), c.code);
        EXPECT_EQ(in.InputCount(), c.count < 0 ? 16 : c.count);
        EXPECT_EQ(out.OutputCount(), c.count < 0 ? 4 : c.count);
    }
    CReqDevVideoInputFactoryGetCollect inputs;
    EXPECT_EQ(ParseAnswer(inputs, R"({"result":true,"params":{"channels":8}})"), 0);
    EXPECT_EQ(inputs.ChannelCount(), 8);
    CReqDevVideoOutputFactoryGetCollect outputs;
    // A refused collect leaves ChannelCount at 0 even though the answer carries 8.
    EXPECT_EQ(ParseAnswer(outputs, R"({"result":false,"params":{"channels":8}})"), -1);
    EXPECT_EQ(outputs.ChannelCount(), 0);
}

TEST_F(LoginQueriesTest, MemberNamesAskByNameAndKeepTheListOnRefusal) {
    CReqConfigManagerGetMemberNames unnamed;
    // A null name is sent as an empty name rather than dropping params. This body is spelled out
    // with the envelope {100, 7, 0}.
    unnamed.SetParams({100, 7, 0}, nullptr);
    EXPECT_EQ(EncodeBody(unnamed),
              "{ \"id\" : 7, \"method\" : \"configManager.getMemberNames\", \"params\" : { \"name\" : \"\" }, "
              "\"session\" : 100 }\n");
    CReqConfigManagerGetMemberNames named;
    named.SetParams(kEnvelope, "Encode");
    EXPECT_EQ(EncodeBody(named), EnvelopeBody("configManager.getMemberNames", "{ \"name\" : \"Encode\" }"));

    CReqConfigManagerGetMemberNames request;
    // A non-string entry keeps its slot as an empty string, so the list stays three entries long.
    ASSERT_EQ(ParseAnswer(request, R"({"result":true,"params":{"names":["Encode","Network",3]}})"), 0);
    EXPECT_EQ(request.MemberNames(), (std::vector<std::string>{"Encode", "Network", ""}));
    // A refusal keeps the previous list, but a names value that is not an array empties it.
    EXPECT_EQ(ParseAnswer(request, R"({"result":false,"params":{"names":["Other"]}})"), -1);
    EXPECT_EQ(request.MemberNames().size(), 3u);
    EXPECT_EQ(ParseAnswer(request, R"({"result":true,"params":{"names":"Encode"}})"), 0);
    EXPECT_TRUE(request.MemberNames().empty());
}

TEST_F(LoginQueriesTest, RemoteDecodeChannelsDefinition) {
    CReqProductDefinitionRemoteDecodeChannels request;
    request.SetEnvelope(kEnvelope);
    // The request asks for the fixed name RemoteDecodeChannels. A numeric definition becomes
    // Value, while a refusal or a quoted number leaves it at 0.
    EXPECT_EQ(EncodeBody(request),
              EnvelopeBody("magicBox.getProductDefinition", "{ \"name\" : \"RemoteDecodeChannels\" }"));
    EXPECT_EQ(ParseAnswer(request, R"({"result":true,"params":{"definition":32}})"), 0);
    EXPECT_EQ(request.Value(), 32);

    CReqProductDefinitionRemoteDecodeChannels refused;
    EXPECT_EQ(ParseAnswer(refused, R"({"result":false,"params":{"definition":32}})"), -1);
    EXPECT_EQ(refused.Value(), 0);
    CReqProductDefinitionRemoteDecodeChannels text;
    EXPECT_EQ(ParseAnswer(text, R"({"result":true,"params":{"definition":"32"}})"), 0);
    EXPECT_EQ(text.Value(), 0);
}

TEST_F(LoginQueriesTest, AlarmInstancePair) {
    CReqAlarmFactoryInstance instance;
    // The instance answer's numeric result is the object id, and a result of 0 is refused.
    EXPECT_EQ(ParseAnswer(instance, R"({"result":41})"), 0);
    EXPECT_EQ(instance.ObjectId(), 41u);
    CReqAlarmFactoryInstance none;
    EXPECT_EQ(ParseAnswer(none, R"({"result":0})"), -1);
    CReqAlarmDestroy destroy;
    EXPECT_EQ(ParseAnswer(destroy, R"({"result":true})"), 0);
    EXPECT_EQ(ParseAnswer(destroy, R"({"result":false})"), -1);
}

}  // namespace
