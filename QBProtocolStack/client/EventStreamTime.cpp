#include "client/EventStreamTime.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "JsonRead.h"

bool UtcToSdkTime(int32_t seconds, int32_t milliseconds, SdkTimeRecord* record) {
    // Events are stamped from 1970 on; a count before it (which the C library here would still
    // break down) is refused.
    if (!record || seconds < 0) return false;
    std::tm parts{};
    const time_t value = seconds;
    if (!gmtime_r(&value, &parts)) return false;
    record->dwSize = sizeof(SdkTimeRecord);
    record->year = parts.tm_year + 1900;
    record->month = parts.tm_mon + 1;
    record->day = parts.tm_mday;
    record->hour = parts.tm_hour;
    record->minute = parts.tm_min;
    record->second = parts.tm_sec;
    record->reserved = milliseconds;
    return true;
}

int32_t SdkTimeToTimeT(const SdkTimeRecord* record) {
    if (!record) return 0;
    std::tm parts{};
    parts.tm_year = record->year - 1900;
    parts.tm_mon = record->month - 1;
    parts.tm_mday = record->day;
    parts.tm_hour = record->hour;
    parts.tm_min = record->minute;
    parts.tm_sec = record->second;
    parts.tm_isdst = -1;  // the C library knows whether daylight saving applies at that time
    const time_t value = mktime(&parts);
    // Cutting a time after 2038 to 32 bits would give some unrelated time; report it like any
    // other time that cannot be represented.
    if (value < INT32_MIN || value > INT32_MAX) return -1;
    return static_cast<int32_t>(value);
}

bool ParseEventTimeText(const Json::Value& member, SdkTimeRecord* record) {
    if (!record) return false;
    const std::string text = JsonReadString(member);
    return std::sscanf(text.c_str(), "%04d-%02d-%02d %02d:%02d:%02d", &record->year, &record->month, &record->day,
                       &record->hour, &record->minute, &record->second) == 6;
}
