// The analog alarm service of an alarm host: "analogAlarm.factory.instance",
// "AnalogAlarm.getCaps" (its analog inputs and their defence-area types) and
// "analogAlarm.destroy". The device spells the capability query with a capital A.
#pragma once

#include "AlarmRecords.h"
#include "core/ReqBase.h"
#include "core/ReqFactoryInstance.h"
#include "core/ReqNamedDestroy.h"

class CReqAnalogAlarmFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqAnalogAlarmFactoryInstance() : CReqFactoryInstanceBase("analogAlarm.factory.instance") {}
};

class CReqAnalogAlarmDestroy : public CReqNamedDestroy {
public:
    CReqAnalogAlarmDestroy() : CReqNamedDestroy("analogAlarm.destroy") {}
};

class CReqAnalogAlarmGetCaps : public CReqBase {
public:
    CReqAnalogAlarmGetCaps() : CReqBase("AnalogAlarm.getCaps") { m_caps.dwSize = sizeof m_caps; }
    // Every non-empty defence-area word is counted, an unknown one as 0; an empty or non-text
    // element leaves its slot and the count alone.
    int32_t DecodeResult(const Json::Value& root) override;
    const AnalogAlarmCaps& GetResult() const { return m_caps; }

private:
    AnalogAlarmCaps m_caps{};
};
