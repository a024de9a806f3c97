#include "magicBox/ReqMagicBoxGetProductDefinition.h"

#include "JsonRead.h"

CReqMagicBoxGetProductDefinition::CReqMagicBoxGetProductDefinition(const char* definitionName)
    : CReqBase("magicBox.getProductDefinition"), m_definitionName(definitionName ? definitionName : "") {}

int32_t CReqMagicBoxGetProductDefinition::EncodeParams(Json::Value& root) {
    root["params"]["name"] = m_definitionName;
    return 1;
}

int32_t CReqMagicBoxGetProductDefinition::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    DecodeDefinition(JsonMember(JsonMember(root, "params"), "definition"));
    return 0;
}

void CReqProductDefinitionRemoteDecodeChannels::DecodeDefinition(const Json::Value& definition) {
    m_value = JsonReadInt32(definition);
}
