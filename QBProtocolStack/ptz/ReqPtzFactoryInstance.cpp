/*
 * Builds the channel's "ptz.factory.instance" request with no root "object" and only "channel" in
 * params. The answer's "result" is taken as the new instance's object id.
 */
#include "ptz/ReqPtzFactoryInstance.h"

#include "JsonRead.h"

CReqPtzFactoryInstance::CReqPtzFactoryInstance(uint32_t requestId, uint32_t sessionId, int32_t channel)
    : CReqPtzFactoryInstance() {
    SetParams(sessionId, requestId, channel);
}

void CReqPtzFactoryInstance::SetParams(uint32_t sessionId, uint32_t requestId, int32_t channel) {
    SetEnvelope({sessionId, requestId, 0});
    m_channel = channel;
}

int32_t CReqPtzFactoryInstance::DecodeResult(const Json::Value& root) {
    m_objectId = JsonReadUInt32(JsonMember(root, "result"));
    return m_objectId != 0 ? 0 : kReqInvalidAnswer;
}

bool CReqPtzFactoryInstance::WriteParams(Json::Value& params) const {
    params["channel"] = Json::Value(Json::Int(m_channel));
    return true;
}
