// The present state of an alarm host: "alarm.getChannelsState", "alarm.getExAlarmChannels",
// "alarm.getSubSystem", "alarm.getFaultState" and "alarm.getDefenceState".
#pragma once

#include <memory>

#include "AlarmRecords.h"
#include "core/ReqBase.h"

// States of inputs, outputs, bells and extension channels, written through the record's
// pointers. A false "result" is no failure here: nothing is decoded and 0 comes back.
class CReqAlarmGetChannelsState : public CReqBase {
public:
    CReqAlarmGetChannelsState() : CReqBase("alarm.getChannelsState") { m_state.dwSize = sizeof m_state; }
    void SetParams(const CReqEnvelope& envelope, const AlarmChannelsState& state);
    // Refuses a type outside 0 to 5.
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override;
    const AlarmChannelsState& GetResult() const { return m_state; }

private:
    AlarmChannelsState m_state{};
};

// The extension alarm channels; "inCount" and "outCount" always go as 0.
class CReqAlarmGetExAlarmChannels : public CReqBase {
public:
    CReqAlarmGetExAlarmChannels() : CReqBase("alarm.getExAlarmChannels") { m_query.dwSize = sizeof m_query; }
    void SetParams(const CReqEnvelope& envelope, const ExAlarmChannelsQuery& query);
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override;
    const ExAlarmChannelsQuery& GetResult() const { return m_query; }

private:
    ExAlarmChannelsQuery m_query{};
};

class CReqAlarmGetSubSystem : public CReqBase {
public:
    CReqAlarmGetSubSystem() : CReqBase("alarm.getSubSystem") { m_list.dwSize = sizeof m_list; }
    int32_t DecodeResult(const Json::Value& root) override;
    const AlarmSubSystemList& GetResult() const { return m_list; }

private:
    AlarmSubSystemList m_list{};
};

// Faults: 1 for a true state, 2 for a false one, 0 where nothing came.
class CReqAlarmGetFaultState : public CReqBase {
public:
    CReqAlarmGetFaultState();
    void SetParams(const CReqEnvelope& envelope, int32_t type);
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override;
    const FaultStateInfo& GetResult() const { return *m_info; }

private:
    int32_t m_type = 0;
    std::unique_ptr<FaultStateInfo> m_info;
};

class CReqAlarmGetDefenceState : public CReqBase {
public:
    CReqAlarmGetDefenceState() : CReqBase("alarm.getDefenceState") {
        m_query.dwSize = sizeof m_query;
        m_info.dwSize = sizeof m_info;
    }
    void SetParams(const CReqEnvelope& envelope, const DefenceStateQuery& query);
    // A count of -1 asks for every area ("channel": [-1]); at most 256 channels go.
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override;
    const DefenceStateInfo& GetResult() const { return m_info; }

private:
    DefenceStateQuery m_query{};
    DefenceStateInfo m_info{};
};
