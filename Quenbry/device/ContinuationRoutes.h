// Sends the later packets of a notification or stream message where its first packet went.
// Only the first packet of such a message names its subscription or callback; the rest carry
// the remainder of the body under the same request id and would otherwise be taken for
// answers. Pure state over packet bytes, one per connection, used from its polling thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/PacketRoute.h"

class CContinuationRoutes {
public:
    // Messages remembered at once; a further one pushes out the oldest.
    static constexpr size_t kCapacity = 64;

    // Where this packet goes. A first packet is classified and, when it goes to a subscription
    // or a callback and its message has more packets, its route is kept for the rest of the
    // message; a later packet of such a message takes that route until the message is whole.
    // Anything else, and a later packet that does not follow on (wrong index, changed totals,
    // more bytes than announced), is classified as it stands and ends what was kept.
    PacketRoute Route(const uint8_t* packet, uint32_t length);
    // The connection went down or came back: no message continues across it.
    void Clear() { m_messages.clear(); }
    size_t Size() const { return m_messages.size(); }

private:
    struct Message {
        uint32_t requestId;
        PacketRoute route;
        uint32_t nextIndex;
        uint32_t totalJson;
        uint32_t totalBinary;
        uint64_t received;  // body bytes so far
    };
    std::vector<Message> m_messages;  // oldest first
};
