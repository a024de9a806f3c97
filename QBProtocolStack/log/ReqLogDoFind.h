// "log.doFind": the next page of a search; the request owns the decoded entries until it goes.
#pragma once

#include <vector>

#include "LogRecords.h"
#include "core/ReqBase.h"

class CReqLogDoFind : public CReqBase {
public:
    CReqLogDoFind() : CReqBase("log.doFind") {}
    void SetParams(const CReqEnvelope& envelope, uint32_t token, int32_t count);
    int32_t EncodeParams(Json::Value& root) override;
    // A null element is skipped; a member of the wrong type leaves its field empty.
    int32_t DecodeResult(const Json::Value& root) override;
    const std::vector<LogItem>& Items() const { return m_items; }

private:
    uint32_t m_token = 0;
    int32_t m_count = 0;
    std::vector<LogItem> m_items;
};
