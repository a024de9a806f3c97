// "alarm.getAlarmCaps", "alarm.getExAlarmBoxCaps" and "alarm.getExAlarmCaps": what an alarm host
// and its extension boxes offer.
#pragma once

#include "AlarmRecords.h"
#include "core/ReqBase.h"

class CReqAlarmGetAlarmCaps : public CReqBase {
public:
    CReqAlarmGetAlarmCaps() : CReqBase("alarm.getAlarmCaps") { m_caps.dwSize = sizeof m_caps; }
    // Only recognised defence-area types are counted; an unknown word leaves its slot 0.
    int32_t DecodeResult(const Json::Value& root) override;
    const AlarmCaps& GetResult() const { return m_caps; }

private:
    AlarmCaps m_caps{};
};

class CReqAlarmGetExAlarmBoxCaps : public CReqBase {
public:
    CReqAlarmGetExAlarmBoxCaps() : CReqBase("alarm.getExAlarmBoxCaps") { m_caps.dwSize = sizeof m_caps; }
    void SetParams(const CReqEnvelope& envelope, int32_t channel);
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override;
    const ExAlarmBoxCaps& GetResult() const { return m_caps; }

private:
    int32_t m_channel = -1;
    ExAlarmBoxCaps m_caps{};
};

class CReqAlarmGetExAlarmCaps : public CReqBase {
public:
    CReqAlarmGetExAlarmCaps();
    int32_t DecodeResult(const Json::Value& root) override;
    const ExAlarmCaps& GetResult() const { return *m_caps; }

private:
    // 18 KiB: kept off the caller's stack.
    std::unique_ptr<ExAlarmCaps> m_caps;
};
