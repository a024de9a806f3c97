// Which event codes the event stream delivers, and the code-specific data block of each event.
// A block is a plain heap block (the host reads it through EventStreamRecord::data) that belongs
// to its record and is freed with it.
#pragma once

#include <json/value.h>

#include <cstdint>

#include "EventStreamRecord.h"
#include "SdkTimeRecord.h"

// The events that carry no more than their time.
struct EventTimeOnlyData {
    uint32_t dwSize;  // 36
    SdkTimeRecord time;
};
static_assert(sizeof(EventTimeOnlyData) == 36);

// True for the fifty named codes and for the codes whose dictionary event types the stream
// delivers; false for a null code.
bool IsSupportedEventCode(const char* code);

// Builds the data block of the code from the event's "Data" object into the record's data
// pointer and size. False, the record untouched, when the code or record is null or "Data" is
// no object; false also for a code without a block decoder. Codes that carry no data give true
// with a null data pointer. binary / binaryLength are the notification's binary part.
bool DecodeEventData(const char* code, const Json::Value& data, EventStreamRecord* record, const char* binary,
                     uint32_t binaryLength);

// Frees a block that DecodeEventData built for the code, and whatever the block owns.
void ReleaseEventData(const char* code, void* data) noexcept;

// "TriggerMode": 1 "Net", 2 "Keyboard", 3 "RemoteControl", 0 for anything else.
int32_t DecodeTriggerMode(const Json::Value& data);

// "UTC" and "UTCMS" into an event's time field (all zero when the time is refused).
void ReadEventSdkTime(const Json::Value& data, SdkTimeRecord* field);
