// "magicBox.getSerialNo": the device's serial number ("params"."sn"), as the device writes it.
#pragma once

#include <string>

#include "core/ReqBase.h"

class CReqMagicBoxGetSerialNo : public CReqBase {
public:
    CReqMagicBoxGetSerialNo() : CReqBase("magicBox.getSerialNo") {}
    // Refuses (-1) an answer whose "result" is not true.
    int32_t DecodeResult(const Json::Value& root) override;
    const std::string& SerialNo() const { return m_serialNo; }

private:
    std::string m_serialNo;
};
