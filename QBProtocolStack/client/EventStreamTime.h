// The time conversions of the event stream and of the record codecs that share its forms.
#pragma once

#include <json/value.h>

#include <cstdint>

#include "SdkTimeRecord.h"

// {32, year, month, day, hour, minute, second, milliseconds} from seconds since 1970 UTC. False,
// the record untouched, for a null record or a count before 1970.
bool UtcToSdkTime(int32_t seconds, int32_t milliseconds, SdkTimeRecord* record);
// The record's date and time taken as local time; 0 for a null record, -1 when the time cannot
// be represented as signed 32-bit seconds.
int32_t SdkTimeToTimeT(const SdkTimeRecord* record);
// "yyyy-mm-dd hh:mm:ss" from a JSON text into year to second (dwSize and the last word are left
// alone); true when all six numbers were read.
bool ParseEventTimeText(const Json::Value& member, SdkTimeRecord* record);
