// "global.getCurrentTime": the device's clock, read from the answer's time text.
#pragma once

#include "ConfigRecords.h"
#include "core/ReqBase.h"

class CReqGlobalGetCurrentTime : public CReqBase {
public:
    CReqGlobalGetCurrentTime() : CReqBase("global.getCurrentTime"), m_block(EmptyDeviceTime()) {}
    // -1 when "result" is not true; QB_ERROR_INVALID_ANSWER when "params"."time" does not give
    // all six numbers (the fields read before the failure are kept).
    int32_t DecodeResult(const Json::Value& root) override;
    const DeviceTime& GetResult() const { return m_block; }

private:
    DeviceTime m_block;
};
