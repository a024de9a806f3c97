// One stored event of a device's event log, decoded into the entry record of its event type.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <memory>

#include "quenbry/quenbry.h"

// The event types that have an entry record.
constexpr uint32_t kEventTypeAlarmLocal = 8565;
constexpr uint32_t kEventTypeChassisIntruded = 12659;
constexpr uint32_t kEventTypeDoorNotClosed = 12663;
constexpr uint32_t kEventTypeBreakIn = 12664;
constexpr uint32_t kEventTypeRepeatEnter = 12665;
constexpr uint32_t kEventTypeDuress = 12672;

struct EventLogEntry {
    uint32_t eventType = 0;
    std::unique_ptr<uint8_t[]> bytes;  // the zero-filled entry record
    uint32_t length = 0;
};

// Decodes "eventInfo"; false (no entry) without "Data", for an event type without an entry
// record, or when no memory can be had. The event type is set in every case.
bool DecodeEventLogInfo(const Json::Value& eventInfo, EventLogEntry& entry);
// The linkage settings of a local alarm; sets the action mask.
void DecodeEventHandler(const Json::Value& handler, QB_EventHandlerBlock& block);
