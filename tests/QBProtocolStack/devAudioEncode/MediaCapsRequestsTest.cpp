// What a video input can do and which audio formats an encoder offers.
#include <gtest/gtest.h>

#include <string>

#include "devAudioEncode/ReqDevAudioEncodeGetFormatCaps.h"
#include "devAudioEncode/ReqDevAudioEncodeInstance.h"
#include "devVideoInput/ReqDevVideoInputGetCaps.h"
#include "devVideoInput/ReqDevVideoInputInstance.h"
#include "QBProtocolStack/ReqTestFixture.h"

namespace {

using MediaCapsRequestsTest = ReqTest;

// For each request, three checks hold: the body equals the envelope with its method and params, a
// false result parses as -1, and an empty answer as kReqInvalidAnswer.
TEST_F(MediaCapsRequestsTest, GoldenBodies) {
    CReqDevVideoInputFactoryInstance input;
    input.SetParams(kEnvelope, 1);
    CReqDevVideoInputDestroy inputDestroy;
    CReqDevVideoInputGetCaps caps;
    // The stream index selects a word: 0 gives Main, 2 gives Extra2, 7 also gives Main, and -1
    // gives Auto.
    CReqDevAudioEncodeFactoryInstance mainStream, extra2, seven, automatic;
    mainStream.SetParams(kEnvelope, 0, 0);
    extra2.SetParams(kEnvelope, 1, 2);
    seven.SetParams(kEnvelope, 0, 7);
    automatic.SetParams(kEnvelope, 0, -1);
    CReqDevAudioEncodeDestroy audioDestroy;
    CReqDevAudioEncodeGetFormatCaps formats;
    struct Case {
        CReqBase* request;
        const char* method;
        const char* params;
    };
    const Case cases[] = {
        {&input, "devVideoInput.factory.instance", "{ \"channel\" : 1 }"},
        {&inputDestroy, "devVideoInput.destroy", ""},
        {&caps, "devVideoInput.getCaps", ""},
        {&mainStream, "devAudioEncode.factory.instance", "{ \"channel\" : 0, \"stream\" : \"Main\" }"},
        {&extra2, "devAudioEncode.factory.instance", "{ \"channel\" : 1, \"stream\" : \"Extra2\" }"},
        {&seven, "devAudioEncode.factory.instance", "{ \"channel\" : 0, \"stream\" : \"Main\" }"},
        {&automatic, "devAudioEncode.factory.instance", "{ \"channel\" : 0, \"stream\" : \"Auto\" }"},
        {&audioDestroy, "devAudioEncode.destroy", ""},
        {&formats, "devAudioEncode.getFormatCaps", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The envelope is set again for every request, including those given no SetParams, so id
        // and session match EnvelopeBody.
        c.request->SetEnvelope(kEnvelope);
        EXPECT_EQ(EncodeBody(*c.request), EnvelopeBody(c.method, c.params));
        EXPECT_EQ(ParseAnswer(*c.request, R"({"result":false,"params":{}})"), -1);
        EXPECT_EQ(ParseAnswer(*c.request, ""), kReqInvalidAnswer);
    }
    CReqDevAudioEncodeFactoryInstance instance;
    // A numeric result on a factory instance is taken as the object id, here 9.
    EXPECT_EQ(ParseAnswer(instance, R"({"result":9})"), 0);
    EXPECT_EQ(instance.ObjectId(), 9u);
}

TEST_F(MediaCapsRequestsTest, VideoInputCaps) {
    CReqDevVideoInputGetCaps request;
    // The answer mixes numbers, booleans, text and an unknown key to show how each field is read.
    ASSERT_EQ(ParseAnswer(request, R"({"result":true,"params":{"caps":{
        "MaxWidth":2688,"MaxHeight":1520,"LadenBitrate":4294967295,"Backlight":true,"Mirror":1,
        "FormatCount":5,"SignalFormats":["720p","1080p","PAL"],"ChipID":7,"IRCUT":true,
        "MinExposureTime":-3,"UTC":1700000000,"BrightnessCompensation":true,"Flip":"no","Unknown":1}}})"),
              0);
    const VideoInputCaps& caps = request.Result();
    EXPECT_EQ(caps.dwSize, 200u);
    EXPECT_EQ(caps.maxWidth, 2688);
    EXPECT_EQ(caps.maxHeight, 1520);
    // 4294967295 is the largest unsigned 32-bit value and is stored unchanged.
    EXPECT_EQ(caps.ladenBitrate, 4294967295u);
    EXPECT_EQ(caps.backlight, 1);
    EXPECT_EQ(caps.mirror, 1);
    EXPECT_EQ(caps.flip, 1) << "a non-empty text reads as true";
    // FormatCount 5 is not copied as it stands: the result holds 1, and signalFormats is 0xC (bits
    // 2 and 3).
    EXPECT_EQ(caps.formatCount, 1);
    EXPECT_EQ(caps.signalFormats, 0xCu);
    EXPECT_EQ(caps.chipId, 7u);
    EXPECT_EQ(caps.ircut, 1);
    EXPECT_EQ(caps.minExposureTime, -3);
    EXPECT_EQ(caps.utc, 1700000000u);
    EXPECT_EQ(caps.brightnessCompensation, 1);
    // Gain is absent from the answer and stays 0.
    EXPECT_EQ(caps.gain, 0);

    CReqDevVideoInputGetCaps zeroFormats;
    // With FormatCount 0 and SignalFormats given as a single text, both fields stay 0.
    ASSERT_EQ(ParseAnswer(zeroFormats, R"({"result":true,"params":{"caps":{"FormatCount":0,"SignalFormats":"720p"}}})"),
              0);
    EXPECT_EQ(zeroFormats.Result().formatCount, 0);
    EXPECT_EQ(zeroFormats.Result().signalFormats, 0u);
    CReqDevVideoInputGetCaps notObject;
    // caps given as an array still parses as success, but the result stays unfilled, with dwSize
    // 0.
    ASSERT_EQ(ParseAnswer(notObject, R"({"result":true,"params":{"caps":[1]}})"), 0);
    EXPECT_EQ(notObject.Result().dwSize, 0u);
}

TEST_F(MediaCapsRequestsTest, AudioFormats) {
    CReqDevAudioEncodeGetFormatCaps request;
    // The codec words come in different cases, and one Frequency is given as text.
    ASSERT_EQ(ParseAnswer(request, R"({"result":true,"params":{"formats":[
        {"Compression":"G.711Mu","Frequency":8000,"Depth":16},
        {"Compression":"g.711a","Frequency":"8000"},
        {"Compression":"AAC","Frequency":16000,"Depth":16,"PacketPeriod":40}]}})"),
              0);
    ASSERT_EQ(request.Formats().size(), 3u);
    const AudioEncodeFormat& first = request.Formats()[0];
    EXPECT_EQ(first.dwSize, 28u);
    // "G.711Mu" gives compression 3, and "AAC" further down gives 8.
    EXPECT_EQ(first.nCompression, 3u);
    EXPECT_EQ(first.nFrequency, 8000);
    EXPECT_EQ(first.nDepth, 16);
    // A missing PacketPeriod reads as 0.
    EXPECT_EQ(first.nPacketPeriod, 0);
    EXPECT_EQ(request.Formats()[1].nCompression, 0u) << "codec words are compared with their case";
    // A Frequency written as text reads as 0.
    EXPECT_EQ(request.Formats()[1].nFrequency, 0);
    EXPECT_EQ(request.Formats()[2].nCompression, 8u);
    EXPECT_EQ(request.Formats()[2].nPacketPeriod, 40);

    std::string many;
    for (int i = 0; i < 70; ++i) many += std::string(i ? "," : "") + "{\"Compression\":\"PCM\",\"Frequency\":" +
                                         std::to_string(i) + "}";
    ASSERT_EQ(ParseAnswer(request, "{\"result\":true,\"params\":{\"formats\":[" + many + "]}}"), 0);
    // All 70 entries are kept; this list has no fixed cap.
    EXPECT_EQ(request.Formats().size(), 70u);
    // Parsing again replaces the earlier list, so an empty array leaves no formats.
    EXPECT_EQ(ParseAnswer(request, R"({"result":true,"params":{"formats":[]}})"), 0);
    EXPECT_TRUE(request.Formats().empty());
}

}  // namespace
