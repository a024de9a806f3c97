// The variant for classes that build their whole body themselves: the ids live in fields of
// their own (and in the base, so that the send-and-wait accepts the request and matches its
// answer), and the answer's "result" is read as an unsigned number.
#pragma once

#include <memory>

#include "core/ReqBase.h"

class CReqSelfBuilt : public CReqBase {
public:
    using CReqBase::CReqBase;

    // Keeps the three ids and gives the same to the base.
    void SetSelfEnvelope(const CReqEnvelope& envelope);
    // Encode with a TNIP header in front and a NUL behind; length = body length + 32. None when
    // Encode gives nothing or no memory can be had.
    std::unique_ptr<char[]> EncodePacket(uint32_t& length);
    // Reads the answer up to its NUL (at most length bytes): not JSON QB_ERROR_INVALID_ANSWER; "result" as an
    // unsigned number, non-zero 0, zero QB_ERROR_INVALID_ANSWER.
    int32_t Parse(const char* text, uint32_t length) override;

    uint32_t ResultValue() const { return m_result; }

protected:
    // Sets "method", "id" and "session" from the class's own fields (no "object") and writes
    // the body; none when no memory can be had.
    std::unique_ptr<char[]> FinishBody(Json::Value& root, uint32_t& length) const;

    uint32_t m_selfSessionId = 0;
    uint32_t m_selfRequestId = 0;
    uint32_t m_selfObjectId = 0;
    uint32_t m_result = 0;
};
