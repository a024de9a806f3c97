/*
 * Builds and reads the devComm requests of one channel. SetParams stores the envelope and channel
 * for EncodeParams, which writes the channel as an unsigned number. DecodeResult copies the mode
 * and bus texts and the internal flag from "params"."caps" into m_caps.
 */
#include "devComm/ReqDevComm.h"

#include "JsonRead.h"
#include "JsonString.h"

void CReqDevCommFactoryInstance::SetParams(const CReqEnvelope& envelope, int32_t channel) {
    SetEnvelope(envelope);
    m_channel = channel;
}

int32_t CReqDevCommFactoryInstance::EncodeParams(Json::Value& root) {
    root["params"]["channel"] = Json::UInt(static_cast<uint32_t>(m_channel));
    return 1;
}

int32_t CReqDevCommGetCaps::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& caps = JsonMember(JsonMember(root, "params"), "caps");
    GetJsonAnsiString(JsonMember(caps, "Mode"), m_caps.szMode, sizeof m_caps.szMode);
    const Json::Value& internal = JsonMember(caps, "IsInternal");
    if (!internal.isNull()) m_caps.bInternal = JsonReadBool(internal) ? 1 : 0;
    GetJsonAnsiString(JsonMember(caps, "Bus"), m_caps.szBus, sizeof m_caps.szBus);
    return 0;
}
