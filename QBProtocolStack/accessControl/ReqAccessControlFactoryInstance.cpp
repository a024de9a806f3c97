/*
 * Sends the door channel as a JSON integer under "params"."channel"; without SetParams it is -1.
 */
#include "accessControl/ReqAccessControlFactoryInstance.h"

void CReqAccessControlFactoryInstance::SetParams(const CReqEnvelope& envelope, int32_t channel) {
    SetEnvelope(envelope);
    m_channel = channel;
}

int32_t CReqAccessControlFactoryInstance::EncodeParams(Json::Value& root) {
    root["params"]["channel"] = Json::Value(Json::Int(m_channel));
    return 1;
}
