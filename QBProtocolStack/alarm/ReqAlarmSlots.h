// "alarm.getInSlots" and "alarm.getOutSlots": how many alarm inputs and outputs a device has.
// The asynchronous login sends their packets itself, with object id 0.
#pragma once

#include <memory>

#include "core/ReqBase.h"

// The common part: the count is "params".<key>, read as a signed number (0 when missing).
class CReqAlarmSlotsBase : public CReqBase {
public:
    CReqAlarmSlotsBase(const char* method, const char* key) : CReqBase(method), m_key(key) {}
    // Refuses (-1) an answer whose "result" is not true, leaving the count as it was.
    int32_t DecodeResult(const Json::Value& root) override;
    std::unique_ptr<char[]> EncodePacket(uint32_t& length);

protected:
    int32_t m_count = 0;

private:
    const char* m_key;
};

class CReqAlarmGetInSlots : public CReqAlarmSlotsBase {
public:
    CReqAlarmGetInSlots() : CReqAlarmSlotsBase("alarm.getInSlots", "inputs") {}
    int32_t InputCount() const { return m_count; }
};

class CReqAlarmGetOutSlots : public CReqAlarmSlotsBase {
public:
    CReqAlarmGetOutSlots() : CReqAlarmSlotsBase("alarm.getOutSlots", "outputs") {}
    int32_t OutputCount() const { return m_count; }
};
