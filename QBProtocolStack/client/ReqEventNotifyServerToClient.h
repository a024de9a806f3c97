// "client.notifyEventStream": the events a device pushes to a subscription. One object serves
// one notification: ParseEx appends an item per delivered event, and the reader takes them out.
#pragma once

#include <cstddef>
#include <list>
#include <mutex>
#include <vector>

#include "client/EventStreamRecord.h"
#include "client/EventStreamSink.h"
#include "core/ReqNotification.h"

class CReqEventNotifyServerToClient : public CReqNotification {
public:
    CReqEventNotifyServerToClient() : CReqNotification("client.notifyEventStream") {}
    // Frees the items nobody took.
    ~CReqEventNotifyServerToClient() override;

    // The JSON text ends at its first zero byte within jsonLength; the binary part of
    // binaryLength bytes starts at text + jsonLength. QB_ERROR_INVALID_ANSWER for text that is no JSON, for
    // another method and for an "eventList" that is present but no array; else 0, also when no
    // event was kept. A second call appends.
    int32_t ParseEx(const char* text, uint32_t jsonLength, uint32_t binaryLength) override;

    // Takes every item out, in arrival order.
    std::vector<EventStreamItemPtr> TakeEvents();
    // Hands every item to the sink in arrival order; the number handed.
    size_t DeliverEvents(IEventStreamSink& sink);
    size_t EventCount() const;

protected:
    int32_t DecodeNotification(const Json::Value& root, const char* data, uint32_t length) override;

private:
    void Append(EventStreamItemPtr item);

    // Appended by the parsing thread while the alarm module takes.
    mutable std::mutex m_lock;
    std::list<EventStreamItemPtr> m_events;
};
