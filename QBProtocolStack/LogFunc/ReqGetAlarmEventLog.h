// "LogFunc.getEventLog": the stored details of one logged event, copied into the caller's
// buffer as the entry record of the event's type.
#pragma once

#include "core/ReqBase.h"
#include "quenbry/quenbry.h"

class CReqGetAlarmEventLog : public CReqBase {
public:
    CReqGetAlarmEventLog() : CReqBase("LogFunc.getEventLog") {
        m_query.dwSize = sizeof m_query;
        m_output.dwSize = sizeof m_output;
    }
    void SetParams(const CReqEnvelope& envelope, const QB_EventLogQuery& query);
    // The caller's descriptor: where the entry goes and how much room there is.
    void SetResultBuffer(const QB_EventLogOutput& output) { m_output = output; }
    const QB_EventLogOutput& GetResult() const { return m_output; }

    // The whole body; "object" is written also when it is 0.
    std::unique_ptr<char[]> Encode(uint32_t& length) override;
    // 0 when the entry was copied; QB_ERROR_INVALID_ANSWER (logged for a short buffer) otherwise.
    int32_t DecodeResultEx(const Json::Value& root, const char* data, uint32_t length) override;
    int32_t DecodeResult(const Json::Value& root) override { return DecodeResultEx(root, nullptr, 0); }

private:
    QB_EventLogQuery m_query{};
    QB_EventLogOutput m_output{};
};
