// Joins the packets of one answer (JSON text, then binary data) in packet-index order.
// Pure: it is fed whole packets and says when the answer is complete or broken.
#pragma once

#include <cstdint>
#include <memory>

// Answers longer than this are refused: the totals come from the device and would otherwise
// decide alone how much memory one answer takes.
constexpr uint64_t kMaxAnswerLength = 16u * 1024 * 1024;

class CTnipAnswerAssembler {
public:
    enum class Status {
        Incomplete,    // taken; more packets to come
        Complete,      // the answer holds all announced bytes
        Inconsistent,  // negative index, gap, totals that disagree or do not hold the bodies
        NoMemory,      // the answer's buffer could not be had
        TooLarge,      // the announced totals exceed kMaxAnswerLength: the message is dropped
        NoAnswer,      // a later packet without its first packet
    };

    // `spareBytes` zero bytes follow the answer (so an answer without binary data is a C text).
    explicit CTnipAnswerAssembler(uint32_t spareBytes) : m_spare(spareBytes) {}

    Status Add(const uint8_t* packet, uint32_t length);
    // Ready for the next answer's first packet; the last answer stays readable until then.
    void ExpectFirstPacket() { m_lastIndex = -1; }

    const uint8_t* Answer() const { return m_answer.get(); }
    uint32_t AnswerLength() const { return m_length; }
    // Totals announced by the latest packet.
    uint32_t JsonLength() const { return m_jsonLength; }
    uint32_t BinaryLength() const { return m_binaryLength; }

private:
    void Drop();

    uint32_t m_spare;
    std::unique_ptr<uint8_t[]> m_answer;
    uint32_t m_total = 0;  // J + B of the answer being joined
    uint32_t m_length = 0;
    int32_t m_lastIndex = -1;
    uint32_t m_jsonLength = 0;
    uint32_t m_binaryLength = 0;
};
