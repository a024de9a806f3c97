/*
 * Builds the keep-alive packet from ids stored by SetParams rather than the base request's own,
 * and reads the device's timeout back from the answer. SetParams has to run before EncodePacket,
 * or both ids go out as 0.
 */
#include "global/ReqGlobalKeepAlive.h"

#include "JsonRead.h"
#include "core/ReqBodyWriter.h"
#include "wire/TnipPacket.h"

CReqGlobalKeepAlive::CReqGlobalKeepAlive() : CReqBase("global.keepAlive") {}

void CReqGlobalKeepAlive::SetParams(uint32_t sessionId, uint32_t requestId, uint32_t timeout) {
    m_keepAliveSessionId = sessionId;
    m_keepAliveRequestId = requestId;
    m_timeout = timeout;
}

std::unique_ptr<char[]> CReqGlobalKeepAlive::EncodePacket(uint32_t& length) {
    Json::Value root;
    root["method"] = m_method;
    // The stored request and session ids go both into the JSON body and into the packet built
    // around it.
    root["id"] = Json::Value(Json::UInt(m_keepAliveRequestId));
    root["session"] = Json::Value(Json::UInt(m_keepAliveSessionId));
    root["params"]["timeout"] = Json::Value(Json::UInt(m_timeout));
    return BuildTnipPacket(m_keepAliveSessionId, m_keepAliveRequestId, WriteReqBody(root), length);
}

int32_t CReqGlobalKeepAlive::Parse(const char* text, uint32_t length) {
    Json::Value root;
    if (!ReadJson(text, length, root)) return kReqInvalidAnswer;
    if (BaseAnswerRule(root) != 0) return kReqInvalidAnswer;
    // The answer's timeout replaces the one sent, so Timeout() then reports the device's value.
    m_timeout = JsonReadUInt32(JsonMember(JsonMember(root, "params"), "timeout"));
    return 0;
}
