/*
 * Builds one single-packet message in a single buffer: the header stored little-endian, the body
 * copied after it, then one NUL so the body reads as C text.
 */
#include "wire/TnipPacket.h"

#include <cstring>
#include <new>

#include "wire/TNIPHeader.h"

std::unique_ptr<char[]> BuildTnipPacket(uint32_t sessionId, uint32_t requestId, const std::string& body,
                                        uint32_t& length) {
    length = 0;
    const uint32_t bodyLength = static_cast<uint32_t>(body.size());
    // The extra byte holds the NUL; nothrow new turns a failed allocation into a null result with
    // length 0.
    std::unique_ptr<char[]> packet(new (std::nothrow) char[kTnipHeaderLength + body.size() + 1]);
    if (!packet) return nullptr;
    StoreTnipHeader(MakeTnipHeader(sessionId, requestId, bodyLength), reinterpret_cast<uint8_t*>(packet.get()));
    std::memcpy(packet.get() + kTnipHeaderLength, body.data(), body.size());
    packet[kTnipHeaderLength + body.size()] = '\0';
    length = kTnipHeaderLength + bodyLength;
    return packet;
}
