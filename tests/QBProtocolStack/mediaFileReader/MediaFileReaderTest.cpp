// Bodies and answers of the media-file reader and its stream notification.
#include <gtest/gtest.h>

#include <string>

#include "QBProtocolStack/ReqTestFixture.h"
#include "client/ReqClientNotifyMediaFileReaderStream.h"
#include "mediaFileReader/ReqMediaFileReaderAttach.h"
#include "mediaFileReader/ReqMediaFileReaderAuth.h"
#include "mediaFileReader/ReqMediaFileReaderLimit.h"
#include "mediaFileReader/ReqMediaFileReaderPauseResume.h"
#include "mediaFileReader/ReqMediaFileReaderSetSpeed.h"
#include "mediaFileReader/ReqMediaFileReaderStart.h"
#include "storage/ReqStorageGetStreamUri.h"

namespace {

using MediaFileReaderTest = ReqTest;

TEST_F(MediaFileReaderTest, AttachAuthAndStartBodies) {
    CReqMediaFileReaderAttach attach;
    attach.SetParams(kEnvelope);
    // The attach body always sends connFlag true. A successful answer gives the port, and the auth
    // string reads empty when the answer sends none.
    EXPECT_EQ(EncodeBody(attach), EnvelopeBody("mediaFileReader.attach", R"({ "connFlag" : true })"));
    EXPECT_EQ(ParseAnswer(attach, R"({"result": true, "params": {"port": 37777}})"), 0);
    EXPECT_EQ(attach.Port(), 37777);
    EXPECT_EQ(attach.AuthInfo(), "");
    EXPECT_EQ(ParseAnswer(attach, R"({"result": false})"), -1);

    CReqMediaFileReaderAuth auth;
    auth.SetParams(kEnvelope, nullptr);
    EXPECT_EQ(EncodeBody(auth), "<none>");
    auth.SetParams(kEnvelope, "a1b2");
    EXPECT_EQ(EncodeBody(auth), EnvelopeBody("mediaFileReader.auth", R"({ "authInfo" : "a1b2" })"));
    // Auth returns -1 even for a true result.
    EXPECT_EQ(ParseAnswer(auth, R"({"result": true})"), -1);

    struct Case {
        int32_t packetType;
        int32_t resume;
        const char* word;
        const char* enable;
    };
    // PacketType 1 is sent as "Block", and the other values tried, 0 and 2, are sent as "Frame". A
    // nonzero resume value sets Enable to true, while Type and Position are always sent. Slashes
    // in the file name come out escaped as "\/".
    for (const Case& c : {Case{1, 5, "Block", "true"}, Case{0, 0, "Frame", "false"}, Case{2, 0, "Frame", "false"}}) {
        CReqMediaFileReaderStart start;
        start.SetParams(kEnvelope, {"/mnt/a.tnv", c.packetType, 10, 20, c.resume, 3, 4});
        EXPECT_EQ(EncodeBody(start),
                  EnvelopeBody("mediaFileReader.start",
                               std::string(R"({ "Bitrate" : 20, "BlockSize" : 10, "PacketType" : ")") + c.word +
                                   R"(", "fileName" : "\/mnt\/a.tnv", "options" : { "ResumeBroken" : { "Enable" : )" +
                                   c.enable + R"(, "Position" : 4, "Type" : 3 } } })"));
    }
    CReqMediaFileReaderStart empty;
    // An empty file name makes the start body fail to encode.
    empty.SetParams(kEnvelope, {"", 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(EncodeBody(empty), "<none>");
}

TEST_F(MediaFileReaderTest, LimitSpeedPauseAndStreamUri) {
    CReqMediaFileReaderLimit limit;
    limit.SetParams(kEnvelope, {32, 2019, 3, 7, 8, 5, 0, 0}, {32, 2019, 3, 7, 9, 0, 0, 0});
    // Unlike the findFile condition, limit pads every date and time part to two digits.
    EXPECT_EQ(EncodeBody(limit), EnvelopeBody("mediaFileReader.limit",
                                              R"({ "endTime" : "2019-03-07 09:00:00", "startTime" : "2019-03-07 08:05:00" })"));
    CReqMediaFileReaderSetSpeed speed;
    speed.SetEnvelope(kEnvelope);
    // Without SetParams, the speed is 1.0. The float argument below is written at double
    // precision.
    EXPECT_EQ(EncodeBody(speed), EnvelopeBody("mediaFileReader.setSpeed", R"({ "speed" : 1.000000000000000 })"));
    speed.SetParams(kEnvelope, 0.5f);
    EXPECT_EQ(EncodeBody(speed), EnvelopeBody("mediaFileReader.setSpeed", R"({ "speed" : 0.5000000000000000 })"));
    // The constructor flag selects the method: true gives pause and false gives resume.
    CReqMediaFileReaderPauseResume pause(true), resume(false);
    EXPECT_EQ(pause.MethodName(), "mediaFileReader.pause");
    EXPECT_EQ(resume.MethodName(), "mediaFileReader.resume");

    CReqStorageGetStreamUri uri;
    uri.SetParams(kEnvelope, "/mnt/a.tnv");
    EXPECT_EQ(EncodeBody(uri), EnvelopeBody("storage.getStreamUri", R"({ "fileName" : "\/mnt\/a.tnv" })"));
    EXPECT_EQ(ParseAnswer(uri, R"({"result": true, "params": {"uri": "rtsp://d/a"}})"), 0);
    EXPECT_EQ(uri.Uri(), "rtsp://d/a");
}

TEST_F(MediaFileReaderTest, StreamNotification) {
    struct Case {
        const char* text;
        int32_t result;
        int32_t type;
        uint32_t position;
    };
    // A missing Position reads as 0. A notification of another method, or broken JSON, returns
    // kReqInvalidAnswer and leaves type and position at 0.
    const Case cases[] = {
        {R"({"method": "client.notifyMediaFileReaderStream", "params": {"process": {"Type": 2, "Position": 70}}})", 0, 2, 70},
        {R"({"method": "client.notifyMediaFileReaderStream", "params": {"process": {"Type": 1}}})", 0, 1, 0},
        {R"({"method": "client.notifyEventStream", "params": {"process": {"Type": 1}}})", kReqInvalidAnswer, 0, 0},
        {R"({"method": )", kReqInvalidAnswer, 0, 0},
    };
    for (const Case& c : cases) {
        CReqClientNotifyMediaFileReaderStream n;
        EXPECT_EQ(ParseAnswer(n, c.text), c.result) << c.text;
        EXPECT_EQ(n.GetType(), c.type);
        EXPECT_EQ(n.GetPosition(), c.position);
    }
}

}  // namespace
