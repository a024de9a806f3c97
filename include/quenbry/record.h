/* Recorded files: the records of the record search (QB_FindRecord, QB_FindNextRecord), of
 * playback by file and by time (QB_QueryPlayBackURL, QB_PlayBack, QB_PlayBackByTime and the
 * operations on a playback handle) and of download (QB_DownloadRecord, QB_DownloadRecordByTime,
 * QB_GetDownloadPos). Pulled in by quenbry.h.
 *
 * Every record begins with dwSize, set by the host; a field is read or written only when
 * dwSize reaches its end. Records without pointers have the same layout everywhere; records
 * with pointers take the platform's natural layout and their dwSize is sizeof. Times are
 * local calendar time (the process's TZ). */
#ifndef QUENBRY_RECORD_H
#define QUENBRY_RECORD_H

#include <stdint.h>

#include "quenbry/quenbry.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Event types of a search: 0 every recording, 1 local alarm input, 2 motion detection, 3 video
 * loss, 4 camera view blinded. */
#define QB_RECORD_EVENT_ALL          0
#define QB_RECORD_EVENT_ALARM_LOCAL  1
#define QB_RECORD_EVENT_VIDEO_MOTION 2
#define QB_RECORD_EVENT_VIDEO_LOSS   3
#define QB_RECORD_EVENT_VIDEO_BLIND  4

/* The condition of QB_FindRecord: 76 bytes. */
struct QB_RecordFindParam {
    uint32_t dwSize;            /* 76 */
    int32_t nChannel;
    QB_SdkTime stuStartTime;
    QB_SdkTime stuEndTime;
    int32_t nEventType;         /* QB_RECORD_EVENT_* */
};

typedef struct QB_RecordFileName {
    uint32_t dwSize;            /* 132 */
    char szName[128];
} QB_RecordFileName;

/* One recorded file: 208 bytes. QB_FindNextRecord fills an array of them; the first element's
 * dwSize is the distance between elements, and each element receives what its own sizes (the
 * nested records' included) cover. */
struct QB_RecordFileInfo {
    uint32_t dwSize;            /* 208 */
    int32_t nChannel;
    QB_RecordFileName stuFileName;
    uint32_t nLength;           /* the file's length as the device gives it, in bytes */
    QB_SdkTime stuStartTime;
    QB_SdkTime stuEndTime;
};

/* Input of QB_QueryPlayBackURL; the URL comes back in a QB_PlayUrlRecord. */
struct QB_PlayBackUrlQuery {
    uint32_t dwSize;
    const struct QB_RecordFileInfo* pRecordFile;
};

/* The playback's state: 1 playing, 2 the recorded data ended (stuTime all zero then). */
typedef struct QB_PlayBackState {
    uint32_t dwSize;            /* 40 */
    uint32_t nState;
    QB_SdkTime stuTime;         /* time of the latest frame */
} QB_PlayBackState;

/* Every whole frame: (play handle, bytes, length, 0, user value). */
typedef int32_t (*QB_PlayBackDataCallback)(void* hPlay, const uint8_t* pData, int32_t nLength, int32_t nReserved,
                                           void* pUser);
typedef void (*QB_PlayBackStateCallback)(void* hPlay, const QB_PlayBackState* pState, void* pUser);
/* Playback by time: the span's length and the seconds from its start to the frame; at the end
 * of the span nPlayed is -1. */
typedef void (*QB_PlayBackPosCallback)(void* hPlay, int64_t nTotal, int64_t nPlayed, int32_t nReserved1,
                                       int32_t nReserved2, int32_t nReserved3, void* pUser);

/* Input of QB_PlayBack. hWnd null: no display. The end of the file (the server closes the
 * connection, sends its RTCP BYE, or sends no media for 10 s while playing) is told once: the
 * disconnect callback, then the state callback with state 2. */
struct QB_PlayBackParam {
    uint32_t dwSize;
    const struct QB_PlayUrlRecord* pUrl;
    QB_PlayBackDataCallback pfnData;
    void* pDataUser;
    QB_PlayBackStateCallback pfnState;
    void* pStateUser;
    void* hWnd;
    QB_StreamDisconnectCallback pfnDisconnect;
    void* pDisconnectUser;
};

/* Input of QB_PlayBackByTime: every recording of the channel in the span, in order. Listing
 * the span fails with QB_ERROR_NOTHING_FOUND also when the device's pages go wrong (a page
 * repeated, files no longer moving forward in time, more than 100,000 files) or it is still
 * paging after the wait time of QB_SetNetworkParam; QB_DownloadRecordByTime lists alike. */
struct QB_PlayBackByTimeParam {
    uint32_t dwSize;
    int32_t nChannel;
    int32_t nEventType;
    QB_SdkTime stuStartTime;
    QB_SdkTime stuEndTime;
    uint32_t dwReserved;
    QB_PlayBackDataCallback pfnData;
    void* pDataUser;
    QB_PlayBackPosCallback pfnPos;
    void* pPosUser;
};

/* The seek position of QB_SeekPlayBack and the time of QB_GetPlayBackOSDTime: 36 bytes. */
struct QB_PlayBackTime {
    uint32_t dwSize;            /* 36 */
    QB_SdkTime stuTime;
};

/* Download progress: (download handle, total bytes, the device's latest position, 0, 0, user). */
typedef void (*QB_DownloadPosCallback)(void* hDownload, uint64_t nTotal, uint32_t nPosition, int32_t nReserved1,
                                       int32_t nReserved2, void* pUser);

/* Input of QB_DownloadRecord: one found file into one local file (replaced when it exists). */
struct QB_DownloadParam {
    uint32_t dwSize;
    const struct QB_RecordFileInfo* pRecordFile;
    const char* szLocalFile;
    QB_DownloadPosCallback pfnPos;
    void* pPosUser;
};

/* Input of QB_DownloadRecordByTime: every recording of the span, one after the other, into one
 * local file. */
struct QB_DownloadByTimeParam {
    uint32_t dwSize;
    int32_t nChannel;
    int32_t nEventType;
    QB_SdkTime stuStartTime;
    QB_SdkTime stuEndTime;
    const char* szLocalFile;
    QB_DownloadPosCallback pfnPos;
    void* pPosUser;
};

/* Output of QB_GetDownloadPos: bytes written so far against the total, and the device's latest
 * reported position. */
struct QB_DownloadPos {
    uint32_t dwSize;            /* 24 */
    uint32_t nPosition;
    uint64_t nTotal;
    uint64_t nWritten;
};

#ifdef __cplusplus
}
#endif

#endif /* QUENBRY_RECORD_H */
