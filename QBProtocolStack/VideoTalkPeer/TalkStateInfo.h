// The state of a talk as the device reports it, and the invitation's parameter block.
#pragma once

#include <cstdint>

enum E_TALK_STATE : int32_t {
    TALK_STATE_UNKNOWN = 0,
    TALK_STATE_INVITING = 1,
    TALK_STATE_RINGING = 2,
    TALK_STATE_ANSWER = 3,
    TALK_STATE_REFUSE = 4,
    TALK_STATE_HANGUP = 5,
    TALK_STATE_BUSYING = 6,
    TALK_STATE_CANCEL = 7,
};

constexpr uint32_t kTalkMaxNumbers = 128;

struct TalkStateInfo {
    int32_t audioPort;     // the device's ports and address: only with "Answer"
    int32_t videoPort;
    char mediaAddr[48];
    int32_t state;         // E_TALK_STATE
    uint32_t numberCount;  // 0 to 128
    char numbers[kTalkMaxNumbers][32];
};
static_assert(sizeof(TalkStateInfo) == 4160);

struct TalkInviteParam {
    int32_t number;
    int32_t audioPort;  // the local RTP port for audio; video uses the next one
    char mediaAddr[48];
    int32_t talkType;   // 1 broadcast, anything else talk
    int32_t reserved1;
    int32_t audioCodec;
    int32_t audioFrequency;
    int32_t audioDepth;
    int32_t audioPacketPeriod;
    int32_t reserved2[3];
    int32_t videoCodec;  // index into the video codec words
    int32_t videoFrequency;
};
static_assert(sizeof(TalkInviteParam) == 100);
