// The 32-byte header in front of every RPC packet: eight unsigned 32-bit little-endian words.
// Kept free of any connection code so that packet builders and the packet cutter share it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr uint32_t kTnipHeaderLength = 32;
constexpr char kTnipMagic[4] = {'T', 'N', 'I', 'P'};
// The most body bytes one packet carries; longer messages are split.
constexpr uint32_t kTnipMaxBodyLength = 32 * 1024;

struct TNIPHeader {
    uint32_t headerLength;    // always 32
    char magic[4];            // "TNIP", no terminator
    uint32_t sessionId;
    uint32_t requestId;
    uint32_t bodyLength;      // body bytes in this packet
    uint32_t packetIndex;     // 0 for the first packet of a message
    uint32_t totalJsonLength;
    uint32_t totalBinaryLength;
};

static_assert(sizeof(TNIPHeader) == 32);
static_assert(offsetof(TNIPHeader, magic) == 4);
static_assert(offsetof(TNIPHeader, sessionId) == 8);
static_assert(offsetof(TNIPHeader, requestId) == 12);
static_assert(offsetof(TNIPHeader, bodyLength) == 16);
static_assert(offsetof(TNIPHeader, packetIndex) == 20);
static_assert(offsetof(TNIPHeader, totalJsonLength) == 24);
static_assert(offsetof(TNIPHeader, totalBinaryLength) == 28);

// A header for one single-packet message of `bodyLength` JSON bytes.
inline TNIPHeader MakeTnipHeader(uint32_t sessionId, uint32_t requestId, uint32_t bodyLength) {
    TNIPHeader header{};
    header.headerLength = kTnipHeaderLength;
    std::memcpy(header.magic, kTnipMagic, sizeof(header.magic));
    header.sessionId = sessionId;
    header.requestId = requestId;
    header.bodyLength = bodyLength;
    header.packetIndex = 0;
    header.totalJsonLength = bodyLength;
    header.totalBinaryLength = 0;
    return header;
}

// The wire form is little-endian whatever the host's byte order.
inline void StoreTnipHeader(const TNIPHeader& header, uint8_t out[kTnipHeaderLength]) {
    const uint32_t words[8] = {header.headerLength, 0,
                               header.sessionId,    header.requestId,
                               header.bodyLength,   header.packetIndex,
                               header.totalJsonLength, header.totalBinaryLength};
    for (int i = 0; i < 8; ++i) {
        for (int b = 0; b < 4; ++b) out[i * 4 + b] = static_cast<uint8_t>(words[i] >> (8 * b));
    }
    std::memcpy(out + 4, header.magic, sizeof(header.magic));
}

// One little-endian word: a plain load on little-endian hosts (every packet's header is read
// this way, so it must not turn into byte shuffling).
inline uint32_t LoadLittleEndian32(const uint8_t* in) {
    uint32_t word;
    std::memcpy(&word, in, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
    return word;
}

inline TNIPHeader LoadTnipHeader(const uint8_t in[kTnipHeaderLength]) {
    TNIPHeader header{};
    header.headerLength = LoadLittleEndian32(in);
    std::memcpy(header.magic, in + 4, sizeof(header.magic));
    header.sessionId = LoadLittleEndian32(in + 8);
    header.requestId = LoadLittleEndian32(in + 12);
    header.bodyLength = LoadLittleEndian32(in + 16);
    header.packetIndex = LoadLittleEndian32(in + 20);
    header.totalJsonLength = LoadLittleEndian32(in + 24);
    header.totalBinaryLength = LoadLittleEndian32(in + 28);
    return header;
}

inline bool HasTnipMagic(const uint8_t* packet) { return std::memcmp(packet + 4, kTnipMagic, 4) == 0; }
