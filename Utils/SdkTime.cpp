/*
 * Calendar helpers for DateTime6 and for a 32-bit packed date-time. Whole times convert to time_t
 * through local-time mktime and are compared through a sortable key. Seconds can be added with
 * carries into day, month and year, and dates and time ranges can be parsed from text. The packed
 * layout holds year minus 2000 in bits 26-31, the month in 22-25, the day in 17-21, the hour in
 * 12-16, the minute in 6-11 and the second in 0-5.
 */
#include "SdkTime.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

bool IsLeapYear(uint32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// A sortable key for a valid calendar time (the range a system time accepts), 0 otherwise.
uint64_t ComparableTime(const DateTime6& t) {
    // Every invalid time maps to 0, so it compares equal to any other invalid time and earlier
    // than every valid one.
    if (t.year < 1601 || t.year > 30827 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > GetDaysOfMonth(t, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59)
        return 0;
    // The factors 13 and 32 exceed the largest month and day, so the key sorts the same way as the
    // calendar. For example, 31 Jan sorts before 1 Feb.
    return ((((static_cast<uint64_t>(t.year) * 13 + t.month) * 32 + t.day) * 24 + t.hour) * 60 + t.minute) * 60 +
           t.second;
}

DateTime6 Unpack(PackedDateTime packed) {
    // The year can only be 2000-2063. The 5-bit hour field can hold 24, which is read as the end
    // of the day, 23:59:59.
    DateTime6 t{(packed >> 26) + 2000, (packed >> 22) & 0xF, (packed >> 17) & 0x1F,
                (packed >> 12) & 0x1F, (packed >> 6) & 0x3F, packed & 0x3F};
    if (t.hour == 24) {
        t.hour = 23;
        t.minute = 59;
        t.second = 59;
    }
    return t;
}

PackedDateTime Pack(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute, uint32_t second) {
    // Each value is masked to its field width, so values out of range wrap. Year 2064 packs as
    // 2000, and 1999 packs as 2063.
    return ((year - 2000) & 0x3F) << 26 | (month & 0xF) << 22 | (day & 0x1F) << 17 | (hour & 0x1F) << 12 |
           (minute & 0x3F) << 6 | (second & 0x3F);
}

}  // namespace

int64_t MakeTimeT(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
    tm broken{};
    broken.tm_year = year - 1900;
    broken.tm_mon = month - 1;
    broken.tm_mday = day;
    broken.tm_hour = hour;
    broken.tm_min = minute;
    broken.tm_sec = second;
    // A value of -1 lets mktime decide whether daylight saving time applies to the local date.
    broken.tm_isdst = -1;
    const time_t result = mktime(&broken);
    // glibc represents times before 1970; the devices' calendar does not.
    return result < 0 ? -1 : static_cast<int64_t>(result);
}

// The result is the second time minus the first, so it is positive when the second time is later.
int64_t DiffTimeSeconds(int32_t year1, int32_t month1, int32_t day1, int32_t hour1, int32_t minute1,
                        int32_t second1, int32_t year2, int32_t month2, int32_t day2, int32_t hour2,
                        int32_t minute2, int32_t second2) {
    return MakeTimeT(year2, month2, day2, hour2, minute2, second2) -
           MakeTimeT(year1, month1, day1, hour1, minute1, second1);
}

bool IsTimeNotEarlier(const DateTime6& a, const DateTime6& b) { return ComparableTime(a) >= ComparableTime(b); }
bool IsTimeLater(const DateTime6& a, const DateTime6& b) { return ComparableTime(a) > ComparableTime(b); }
bool IsTimeEarlier(const DateTime6& a, const DateTime6& b) { return ComparableTime(a) < ComparableTime(b); }
bool IsTimeNotLater(const DateTime6& a, const DateTime6& b) { return ComparableTime(a) <= ComparableTime(b); }

// Only the dates are tested; a time of 00:00:00 counts as set.
bool IsDatePairSet(DateTime6 a, DateTime6 b) {
    return a.year && a.month && a.day && b.year && b.month && b.day;
}

bool IsPackedTimeNotEarlier(PackedDateTime a, PackedDateTime b) { return IsTimeNotEarlier(Unpack(a), Unpack(b)); }

uint32_t GetDaysOfMonth(const DateTime6& yearOf, uint32_t month) {
    switch (month) {
    case 2: return IsLeapYear(yearOf.year) ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    default: return 0;
    }
}

// For example, 2023-12-31 23:59:30 plus 45 seconds gives a second of 15, and each carry moves 1 up
// a field, ending with day 32. That is more than December's 31 days, so the result is 2024-01-01
// 00:00:15.
DateTime6* AddSecondsToTime(DateTime6* result, const DateTime6& time, uint32_t seconds) {
    DateTime6 t = time;
    uint64_t carry = static_cast<uint64_t>(seconds) + t.second;
    t.second = static_cast<uint32_t>(carry % 60);
    carry = carry / 60 + t.minute;
    t.minute = static_cast<uint32_t>(carry % 60);
    carry = carry / 60 + t.hour;
    t.hour = static_cast<uint32_t>(carry % 24);
    uint64_t day = carry / 24 + t.day;
    // A month outside 1-12 has no days; stop rather than loop for ever.
    for (uint32_t days; (days = GetDaysOfMonth(t, t.month)) != 0 && day > days;) {
        day -= days;
        if (++t.month > 12) {
            t.month = 1;
            ++t.year;
        }
    }
    t.day = static_cast<uint32_t>(day);
    *result = t;
    return result;
}

PackedDateTime PackDateTime(const DateTime6& time, PackedDateTime* packed) {
    const PackedDateTime value = Pack(time.year, time.month, time.day, time.hour, time.minute, time.second);
    if (packed) *packed = value;
    return value;
}

int32_t PackDateTimeText(const char* text, int32_t length, PackedDateTime* packed) {
    if (!text || length <= 0 || !packed) return -1;
    const std::string bounded(text, strnlen(text, static_cast<size_t>(length)));
    int y, mo, d, h, mi, s;
    // The text takes the form "2024-05-01 08:30:00". The values are not range-checked, so Pack
    // masks them.
    if (sscanf(bounded.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) return -1;
    *packed = Pack(static_cast<uint32_t>(y), static_cast<uint32_t>(mo), static_cast<uint32_t>(d),
                   static_cast<uint32_t>(h), static_cast<uint32_t>(mi), static_cast<uint32_t>(s));
    return 0;
}

int32_t ParseTimeSection(const char* text, int32_t length, TimeSection* section) {
    if (!text || length <= 0 || !section) return -1;
    const std::string bounded(text, strnlen(text, static_cast<size_t>(length)));
    int v[6];
    // The text takes the form "08:00:00-17:30:00". Each value is cast to uint8_t, so 300 is stored
    // as 44.
    if (sscanf(bounded.c_str(), "%d:%d:%d-%d:%d:%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6) return -1;
    uint8_t* bytes[6] = {&section->beginHour, &section->beginMinute, &section->beginSecond,
                         &section->endHour,   &section->endMinute,   &section->endSecond};
    for (int i = 0; i < 6; ++i) *bytes[i] = static_cast<uint8_t>(v[i]);
    return 0;
}
