// Decides where one packet of a device's main connection goes, from its header and JSON text.
// Pure: the device session does the lookups and the handing over (RoutePacket).
#pragma once

#include <cstdint>

enum class PacketRouteKind {
    Invalid,         // shorter than a header
    Legacy,          // no TNIP magic: only the login probe wants it
    ByRequestId,     // an answer (or a text that does not parse): the waiting request operation
    ToSubscription,  // a notification with params.SID and no result
    ToCallback,      // a streamed answer with a callback member, no SID and no result
    ReaderFailure,   // the JSON reader itself failed (not a mere syntax error)
};

struct PacketRoute {
    PacketRouteKind kind = PacketRouteKind::Invalid;
    uint32_t key = 0;  // request id, subscription id or callback key
};

// Parses at most the total JSON length of text from the header-length offset, within the packet.
PacketRoute ClassifyPacket(const uint8_t* packet, uint32_t length);
