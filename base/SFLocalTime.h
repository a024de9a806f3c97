// A local date and time as six numbers, and its conversion to and from seconds since 1970.
// Times are 64-bit: years from 2038 on keep their date.
#pragma once

#include <cstdint>

namespace SF_SOFT_BASE {

class CSFLocalTime {
public:
    CSFLocalTime() = default;
    CSFLocalTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);
    explicit CSFLocalTime(int64_t secondsSince1970);

    void SetTime(int64_t secondsSince1970);
    // Seconds since 1970 of this local time; 0 for a time before 1970 or one that cannot be built.
    int64_t GetTime() const;

    static CSFLocalTime GetCurrentLocalTime();
    static int64_t ToTime(const CSFLocalTime& time);
    // 0 when the year is outside 1900..3000, the month outside 1..12 or another field negative.
    static int64_t MakeTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);

    int32_t year = 0;    // four digits
    int32_t month = 0;   // 1..12
    int32_t day = 0;     // of the month
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
};

}  // namespace SF_SOFT_BASE
