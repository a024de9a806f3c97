// Builds RTP packets of H.264 payloads for the depacketiser tests and the fuzz seed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace rtptest {

using Bytes = std::vector<uint8_t>;

inline Bytes Rtp(uint16_t sequence, uint32_t timestamp, bool marker, const Bytes& payload, uint8_t payloadType = 96) {
    const uint8_t header[12] = {0x80, static_cast<uint8_t>((marker ? 0x80 : 0) | payloadType),
                                static_cast<uint8_t>(sequence >> 8), static_cast<uint8_t>(sequence),
                                static_cast<uint8_t>(timestamp >> 24), static_cast<uint8_t>(timestamp >> 16),
                                static_cast<uint8_t>(timestamp >> 8), static_cast<uint8_t>(timestamp), 0, 0, 0x12, 0x34};
    // Sized once: growing a 12-byte vector by insertion draws a false bounds warning from g++ 12.
    Bytes p(sizeof header + payload.size());
    std::copy(header, header + sizeof header, p.begin());
    std::copy(payload.begin(), payload.end(), p.begin() + sizeof header);
    return p;
}

inline Bytes Nal(uint8_t header, size_t size, uint8_t seed) {
    Bytes n{header};
    for (size_t k = 1; k < size; ++k) n.push_back(static_cast<uint8_t>(seed + k * 13));
    return n;
}

// FU-A fragments of one NAL unit, each with at most `piece` bytes of its body.
inline std::vector<Bytes> FuA(const Bytes& nal, size_t piece) {
    std::vector<Bytes> out;
    const uint8_t indicator = static_cast<uint8_t>((nal[0] & 0xE0) | 28);
    for (size_t at = 1; at < nal.size(); at += piece) {
        const size_t end = std::min(nal.size(), at + piece);
        uint8_t header = nal[0] & 0x1F;
        if (at == 1) header |= 0x80;
        if (end == nal.size()) header |= 0x40;
        Bytes f{indicator, header};
        f.insert(f.end(), nal.begin() + static_cast<long>(at), nal.begin() + static_cast<long>(end));
        out.push_back(f);
    }
    return out;
}

inline Bytes StapA(const std::vector<Bytes>& nals) {
    Bytes p{24};
    for (const auto& n : nals) {
        p.push_back(static_cast<uint8_t>(n.size() >> 8));
        p.push_back(static_cast<uint8_t>(n.size()));
        p.insert(p.end(), n.begin(), n.end());
    }
    return p;
}

inline Bytes AnnexB(const std::vector<Bytes>& nals) {
    Bytes out;
    for (const auto& n : nals) {
        out.insert(out.end(), {0, 0, 0, 1});
        out.insert(out.end(), n.begin(), n.end());
    }
    return out;
}

}  // namespace rtptest
