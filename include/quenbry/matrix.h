/*
 * Quenbry: the records of the matrix and video-output functions (QB_MTX_*).
 *
 * Video decoders, matrices and video-wall controllers are built from cards; their video
 * outputs show split screens whose windows take local inputs or remote devices' channels.
 *
 * Every record starts with its uint32_t dwSize; only the fields it covers are read or
 * written. Records without pointers have the same layout on every platform (the sizes noted);
 * records with pointers take the platform's natural layout, so their dwSize is sizeof. In a
 * list the caller owns, element i lies at the array's start plus i times the first element's
 * dwSize. Texts are NUL-terminated within their arrays.
 */
#ifndef QUENBRY_MATRIX_H
#define QUENBRY_MATRIX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- cards and base information ---- */

/* Bits of QB_MatrixCardInfo.nType. */
#define QB_MATRIX_CARD_INPUT  0x1u
#define QB_MATRIX_CARD_OUTPUT 0x2u
#define QB_MATRIX_CARD_ENCODE 0x4u
#define QB_MATRIX_CARD_DECODE 0x8u

/* QB_MatrixCardInfo.nStatus. */
#define QB_MATRIX_CARD_NORMAL      0
#define QB_MATRIX_CARD_NO_RESPONSE 1
#define QB_MATRIX_CARD_NET_ABORT   2
#define QB_MATRIX_CARD_IP_CONFLICT 3
#define QB_MATRIX_CARD_UPGRADING   4

/* The input of QB_MTX_QueryCardInfo: 8 bytes. */
typedef struct QB_MatrixCardQuery {
    uint32_t dwSize;
    int32_t nCard;               /* the card's index, from 0 */
} QB_MatrixCardQuery;

/* One card: 116 bytes. */
typedef struct QB_MatrixCardInfo {
    uint32_t dwSize;
    uint32_t nType;              /* QB_MATRIX_CARD_* bits */
    char szInterface[16];
    int32_t nDefinition;         /* 0 standard, 1 high */
    int32_t nVideoInputChannels;
    int32_t nAudioInputChannels;
    int32_t nVideoOutputChannels;
    int32_t nAudioOutputChannels;
    int32_t nVideoEncodeChannels;
    int32_t nAudioEncodeChannels;
    int32_t nVideoDecodeChannels;
    int32_t nAudioDecodeChannels;
    char szAddress[48];
    int32_t nPort;
    int32_t nStatus;             /* QB_MATRIX_CARD_NORMAL ... */
} QB_MatrixCardInfo;

/* The input of QB_MTX_QueryBaseInfo: dwSize only. */
typedef struct QB_MatrixBaseInfoQuery {
    uint32_t dwSize;
} QB_MatrixBaseInfoQuery;

typedef struct QB_MatrixChannelItem {
    uint32_t dwSize;             /* 8 */
    int32_t nChannel;
} QB_MatrixChannelItem;

#define QB_MATRIX_MAX_CHANNELS 1500
#define QB_MATRIX_MAX_OUTPUTS  256
#define QB_MATRIX_MAX_SPLIT_MODES 64

/* 12008 bytes. */
typedef struct QB_MatrixChannelList {
    uint32_t dwSize;
    int32_t nCount;
    QB_MatrixChannelItem stuItems[QB_MATRIX_MAX_CHANNELS];
} QB_MatrixChannelList;

/* One video output with its split capabilities: 272 bytes. */
typedef struct QB_MatrixOutputItem {
    uint32_t dwSize;
    int32_t nChannel;
    int32_t nSplitModeCount;
    int32_t nSplitModes[QB_MATRIX_MAX_SPLIT_MODES]; /* QB_SPLIT_* numbers */
    int32_t nDisplaySources;
} QB_MatrixOutputItem;

/* 69640 bytes. */
typedef struct QB_MatrixOutputList {
    uint32_t dwSize;
    int32_t nCount;
    QB_MatrixOutputItem stuItems[QB_MATRIX_MAX_OUTPUTS];
} QB_MatrixOutputList;

/* The output of QB_MTX_QueryBaseInfo: 93660 bytes. Card i (from 0) owns the 32 channel numbers
 * from 32 * (i + 1); remote decode channels are numbered after the device's own inputs. */
typedef struct QB_MatrixBaseInfo {
    uint32_t dwSize;
    QB_MatrixChannelList stuInputs;
    QB_MatrixChannelList stuRemoteDecodes;
    QB_MatrixOutputList stuOutputs;
} QB_MatrixBaseInfo;

/* ---- status ---- */

/* A fan or a temperature sensor of QB_MTX_QueryStatusInfo: 40 bytes. */
typedef struct QB_MatrixFanSpeedItem {
    uint32_t dwSize;
    char szName[32];
    int32_t nSpeed;
} QB_MatrixFanSpeedItem;
typedef struct QB_MatrixTemperatureItem {
    uint32_t dwSize;
    char szName[32];
    float fValue;
} QB_MatrixTemperatureItem;

/* Each part: its dwSize, then bValid (1 when its query succeeded). */
typedef struct QB_MatrixMemoryStatus {
    uint32_t dwSize;             /* 16 */
    int32_t bValid;
    uint32_t nTotal;             /* low 32 bits of the bytes */
    uint32_t nFree;
} QB_MatrixMemoryStatus;
typedef struct QB_MatrixCpuStatus {
    uint32_t dwSize;
    int32_t bValid;
    int32_t* pUsages;            /* the caller's array of usage values (percent) */
    int32_t nCapacity;
    int32_t nReturned;
} QB_MatrixCpuStatus;
typedef struct QB_MatrixFanStatus {
    uint32_t dwSize;
    int32_t bValid;
    QB_MatrixFanSpeedItem* pItems; /* the caller's array */
    int32_t nCapacity;
    int32_t nReturned;
} QB_MatrixFanStatus;
typedef struct QB_MatrixTemperatureStatus {
    uint32_t dwSize;
    int32_t bValid;
    QB_MatrixTemperatureItem* pItems;
    int32_t nCapacity;
    int32_t nReturned;
} QB_MatrixTemperatureStatus;
typedef struct QB_MatrixPowerStatus {
    uint32_t dwSize;             /* 28 */
    int32_t bValid;
    int32_t nReserved;
    int32_t nStates[4];          /* the first four power supplies: 1 on, 0 off */
} QB_MatrixPowerStatus;
typedef struct QB_MatrixNetStatus {
    uint32_t dwSize;             /* 20; not queried: bValid stays the caller's */
    int32_t bValid;
    int32_t nReserved[3];
} QB_MatrixNetStatus;

/* The output of QB_MTX_QueryStatusInfo; the caller sets the array pointers and capacities. */
typedef struct QB_MatrixStatusInfo {
    uint32_t dwSize;
    QB_MatrixMemoryStatus stuMemory;
    QB_MatrixCpuStatus stuCpu;
    QB_MatrixFanStatus stuFans;
    QB_MatrixTemperatureStatus stuTemperatures;
    QB_MatrixPowerStatus stuPower;
    QB_MatrixNetStatus stuNet;
} QB_MatrixStatusInfo;

/* ---- remote channels ---- */

/* One remote input: 276 bytes. */
typedef struct QB_RemoteChannelInfo {
    uint32_t dwSize;
    int32_t bEnable;
    char szAddress[48];
    char szUserName[64];
    char szPassword[64];
    int32_t nPort;
    int32_t nRemoteChannel;      /* the channel on the remote device */
    int32_t nStreamType;         /* -1 auto, 0 main, 1..3 extra streams */
    int32_t nDefinition;         /* 0 standard, 1 high */
    int32_t nProtocolType;
    char szName[64];
    int32_t nVideoInputChannels;
    int32_t nAudioInputChannels;
} QB_RemoteChannelInfo;

/* The input of QB_MTX_GetRemoteChannel: 8 bytes. */
typedef struct QB_RemoteChannelQuery {
    uint32_t dwSize;
    int32_t nChannel;            /* the index in the remote channel table, from 0 */
} QB_RemoteChannelQuery;

/* The input of QB_MTX_SetRemoteChannel: 284 bytes. An index past the table's end appends
 * empty entries up to it. */
typedef struct QB_SetRemoteChannelParam {
    uint32_t dwSize;
    int32_t nChannel;
    QB_RemoteChannelInfo stuInfo;
} QB_SetRemoteChannelParam;

/* ---- monitor walls and spliced screens ---- */

/* 20 bytes: the four values of the device's "Rect". */
typedef struct QB_MonitorWallRect {
    uint32_t dwSize;
    int32_t nLeft;
    int32_t nTop;
    int32_t nRight;
    int32_t nBottom;
} QB_MonitorWallRect;

/* One video output of a block: 136 bytes. An empty szDevice means the device itself. */
typedef struct QB_MonitorWallOutput {
    uint32_t dwSize;
    char szDevice[64];
    int32_t nChannel;
    char szName[64];
} QB_MonitorWallOutput;

typedef struct QB_MonitorWallBlock {
    uint32_t dwSize;
    int32_t nLine;
    int32_t nColumn;
    QB_MonitorWallRect stuRect;
    QB_MonitorWallOutput* pOutputs; /* the caller's array */
    int32_t nOutputCapacity;
    int32_t nOutputCount;
} QB_MonitorWallBlock;

typedef struct QB_MonitorWallRecord {
    uint32_t dwSize;
    char szName[64];
    int32_t nGridLine;
    int32_t nGridColumn;
    QB_MonitorWallBlock* pBlocks;   /* the caller's array */
    int32_t nBlockCapacity;
    int32_t nBlockCount;
} QB_MonitorWallRecord;

/* A get fills up to nCapacity walls and sets nReturned; a set sends nCapacity walls. */
typedef struct QB_MonitorWallList {
    uint32_t dwSize;
    QB_MonitorWallRecord* pWalls;
    int32_t nCapacity;
    int32_t nReturned;
} QB_MonitorWallList;

/* One spliced screen: 156 bytes. */
typedef struct QB_VideoOutputCompositeRecord {
    uint32_t dwSize;
    char szName[64];
    char szMonitorWallName[64];
    int32_t nBlockIndex;
    QB_MonitorWallRect stuRect;     /* read only; a set does not send it */
} QB_VideoOutputCompositeRecord;

typedef struct QB_SpliceScreenList {
    uint32_t dwSize;
    QB_VideoOutputCompositeRecord* pScreens;
    int32_t nCapacity;
    int32_t nReturned;
} QB_SpliceScreenList;

/* The inputs of the monitor-wall and spliced-screen reads: dwSize only. */
typedef struct QB_MonitorWallQuery {
    uint32_t dwSize;
} QB_MonitorWallQuery;
typedef struct QB_SpliceScreenQuery {
    uint32_t dwSize;
} QB_SpliceScreenQuery;

/* What a table write needs or caused: QB_CONFIG_* bits. 8 bytes. */
typedef struct QB_ConfigApplyResult {
    uint32_t dwSize;
    uint32_t nApplyResult;
} QB_ConfigApplyResult;

/* ---- split screens ---- */

/* Split modes: the number of windows, or a picture in picture. */
#define QB_SPLIT_1    1
#define QB_SPLIT_2    2
#define QB_SPLIT_4    4
#define QB_SPLIT_6    6
#define QB_SPLIT_8    8
#define QB_SPLIT_9    9
#define QB_SPLIT_12   12
#define QB_SPLIT_16   16
#define QB_SPLIT_20   20
#define QB_SPLIT_25   25
#define QB_SPLIT_36   36
#define QB_SPLIT_64   64
#define QB_SPLIT_144  144
#define QB_SPLIT_PIP1 1001
#define QB_SPLIT_PIP3 1003

typedef struct QB_SplitModeQuery {
    uint32_t dwSize;             /* 8 */
    int32_t nChannel;            /* the video output */
} QB_SplitModeQuery;
typedef struct QB_SplitModeInfo {
    uint32_t dwSize;             /* 12 */
    int32_t nMode;
    int32_t nGroup;
} QB_SplitModeInfo;
typedef struct QB_SetSplitModeParam {
    uint32_t dwSize;             /* 16 */
    int32_t nChannel;
    int32_t nMode;
    int32_t nGroup;
} QB_SetSplitModeParam;
typedef struct QB_SplitGroupCountQuery {
    uint32_t dwSize;             /* 12 */
    int32_t nChannel;
    int32_t nMode;
} QB_SplitGroupCountQuery;
typedef struct QB_SplitGroupCountInfo {
    uint32_t dwSize;             /* 8 */
    int32_t nCount;
} QB_SplitGroupCountInfo;
typedef struct QB_SplitSourceQuery {
    uint32_t dwSize;             /* 12 */
    int32_t nChannel;
    int32_t nWindow;
} QB_SplitSourceQuery;
/* 280 bytes. A source on the device itself carries the session's own address and account. */
typedef struct QB_SplitSourceInfo {
    uint32_t dwSize;
    QB_RemoteChannelInfo stuSource;
} QB_SplitSourceInfo;
/* 288 bytes. A source without address or port clears the window. */
typedef struct QB_SetSplitSourceParam {
    uint32_t dwSize;
    int32_t nChannel;
    int32_t nWindow;
    QB_RemoteChannelInfo stuSource;
} QB_SetSplitSourceParam;

/* ---- video outputs ---- */

#define QB_VIDEO_OUTPUT_AUTO 0
#define QB_VIDEO_OUTPUT_VGA  1
#define QB_VIDEO_OUTPUT_TV   2
#define QB_VIDEO_OUTPUT_DVI  3

typedef struct QB_VideoOutputMargin {
    uint32_t dwSize;             /* 20 */
    int32_t nLeft;
    int32_t nTop;
    int32_t nRight;
    int32_t nBottom;
} QB_VideoOutputMargin;
typedef struct QB_VideoOutputColor {
    uint32_t dwSize;             /* 20 */
    int32_t nBrightness;
    int32_t nContrast;
    int32_t nSaturation;
    int32_t nHue;
} QB_VideoOutputColor;
typedef struct QB_VideoOutputBackground {
    uint32_t dwSize;             /* 20 */
    int32_t nColor[4];
} QB_VideoOutputBackground;
typedef struct QB_VideoOutputSize {
    uint32_t dwSize;             /* 12 */
    uint32_t nWidth;
    uint32_t nHeight;
} QB_VideoOutputSize;
typedef struct QB_VideoOutputLayoutParam {
    uint32_t dwSize;
    int32_t nSurface;
    int32_t bEnable;
    const QB_MonitorWallRect* pSource;      /* null: all zero */
    const QB_MonitorWallRect* pDestination; /* null: all zero */
    int32_t nZOrder;
} QB_VideoOutputLayoutParam;

/* The input of QB_MTX_SetVideoOutput. Each option whose pointer is set is sent, in the order of
 * the fields; the first refusal ends the call. */
typedef struct QB_VideoOutputSetting {
    uint32_t dwSize;
    int32_t nChannel;
    const QB_VideoOutputMargin* pMargin;
    const QB_VideoOutputColor* pColor;
    const QB_VideoOutputBackground* pBackground;
    const QB_VideoOutputSize* pSize;
    int32_t nAdapter;            /* QB_VIDEO_OUTPUT_*; negative: leave it */
    const QB_VideoOutputLayoutParam* pLayout;
} QB_VideoOutputSetting;
typedef struct QB_VideoOutputSettingResult {
    uint32_t dwSize;
} QB_VideoOutputSettingResult;

typedef struct QB_VideoOutputChannelQuery {
    uint32_t dwSize;             /* 8 */
    int32_t nChannel;
} QB_VideoOutputChannelQuery;
/* 20 bytes; each flag 1 when the output offers it. */
typedef struct QB_VideoOutputCaps {
    uint32_t dwSize;
    int32_t bSetColor;
    int32_t bSetMargin;
    int32_t nLayers;
    int32_t bPowerMode;
} QB_VideoOutputCaps;

#ifdef __cplusplus
}
#endif

#endif
