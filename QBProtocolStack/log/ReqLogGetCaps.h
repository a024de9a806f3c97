// "log.getCaps": what the device's log search offers.
#pragma once

#include "LogRecords.h"
#include "core/ReqBase.h"

class CReqLogGetCaps : public CReqBase {
public:
    CReqLogGetCaps() : CReqBase("log.getCaps") { m_caps.dwSize = sizeof m_caps; }
    // A missing or null member leaves its field 0.
    int32_t DecodeResult(const Json::Value& root) override;
    const LogCaps& GetResult() const { return m_caps; }

private:
    LogCaps m_caps{};
};
