// The serial port service of an alarm host: "commPort.factory.instance", "commPort.getDeviceCount"
// (how many devices of a type hang on the bus), "commPort.getNumberOfPorts", "commPort.destroy".
#pragma once

#include "AlarmRecords.h"
#include "core/ReqBase.h"
#include "core/ReqFactoryInstance.h"
#include "core/ReqNamedDestroy.h"

// The device type the state query asks about: alarm keyboards.
constexpr int32_t kCommPortAlarmKeyboard = 22;

class CReqCommPortFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqCommPortFactoryInstance() : CReqFactoryInstanceBase("commPort.factory.instance") {}
};

class CReqCommPortDestroy : public CReqNamedDestroy {
public:
    CReqCommPortDestroy() : CReqNamedDestroy("commPort.destroy") {}
};

class CReqCommPortGetDeviceCount : public CReqBase {
public:
    CReqCommPortGetDeviceCount() : CReqBase("commPort.getDeviceCount") { m_count.dwSize = sizeof m_count; }
    void SetParams(const CReqEnvelope& envelope, int32_t deviceType);
    // "type" only for the alarm keyboard; other types go without "params".
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override;
    const CommPortDeviceCount& GetResult() const { return m_count; }

private:
    int32_t m_type = 0;
    CommPortDeviceCount m_count{};
};

class CReqCommPortGetNumberOfPorts : public CReqBase {
public:
    CReqCommPortGetNumberOfPorts() : CReqBase("commPort.getNumberOfPorts") {}
    int32_t DecodeResult(const Json::Value& root) override;
    int32_t Ports() const { return m_ports; }

private:
    int32_t m_ports = 0;
};
