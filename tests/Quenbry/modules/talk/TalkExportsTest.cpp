// Talk and the audio broadcast through the exports, against the emulated camera over real TCP
// and a UDP peer on loopback that stands for the device's media end.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Quenbry/modules/talk/TalkExportsFixture.h"
#include "exports/LastError.h"

namespace {

// The UDP sockets this process holds, from its descriptors and the kernel's UDP table.
size_t UdpSocketCount() {
    // Gathers the inode of every UDP socket in the kernel's IPv4 table.
    std::set<std::string> udp;
    std::ifstream table("/proc/net/udp");
    std::string line;
    // Skips the table's header line.
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string field;
        // Reads up to ten fields, leaving `field` at the tenth, the inode.
        for (int i = 0; i < 10 && fields >> field; ++i) {
        }
        udp.insert(field);
    }
    size_t count = 0;
    DIR* fds = opendir("/proc/self/fd");
    while (dirent* entry = readdir(fds)) {
        char target[64] = {};
        const std::string path = std::string("/proc/self/fd/") + entry->d_name;
        // readlink does not add a terminator. The zeroed buffer and the size minus one keep the
        // string ended.
        if (readlink(path.c_str(), target, sizeof target - 1) <= 0) continue;
        const std::string link = target;
        // Socket links read "socket:[inode]", and the substr strips the prefix and the bracket.
        // For example, "socket:[12345]" has 14 characters, giving substr(8, 5) = "12345".
        if (link.rfind("socket:[", 0) == 0 && udp.count(link.substr(8, link.size() - 9))) ++count;
    }
    closedir(fds);
    return count;
}

TEST_F(TalkExportsTest, AudioFlowsOnlyAfterTheAnswerAndTheDevicesAudioComesBack) {
    TalkUdpPeer media;
    Configure({"Ringing"}, media.Port());
    const uint16_t rtpPort = TalkUdpPeer::FreePort();
    // Channel 2 appears in the invitation as the Number "2".
    QB_TalkParam params = Params(rtpPort, 2);
    QB_HANDLE talk = QB_StartTalk(handle, &params, 1);
    ASSERT_NE(talk, nullptr) << std::hex << QB_GetLastError();

    const Json::Value invite = State()["talks"][0]["invites"][0];
    EXPECT_EQ(invite["Number"], "2");
    EXPECT_EQ(invite["Talkback"]["Type"], "Talk");
    EXPECT_EQ(invite["Talkback"]["Audio"]["AudioPort"], rtpPort);
    // The video port is the RTP port plus one.
    EXPECT_EQ(invite["Talkback"]["Video"]["VideoPort"], rtpPort + 1);
    EXPECT_EQ(invite["Talkback"]["Audio"]["Format"][0]["Compression"], "PCM");
    EXPECT_EQ(invite["Talkback"]["MediaAddr"], "127.0.0.1");  // the connection's own address

    // Ringing: the host hears of it, but nothing may be sent yet.
    ASSERT_TRUE(events.WaitFor(QB_TALK_DATA_STATE, 1));
    std::vector<uint8_t> block(320);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i);
    // Before the answer, sending fails with TALK_NOT_STARTED and nothing reaches the peer.
    EXPECT_FALSE(Send(talk, block));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_TALK_NOT_STARTED);
    EXPECT_FALSE(media.ReceiveRtp(100));

    // The answer names the peer's port and address as the device's media end.
    PushAnswer(media.Port(), "127.0.0.1");
    ASSERT_TRUE(events.WaitFor(QB_TALK_DATA_STATE, 2));
    ASSERT_TRUE(Send(talk, block)) << std::hex << QB_GetLastError();
    block[0] = 0xEE;
    ASSERT_TRUE(Send(talk, block));
    // One byte over 1 MiB is refused as an invalid parameter.
    EXPECT_FALSE(Send(talk, std::vector<uint8_t>(1048577, 1)));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);

    const auto first = media.ReceiveRtp();
    const auto second = media.ReceiveRtp();
    ASSERT_TRUE(first && second);
    const auto a = ParseTnavAudio(*first);
    const auto b = ParseTnavAudio(*second);
    ASSERT_TRUE(a && b) << "header or payload checksum wrong";
    EXPECT_EQ(a->payload.size(), 320u);
    EXPECT_EQ(b->payload[0], 0xEE);
    EXPECT_GT(b->sequence, a->sequence);
    // Only the two good blocks went out.
    EXPECT_FALSE(media.ReceiveRtp(100)) << "the over-long block went out";

    // The device's audio: the peer echoes a frame back to the talk's port.
    media.SendRtp(rtpPort, *first);
    ASSERT_TRUE(events.WaitFor(QB_TALK_DATA_AUDIO, 1));
    const auto audio = events.Of(QB_TALK_DATA_AUDIO);
    EXPECT_EQ(audio[0].talk, talk);
    // The callback gets the whole packet as received, header included.
    EXPECT_EQ(audio[0].data, *first);
    std::vector<uint8_t> played = *first;
    // The buffer is a copy because the call may change the bytes in place.
    EXPECT_EQ(QB_AudioDecEx(talk, played.data(), static_cast<int32_t>(played.size())), 1);

    EXPECT_EQ(QB_StopTalk(talk), 0);
    WaitFor("VideoTalkPeer.destroy", 1);
    // Stopping a talk hangs up, detaches the state, and then destroys the instance, in that order.
    const Json::Value calls = State()["talks"][0]["calls"];
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "hangup");
    EXPECT_EQ(calls[1], "detachState");
    EXPECT_EQ(calls[2], "destroy");
    // A sentinel value that a stop of a talk that is gone must leave untouched.
    SetSdkLastError(0x1234);
    EXPECT_EQ(QB_StopTalk(talk), QB_ERROR_INVALID_HANDLE);
    EXPECT_EQ(QB_GetLastError(), 0x1234) << "the stop of an unknown talk stores nothing";
    // Sending on a talk that is gone does store the invalid-handle error.
    EXPECT_FALSE(Send(talk, block));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
}

TEST_F(TalkExportsTest, AudioGoesOnlyToTheDevicesAddressOrTheOneTheHostAllowed) {
    TalkUdpPeer elsewhere("127.0.0.2");
    Configure({"Ringing", "Answer"}, elsewhere.Port(), "127.0.0.2");
    QB_TalkParam params = Params(TalkUdpPeer::FreePort());
    // The talk starts but is never allowed to send to that address.
    QB_HANDLE refused = QB_StartTalk(handle, &params, 1);
    ASSERT_NE(refused, nullptr) << std::hex << QB_GetLastError();
    ASSERT_TRUE(events.WaitFor(QB_TALK_DATA_STATE, 2));
    EXPECT_FALSE(Send(refused, {1, 2, 3}));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_TALK_NOT_STARTED);
    EXPECT_FALSE(elsewhere.ReceiveRtp(100));

    QB_TalkParam allowed = Params(TalkUdpPeer::FreePort());
    std::strcpy(allowed.szAllowedMediaAddr, "127.0.0.2");
    QB_HANDLE talk = QB_StartTalk(handle, &allowed, 1);
    ASSERT_NE(talk, nullptr) << std::hex << QB_GetLastError();
    // Four state events in all: Ringing and Answer for each of the two talks.
    ASSERT_TRUE(events.WaitFor(QB_TALK_DATA_STATE, 4));
    ASSERT_TRUE(Send(talk, {1, 2, 3})) << std::hex << QB_GetLastError();
    const auto frame = elsewhere.ReceiveRtp();
    ASSERT_TRUE(frame);
    ASSERT_TRUE(ParseTnavAudio(*frame));
    EXPECT_EQ(QB_StopTalk(talk), 0);
    EXPECT_EQ(QB_StopTalk(refused), 0);
}

TEST_F(TalkExportsTest, RefusesWhatItCannotStart) {
    QB_TalkParam params = Params(TalkUdpPeer::FreePort());
    // A zero third argument is refused as an invalid parameter.
    EXPECT_EQ(QB_StartTalk(handle, &params, 0), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    EXPECT_EQ(QB_StartTalk(handle, nullptr, 1), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);

    // An encode type talk does not take: refused before anything is sent after the method check.
    QB_TalkAudioFormat alaw{sizeof(QB_TalkAudioFormat), 2, 8000, 8, 40, {0, 0}};
    ASSERT_EQ(QB_SetDeviceMode(handle, QB_TALK_AUDIO_FORMAT, &alaw), 1);
    EXPECT_EQ(QB_StartTalk(handle, &params, 1), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_UNKNOWN_TYPE);
    // The refusal comes before any instance is asked for, so the emulator counts none.
    EXPECT_EQ(Count("VideoTalkPeer.factory.instance"), 0);

    // A device that answers no instance: nothing of the talk is left behind.
    QB_TalkAudioFormat pcm{sizeof(QB_TalkAudioFormat), 0, 8000, 16, 40, {0, 0}};
    ASSERT_EQ(QB_SetDeviceMode(handle, QB_TALK_AUDIO_FORMAT, &pcm), 1);
    Json::Value none;
    none["method"] = "VideoTalkPeer.factory.instance";
    none["result"] = 0;
    Emulator().Call("set_answer", none);
    // An instance result of 0 is refused with NO_INSTANCE.
    EXPECT_EQ(QB_StartTalk(handle, &params, 1), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_NO_INSTANCE);
}

TEST_F(TalkExportsTest, SetDeviceModeAnswersOneOrZeroWithTheCodeStored) {
    struct Case {
        int32_t type;
        void* value;
        int32_t result;
    };
    QB_TalkVideoFormat video{sizeof(QB_TalkVideoFormat), 5, 25};
    QB_TalkAudioFormat empty{0, 0, 0, 0, 0, {0, 0}};
    // Mode types with no value, a video format and an unknown type 9 are accepted. An audio format
    // with size 0 and null audio or broadcast values are refused.
    for (const Case& c : {Case{QB_TALK_MODE_0, nullptr, 1}, Case{QB_TALK_MODE_1, nullptr, 1},
                          Case{QB_TALK_VIDEO_FORMAT, &video, 1}, Case{QB_TALK_AUDIO_FORMAT, &empty, 0},
                          Case{QB_TALK_AUDIO_FORMAT, nullptr, 0}, Case{QB_TALK_BROADCAST_ADDR, nullptr, 0},
                          Case{9, nullptr, 1}}) {
        SetSdkLastError(0);
        EXPECT_EQ(QB_SetDeviceMode(handle, c.type, c.value), c.result) << "type " << c.type;
        // Success stores 0 as the last error, and failure stores INVALID_PARAM.
        EXPECT_EQ(QB_GetLastError(), c.result == 1 ? 0 : QB_ERROR_INVALID_PARAM) << "type " << c.type;
    }
    // A handle that no login returned is refused with INVALID_HANDLE.
    EXPECT_EQ(QB_SetDeviceMode(reinterpret_cast<QB_HANDLE>(0x1234), QB_TALK_MODE_0, nullptr), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);

    // The stored video format goes into the invitation.
    QB_TalkParam params = Params(TalkUdpPeer::FreePort());
    QB_HANDLE talk = QB_StartTalk(handle, &params, 1);
    ASSERT_NE(talk, nullptr) << std::hex << QB_GetLastError();
    // The video format set in the loop becomes the invitation's first format, with 25 as its
    // Frequency.
    const Json::Value format = State()["talks"][0]["invites"][0]["Talkback"]["Video"]["Format"][0];
    EXPECT_EQ(format["Compression"], "H.264");
    EXPECT_EQ(format["Frequency"], 25);
    EXPECT_EQ(QB_StopTalk(talk), 0);
}

TEST_F(TalkExportsTest, PlaysAndCapturesWithTheLatestTalksFormat) {
    // Never-set rates: the talk starts, its capture block is 0 bytes and capture is refused.
    QB_TalkAudioFormat unset{sizeof(QB_TalkAudioFormat), 0, 0, 0, 0, {0, 0}};
    ASSERT_EQ(QB_SetDeviceMode(handle, QB_TALK_AUDIO_FORMAT, &unset), 1);
    QB_TalkParam params = Params(TalkUdpPeer::FreePort());
    QB_HANDLE talk = QB_StartTalk(handle, &params, 1);
    ASSERT_NE(talk, nullptr) << std::hex << QB_GetLastError();
    // A zero rate makes a 0-byte block, so capture is refused with INVALID_PARAM.
    EXPECT_EQ(QB_StartRecord(), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);

    // Audio type 0 (8-bit PCM): the bytes are made unsigned in the caller's buffer.
    uint8_t bytes[2] = {0x00, 0xFF};
    // Flips the top bit of each byte, turning signed 8-bit PCM into unsigned: 0x00 becomes 0x80
    // and 0xFF becomes 0x7F.
    QB_AudioDec(bytes, 2);
    EXPECT_EQ(bytes[0], 0x80);
    EXPECT_EQ(bytes[1], 0x7F);
    EXPECT_EQ(QB_AudioDec(nullptr, 2), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);

    EXPECT_EQ(QB_AudioDecEx(talk, bytes, 2), 1);
    // A null talk is accepted too.
    EXPECT_EQ(QB_AudioDecEx(nullptr, bytes, 2), 1);
    EXPECT_EQ(QB_AudioDecEx(talk, nullptr, 2), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    EXPECT_EQ(QB_AudioDecEx(reinterpret_cast<QB_HANDLE>(0x1234), bytes, 2), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
    EXPECT_EQ(QB_StopTalk(talk), 0);
}

TEST_F(TalkExportsTest, BroadcastSharesOneAudioSocketAndTakesADeviceOnce) {
    TalkUdpPeer media;
    const uint16_t localPort = TalkUdpPeer::FreePort();
    QB_BroadcastAddr address{};
    address.dwSize = sizeof address;
    std::strcpy(address.szMediaAddr, "127.0.0.1");
    address.nMediaPort = media.Port();
    address.nLocalPort = localPort;
    ASSERT_EQ(QB_SetDeviceMode(handle, QB_TALK_BROADCAST_ADDR, &address), 1);

    // The count taken first leaves out sockets the fixture or the peer already hold.
    const size_t before = UdpSocketCount();
    ASSERT_EQ(QB_AudioBroadcastAddDev(handle), 1) << std::hex << QB_GetLastError();
    EXPECT_EQ(UdpSocketCount(), before + 1) << "a broadcast opens its audio socket only";
    // The broadcast binds the local port on loopback.
    EXPECT_THROW(TalkUdpPeer("127.0.0.1", localPort), std::runtime_error);

    const Json::Value invite = State()["talks"][0]["invites"][0];
    EXPECT_EQ(invite["Talkback"]["Type"], "Broadcast");
    // A broadcast invitation names the media peer's port and address.
    EXPECT_EQ(invite["Talkback"]["Audio"]["AudioPort"], media.Port());
    EXPECT_EQ(invite["Talkback"]["MediaAddr"], "127.0.0.1");

    // Adding the same device twice is refused with ALREADY_IN_BROADCAST.
    EXPECT_EQ(QB_AudioBroadcastAddDev(handle), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_ALREADY_IN_BROADCAST);

    ASSERT_EQ(QB_AudioBroadcastDelDev(handle), 1);
    // Removing the device closes its socket.
    EXPECT_EQ(UdpSocketCount(), before);
    WaitFor("VideoTalkPeer.destroy", 1);
    const Json::Value calls = State()["talks"][0]["calls"];
    ASSERT_EQ(calls.size(), 3u);
    // A broadcast detaches the state before hanging up, the reverse of a talk's stop.
    EXPECT_EQ(calls[0], "detachState");
    EXPECT_EQ(calls[1], "hangup");
    EXPECT_EQ(calls[2], "destroy");
    EXPECT_EQ(QB_AudioBroadcastDelDev(handle), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);

    // A join whose invitation fails leaves no member and no socket behind.
    Json::Value fail;
    fail["method"] = "VideoTalkPeer.invite";
    // Makes the emulator answer the invitation with an error.
    fail["mode"] = "error";
    fail["code"] = 0x10000004;
    Emulator().Call("set_answer", fail);
    EXPECT_EQ(QB_AudioBroadcastAddDev(handle), 0);
    // The failed join left no socket open.
    EXPECT_EQ(UdpSocketCount(), before);
    // Puts the invitation's answer back to normal.
    fail["mode"] = "default";
    Emulator().Call("set_answer", fail);
    EXPECT_EQ(QB_AudioBroadcastAddDev(handle), 1) << "the failed join left the device listed";
    EXPECT_EQ(QB_AudioBroadcastDelDev(handle), 1);
}

TEST_F(TalkExportsTest, LogoutEndsBothTalksOfThatDeviceAndNothingElse) {
    // A second login whose talk must survive the first login's logout.
    QB_HANDLE other = LogIn("admin", "admin123");
    ASSERT_NE(other, nullptr);
    QB_TalkParam p1 = Params(TalkUdpPeer::FreePort());
    QB_TalkParam p2 = Params(TalkUdpPeer::FreePort());
    QB_TalkParam p3 = Params(TalkUdpPeer::FreePort());
    QB_HANDLE first = QB_StartTalk(handle, &p1, 1);
    QB_HANDLE second = QB_StartTalk(handle, &p2, 1);
    ASSERT_TRUE(first && second) << std::hex << QB_GetLastError();
    // Each login has its own format, so the second login needs one set as well.
    QB_TalkAudioFormat pcm{sizeof(QB_TalkAudioFormat), 0, 8000, 16, 40, {0, 0}};
    ASSERT_EQ(QB_SetDeviceMode(other, QB_TALK_AUDIO_FORMAT, &pcm), 1);
    QB_HANDLE kept = QB_StartTalk(other, &p3, 1);
    ASSERT_NE(kept, nullptr) << std::hex << QB_GetLastError();

    QB_Logout(handle);
    handle = nullptr;
    // Waits for the destruction of the first login's two talks.
    WaitFor("VideoTalkPeer.destroy", 2);
    EXPECT_EQ(QB_StopTalk(first), QB_ERROR_INVALID_HANDLE);
    EXPECT_EQ(QB_StopTalk(second), QB_ERROR_INVALID_HANDLE);
    const Json::Value talks = State()["talks"];
    // The emulator saw three instances, and only the third is still alive.
    ASSERT_EQ(talks.size(), 3u);
    EXPECT_TRUE(talks[0]["destroyed"].asBool());
    EXPECT_TRUE(talks[1]["destroyed"].asBool());
    EXPECT_FALSE(talks[2]["destroyed"].asBool());
    EXPECT_EQ(QB_StopTalk(kept), 0);
    QB_Logout(other);
}

TEST_F(TalkExportsTest, RefuseCallAndRemoteControlRunOnAnInstanceOfTheirOwn) {
    const auto control = [&](int32_t type, void* param) {
        // Wraps QB_ControlDevice with no output buffer.
        QB_ControlTypeParam input{sizeof(QB_ControlTypeParam), type, param};
        return QB_ControlDevice(handle, &input, nullptr, 0);
    };
    // Refusing on channel 3 gives an instance whose channel is "3".
    QB_TalkRefuseParam refuse{sizeof refuse, 3};
    ASSERT_EQ(control(QB_CTRL_REFUSE_CALL, &refuse), 1) << std::hex << QB_GetLastError();
    QB_TalkControlParam invite{sizeof invite, 1};
    ASSERT_EQ(control(QB_CTRL_REMOTE_TALK_CONTROL, &invite), 1) << std::hex << QB_GetLastError();
    EXPECT_EQ(LastMessage("VideoTalkPeer.remoteTalkControl")["json"]["params"]["action"], "Invite");
    // Each control gets and destroys an instance of its own: two destructions.
    WaitFor("VideoTalkPeer.destroy", 2);
    const Json::Value talks = State()["talks"];
    ASSERT_EQ(talks.size(), 2u);
    EXPECT_EQ(talks[0]["channel"], "3");
    EXPECT_EQ(talks[0]["calls"][0], "refuse");
    EXPECT_TRUE(talks[0]["destroyed"].asBool());
    EXPECT_EQ(talks[1]["channel"], "0");
    EXPECT_TRUE(talks[1]["destroyed"].asBool());
    // A control without its parameter is refused as an invalid parameter.
    EXPECT_EQ(control(QB_CTRL_REFUSE_CALL, nullptr), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
}

}  // namespace
