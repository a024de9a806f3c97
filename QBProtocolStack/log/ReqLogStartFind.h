// "log.startFind": opens a search of the device log on an instance; the answer's token names it.
#pragma once

#include "LogRecords.h"
#include "core/ReqBase.h"

class CReqLogStartFind : public CReqBase {
public:
    CReqLogStartFind() : CReqBase("log.startFind") {}
    // The condition's fields after its dwSize (a record of the current size).
    void SetParams(const CReqEnvelope& envelope, const LogQueryCondition& condition);
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override;
    uint32_t Token() const { return m_token; }

private:
    LogQueryCondition m_condition{};
    uint32_t m_token = 0;
};
