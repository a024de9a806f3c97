// One event of a subscription's stream as the host receives it (the public record), and the
// list entry it travels in from the notification to the alarm module. The record holds a
// pointer, so it takes its natural layout: its size word is sizeof, never the 52 bytes of the
// 32-bit layout.
#pragma once

#include <cstdint>
#include <memory>

#include "quenbry/events.h"

enum E_EVENT_ACTION : int32_t {
    EVENT_ACTION_UNKNOWN = -1,
    EVENT_ACTION_STOP = 0,
    EVENT_ACTION_START = 1,
    EVENT_ACTION_PULSE = 2,
};

using EventStreamRecord = QB_EventStreamRecord;

struct EventStreamItem {
    char code[32];
    EventStreamRecord* record;  // owned: released with the item
    uint32_t recordSize;        // sizeof(EventStreamRecord)
};

// Frees the record's data block (and what the block owns), then the record.
struct EventStreamRecordDeleter {
    void operator()(EventStreamRecord* record) const noexcept;
};
using EventStreamRecordPtr = std::unique_ptr<EventStreamRecord, EventStreamRecordDeleter>;

// Frees the item's record as above, then the item. A taker that hands the record on keeps it
// with EventStreamRecordPtr(item->record) and sets item->record to null.
struct EventStreamItemDeleter {
    void operator()(EventStreamItem* item) const noexcept;
};
using EventStreamItemPtr = std::unique_ptr<EventStreamItem, EventStreamItemDeleter>;
