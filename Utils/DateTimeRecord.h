// The 32-byte date and time record that the SDK's structures carry and the protocol converters
// read and write time texts with.
#pragma once

#include <cstdint>

struct DateTimeRecord {
    uint32_t dwSize;  // 32
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t reserved;  // cleared when a text is read; not written out
};
static_assert(sizeof(DateTimeRecord) == 32);
