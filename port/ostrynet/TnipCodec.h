// The TNIP packet layout: a 32-byte little-endian header in front of each piece of a message
// (JSON text then binary attachment, at most 32,768 body bytes a packet). Pure functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrynet {

constexpr size_t kHeaderSize = 32;
constexpr uint32_t kMaxPacketBody = 0x8000;

struct TnipHeader {
    uint32_t headerLength = kHeaderSize;
    uint32_t session = 0;
    uint32_t requestId = 0;
    uint32_t bodyLength = 0;
    uint32_t index = 0;
    uint32_t jsonTotal = 0;
    uint32_t binaryTotal = 0;
};

// The packets of one message, back to back; empty when both parts are empty.
std::vector<uint8_t> BuildMessage(uint32_t session, uint32_t requestId, const std::string& json,
                                  const std::vector<uint8_t>& binary = {});

// Reads a header; nothing when the bytes do not carry the TNIP magic (a legacy packet).
std::optional<TnipHeader> ParseHeader(const uint8_t* bytes);

// Joins the packets of one message. Feed returns true once the message is whole.
class MessageAssembler {
public:
    explicit MessageAssembler(size_t maxMessage) : m_maxMessage(maxMessage) {}
    // False when the packet does not fit the message being joined (the message is dropped).
    bool Feed(const TnipHeader& header, const uint8_t* body, bool& complete);
    std::string Json() const;
    std::vector<uint8_t> Binary() const;
    void Clear();

private:
    size_t m_maxMessage;
    bool m_started = false;
    uint32_t m_nextIndex = 0;
    uint32_t m_jsonTotal = 0;
    uint32_t m_binaryTotal = 0;
    std::vector<uint8_t> m_bytes;
};

}  // namespace ostrynet
