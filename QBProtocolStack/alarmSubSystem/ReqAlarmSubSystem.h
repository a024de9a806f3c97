// A sub-system of an alarm host is a service of its own: "alarmSubSystem.factory.instance" for
// the sub-system's channel, "alarmSubSystem.setActive" / "alarmSubSystem.getActiveStatus" on the
// instance, "alarmSubSystem.destroy" to end it.
#pragma once

#include "core/ReqBase.h"
#include "core/ReqFactoryInstance.h"

class CReqAlarmSubSystemFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqAlarmSubSystemFactoryInstance() : CReqFactoryInstanceBase("alarmSubSystem.factory.instance") {}
    void SetParams(const CReqEnvelope& envelope, int32_t channel);
    int32_t EncodeParams(Json::Value& root) override;

private:
    int32_t m_channel = 0;
};

class CReqAlarmSubSystemSetActive : public CReqBase {
public:
    CReqAlarmSubSystemSetActive() : CReqBase("alarmSubSystem.setActive") {}
    void SetParams(const CReqEnvelope& envelope, int32_t active);
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return BaseAnswerRule(root); }

private:
    int32_t m_active = 0;
};

class CReqAlarmSubSystemGetActiveStatus : public CReqBase {
public:
    CReqAlarmSubSystemGetActiveStatus() : CReqBase("alarmSubSystem.getActiveStatus") {}
    // QB_ERROR_INVALID_ANSWER also when "params"."active" is missing.
    int32_t DecodeResult(const Json::Value& root) override;
    int32_t Active() const { return m_active; }

private:
    int32_t m_active = 0;
};

class CReqAlarmSubSystemDestroy : public CReqBase {
public:
    CReqAlarmSubSystemDestroy() : CReqBase("alarmSubSystem.destroy") {}
    int32_t DecodeResult(const Json::Value& root) override { return BaseAnswerRule(root); }
};
