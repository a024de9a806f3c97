/*
 * Turns an event-stream notification into a queue of owned items, one for each supported event,
 * and hands them on to a sink. ParseEx bounds the JSON text and passes the bytes after jsonLength
 * on as the binary part. Each list element becomes an item whose record carries the code, action,
 * index and decoded data, and the item is appended under m_lock. DeliverEvents empties the queue
 * under that lock, then calls the sink outside it.
 */
#include "client/ReqEventNotifyServerToClient.h"

#include <cstring>
#include <new>
#include <string>

#include "client/EventData.h"
#include "JsonRead.h"

namespace {

// The match is case-sensitive, and any other word, empty included, gives EVENT_ACTION_UNKNOWN
// (-1).
int32_t ActionFromWord(const std::string& word) {
    if (word == "Start") return EVENT_ACTION_START;
    if (word == "Stop") return EVENT_ACTION_STOP;
    if (word == "Pulse") return EVENT_ACTION_PULSE;
    return EVENT_ACTION_UNKNOWN;
}

}  // namespace

CReqEventNotifyServerToClient::~CReqEventNotifyServerToClient() = default;

int32_t CReqEventNotifyServerToClient::ParseEx(const char* text, uint32_t jsonLength, uint32_t binaryLength) {
    if (!text) return kReqInvalidAnswer;
    // The text ends at its first zero byte, but never beyond jsonLength: a text without one
    // must not run on into the binary part or past the buffer.
    const void* nul = std::memchr(text, '\0', jsonLength);
    const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : jsonLength;
    Json::Value root;
    if (!ReadJson(text, length, root)) return kReqInvalidAnswer;
    return DecodeResultEx(root, text + jsonLength, binaryLength);
}

int32_t CReqEventNotifyServerToClient::DecodeNotification(const Json::Value& root, const char* data,
                                                          uint32_t length) {
    const Json::Value& list = JsonMember(JsonMember(root, "params"), "eventList");
    // A missing eventList means no events, while any value that is not an array rejects the whole
    // notification.
    if (!list.isNull() && !list.isArray()) return kReqInvalidAnswer;
    const uint32_t count = list.isArray() ? list.size() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const Json::Value& element = JsonElement(list, i);
        EventStreamItemPtr item(new (std::nothrow) EventStreamItem{});
        // A failed allocation or an unsupported code drops only that element, and the loop goes on
        // with the next one.
        if (!item) continue;
        const std::string codeText = JsonReadString(JsonMember(element, "Code"));
        const char* code = codeText.c_str();
        if (!IsSupportedEventCode(code)) continue;
        item->record = new (std::nothrow) EventStreamRecord{};
        // If the record cannot be allocated, the item is released by its deleter when it leaves
        // scope.
        if (!item->record) continue;
        EventStreamRecord& record = *item->record;
        record.size = sizeof(EventStreamRecord);

        // Both buffers were zero-filled by value-initialisation, so a code cut to sizeof
        // record.code - 1 bytes still ends in a zero.
        const size_t n = strnlen(code, sizeof record.code - 1);
        std::memcpy(item->code, code, n);
        std::memcpy(record.code, code, n);
        record.action = ActionFromWord(JsonReadString(JsonMember(element, "Action")));
        record.index = JsonReadUInt32(JsonMember(element, "Index"));
        // An event whose data cannot be built is delivered without it.
        DecodeEventData(record.code, JsonMember(element, "Data"), &record, data, length);

        // The item is queued even when DecodeEventData failed and data is still null.
        item->recordSize = sizeof(EventStreamRecord);
        Append(std::move(item));
    }
    return 0;
}

void CReqEventNotifyServerToClient::Append(EventStreamItemPtr item) {
    const std::lock_guard<std::mutex> guard(m_lock);
    m_events.push_back(std::move(item));
}

std::vector<EventStreamItemPtr> CReqEventNotifyServerToClient::TakeEvents() {
    std::vector<EventStreamItemPtr> taken;
    const std::lock_guard<std::mutex> guard(m_lock);
    // Moves every queued item out in arrival order and leaves the queue empty.
    taken.reserve(m_events.size());
    while (!m_events.empty()) {
        taken.push_back(std::move(m_events.front()));
        m_events.pop_front();
    }
    return taken;
}

size_t CReqEventNotifyServerToClient::DeliverEvents(IEventStreamSink& sink) {
    // The sink runs without the lock, so that it may take its time or call back.
    std::vector<EventStreamItemPtr> taken = TakeEvents();
    for (EventStreamItemPtr& item : taken) sink.OnEventStreamItem(std::move(item));
    // The vector keeps its length after its items are moved out, so this is the count handed to
    // the sink.
    return taken.size();
}

size_t CReqEventNotifyServerToClient::EventCount() const {
    // This is the count at this moment, and another thread may change it right after.
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_events.size();
}
