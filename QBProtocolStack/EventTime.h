// The nine-word event time of the dictionary events and the event log, made from the seconds
// since 1970-01-01 00:00:00 UTC that devices stamp their events with.
#pragma once

#include <cstdint>

struct EventTimeRecord {
    int32_t year;  // the full year
    int32_t month;  // 1 to 12
    int32_t day;
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t millisecond;  // 0 here; decoders that read "UTCMS" write it
    int32_t reserved1;
    int32_t reserved2;
};
static_assert(sizeof(EventTimeRecord) == 36);

// The seconds broken down as UTC. A negative count (a value of 2^31 or more read as 32 bits
// included) gives year 1900, month 1 and 0 in every other word.
EventTimeRecord UtcToEventTime(int32_t seconds);
