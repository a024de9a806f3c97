/*
 * Converts between the six local fields and seconds since 1970 through the C library's mktime and
 * localtime_r in the local time zone. The fields hold the full year and a 1-based month, while
 * std::tm counts years from 1900 and months from 0, so each direction shifts by those offsets.
 */
#include "SFLocalTime.h"

#include <ctime>

namespace SF_SOFT_BASE {

namespace {

// Whether daylight-saving time applies is left to the run time (tm_isdst -1).
int64_t LocalFieldsToTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
    // Zeroed so the fields not set below, such as weekday and day of year, start defined.
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    // mktime rolls fields over their range into the next unit; for example, month 13 of 2023
    // becomes January 2024. It gives -1 when the time cannot be represented.
    return static_cast<int64_t>(std::mktime(&fields));
}

}  // namespace

CSFLocalTime::CSFLocalTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
    : year(year), month(month), day(day), hour(hour), minute(minute), second(second) {}

CSFLocalTime::CSFLocalTime(int64_t secondsSince1970) { SetTime(secondsSince1970); }

void CSFLocalTime::SetTime(int64_t secondsSince1970) {
    const std::time_t value = static_cast<std::time_t>(secondsSince1970);
    std::tm fields{};
    // When the conversion fails, all six fields fall back to zero.
    if (!localtime_r(&value, &fields)) {
        *this = CSFLocalTime();
        return;
    }
    year = fields.tm_year + 1900;
    month = fields.tm_mon + 1;
    day = fields.tm_mday;
    hour = fields.tm_hour;
    minute = fields.tm_min;
    second = fields.tm_sec;
}

int64_t CSFLocalTime::GetTime() const { return ToTime(*this); }

CSFLocalTime CSFLocalTime::GetCurrentLocalTime() { return CSFLocalTime(static_cast<int64_t>(std::time(nullptr))); }

int64_t CSFLocalTime::ToTime(const CSFLocalTime& time) {
    const int64_t seconds = LocalFieldsToTime(time.year, time.month, time.day, time.hour, time.minute, time.second);
    // Both a time before 1970 and mktime's failure value -1 become 0 here.
    return seconds < 0 ? 0 : seconds;
}

int64_t CSFLocalTime::MakeTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                               int32_t second) {
    // Day 0 passes this check, and mktime reads it as the last day of the month before; for
    // example, 2024-03-00 is 29 February 2024.
    if (year < 1900 || year > 3000 || month < 1 || month > 12 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return 0;
    return LocalFieldsToTime(year, month, day, hour, minute, second);
}

}  // namespace SF_SOFT_BASE
