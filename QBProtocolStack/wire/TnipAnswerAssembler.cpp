#include "wire/TnipAnswerAssembler.h"

#include <cstring>
#include <new>

#include "wire/TNIPHeader.h"

void CTnipAnswerAssembler::Drop() {
    m_answer.reset();
    m_total = 0;
    m_length = 0;
    m_lastIndex = -1;
}

CTnipAnswerAssembler::Status CTnipAnswerAssembler::Add(const uint8_t* packet, uint32_t length) {
    if (!packet || length < kTnipHeaderLength) return Status::Inconsistent;
    const TNIPHeader header = LoadTnipHeader(packet);
    const int32_t index = static_cast<int32_t>(header.packetIndex);
    m_jsonLength = header.totalJsonLength;
    m_binaryLength = header.totalBinaryLength;
    // In 64 bits: two 32-bit totals from the device must not wrap into a small sum.
    const uint64_t total = uint64_t{header.totalJsonLength} + header.totalBinaryLength;
    if (index < 0 || total < header.bodyLength) return Status::Inconsistent;

    if (index == 0) {
        Drop();
        if (total > kMaxAnswerLength) return Status::TooLarge;
        // Not zeroed: the answer is only handed over once every byte was written; the spare
        // bytes are the zeros that end it.
        m_answer.reset(new (std::nothrow) uint8_t[total + m_spare]);
        if (!m_answer) return Status::NoMemory;
        std::memset(m_answer.get() + total, 0, m_spare);
        m_total = static_cast<uint32_t>(total);
    }
    if (!m_answer) return Status::NoAnswer;
    if ((index != 0 && index != m_lastIndex + 1) || total != m_total) {
        // A gap, or a packet of another message: the answer cannot be trusted any more.
        Drop();
        return Status::Inconsistent;
    }
    m_lastIndex = index;
    const uint32_t headerLength = header.headerLength;
    if (headerLength < length) {
        const uint32_t body = length - headerLength;
        // Never past the announced totals: more body bytes than announced is a broken message.
        if (uint64_t{m_length} + body > m_total) {
            Drop();
            return Status::Inconsistent;
        }
        std::memcpy(m_answer.get() + m_length, packet + headerLength, body);
        m_length += body;
    }
    return m_length == m_total ? Status::Complete : Status::Incomplete;
}
