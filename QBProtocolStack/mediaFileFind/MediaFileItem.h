// One recorded file as the device describes it in a findNextFile answer.
#pragma once

#include <cstdint>

#include "SdkTimeRecord.h"

// E_RECORD_FILE_FLAG: the bit number of each flag word.
enum E_RECORD_FILE_FLAG : uint32_t {
    // Each value is a bit position, not a mask: MARKED is 2, so its flag in MediaFileItem::flags
    // is 1u << 2 = 4. The order matches kFlagWords in the findNextFile decoder, which sets bit i
    // for the i-th word.
    RECORD_FILE_FLAG_TIMING = 0,
    RECORD_FILE_FLAG_MANUAL = 1,
    RECORD_FILE_FLAG_MARKED = 2,
    RECORD_FILE_FLAG_EVENT = 3,
    RECORD_FILE_FLAG_MOSAIC = 4,
    RECORD_FILE_FLAG_CUTOUT = 5,
    RECORD_FILE_FLAG_LEAVE_WORD = 6,
    RECORD_FILE_FLAG_TALKBACK_LOCAL_SIDE = 7,
    RECORD_FILE_FLAG_TALKBACK_REMOTE_SIDE = 8,
};

// One "User" summary of an item; name and memo are fixed 32-byte texts.
struct MediaFileUserSummary {
    SdkTimeRecord startTime;
    SdkTimeRecord endTime;
    char name[32];
    char memo[32];
};

// The findNextFile decoder fills one heap-allocated item per answer element. flags holds
// E_RECORD_FILE_FLAG bits, and events holds up to 32 words of 32 bytes each.
struct MediaFileItem {
    int32_t channel;
    char filePath[260];
    uint32_t length;
    SdkTimeRecord startTime;
    SdkTimeRecord endTime;
    uint32_t duration;
    char type[12];
    uint32_t flags;
    char events[32][32];
    uint32_t summaryOffset;
    int32_t repeat;
    char workDir[260];
    int32_t workDirSN;
    int32_t overwrites;
    int32_t disk;
    int32_t partition;
    int32_t cluster;
    int32_t compressed;
    int32_t redundant;
    // Counts the filled userSummaries entries; the decoder stops adding at 10.
    int32_t userSummaryCount;
    MediaFileUserSummary userSummaries[10];
};
