/* The play library: decodes H.264 (Annex-B byte streams, or TNAV frames that carry them) on
 * numbered ports, calls its callbacks with every decoded picture, keeps the last picture for
 * snapshots and, where a display or a sound device exists, draws into the host's window and
 * plays sound. Every function returns 1 for success and 0 for failure unless said otherwise. */
#ifndef OSTRYPLAY_H
#define OSTRYPLAY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PLAY_API __attribute__((visibility("default")))
#define PLAY_MAX_PORT 128

/* The decoded picture as the decode callback describes it: fifteen 32-bit words. */
typedef struct PLAY_FrameData {
    uint32_t nWidth;
    uint32_t nHeight;
    uint32_t nType;       /* 3: planar YUV 4:2:0 */
    uint32_t nStrideY;
    uint32_t nStrideUV;
    uint32_t nFrameNumber;
    uint32_t nStampMs;    /* milliseconds since the port was opened */
    uint32_t nReserved[8];
} PLAY_FrameData;

/* Frame information: ten 32-bit words, then the local decode time as 16-bit fields. */
typedef struct PLAY_FrameInfo {
    uint32_t nWidth;
    uint32_t nHeight;
    uint32_t nStampMs;
    uint32_t nType;       /* 3: planar YUV 4:2:0 */
    uint32_t nFrameRate;  /* 0 when unknown */
    uint32_t nKeyFrame;   /* 1 for a key picture */
    uint32_t nFrameNumber;
    uint32_t nReserved[3];
    uint16_t wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
} PLAY_FrameInfo;

typedef void (*PLAY_DisplayCallback)(int32_t nPort, const uint8_t* pBuf, int32_t nSize, int32_t nWidth,
                                     int32_t nHeight, int32_t nStamp, int32_t nType, void* pUser);
typedef void (*PLAY_AudioCallback)(int32_t nPort, const uint8_t* pBuf, int32_t nSize, int32_t nStamp, int32_t nType,
                                   void* pUser);
typedef void (*PLAY_DemuxCallback)(int32_t nPort, const uint8_t* pBuf, int32_t nSize, const void* pFrameInfo,
                                   void* pReserved, void* pUser);
typedef void (*PLAY_DrawCallback)(int32_t nPort, void* hDc, void* pUser);
typedef void (*PLAY_DecodeCallback)(int32_t nPort, const PLAY_FrameData* pData, const PLAY_FrameInfo* pInfo,
                                    void* pUser);
typedef void (*PLAY_AudioRecordCallback)(const uint8_t* pData, int32_t nLength, void* pUser);

PLAY_API int32_t PLAY_SetStreamOpenMode(int32_t nPort, int32_t nMode);
/* nBufferSize: the most bytes the port queues before it refuses input. */
PLAY_API int32_t PLAY_OpenStream(int32_t nPort, const uint8_t* pHeader, int32_t nHeaderSize, int32_t nBufferSize);
PLAY_API int32_t PLAY_CloseStream(int32_t nPort);
PLAY_API int32_t PLAY_SetDisplayCallBack(int32_t nPort, PLAY_DisplayCallback pfn, void* pUser);
PLAY_API int32_t PLAY_SetAudioCallBack(int32_t nPort, PLAY_AudioCallback pfn, void* pUser);
PLAY_API int32_t PLAY_SetDemuxCallBack(int32_t nPort, PLAY_DemuxCallback pfn, void* pUser);
PLAY_API int32_t PLAY_RigisterDrawFun(int32_t nPort, PLAY_DrawCallback pfn, void* pUser);
PLAY_API int32_t PLAY_SetDecodeCallBack(int32_t nPort, PLAY_DecodeCallback pfn, void* pUser);
/* Starts decoding; hWnd (an X11 window id or null) is drawn into when a display exists. */
PLAY_API int32_t PLAY_Play(int32_t nPort, void* hWnd);
PLAY_API int32_t PLAY_Stop(int32_t nPort);
PLAY_API int32_t PLAY_PlaySoundShare(int32_t nPort);
PLAY_API int32_t PLAY_StopSoundShare(int32_t nPort);
PLAY_API int32_t PLAY_SetVolume(int32_t nPort, uint16_t wVolume);
PLAY_API int32_t PLAY_GetCurrentFrameRate(int32_t nPort);
PLAY_API int32_t PLAY_ChangeRate(int32_t nPort, int32_t nRate);
PLAY_API int32_t PLAY_Slow(int32_t nPort);
PLAY_API int32_t PLAY_Fast(int32_t nPort);
PLAY_API int32_t PLAY_Pause(int32_t nPort, int32_t bPause);
PLAY_API int32_t PLAY_OneByOne(int32_t nPort);
/* Writes the last decoded picture as a 24-bit BMP file. */
PLAY_API int32_t PLAY_CatchPic(int32_t nPort, const char* szPath);
PLAY_API int32_t PLAY_InputData(int32_t nPort, const uint8_t* pBuf, uint32_t nSize);
PLAY_API int32_t PLAY_AdjustFluency(int32_t nPort, int32_t nLevel);
PLAY_API int32_t PLAY_ResetBuffer(int32_t nPort, int32_t nKind);
PLAY_API int32_t PLAY_ResetSourceBuffer(int32_t nPort);
PLAY_API uint32_t PLAY_GetSourceBufferRemain(int32_t nPort);
PLAY_API uint32_t PLAY_GetBufferValue(int32_t nPort, int32_t nKind);
/* nType 1: six 32-bit values, the local time of the last picture (year ... second). */
PLAY_API int32_t PLAY_QueryInfo(int32_t nPort, int32_t nType, uint8_t* pBuf, int32_t nSize, int32_t* pReturned);
/* Captures the default capture device as mono PCM (8-bit signed or 16-bit signed little-endian)
 * at nSampleRate and calls pfn with blocks of exactly nLength bytes, in order, on a thread of the
 * library's own. 0 when already capturing, for other values, or when no capture device opens. */
PLAY_API int32_t PLAY_OpenAudioRecord(PLAY_AudioRecordCallback pfn, int32_t nBitsPerSample, int32_t nSampleRate,
                                      int32_t nLength, int32_t nReserved, void* pUser);
/* 0 when nothing is capturing. Once it returns pfn is not called again; it may be called from pfn. */
PLAY_API int32_t PLAY_CloseAudioRecord(void);
/* Brightness, contrast, saturation and hue, each 0..128 (64 neutral). */
PLAY_API int32_t PLAY_SetColor(int32_t nPort, uint32_t nRegion, int32_t nBrightness, int32_t nContrast,
                               int32_t nSaturation, int32_t nHue);
PLAY_API int32_t PLAY_GetColor(int32_t nPort, uint32_t nRegion, int32_t* pBrightness, int32_t* pContrast,
                               int32_t* pSaturation, int32_t* pHue);

#ifdef __cplusplus
}
#endif

#endif /* OSTRYPLAY_H */
