// Builds TNAV media frames: a 24-byte header ("TNAV"), type-dependent extensions, the payload and
// an 8-byte tail ("tnav" and the total length), all little-endian. The caller sets the template's
// fields, asks for the lengths, copies its payload behind the header and lets Write fill the rest.
#pragma once

#include <array>
#include <cstdint>

class CTNFrame {
public:
    CTNFrame();

    // 'A', 'B', 'I', 'J', 'P' or 'W'; any other letter gives type byte 0.
    void SetFrameType(char letter);
    void SetHeaderByte6(uint8_t value);
    void SetSequence(uint32_t sequence);
    void SetMilliseconds(uint16_t milliseconds);
    // Seconds since 1970, stored as packed local calendar fields.
    void SetTime(uint64_t secondsSince1970);
    void SetVideoSize(uint16_t width, uint16_t height);
    // The rate byte of the video (0x81) and audio (0x83) extensions.
    void SetRateByte(uint8_t rate);
    // Bytes 1 and 3 of the audio extension.
    void SetAudioBytes(uint8_t byte1, uint8_t byte3);

    // The total frame length for a payload of that many bytes; the header length (header and
    // extensions, where the payload starts) goes to headerLength.
    uint32_t ComputeLengths(uint32_t payloadLength, uint32_t* headerLength);
    // Fills a buffer of the total length whose payload is already in place; the header length.
    uint32_t Write(uint8_t* buffer);

private:
    uint32_t ExtensionsBeforeChecksum() const;

    std::array<uint8_t, 24> m_header{};
    std::array<uint8_t, 4> m_ext81{};
    std::array<uint8_t, 8> m_ext82{};
    std::array<uint8_t, 4> m_ext83{};
    std::array<uint8_t, 8> m_ext88{};
    std::array<uint8_t, 8> m_tail{};
    uint32_t m_payloadLength = 0;
};

// True when either side is 2048 or more or not a multiple of 8: the size then needs the 8-byte
// extension.
bool IsTNAVSizeOutOfRange(uint32_t width, uint32_t height);

// The packed date-time word: year-2000 in bits 26-31, month 22-25, day 17-21, hour 12-16,
// minute 6-11, second 0-5.
uint32_t PackTNAVTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);

// The payload checksum: little-endian 32-bit words summed, a short tail added as one more value.
uint32_t TNAVPayloadChecksum(const uint8_t* payload, uint32_t length);
