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

// A definition whose value is a text, kept as the device writes it.
class CReqProductDefinitionText : public CReqMagicBoxGetProductDefinition {
public:
    using CReqMagicBoxGetProductDefinition::CReqMagicBoxGetProductDefinition;
    void DecodeDefinition(const Json::Value& definition) override;
    const std::string& Value() const { return m_value; }

private:
    std::string m_value;
};

// A definition whose value is an unsigned number.
class CReqProductDefinitionNumber : public CReqMagicBoxGetProductDefinition {
public:
    using CReqMagicBoxGetProductDefinition::CReqMagicBoxGetProductDefinition;
    void DecodeDefinition(const Json::Value& definition) override;
    uint32_t Value() const { return m_value; }

private:
    uint32_t m_value = 0;
};

// "WebVersion" and "Vendor": texts.
class CReqProductDefinitionWebVersion : public CReqProductDefinitionText {
public:
    CReqProductDefinitionWebVersion() : CReqProductDefinitionText("WebVersion") {}
};
class CReqProductDefinitionVendor : public CReqProductDefinitionText {
public:
    CReqProductDefinitionVendor() : CReqProductDefinitionText("Vendor") {}
};

// The parts of the firmware's version number: unsigned numbers.
class CReqProductDefinitionOEMVersion : public CReqProductDefinitionNumber {
public:
    CReqProductDefinitionOEMVersion() : CReqProductDefinitionNumber("OEMVersion") {}
};
class CReqProductDefinitionMajorVersion : public CReqProductDefinitionNumber {
public:
    CReqProductDefinitionMajorVersion() : CReqProductDefinitionNumber("MajorVersion") {}
};
class CReqProductDefinitionMinorVersion : public CReqProductDefinitionNumber {
public:
    CReqProductDefinitionMinorVersion() : CReqProductDefinitionNumber("MinorVersion") {}
};
class CReqProductDefinitionRevision : public CReqProductDefinitionNumber {
public:
    CReqProductDefinitionRevision() : CReqProductDefinitionNumber("Revision") {}
};

// "VideoStandards": an array of words, "PAL" and "NTSC" (exactly) giving E_VIDEO_STANDARD bits.
class CReqProductDefinitionVideoStandards : public CReqMagicBoxGetProductDefinition {
public:
    CReqProductDefinitionVideoStandards() : CReqMagicBoxGetProductDefinition("VideoStandards") {}
    void DecodeDefinition(const Json::Value& definition) override;
    uint32_t Value() const { return m_value; }

private:
    uint32_t m_value = 0;
};

// "MaxExtraStream": read only from a whole number or a boolean; anything else leaves 0.
class CReqProductDefinitionMaxExtraStream : public CReqMagicBoxGetProductDefinition {
public:
    CReqProductDefinitionMaxExtraStream() : CReqMagicBoxGetProductDefinition("MaxExtraStream") {}
    void DecodeDefinition(const Json::Value& definition) override;
    int32_t Value() const { return m_value; }

private:
    int32_t m_value = 0;
};
