/*
 * Quenbry's talk family: two-way talk with a device, the audio broadcast to several devices, and
 * the settings QB_SetDeviceMode keeps for them.
 *
 * QB_StartTalk invites the device and returns a talk handle; the talk is ringing until the device
 * answers, and only then does QB_SendTalkData send audio (RTP over UDP) and the device's audio
 * reach the talk callback. QB_StopTalk ends it. Every record starts with its byte size dwSize,
 * set by the host to sizeof the record it was built against; a field is read only when dwSize
 * covers it. Records with a pointer take their natural layout.
 */
#ifndef QUENBRY_TALK_H
#define QUENBRY_TALK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What the talk callback's data is. */
#define QB_TALK_DATA_STATE          0  /* the talk's state changed: a 32-bit integer 1 */
#define QB_TALK_DATA_LOCAL_AUDIO    1  /* a block of audio captured locally (QB_StartRecord) */
#define QB_TALK_DATA_AUDIO          2  /* an audio frame from the device (play it with QB_AudioDecEx) */
#define QB_TALK_DATA_OTHER          3  /* a frame of another kind from the device */

/* (talk handle, QB_TALK_DATA_*, data, its length, 0, user data). Runs on a library thread with no
 * lock held; the data is valid only during the call; the result is not used. */
typedef int32_t (*QB_TalkCallback)(void* hTalk, int32_t nDataType, const uint8_t* pData, int32_t nLength,
                                   int32_t nReserved, void* pUser);

/* QB_StartTalk's input (QB_TalkParam is declared in quenbry.h). */
struct QB_TalkParam {
    uint32_t dwSize;
    int32_t nChannel;
    /* Besides the device's own address, the one address the device may name for the talk's media
     * (a media gateway, say); empty: the device's own address only. */
    char szAllowedMediaAddr[64];
    char szReserved[64];
    /* The local address the device sends its media to; empty: the address of the connection. */
    char szMediaAddr[48];
    uint32_t nRtpPort;      /* local audio port; the video port is the next one */
    QB_TalkCallback pfnCallback;
    void* pUser;
    int32_t nWaitMs;        /* wait of the talk's requests; below 1: the default */
    void* hWnd;             /* window of the talk's receive render; null: none */
};

/* QB_SendTalkData's input: one block of audio, at most 1,048,576 bytes. */
struct QB_TalkData {
    uint32_t dwSize;
    const uint8_t* pData;
    uint32_t nLength;
};

/* The settings of QB_SetDeviceMode. */
#define QB_TALK_MODE_0              0  /* no record */
#define QB_TALK_MODE_1              1  /* no record: talks open no audio renders */
#define QB_TALK_AUDIO_FORMAT        2  /* QB_TalkAudioFormat, kept by the device */
#define QB_TALK_VIDEO_FORMAT        3  /* QB_TalkVideoFormat, kept by the device */
#define QB_TALK_BROADCAST_ADDR      4  /* QB_BroadcastAddr, kept for the broadcast */

/* The talk's audio. Talk takes encode type 0 (PCM) only. */
typedef struct QB_TalkAudioFormat {
    uint32_t dwSize;
    int32_t nEncodeType;
    int32_t nSampleRate;
    int32_t nBitsPerSample;
    int32_t nPacketPeriod;  /* milliseconds of audio per packet */
    int32_t nReserved[2];
} QB_TalkAudioFormat;

/* The talk's video: compression 0 MPEG4, 1 MPEG2, 2 MPEG1, 3 MJPG, 4 H.263, 5 H.264, 6 H.265, 7 SVAC. */
typedef struct QB_TalkVideoFormat {
    uint32_t dwSize;
    int32_t nCompression;
    int32_t nFrequency;
} QB_TalkVideoFormat;

/* Where the broadcast's audio goes and the local port it leaves from. */
typedef struct QB_BroadcastAddr {
    uint32_t dwSize;
    char szMediaAddr[48];
    int32_t nMediaPort;
    int32_t nLocalPort;
} QB_BroadcastAddr;

/* QB_ControlDevice's QB_CTRL_REFUSE_CALL input. */
typedef struct QB_TalkRefuseParam {
    uint32_t dwSize;
    int32_t nChannel;
} QB_TalkRefuseParam;

#ifdef __cplusplus
}
#endif

#endif
