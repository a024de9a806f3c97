/*
 * Requests that frame their own packets. SetSelfEnvelope must come first, because EncodePacket and
 * FinishBody read the ids from this class's own fields. A subclass's Encode fills a root and calls
 * FinishBody, which adds the method, id and session and writes the fixed-form body. Parse reads
 * the answer's "result" as an unsigned number into m_result, which ResultValue then gives.
 */
#include "core/ReqSelfBuilt.h"

#include <cstring>

#include "JsonRead.h"
#include "core/ReqBodyWriter.h"
#include "wire/TnipPacket.h"

void CReqSelfBuilt::SetSelfEnvelope(const CReqEnvelope& envelope) {
    m_selfSessionId = envelope.sessionId;
    m_selfRequestId = envelope.requestId;
    m_selfObjectId = envelope.objectId;
    SetEnvelope(envelope);
}

std::unique_ptr<char[]> CReqSelfBuilt::EncodePacket(uint32_t& length) {
    length = 0;
    uint32_t bodyLength = 0;
    const std::unique_ptr<char[]> body = Encode(bodyLength);
    if (!body) return nullptr;
    return BuildTnipPacket(m_selfSessionId, m_selfRequestId, std::string(body.get(), bodyLength), length);
}

int32_t CReqSelfBuilt::Parse(const char* text, uint32_t length) {
    Json::Value root;
    // strnlen stops at the first zero byte within the length, so any binary bytes after the JSON
    // are not read; null text is refused.
    if (!text || !ReadJson(text, strnlen(text, length), root)) return kReqInvalidAnswer;
    // m_result is overwritten even when the answer reads as zero.
    m_result = JsonReadUInt32(JsonMember(root, "result"));
    return m_result != 0 ? 0 : kReqInvalidAnswer;
}

std::unique_ptr<char[]> CReqSelfBuilt::FinishBody(Json::Value& root, uint32_t& length) const {
    length = 0;
    // Only an empty root or an object can take the envelope members; an array, for instance, gives
    // nothing with length 0.
    if (!root.isNull() && !root.isObject()) return nullptr;
    root["method"] = m_method;
    // Written as unsigned numbers, so ids above 2^31 are not printed as negative.
    root["id"] = Json::Value(Json::UInt(m_selfRequestId));
    root["session"] = Json::Value(Json::UInt(m_selfSessionId));
    // The writer sorts members by name, so the order in which they are set here does not change
    // the body.
    const std::string body = WriteReqBody(root);
    length = static_cast<uint32_t>(body.size());
    return CopyBody(body);
}
