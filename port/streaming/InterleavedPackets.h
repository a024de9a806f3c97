// RTP interleaved on an RTSP connection: '$', the channel, a 16-bit length and the packet. These
// functions find and cut such packets in received bytes; a text message (an RTSP answer or
// request) is never touched, so that the connection can read and parse it itself. Pure: no I/O.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Tornil::Flumetsvr {

constexpr size_t kInterleavedHeaderBytes = 4;

// The length of the leading run of interleaved packets; the last one may be unfinished (its
// missing bytes are the next ones on the wire). 0 when the bytes begin with a text message.
size_t InterleavedRun(const uint8_t* bytes, size_t size);

// Hands each whole packet at the front of a run to deliver(channel, packet, length) and returns
// the bytes they took; what is left is the start of an unfinished packet.
template <typename Deliver>
size_t CutInterleaved(const uint8_t* bytes, size_t size, Deliver&& deliver) {
    size_t at = 0;
    while (size - at >= kInterleavedHeaderBytes && bytes[at] == '$') {
        const size_t length = static_cast<size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        if (size - at - kInterleavedHeaderBytes < length) break;
        deliver(bytes[at + 1], bytes + at + kInterleavedHeaderBytes, length);
        at += kInterleavedHeaderBytes + length;
    }
    return at;
}

}  // namespace Tornil::Flumetsvr
