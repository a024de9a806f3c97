// Calendar time and its count of seconds since 1970, in local time (TZ).
#pragma once

#include <cstdint>

namespace Tornil::Grenlow {

class CTime {
public:
    CTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);
    explicit CTime(uint64_t secondsSince1970);

    uint64_t makeTime() const;

    // Read in this order; the word after day is not used.
    int32_t year = 1970;
    int32_t month = 1;
    int32_t day = 1;
    int32_t weekday = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
};

}  // namespace Tornil::Grenlow
