/*
 * Converts between calendar fields and seconds since 1970 in the local time zone, using
 * localtime_r and mktime.
 */
#include "streaming/Time.h"

#include <ctime>

namespace Tornil::Grenlow {

CTime::CTime(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s)
    : year(y), month(mo), day(d), hour(h), minute(mi), second(s) {}

CTime::CTime(uint64_t secondsSince1970) {
    const time_t t = static_cast<time_t>(secondsSince1970);
    struct tm local {};
    // On failure the fields keep their defaults, 1970-01-01 00:00:00.
    if (localtime_r(&t, &local) == nullptr) return;
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    weekday = local.tm_wday;
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
}

uint64_t CTime::makeTime() const {
    struct tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime decide whether daylight saving time applies; an error, or a time before 1970,
    // yields 0.
    local.tm_isdst = -1;
    const time_t t = mktime(&local);
    return t < 0 ? 0 : static_cast<uint64_t>(t);
}

}  // namespace Tornil::Grenlow
