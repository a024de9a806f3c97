// Date-time records of the SDK and their arithmetic, comparison and packed forms.
#pragma once

#include <cstddef>
#include <cstdint>

struct DateTime6 {
    uint32_t year;  // full year, e.g. 2019
    uint32_t month;
    uint32_t day;
    uint32_t hour;
    uint32_t minute;
    uint32_t second;
};
static_assert(sizeof(DateTime6) == 24);

// Year-2000 in bits 31-26, month 25-22, day 21-17, hour 16-12 (24 = end of day), minute 11-6,
// second 5-0.
using PackedDateTime = uint32_t;

// A leading byte the parser leaves alone, then begin h:m:s and end h:m:s.
struct TimeSection {
    uint8_t leading;
    uint8_t beginHour, beginMinute, beginSecond;
    uint8_t endHour, endMinute, endSecond;
};
static_assert(sizeof(TimeSection) == 7);

// Local time to seconds since 1970 UTC; -1 when it cannot be represented (times before 1970
// included, as the devices expect).
int64_t MakeTimeT(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);
// Seconds of the second date-time minus the first.
int64_t DiffTimeSeconds(int32_t year1, int32_t month1, int32_t day1, int32_t hour1, int32_t minute1,
                        int32_t second1, int32_t year2, int32_t month2, int32_t day2, int32_t hour2,
                        int32_t minute2, int32_t second2);

// A date-time that is not a valid calendar time compares as the earliest of all.
bool IsTimeNotEarlier(const DateTime6& a, const DateTime6& b);
bool IsTimeLater(const DateTime6& a, const DateTime6& b);
bool IsTimeEarlier(const DateTime6& a, const DateTime6& b);
bool IsTimeNotLater(const DateTime6& a, const DateTime6& b);
bool IsDatePairSet(DateTime6 a, DateTime6 b);
bool IsPackedTimeNotEarlier(PackedDateTime a, PackedDateTime b);

uint32_t GetDaysOfMonth(const DateTime6& yearOf, uint32_t month);
DateTime6* AddSecondsToTime(DateTime6* result, const DateTime6& time, uint32_t seconds);

PackedDateTime PackDateTime(const DateTime6& time, PackedDateTime* packed);
// "y-m-d h:m:s" to a packed word; 0, or -1 when fewer than six numbers are read.
int32_t PackDateTimeText(const char* text, int32_t length, PackedDateTime* packed);
// "h:m:s-h:m:s" into the section's six time bytes; 0, or -1.
int32_t ParseTimeSection(const char* text, int32_t length, TimeSection* section);
