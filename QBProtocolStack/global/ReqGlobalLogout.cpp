/*
 * Encodes a logout as a JSON body with method, request id and session, and BuildTnipPacket wraps
 * it with the same session and request id.
 */
#include "global/ReqGlobalLogout.h"

#include "core/ReqBodyWriter.h"
#include "wire/TnipPacket.h"

CReqGlobalLogout::CReqGlobalLogout() : CReqBase("global.logout") {}

std::unique_ptr<char[]> CReqGlobalLogout::EncodePacket(uint32_t& length) {
    Json::Value root;
    root["method"] = m_method;
    root["id"] = Json::Value(Json::UInt(m_requestId));
    root["session"] = Json::Value(Json::UInt(m_sessionId));
    return BuildTnipPacket(m_sessionId, m_requestId, WriteReqBody(root), length);
}
