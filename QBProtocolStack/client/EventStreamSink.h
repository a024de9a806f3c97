// Where the events of a parsed notification go: the alarm module takes each item, hands its
// record to the host and frees it. Kept apart so that the notification needs nothing of the module.
#pragma once

#include "client/EventStreamRecord.h"

class IEventStreamSink {
public:
    virtual ~IEventStreamSink() = default;
    // Called in arrival order; the item is the sink's from here on.
    virtual void OnEventStreamItem(EventStreamItemPtr item) = 0;
};
