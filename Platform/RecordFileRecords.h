// The records of recorded-file search, playback and download as the host hands them over.
// Records without pointers keep their 32-bit sizes; records with pointers or callbacks take
// their natural 64-bit layout, dwSize being sizeof.
#pragma once

#include <cstddef>
#include <cstdint>

#include "SdkTimeRecord.h"

// E_RECORD_EVENT_TYPE: 0 all recordings, 1 local alarm input, 2 motion, 3 video loss, 4 blinded.
enum E_RECORD_EVENT_TYPE : int32_t {
    RECORD_EVENT_ALL = 0,
    RECORD_EVENT_ALARM_LOCAL = 1,
    RECORD_EVENT_VIDEO_MOTION = 2,
    RECORD_EVENT_VIDEO_LOSS = 3,
    RECORD_EVENT_VIDEO_BLIND = 4,
};

struct RecordFindCondition {
    uint32_t dwSize;  // 76
    int32_t channel;
    SdkTimeRecord startTime;
    SdkTimeRecord endTime;
    int32_t eventType;
};
static_assert(sizeof(RecordFindCondition) == 76);

struct RecordFileName {
    uint32_t dwSize;  // 132
    char name[128];
};
static_assert(sizeof(RecordFileName) == 132);

struct RecordFileInfo {
    uint32_t dwSize;  // 208
    int32_t channel;
    RecordFileName fileName;
    uint32_t length;
    SdkTimeRecord startTime;
    SdkTimeRecord endTime;
};
static_assert(sizeof(RecordFileInfo) == 208);
static_assert(offsetof(RecordFileInfo, length) == 140);

// A zeroed record with every size preset to the full one.
RecordFileInfo EmptyRecordFileInfo();

struct DownloadRecordParam {
    uint32_t dwSize;
    const RecordFileInfo* recordFile;
    const char* localFileName;
    void* progressCallback;
    void* userData;
};

struct DownloadByTimeParam {
    uint32_t dwSize;
    int32_t channel;
    int32_t eventType;
    SdkTimeRecord startTime;
    SdkTimeRecord endTime;
    const char* localFileName;
    void* progressCallback;
    void* userData;
};

struct PlayBackUrlQuery {
    uint32_t dwSize;
    const RecordFileInfo* recordFile;
};

struct PlayBackUrl {
    uint32_t dwSize;  // 260
    char url[256];
};
static_assert(sizeof(PlayBackUrl) == 260);

struct PlayBackParam {
    uint32_t dwSize;
    const PlayBackUrl* url;
    void* dataCallback;
    void* dataUser;
    void* stateCallback;
    void* stateUser;
    void* window;
    void* disconnectCallback;
    void* disconnectUser;
};

struct PlayBackByTimeParam {
    uint32_t dwSize;
    int32_t channel;
    int32_t eventType;
    SdkTimeRecord startTime;
    SdkTimeRecord endTime;
    uint32_t reserved;
    void* dataCallback;
    void* dataUser;
    void* positionCallback;
    void* positionUser;
};

// The seek position of QB_SeekPlayBack and the time of the frame on screen.
struct PlayBackTimeRecord {
    uint32_t dwSize;  // 36
    SdkTimeRecord time;
};
static_assert(sizeof(PlayBackTimeRecord) == 36);
using SeekPlayBackTime = PlayBackTimeRecord;
using PlayBackOsdTime = PlayBackTimeRecord;
