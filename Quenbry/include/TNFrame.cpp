/*
 * Assembles TNAV frames in place: setters fill a 24-byte header template and fixed extension
 * blocks, ComputeLengths picks the extension layout from the type and video size and stamps the
 * lengths, and Write lays header, extensions, checksum block and tail around a payload the caller
 * has already copied to the header length. ComputeLengths must run before Write, because Write
 * takes the payload length and the length fields from it. Free helpers pack the time word, test
 * the video size and sum the payload.
 */
#include "TNFrame.h"

#include <cstring>

#include "streaming/Time.h"

namespace {

constexpr uint8_t kTypeAudio = 0xF0;

void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

CTNFrame::CTNFrame() {
    // The first byte of each extension block is its tag, and no setter or Write ever overwrites
    // it.
    std::memcpy(m_header.data(), "TNAV", 4);
    m_ext81[0] = 0x81;
    m_ext82[0] = 0x82;
    m_ext83[0] = 0x83;
    m_ext88[0] = 0x88;
    std::memcpy(m_tail.data(), "tnav", 4);
}

void CTNFrame::SetFrameType(char letter) {
    // An unknown letter leaves 0, which ExtensionsBeforeChecksum treats like B, P and W: only the
    // checksum block follows the header.
    uint8_t type = 0;
    switch (letter) {
        case 'A': type = kTypeAudio; break;
        case 'B': type = 0xFE; break;
        case 'I': type = 0xFD; break;
        case 'J': type = 0xFB; break;
        case 'P': type = 0xFC; break;
        case 'W': type = 0xF1; break;
        default: break;
    }
    m_header[4] = type;
}

void CTNFrame::SetHeaderByte6(uint8_t value) { m_header[6] = value; }
void CTNFrame::SetSequence(uint32_t sequence) { Put32(&m_header[8], sequence); }
void CTNFrame::SetMilliseconds(uint16_t milliseconds) { Put16(&m_header[20], milliseconds); }

void CTNFrame::SetTime(uint64_t secondsSince1970) {
    const Tornil::Grenlow::CTime t(secondsSince1970);
    Put32(&m_header[16], PackTNAVTime(t.year, t.month, t.day, t.hour, t.minute, t.second));
}

void CTNFrame::SetVideoSize(uint16_t width, uint16_t height) {
    Put16(&m_ext82[4], width);
    Put16(&m_ext82[6], height);
}

void CTNFrame::SetRateByte(uint8_t rate) {
    m_ext81[2] = rate;
    m_ext83[2] = rate;
}

void CTNFrame::SetAudioBytes(uint8_t byte1, uint8_t byte3) {
    m_ext83[1] = byte1;
    m_ext83[3] = byte3;
}

uint32_t CTNFrame::ExtensionsBeforeChecksum() const {
    switch (m_header[4]) {
        case 0xFD:  // I
        case 0xFB:  // J
            return IsTNAVSizeOutOfRange(Get16(&m_ext82[4]), Get16(&m_ext82[6])) ? 12 : 8;
        case kTypeAudio:
            return 4;
        default:
            return 0;
    }
}

uint32_t CTNFrame::ComputeLengths(uint32_t payloadLength, uint32_t* headerLength) {
    const uint32_t extensions = ExtensionsBeforeChecksum() + 8;
    m_header[22] = static_cast<uint8_t>(extensions);
    const uint32_t header = 24 + extensions;
    if (headerLength != nullptr) *headerLength = header;
    m_payloadLength = payloadLength;
    const uint32_t total = header + payloadLength + 8;
    Put32(&m_header[12], total);
    Put32(&m_tail[4], total);
    return total;
}

uint32_t CTNFrame::Write(uint8_t* buffer) {
    uint8_t sum = 0;
    // Byte 23 is the 8-bit sum of bytes 0-22, so it must be taken after every setter and
    // ComputeLengths have written the header.
    for (int i = 0; i < 23; ++i) sum = static_cast<uint8_t>(sum + m_header[i]);
    m_header[23] = sum;
    std::memcpy(buffer, m_header.data(), m_header.size());
    uint32_t at = 24;
    const uint32_t before = ExtensionsBeforeChecksum();
    if (m_header[4] == kTypeAudio) {
        std::memcpy(buffer + at, m_ext83.data(), 4);
        at += 4;
    } else if (before > 0) {
        std::memcpy(buffer + at, m_ext81.data(), 4);
        at += 4;
        if (before == 12) {
            std::memcpy(buffer + at, m_ext82.data(), 8);
            at += 8;
        } else {
            // Sizes in range are below 2048 and multiples of 8, so each side divided by 8 fits one
            // byte: 640x480 becomes 80 and 60.
            const uint8_t ext80[4] = {0x80, 0, static_cast<uint8_t>(Get16(&m_ext82[4]) >> 3),
                                      static_cast<uint8_t>(Get16(&m_ext82[6]) >> 3)};
            std::memcpy(buffer + at, ext80, 4);
            at += 4;
        }
    }
    // Matches the header length ComputeLengths reported, so the payload the caller copied there is
    // what gets summed.
    const uint32_t headerLength = at + 8;
    Put32(&m_ext88[1], TNAVPayloadChecksum(buffer + headerLength, m_payloadLength));
    // Bytes 5-7 are cleared on every write; only bytes 1-4 carry the payload checksum.
    m_ext88[5] = m_ext88[6] = m_ext88[7] = 0;
    std::memcpy(buffer + at, m_ext88.data(), 8);
    std::memcpy(buffer + headerLength + m_payloadLength, m_tail.data(), 8);
    return headerLength;
}

bool IsTNAVSizeOutOfRange(uint32_t width, uint32_t height) {
    // 1920x1080 is in range because both sides divide by 8; 1920x1082, or any width of 2048, is
    // not.
    return width >= 2048 || height >= 2048 || width % 8 != 0 || height % 8 != 0;
}

uint32_t PackTNAVTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
    // Each field is masked to its bit width, so a year outside 2000-2063 wraps instead of spilling
    // into the month bits.
    return static_cast<uint32_t>((year - 2000) & 0x3F) << 26 | static_cast<uint32_t>(month & 0x0F) << 22 |
           static_cast<uint32_t>(day & 0x1F) << 17 | static_cast<uint32_t>(hour & 0x1F) << 12 |
           static_cast<uint32_t>(minute & 0x3F) << 6 | static_cast<uint32_t>(second & 0x3F);
}

uint32_t TNAVPayloadChecksum(const uint8_t* payload, uint32_t length) {
    uint32_t sum = 0;
    uint32_t i = 0;
    // Adds whole 4-byte little-endian words with 32-bit wraparound; an empty payload gives 0.
    for (; i + 4 <= length; i += 4)
        sum += static_cast<uint32_t>(payload[i]) | static_cast<uint32_t>(payload[i + 1]) << 8 |
               static_cast<uint32_t>(payload[i + 2]) << 16 | static_cast<uint32_t>(payload[i + 3]) << 24;
    uint32_t rest = 0;
    // The 1-3 leftover bytes form one more little-endian value: for length 6, bytes 4 and 5 add as
    // b4 | b5 << 8.
    for (uint32_t k = 0; i + k < length; ++k) rest |= static_cast<uint32_t>(payload[i + k]) << (8 * k);
    return sum + rest;
}
