/*
 * Push reads each RTP header, tracks the sequence number and groups packets by timestamp into one
 * unit, while HandlePayload splits each payload into NAL units that AppendNal writes behind a
 * four-byte start code. A packet with the marker bit makes FinishUnit judge the unit: a sound unit
 * moves to m_ready, with the stored parameter sets in front of a key unit that has no SPS, and a
 * broken one is dropped. Reset clears only the collecting state, so the ready unit, the sequence
 * tracking and the parameter sets outlive it.
 */
#include "streaming/H264Depacketizer.h"

namespace Tornil::Flumetsvr {
namespace {

constexpr uint8_t kStartCode[4] = {0, 0, 0, 1};
// Types 5 and 7 set m_hasKey and m_hasSps in AppendNal; 24 and 28 pick the STAP-A and FU-A
// branches of HandlePayload.
constexpr uint8_t kNalIdr = 5;
constexpr uint8_t kNalSps = 7;
constexpr uint8_t kStapA = 24;
constexpr uint8_t kFuA = 28;
// 16 << 20 is 16,777,216 bytes; Push marks a unit that grows past this as broken and empties it.
constexpr size_t kMaxUnitBytes = 16u << 20;

// Big-endian reads, the byte order of the RTP fields and the STAP-A sizes.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

}  // namespace

void H264Depacketizer::Reset() {
    m_unit.clear();
    m_collecting = false;
    m_broken = false;
    m_inFragment = false;
    m_hasKey = false;
    m_hasSps = false;
}

void H264Depacketizer::StartUnit(uint32_t timestamp) {
    Reset();
    m_collecting = true;
    m_timestamp = timestamp;
}

// Each NAL gets its own start code, so a STAP-A carrying three NALs adds three of them.
void H264Depacketizer::AppendNal(const uint8_t* nal, size_t length) {
    const uint8_t type = nal[0] & 0x1F;
    if (type == kNalIdr) m_hasKey = true;
    if (type == kNalSps) m_hasSps = true;
    m_unit.insert(m_unit.end(), kStartCode, kStartCode + 4);
    m_unit.insert(m_unit.end(), nal, nal + length);
}

// False when the payload cannot be part of a sound unit.
bool H264Depacketizer::HandlePayload(const uint8_t* payload, size_t length) {
    if (length < 1) return false;
    if (payload[0] & 0x80) return false;  // forbidden bit
    const uint8_t type = payload[0] & 0x1F;
    // Types 1 to 23 are one NAL carried whole, with its header.
    if (type >= 1 && type <= 23) {
        if (m_inFragment) return false;  // a fragmented NAL never got its end
        AppendNal(payload, length);
        return true;
    }
    if (type == kStapA) {
        if (m_inFragment) return false;
        // Skips the STAP-A header byte and refuses a STAP-A with nothing after it.
        size_t at = 1;
        if (at >= length) return false;
        while (at < length) {
            // Each aggregated NAL is a 16-bit size and that many bytes. For example, a 9-byte
            // payload with two 2-byte NALs reads its sizes at 1 and 5 and its NALs at 3 and 7,
            // then stops with at == 9. A zero size or one that runs past the end refuses the whole
            // packet.
            if (length - at < 2) return false;
            const size_t size = Read16(payload + at);
            at += 2;
            if (size == 0 || size > length - at) return false;
            if (payload[at] & 0x80) return false;
            AppendNal(payload + at, size);
            at += size;
        }
        return true;
    }
    if (type == kFuA) {
        if (length < 2) return false;
        const uint8_t header = payload[1];
        const bool start = header & 0x80;
        const bool end = header & 0x40;
        const uint8_t nalType = header & 0x1F;
        // A fragment that both starts and ends, or that claims an aggregation or reserved type, is
        // refused.
        if (start && end) return false;
        if (nalType == 0 || nalType >= 24) return false;
        if (start) {
            if (m_inFragment) return false;
            // Rebuilds the NAL header from the indicator's forbidden and NRI bits and the type in
            // the FU header: indicator 0x7C with FU header 0x85 gives 0x65, a type-5 key NAL.
            const uint8_t nalHeader = static_cast<uint8_t>((payload[0] & 0xE0) | nalType);
            AppendNal(&nalHeader, 1);
            m_inFragment = true;
        } else if (!m_inFragment) {
            return false;  // its start was lost
        }
        // Fragment bodies after the two-byte prefix continue the NAL opened by the start fragment.
        // m_inFragment stays set until the end fragment arrives, and until then other payloads are
        // refused.
        m_unit.insert(m_unit.end(), payload + 2, payload + length);
        if (end) m_inFragment = false;
        return true;
    }
    return false;  // STAP-B, MTAPs and FU-B belong to the interleaved mode, which is not negotiated
}

H264Depacketizer::Result H264Depacketizer::FinishUnit() {
    // A unit is sound only when no packet broke it, no fragment is still open and it holds bytes.
    const bool sound = !m_broken && !m_inFragment && !m_unit.empty();
    if (sound) {
        // If no parameter sets were stored, this is a plain copy of the unit.
        if (m_hasKey && !m_hasSps) {
            m_ready.clear();
            m_ready.insert(m_ready.end(), m_parameterSets.begin(), m_parameterSets.end());
            m_ready.insert(m_ready.end(), m_unit.begin(), m_unit.end());
        } else {
            m_ready.swap(m_unit);  // the usual unit is handed over, not copied
        }
        m_readyKey = m_hasKey;
        m_readyTimestamp = m_timestamp;
    }
    // After the swap, m_unit holds the old ready bytes. Reset empties it and ends collecting, so
    // the next packet starts a new unit.
    Reset();
    return sound ? kUnitReady : kBroken;
}

H264Depacketizer::Result H264Depacketizer::Push(const uint8_t* packet, size_t length) {
    // Short packets, packets that are not version 2 and packets of another payload type are
    // ignored, without touching the sequence tracking or the open unit.
    if (packet == nullptr || length < 12) return kNeedMore;
    if ((packet[0] >> 6) != 2) return kNeedMore;
    const bool padding = packet[0] & 0x20;
    const bool extension = packet[0] & 0x10;
    const size_t csrcCount = packet[0] & 0x0F;
    const bool marker = packet[1] & 0x80;
    const int32_t payloadType = packet[1] & 0x7F;
    if (m_payloadType >= 0 && payloadType != m_payloadType) return kNeedMore;
    const uint16_t sequence = Read16(packet + 2);
    const uint32_t timestamp = Read32(packet + 4);

    // The payload starts after the 12 fixed bytes, four bytes per CSRC, and an extension of four
    // bytes plus its length in 32-bit words. The last padding byte counts the bytes cut from the
    // end. If any of these runs past the packet, the header is unsound and the unit breaks.
    size_t at = 12 + 4 * csrcCount;
    size_t end = length;
    bool headerSound = at <= end;
    if (headerSound && extension) {
        if (end - at < 4) {
            headerSound = false;
        } else {
            const size_t words = Read16(packet + at + 2);
            at += 4;
            if (words * 4 > end - at) headerSound = false;
            else at += words * 4;
        }
    }
    if (headerSound && padding) {
        const size_t pad = packet[length - 1];
        if (pad == 0 || pad > end - at) headerSound = false;
        else end -= pad;
    }

    // The sequence number wraps at 16 bits, so 65535 followed by 0 is no gap.
    const bool gap = m_haveSequence && sequence != m_nextSequence;
    m_haveSequence = true;
    m_nextSequence = static_cast<uint16_t>(sequence + 1);

    // Only a gap inside the unit being collected marks it broken; a packet with a new timestamp
    // starts a fresh unit whatever came before.
    if (!m_collecting || timestamp != m_timestamp) {
        // A new unit; one still open lost its marker packet and is dropped.
        StartUnit(timestamp);
    } else if (gap) {
        m_broken = true;
    }

    // Once a unit is broken, its later payloads are not parsed, but its marker packet still closes
    // it and yields kBroken.
    if (!m_broken && (!headerSound || !HandlePayload(packet + at, end - at))) m_broken = true;
    if (m_unit.size() > kMaxUnitBytes) {
        // A peer that never ends its unit must not grow it without bound.
        m_broken = true;
        m_unit.clear();
    }
    if (!marker) return kNeedMore;
    return FinishUnit();
}

}  // namespace Tornil::Flumetsvr
