// "ptz.getCurrentProtocolCaps": what the PTZ protocol of the instance's channel can do.
#pragma once

#include "ptz/ReqPtzBase.h"

class CReqPtzGetCurrentProtocolCaps : public CReqPtzBase {
public:
    CReqPtzGetCurrentProtocolCaps() : CReqPtzBase("ptz.getCurrentProtocolCaps") {}

    // After "result" is true the record is rebuilt from "params"."caps" (zeros where a member is
    // missing); otherwise it keeps what it held.
    int32_t DecodeResult(const Json::Value& root) override;
    const PtzProtocolCaps& Caps() const { return m_caps; }

private:
    PtzProtocolCaps m_caps{};
};
