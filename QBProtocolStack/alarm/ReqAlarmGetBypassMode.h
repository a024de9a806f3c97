// "alarm.getBypassMode": the bypass mode of each listed local and extended zone, written into
// the caller's mode arrays.
#pragma once

#include "AlarmRecords.h"
#include "core/ReqBase.h"

class CReqAlarmGetBypassMode : public CReqBase {
public:
    CReqAlarmGetBypassMode() : CReqBase("alarm.getBypassMode") { m_query.dwSize = sizeof m_query; }
    // The record is copied; the answer is written through its pointers.
    void SetParams(const CReqEnvelope& envelope, const AlarmBypassModeQuery& query);
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override;
    const AlarmBypassModeQuery& GetResult() const { return m_query; }

private:
    AlarmBypassModeQuery m_query{};
};
