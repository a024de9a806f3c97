// The SDK's 32-byte time record. The last word is reserved (0), except in event data blocks,
// where it carries the event's milliseconds.
#pragma once

#include <cstddef>
#include <cstdint>

struct SdkTimeRecord {
    uint32_t dwSize;  // 32
    int32_t year;
    int32_t month;  // 1 to 12
    int32_t day;
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t reserved;
};

static_assert(sizeof(SdkTimeRecord) == 32);
static_assert(offsetof(SdkTimeRecord, reserved) == 28);
