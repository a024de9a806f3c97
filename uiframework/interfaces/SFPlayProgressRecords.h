// The channel records that a host hands to the playback time-line panel.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "interfaces/SFExport.h"

// One recorded span of a channel; times are seconds since 1970-01-01 00:00 UTC.
struct SF_API PlayProgressRecord {
    uint32_t recordId = 0;
    int32_t start = 0;
    int32_t end = 0;
    int32_t type = 0;  // record type bits
};

// Kept and copied with its channel; the panel reads nothing from it.
struct SF_API PlayProgressExtraEntry {
    int32_t value0 = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
};

struct SF_API PlayProgressChannel {
    int32_t channelId = 0;
    std::wstring name;
    std::list<PlayProgressRecord> records;
    std::list<PlayProgressExtraEntry> extraEntries;
};
