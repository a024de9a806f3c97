/*
 * Frames a request as TNIP packets and reassembles answers from them. BuildMessage places the JSON
 * text and then any binary bytes in one body and cuts it into fragments of at most kMaxPacketBody
 * bytes. Each fragment gets a header with the session, the request id, its own length, its index
 * and both totals. ParseHeader reads such a header back, and MessageAssembler accepts the
 * fragments in index order until the totals are reached, then splits the bytes back into JSON and
 * binary parts.
 */
#include "TnipCodec.h"

#include <algorithm>
#include <cstring>

namespace ostrynet {

namespace {

// All header fields are little-endian 32-bit values.
void Put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

}  // namespace

std::vector<uint8_t> BuildMessage(uint32_t session, uint32_t requestId, const std::string& json,
                                  const std::vector<uint8_t>& binary) {
    std::vector<uint8_t> body(json.begin(), json.end());
    body.insert(body.end(), binary.begin(), binary.end());
    std::vector<uint8_t> out;
    uint32_t index = 0;
    // Every fragment repeats the full JSON and binary totals. An empty JSON text with no binary
    // yields no packets at all.
    for (size_t offset = 0; offset < body.size(); offset += kMaxPacketBody, ++index) {
        const size_t length = std::min<size_t>(kMaxPacketBody, body.size() - offset);
        uint8_t header[kHeaderSize];
        Put32(header, kHeaderSize);
        std::memcpy(header + 4, "TNIP", 4);
        Put32(header + 8, session);
        Put32(header + 12, requestId);
        Put32(header + 16, static_cast<uint32_t>(length));
        Put32(header + 20, index);
        Put32(header + 24, static_cast<uint32_t>(json.size()));
        Put32(header + 28, static_cast<uint32_t>(binary.size()));
        out.insert(out.end(), header, header + kHeaderSize);
        out.insert(out.end(), body.begin() + offset, body.begin() + offset + length);
    }
    return out;
}

// Only the "TNIP" marker is checked here. The caller must pass a full header, since fields are
// read up to byte 31.
std::optional<TnipHeader> ParseHeader(const uint8_t* bytes) {
    if (std::memcmp(bytes + 4, "TNIP", 4) != 0) return std::nullopt;
    TnipHeader h;
    h.headerLength = Get32(bytes);
    h.session = Get32(bytes + 8);
    h.requestId = Get32(bytes + 12);
    h.bodyLength = Get32(bytes + 16);
    h.index = Get32(bytes + 20);
    h.jsonTotal = Get32(bytes + 24);
    h.binaryTotal = Get32(bytes + 28);
    return h;
}

// Index 0 always starts a new message. Any other index must follow the last one and repeat the
// same totals, or everything is discarded. For example, totals of 100 and 50 fed as fragments of
// 100 and 50 bytes complete on the second.
bool MessageAssembler::Feed(const TnipHeader& header, const uint8_t* body, bool& complete) {
    complete = false;
    const uint64_t total = uint64_t(header.jsonTotal) + header.binaryTotal;
    if (header.index == 0) {
        Clear();
        // Limiting the totals before the reserve keeps an oversized header from making the
        // assembler allocate that much memory.
        if (total > m_maxMessage || header.jsonTotal > m_maxMessage) return false;
        m_started = true;
        m_jsonTotal = header.jsonTotal;
        m_binaryTotal = header.binaryTotal;
        m_bytes.reserve(static_cast<size_t>(total));
    } else if (!m_started || header.index != m_nextIndex || header.jsonTotal != m_jsonTotal ||
               header.binaryTotal != m_binaryTotal) {
        Clear();
        return false;
    }
    // A fragment that would exceed the announced total fails and resets the assembler instead of
    // growing it.
    if (m_bytes.size() + header.bodyLength > total) {
        Clear();
        return false;
    }
    m_bytes.insert(m_bytes.end(), body, body + header.bodyLength);
    m_nextIndex = header.index + 1;
    complete = m_bytes.size() == total;
    return true;
}

std::string MessageAssembler::Json() const {
    // min guards an unfinished message, which returns only the JSON bytes received so far.
    return std::string(m_bytes.begin(), m_bytes.begin() + std::min<size_t>(m_jsonTotal, m_bytes.size()));
}

std::vector<uint8_t> MessageAssembler::Binary() const {
    // No binary part unless more bytes arrived than the JSON total.
    if (m_bytes.size() <= m_jsonTotal) return {};
    return std::vector<uint8_t>(m_bytes.begin() + m_jsonTotal, m_bytes.end());
}

void MessageAssembler::Clear() {
    m_started = false;
    m_nextIndex = 0;
    m_jsonTotal = m_binaryTotal = 0;
    m_bytes.clear();
}

}  // namespace ostrynet
