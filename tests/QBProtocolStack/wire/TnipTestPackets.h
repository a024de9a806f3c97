// Builds TNIP packets byte by byte for the tests of cutting, routing and reassembly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "wire/TNIPHeader.h"

struct TestPacketFields {
    uint32_t requestId = 7;
    uint32_t packetIndex = 0;
    uint32_t totalJson = 0xFFFFFFFF;  // default: the body's length
    uint32_t totalBinary = 0;
    uint32_t headerLength = kTnipHeaderLength;
    uint32_t bodyLength = 0xFFFFFFFF;  // default: the body's length
};

inline std::vector<uint8_t> MakeTestPacket(const std::string& body, TestPacketFields f = {}) {
    TNIPHeader h = MakeTnipHeader(1, f.requestId, static_cast<uint32_t>(body.size()));
    h.headerLength = f.headerLength;
    h.packetIndex = f.packetIndex;
    if (f.bodyLength != 0xFFFFFFFF) h.bodyLength = f.bodyLength;
    h.totalJsonLength = f.totalJson == 0xFFFFFFFF ? static_cast<uint32_t>(body.size()) : f.totalJson;
    h.totalBinaryLength = f.totalBinary;
    // Sized once: growing the header-sized vector by insertion draws a false bounds warning.
    std::vector<uint8_t> packet(kTnipHeaderLength + body.size());
    StoreTnipHeader(h, packet.data());
    std::copy(body.begin(), body.end(), packet.begin() + kTnipHeaderLength);
    return packet;
}

inline std::vector<uint8_t> MakeLegacyPacket(uint8_t fill) {
    std::vector<uint8_t> packet(32, fill);
    packet[0] = 0xB0;
    return packet;
}

inline void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}
