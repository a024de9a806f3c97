// The nine-word event time of the dictionary events and the event log, made from the seconds
// since 1970-01-01 00:00:00 UTC that devices stamp their events with.
#pragma once

#include <cstdint>

#include "quenbry/events.h"

// The public record of the event blocks: year, month 1 to 12, day, hour, minute, second, then
// milliseconds (0 here; decoders that read "UTCMS" write it) and two reserved words.
using EventTimeRecord = QB_EventTime;
static_assert(sizeof(EventTimeRecord) == 36);

// The seconds broken down as UTC. A negative count (a value of 2^31 or more read as 32 bits
// included) gives year 1900, month 1 and 0 in every other word.
EventTimeRecord UtcToEventTime(int32_t seconds);
