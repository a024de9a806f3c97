// The host's talk records: starting a talk, one block of talk audio, refusing a call.
#pragma once

#include <cstdint>

struct StartTalkParams {
    uint32_t dwSize;
    int32_t channel;
    char text1[64];
    char text2[64];
    char mediaAddr[48];   // the local address the device sends its media to
    uint32_t rtpPort;     // the local RTP port: audio on it, video on the next
    uint32_t word2;
    uint32_t word3;
    uint32_t waitTime;    // the talk requests' wait in milliseconds
    uint32_t word5;
};
static_assert(sizeof(StartTalkParams) == 204);

// Holds a pointer: natural 64-bit layout.
struct SendTalkDataParams {
    uint32_t dwSize;
    const void* data;
    uint32_t length;
};

struct TalkRefuseParams {
    uint32_t dwSize;
    int32_t channel;
};
