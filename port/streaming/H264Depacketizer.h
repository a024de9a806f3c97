// Rebuilds H.264 access units from RTP packets (RFC 6184 non-interleaved mode: single NAL units,
// STAP-A and FU-A). Each access unit ends at the packet with the marker bit and comes out as one
// Annex-B byte stream. A lost or broken packet costs only the unit it belongs to. Pure: no I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tornil::Flumetsvr {

class H264Depacketizer {
public:
    enum Result : int32_t { kBroken = -1, kNeedMore = 0, kUnitReady = 1 };

    // payloadType < 0 accepts every payload type.
    explicit H264Depacketizer(int32_t payloadType = -1) : m_payloadType(payloadType) {}

    // Parameter sets (Annex-B) put in front of a key unit that does not carry its own.
    void SetParameterSets(std::vector<uint8_t> annexB) { m_parameterSets = std::move(annexB); }
    void SetPayloadType(int32_t payloadType) { m_payloadType = payloadType; }

    // One whole RTP packet. kUnitReady: Unit() holds a complete access unit until the next Push.
    // kBroken: the unit this packet ended was damaged and has been dropped.
    Result Push(const uint8_t* packet, size_t length);

    const std::vector<uint8_t>& Unit() const { return m_ready; }
    bool UnitIsKey() const { return m_readyKey; }
    uint32_t UnitTimestamp() const { return m_readyTimestamp; }

    // Forgets the unit being collected.
    void Reset();

private:
    void StartUnit(uint32_t timestamp);
    void AppendNal(const uint8_t* nal, size_t length);
    bool HandlePayload(const uint8_t* payload, size_t length);
    Result FinishUnit();

    int32_t m_payloadType;
    std::vector<uint8_t> m_parameterSets;

    std::vector<uint8_t> m_unit;
    bool m_collecting = false;
    bool m_broken = false;
    bool m_inFragment = false;
    bool m_hasKey = false;
    bool m_hasSps = false;
    uint32_t m_timestamp = 0;

    bool m_haveSequence = false;
    uint16_t m_nextSequence = 0;

    std::vector<uint8_t> m_ready;
    bool m_readyKey = false;
    uint32_t m_readyTimestamp = 0;
};

}  // namespace Tornil::Flumetsvr
