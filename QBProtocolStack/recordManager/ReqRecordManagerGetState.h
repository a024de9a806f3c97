// "recordManager.getState": whether one channel is recording now.
#pragma once

#include "core/ReqBase.h"

class CReqRecordManagerGetState : public CReqBase {
public:
    CReqRecordManagerGetState() : CReqBase("recordManager.getState") {}
    void SetParams(const CReqEnvelope& envelope, int32_t channel);
    int32_t EncodeParams(Json::Value& root) override;
    // Refuses (-1) an answer whose "result" is not true; "params"."state" read as a boolean.
    int32_t DecodeResult(const Json::Value& root) override;
    int32_t State() const { return m_state; }

private:
    int32_t m_channel = 0;
    int32_t m_state = 0;
};
