/*
 * Builds the confirm body itself in Encode. Params come first from EncodeParams; then method,
 * session, id and object are added and the tree goes to WriteReqBody. A password in the record
 * switches the method, and the password is sent only as the digest ArmingPasswordDigest makes from
 * the user name and login context.
 */
#include "eventManager/ReqEventManagerConfirmEvent.h"

#include "JsonString.h"
#include "alarm/ArmingPasswordDigest.h"
#include "core/ReqBodyWriter.h"

void CReqEventManagerConfirmEvent::SetParams(const CReqEnvelope& envelope, const ConfirmEventParam& param) {
    SetEnvelope(envelope);
    m_param = param;
}

void CReqEventManagerConfirmEvent::SetParamsWithPassword(const CReqEnvelope& envelope, const ConfirmEventParam& param,
                                                         const LoginDigestContext& context, const char* userName) {
    SetParams(envelope, param);
    m_context = context;
    // Only the pointer is kept, so the name must still be alive when Encode runs.
    m_userName = userName;
}

std::unique_ptr<char[]> CReqEventManagerConfirmEvent::Encode(uint32_t& length) {
    length = 0;
    Json::Value root;
    // A failed digest stops here, with length 0 and no body.
    if (!EncodeParams(root)) return nullptr;
    root["method"] = m_param.szPassword ? "eventManager.confirmEventByPassword" : m_method;
    root["session"] = Json::UInt(m_sessionId);
    root["id"] = Json::UInt(m_requestId);
    // Object goes out only when it is nonzero.
    if (m_objectId != 0) root["object"] = Json::UInt(m_objectId);
    const std::string body = WriteReqBody(root);
    length = static_cast<uint32_t>(body.size());
    return CopyBody(body);
}

int32_t CReqEventManagerConfirmEvent::EncodeParams(Json::Value& root) {
    Json::Value& params = root["params"];
    params["index"] = Json::Int(m_param.nIndex);
    if (m_param.szCode) SetJsonAnsiString(params["code"], m_param.szCode);
    // "name" is always sent, as JSON null.
    params["name"] = Json::Value();
    if (!m_param.szPassword) return 1;
    std::string digest;
    if (!ArmingPasswordDigest(m_param.szPassword, m_userName, m_context, true, digest)) return 0;
    params["password"] = digest;
    return 1;
}
