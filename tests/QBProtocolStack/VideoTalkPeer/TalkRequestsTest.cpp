/*
 * Checks the video-talk requests, each set up with the fixture's envelope. Every test either
 * compares EncodeBody with the text EnvelopeBody builds, or feeds an answer through ParseAnswer
 * and checks the code it returns: 0, -1 or kReqInvalidAnswer. The tests also check the decoded
 * state, such as the object id or the talk state record. The last test drives the parameter
 * copiers with different declared sizes, to see which fields each copier moves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ParamConvert.h"
#include "QBProtocolStack/ReqTestFixture.h"
#include "VideoTalkPeer/ReqVideoTalkPeerAttachState.h"
#include "VideoTalkPeer/ReqVideoTalkPeerCalls.h"
#include "VideoTalkPeer/ReqVideoTalkPeerFactoryInstance.h"
#include "VideoTalkPeer/ReqVideoTalkPeerInvite.h"
#include "client/ReqClientNotifyTalkState.h"

namespace {

using TalkRequestsTest = ReqTest;

// Builds an invite with number 12, audio port 40000 and fixed audio settings (codec 0, 8000 Hz,
// depth 16, period 40). Only the talk type and the video codec change between cases.
TalkInviteParam Invite(int32_t talkType, int32_t videoCodec) {
    TalkInviteParam p{};
    p.number = 12;
    p.audioPort = 40000;
    std::strcpy(p.mediaAddr, "127.0.0.1");
    p.talkType = talkType;
    p.audioCodec = 0;
    p.audioFrequency = 8000;
    p.audioDepth = 16;
    p.audioPacketPeriod = 40;
    p.videoCodec = videoCodec;
    p.videoFrequency = 90000;
    return p;
}

// The envelope's object is 0, so the body has no "object" key. The channel goes out as the string
// "3". Answer 88 becomes the object id, and a result of 0 returns -1.
TEST_F(TalkRequestsTest, FactoryAndStateLinksAndCallEnds) {
    CReqVideoTalkPeerFactoryInstance factory;
    factory.SetParams({100, 7, 0}, 3);
    EXPECT_EQ(EncodeBody(factory), "{ \"id\" : 7, \"method\" : \"VideoTalkPeer.factory.instance\", "
                                   "\"params\" : { \"Channel\" : \"3\" }, \"session\" : 100 }\n");
    EXPECT_EQ(ParseAnswer(factory, R"({"id":7,"result":88})"), 0);
    EXPECT_EQ(factory.ObjectId(), 88u);
    EXPECT_EQ(ParseAnswer(factory, R"({"id":7,"result":0})"), -1);

    CReqVideoTalkPeerAttachState attach;
    attach.SetParams(kEnvelope, 9);
    // Attach puts the envelope's object 5 and proc 9 inside params as well. Its false result
    // returns kReqInvalidAnswer rather than -1. Proc 0 makes attach give no body at all, while
    // detach below still encodes proc 0.
    EXPECT_EQ(EncodeBody(attach), EnvelopeBody("VideoTalkPeer.attachState", "{ \"object\" : 5, \"proc\" : 9 }"));
    EXPECT_EQ(ParseAnswer(attach, R"({"result":false})"), kReqInvalidAnswer);
    attach.SetParams(kEnvelope, 0);
    EXPECT_EQ(EncodeBody(attach), "<none>");

    CReqVideoTalkPeerDetachState detach;
    detach.SetParams(kEnvelope, 0);
    EXPECT_EQ(EncodeBody(detach), EnvelopeBody("VideoTalkPeer.detachState", "{ \"object\" : 5, \"proc\" : 0 }"));

    // Hangup and refuse send params as null and map result true/false to 0/-1. Destroy sends no
    // params, and its false result returns kReqInvalidAnswer.
    CReqVideoTalkPeerHangup hangup;
    hangup.SetParams(kEnvelope);
    EXPECT_EQ(EncodeBody(hangup), EnvelopeBody("VideoTalkPeer.hangup", "null"));
    EXPECT_EQ(ParseAnswer(hangup, R"({"result":false})"), -1);
    CReqVideoTalkPeerRefuse refuse;
    refuse.SetParams(kEnvelope);
    EXPECT_EQ(EncodeBody(refuse), EnvelopeBody("VideoTalkPeer.refuse", "null"));
    EXPECT_EQ(ParseAnswer(refuse, R"({"result":true})"), 0);

    CReqVideoTalkPeerDestroy destroy;
    destroy.SetParams(kEnvelope);
    EXPECT_EQ(EncodeBody(destroy), EnvelopeBody("VideoTalkPeer.destroy", ""));
    EXPECT_EQ(ParseAnswer(destroy, R"({"result":false})"), kReqInvalidAnswer);
}

// The video port in the body is 40001, the audio port plus one; Invite sets no video port. Talk
// type 0 becomes Talk, video codec 5 becomes H.264 and audio codec 0 becomes PCM. Pack RTP and
// Protocol UDP are fixed.
TEST_F(TalkRequestsTest, InviteWritesTheTalkback) {
    CReqVideoTalkPeerInvite invite;
    invite.SetParams(kEnvelope, Invite(0, 5));
    EXPECT_EQ(EncodeBody(invite),
              EnvelopeBody("VideoTalkPeer.invite",
                           "{ \"Number\" : \"12\", \"Talkback\" : { \"Audio\" : { \"AudioPort\" : 40000, \"Format\" : "
                           "[ { \"Compression\" : \"PCM\", \"Depth\" : 16, \"Frequency\" : 8000, "
                           "\"PacketPeriod\" : 40 } ] }, \"MediaAddr\" : \"127.0.0.1\", \"Pack\" : \"RTP\", "
                           "\"Protocol\" : \"UDP\", \"Type\" : \"Talk\", \"Video\" : { \"Format\" : [ { \"Compression\" "
                           ": \"H.264\", \"Frequency\" : 90000 } ], \"VideoPort\" : 40001 } } }"));
    // Talk type 1 is sent as Broadcast, while 2 falls back to Talk like 0 does. Video codec 0
    // becomes MPEG4 and 7 becomes SVAC. Codec 8 has no word and sends an empty Compression.
    struct Case { int32_t type; int32_t codec; const char* typeWord; const char* codecWord; };
    for (const Case& c : {Case{1, 0, "Broadcast", "MPEG4"}, Case{2, 7, "Talk", "SVAC"}, Case{0, 8, "Talk", ""}}) {
        invite.SetParams(kEnvelope, Invite(c.type, c.codec));
        const std::string body = EncodeBody(invite);
        EXPECT_NE(body.find(std::string("\"Type\" : \"") + c.typeWord + "\""), std::string::npos) << body;
        EXPECT_NE(body.find(std::string("\"Compression\" : \"") + c.codecWord + "\", \"Frequency\" : 90000"),
                  std::string::npos) << body;
    }
}

// The invite reads both its own answer and a later talk-state notification. An answer of true
// gives 0 with state 0. A notification under another method name returns -1. A "Ringing"
// notification returns 0 and stores TALK_STATE_RINGING.
TEST_F(TalkRequestsTest, InviteAnswers) {
    CReqVideoTalkPeerInvite invite;
    EXPECT_EQ(ParseAnswer(invite, R"({"id":7,"result":true})"), 0);
    EXPECT_EQ(invite.StateInfo().state, 0);
    EXPECT_EQ(ParseAnswer(invite, R"({"id":7,"result":false})"), -1);
    EXPECT_EQ(ParseAnswer(invite, R"({"method":"client.notifyOther","params":{"state":{"State":"Answer"}}})"), -1);
    EXPECT_EQ(ParseAnswer(invite, R"({"method":"client.notifyTalkState","params":{"state":{"State":"Ringing"}}})"), 0);
    EXPECT_EQ(invite.StateInfo().state, TALK_STATE_RINGING);
}

// State words are matched exactly: Answer 3, Ringing 2, Cancel 7, Inviting 1; lower-case "answer"
// gives 0. The Talkback ports and address are stored only for Answer, even though Ringing carries
// the same block.
TEST_F(TalkRequestsTest, TalkStateNotification) {
    const std::string talkback =
        R"("Talkback":{"Audio":{"AudioPort":5000},"Video":{"VideoPort":5002},"MediaAddr":"10.0.0.9"})";
    struct Case { std::string state; int32_t number; int32_t audio; int32_t video; const char* addr; };
    for (const Case& c : {Case{R"("State":"Answer",)" + talkback, 3, 5000, 5002, "10.0.0.9"},
                          Case{R"("State":"Ringing",)" + talkback, 2, 0, 0, ""},
                          Case{R"("State":"answer",)" + talkback, 0, 0, 0, ""},
                          Case{R"("State":"Cancel")", 7, 0, 0, ""}, Case{R"("State":"Inviting")", 1, 0, 0, ""}}) {
        CReqClientNotifyTalkState notify;
        const std::string packet = R"({"method":"client.notifyTalkState","params":{"state":{)" + c.state + "}}}";
        ASSERT_EQ(ParseAnswer(notify, packet), 0) << packet;
        EXPECT_EQ(notify.StateInfo().state, c.number) << packet;
        EXPECT_EQ(notify.StateInfo().audioPort, c.audio);
        EXPECT_EQ(notify.StateInfo().videoPort, c.video);
        EXPECT_STREQ(notify.StateInfo().mediaAddr, c.addr);
    }

    // Of 200 numbers only 128 are kept. Entry 127 is "1127", i.e. 1000 + 127, so the first 128 are
    // kept in order.
    std::string numbers;
    for (int i = 0; i < 200; ++i) numbers += (i ? ",\"" : "\"") + std::to_string(1000 + i) + "\"";
    CReqClientNotifyTalkState notify;
    ASSERT_EQ(ParseAnswer(notify, R"({"method":"client.notifyTalkState","params":{"state":{"State":"Hangup","Numbers":[)" +
                                      numbers + "]}}}"),
              0);
    EXPECT_EQ(notify.StateInfo().numberCount, 128u);
    EXPECT_STREQ(notify.StateInfo().numbers[127], "1127");
    // A Numbers value that is not an array still succeeds. It resets the count from the previous
    // 128 to 0.
    ASSERT_EQ(ParseAnswer(notify, R"({"method":"client.notifyTalkState","params":{"state":{"Numbers":"x"}}})"), 0);
    EXPECT_EQ(notify.StateInfo().numberCount, 0u);

    // A notification without a state object, or under a method name with a trailing "s", returns
    // kReqInvalidAnswer.
    EXPECT_EQ(ParseAnswer(notify, R"({"method":"client.notifyTalkState","params":{}})"), kReqInvalidAnswer);
    EXPECT_EQ(ParseAnswer(notify, R"({"method":"client.notifyTalkStates","params":{"state":{}}})"), kReqInvalidAnswer);
}

// With both records at full size, everything is copied. The 48-character unterminated address
// comes out as 47 characters plus a terminator. The user pointer is copied as a pointer.
TEST(TalkCopiers, CopyWhatBothSizesCover) {
    int userValue = 0;
    StartTalkParams source{};
    source.dwSize = sizeof(source);
    source.nChannel = 2;
    std::memset(source.szMediaAddr, 'a', sizeof(source.szMediaAddr));  // unterminated: cut to 47
    source.nRtpPort = 30000;
    source.pUser = &userValue;
    source.nWaitMs = 3000;
    StartTalkParams full{};
    full.dwSize = sizeof(full);
    ParamConvertStartTalk(&source, &full);
    EXPECT_EQ(full.nChannel, 2);
    EXPECT_EQ(std::strlen(full.szMediaAddr), 47u);
    EXPECT_EQ(full.nRtpPort, 30000u);
    EXPECT_EQ(full.pUser, &userValue);
    EXPECT_EQ(full.nWaitMs, 3000);

    // This destination declares a size that ends right after nRtpPort. The port arrives, but pUser
    // and nWaitMs keep their zeros.
    StartTalkParams shortOne{};
    shortOne.dwSize = offsetof(StartTalkParams, nRtpPort) + sizeof(uint32_t);
    ParamConvertStartTalk(&source, &shortOne);
    EXPECT_EQ(shortOne.nRtpPort, 30000u);
    EXPECT_EQ(shortOne.pUser, nullptr);
    EXPECT_EQ(shortOne.nWaitMs, 0);

    // The data copier copies the pointer, so copy.pData is the same address as block; the four
    // bytes themselves are not duplicated.
    const uint8_t block[4] = {1, 2, 3, 4};
    SendTalkDataParams data{sizeof(SendTalkDataParams), block, 4};
    SendTalkDataParams copy{sizeof(SendTalkDataParams), nullptr, 0};
    ParamConvertSendTalkData(&data, &copy);
    EXPECT_EQ(copy.pData, block);
    EXPECT_EQ(copy.nLength, 4u);

    // A destination that declares only 4 bytes receives no channel, even though the source
    // declares 8.
    TalkRefuseParams refuse{8, 4};
    TalkRefuseParams refuseCopy{4, 0};
    ParamConvertTalkRefuse(&refuse, &refuseCopy);
    EXPECT_EQ(refuseCopy.nChannel, 0);

    // The destination's size ends where nLocalPort begins. The address is cut to 47 characters and
    // the media port 5004 arrives, but the local port stays 0.
    BroadcastAddr address{};
    address.dwSize = sizeof(address);
    std::memset(address.szMediaAddr, 'b', sizeof(address.szMediaAddr));
    address.nMediaPort = 5004;
    address.nLocalPort = 6000;
    BroadcastAddr addressCopy{};
    addressCopy.dwSize = offsetof(BroadcastAddr, nLocalPort);
    ParamConvertBroadcastAddr(&address, &addressCopy);
    EXPECT_EQ(std::strlen(addressCopy.szMediaAddr), 47u);
    EXPECT_EQ(addressCopy.nMediaPort, 5004);
    EXPECT_EQ(addressCopy.nLocalPort, 0);
}

}  // namespace
