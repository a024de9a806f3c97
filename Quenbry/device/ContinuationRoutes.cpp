/*
 * For each request id, it remembers a message whose first packet went to a subscription or a
 * callback. It counts the body bytes received against the header's announced JSON and binary
 * totals until the message is whole, and then forgets it.
 */
#include "device/ContinuationRoutes.h"

#include <algorithm>

#include "SdkLog.h"
#include "wire/TNIPHeader.h"

PacketRoute CContinuationRoutes::Route(const uint8_t* packet, uint32_t length) {
    // Null, short or non-TNIP packets have no header to match. They are classified on their own
    // and leave the kept messages alone.
    if (!packet || length < kTnipHeaderLength || !HasTnipMagic(packet)) return ClassifyPacket(packet, length);
    const TNIPHeader header = LoadTnipHeader(packet);
    auto kept = std::find_if(m_messages.begin(), m_messages.end(),
                             [&](const Message& m) { return m.requestId == header.requestId; });
    // If the header length falls outside the packet, the body counts as zero. On a first packet,
    // this also keeps its route from being remembered.
    const bool wellFormed = header.headerLength >= kTnipHeaderLength && header.headerLength <= length;
    const uint32_t body = wellFormed ? length - header.headerLength : 0;
    // The sum is taken in 64 bits, so two large 32-bit totals cannot wrap.
    const uint64_t total = static_cast<uint64_t>(header.totalJsonLength) + header.totalBinaryLength;

    if (header.packetIndex != 0 && kept != m_messages.end()) {
        if (wellFormed && header.packetIndex == kept->nextIndex && header.totalJsonLength == kept->totalJson &&
            header.totalBinaryLength == kept->totalBinary && kept->received + body <= total) {
            const PacketRoute route = kept->route;
            kept->received += body;
            ++kept->nextIndex;
            if (kept->received == total) m_messages.erase(kept);
            return route;
        }
        SDK_LOG(kLogWarning, 0, "SDK: packet %u of request %u does not continue its message\n", header.packetIndex,
                header.requestId);
        m_messages.erase(kept);
        return ClassifyPacket(packet, length);
    }
    // A first packet starts a new message under its id, whatever was kept for it.
    if (kept != m_messages.end()) m_messages.erase(kept);
    const PacketRoute route = ClassifyPacket(packet, length);
    const bool named = route.kind == PacketRouteKind::ToSubscription || route.kind == PacketRouteKind::ToCallback;
    // A first packet that already holds every announced byte (total <= body) needs nothing kept.
    if (header.packetIndex != 0 || !named || !wellFormed || total <= body) return route;
    if (m_messages.size() >= kCapacity) {
        SDK_LOG(kLogWarning, 0, "SDK: too many unfinished messages, dropping the one of request %u\n",
                m_messages.front().requestId);
        m_messages.erase(m_messages.begin());
    }
    m_messages.push_back(Message{header.requestId, route, 1, header.totalJsonLength, header.totalBinaryLength, body});
    return route;
}
