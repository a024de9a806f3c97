// "magicBox.getMachineName": the name the device was given.
#pragma once

#include <string>

#include "core/ReqBase.h"

class CReqMagicBoxGetMachineName : public CReqBase {
public:
    CReqMagicBoxGetMachineName() : CReqBase("magicBox.getMachineName") {}
    // -1 unless "result" is true; then "params"."name" (empty when missing).
    int32_t DecodeResult(const Json::Value& root) override;
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
};
