/*
 * Reads an output's capabilities from "params"."caps" into three 0/1 flags and a layer count for
 * the getters.
 */
#include "devVideoOutput/ReqDevVideoOutputGetCaps.h"

#include "JsonRead.h"

int32_t CReqDevVideoOutputGetCaps::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& caps = JsonMember(JsonMember(root, "params"), "caps");
    // Without caps the members keep their previous values.
    if (caps.isNull()) return 0;
    m_setColor = JsonReadBool(JsonMember(caps, "SetColor")) ? 1 : 0;
    m_setMargin = JsonReadBool(JsonMember(caps, "SetMargin")) ? 1 : 0;
    m_powerMode = JsonReadBool(JsonMember(caps, "PowerMode")) ? 1 : 0;
    m_layers = JsonReadInt32(JsonMember(caps, "Layers"));
    return 0;
}
