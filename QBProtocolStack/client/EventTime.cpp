#include "client/EventTime.h"

#include <ctime>

EventTimeRecord UtcToEventTime(int32_t seconds) {
    EventTimeRecord record{};
    std::tm parts{};
    const time_t value = seconds;
    // The devices count from 1970 on; a count before it is no time of theirs, although the C
    // library here would break it down.
    if (seconds < 0 || !gmtime_r(&value, &parts)) {
        record.year = 1900;
        record.month = 1;
        return record;
    }
    record.year = parts.tm_year + 1900;
    record.month = parts.tm_mon + 1;
    record.day = parts.tm_mday;
    record.hour = parts.tm_hour;
    record.minute = parts.tm_min;
    record.second = parts.tm_sec;
    return record;
}
