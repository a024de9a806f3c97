// "magicBox.getProductDefinition": one definition the maker burnt into the device, asked by
// name. Each definition has a subclass that reads its value.
#pragma once

#include <string>

#include "core/ReqBase.h"

class CReqMagicBoxGetProductDefinition : public CReqBase {
public:
    explicit CReqMagicBoxGetProductDefinition(const char* definitionName);
    // "params"."name": the definition's name.
    int32_t EncodeParams(Json::Value& root) override;
    // Refuses (-1) an answer whose "result" is not true; otherwise hands "params"."definition"
    // to DecodeDefinition.
    int32_t DecodeResult(const Json::Value& root) override;
    // The base reads nothing.
    virtual void DecodeDefinition(const Json::Value& /*definition*/) {}

private:
    std::string m_definitionName;
};

// "RemoteDecodeChannels": how many remote channels a decoder can decode.
class CReqProductDefinitionRemoteDecodeChannels : public CReqMagicBoxGetProductDefinition {
public:
    CReqProductDefinitionRemoteDecodeChannels() : CReqMagicBoxGetProductDefinition("RemoteDecodeChannels") {}
    void DecodeDefinition(const Json::Value& definition) override;
    int32_t Value() const { return m_value; }

private:
    int32_t m_value = 0;
};
