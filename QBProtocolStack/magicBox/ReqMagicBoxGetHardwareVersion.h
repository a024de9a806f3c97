// "magicBox.getHardwareVersion": the hardware version text ("params"."version") as sent.
#pragma once

#include <string>

#include "core/ReqBase.h"

class CReqMagicBoxGetHardwareVersion : public CReqBase {
public:
    CReqMagicBoxGetHardwareVersion() : CReqBase("magicBox.getHardwareVersion") {}
    // Refuses (-1) an answer whose "result" is not true.
    int32_t DecodeResult(const Json::Value& root) override;
    const std::string& Version() const { return m_version; }

private:
    std::string m_version;
};
