// "alarm.getActivateDefenceArea": the activated defence areas and extended areas with their
// activation times, written into the caller's buffers.
#pragma once

#include "AlarmRecords.h"
#include "core/ReqBase.h"

class CReqAlarmGetActivateDefenceArea : public CReqBase {
public:
    CReqAlarmGetActivateDefenceArea() : CReqBase("alarm.getActivateDefenceArea") { m_query.dwSize = sizeof m_query; }
    void SetParams(const CReqEnvelope& envelope, const ActivatedDefenceAreaQuery& query);
    // The counts are the full list sizes; at most the capacities are filled.
    int32_t DecodeResult(const Json::Value& root) override;
    const ActivatedDefenceAreaQuery& GetResult() const { return m_query; }

private:
    ActivatedDefenceAreaQuery m_query{};
};
