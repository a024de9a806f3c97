/*
 * Asks for one named product definition: EncodeParams sends the name, and DecodeResult checks the
 * answer and passes "params"."definition" to the virtual DecodeDefinition. Each subclass override
 * sets its own m_value, and the subclasses differ only in how they read that JSON value.
 */
#include "magicBox/ReqMagicBoxGetProductDefinition.h"

#include "DeviceInfoRecords.h"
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

void CReqProductDefinitionText::DecodeDefinition(const Json::Value& definition) {
    m_value = JsonReadString(definition);
}

void CReqProductDefinitionNumber::DecodeDefinition(const Json::Value& definition) {
    m_value = JsonReadUInt32(definition);
}

void CReqProductDefinitionVideoStandards::DecodeDefinition(const Json::Value& definition) {
    // Reset first, so a definition that is not an array yields no standards.
    m_value = 0;
    if (!definition.isArray()) return;
    for (Json::ArrayIndex i = 0; i < definition.size(); ++i) {
        const std::string word = JsonReadString(JsonElement(definition, i));
        // Each element adds its bit, so ["PAL","NTSC"] gives kVideoStandardPal |
        // kVideoStandardNtsc; a repeated word changes nothing and any other word is ignored.
        if (word == "PAL") m_value |= kVideoStandardPal;
        if (word == "NTSC") m_value |= kVideoStandardNtsc;
    }
}

void CReqProductDefinitionMaxExtraStream::DecodeDefinition(const Json::Value& definition) {
    // Any other JSON type, text or real included, leaves m_value as it was.
    if (definition.isInt() || definition.isUInt() || definition.isBool()) m_value = JsonReadInt32(definition);
}
