// The alarm host's outputs: "alarm.startAlarmBell" / "alarm.stopAlarmBell" for one bell,
// "alarm.setAlarmOut" to switch an output, "alarm.setSilentAlarm" to raise a silent alarm.
#pragma once

#include "AlarmRecords.h"
#include "core/ReqBase.h"

class CReqAlarmBellBase : public CReqBase {
public:
    using CReqBase::CReqBase;
    void SetParams(const CReqEnvelope& envelope, int32_t channel);
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    int32_t m_channel = -1;
};

class CReqAlarmStartAlarmBell : public CReqAlarmBellBase {
public:
    CReqAlarmStartAlarmBell() : CReqAlarmBellBase("alarm.startAlarmBell") {}
};

class CReqAlarmStopAlarmBell : public CReqAlarmBellBase {
public:
    CReqAlarmStopAlarmBell() : CReqAlarmBellBase("alarm.stopAlarmBell") {}
};

class CReqAlarmSetAlarmOut : public CReqBase {
public:
    CReqAlarmSetAlarmOut() : CReqBase("alarm.setAlarmOut") { m_param.dwSize = sizeof m_param; }
    void SetParams(const CReqEnvelope& envelope, const AlarmOutParam& param);
    // "action" is "on" for 1 and "off" for anything else.
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    AlarmOutParam m_param{};
};

class CReqAlarmSetSilentAlarm : public CReqBase {
public:
    CReqAlarmSetSilentAlarm() : CReqBase("alarm.setSilentAlarm") {}
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};
