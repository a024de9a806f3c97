// "RecordFinder.getQuerySize": the number of records that match the finder's search.
#pragma once

#include "JsonRead.h"
#include "core/ReqBase.h"

// Asks how many records match the finder's search: DecodeResult returns any nonzero own-rule
// result unchanged, otherwise stores "params"."count", which Count reports (0 before any decoded
// answer).
class CReqRecordFinderGetQuerySize : public CReqBase {
public:
    CReqRecordFinderGetQuerySize() : CReqBase("RecordFinder.getQuerySize") {}
    int32_t DecodeResult(const Json::Value& root) override {
        const int32_t result = OwnDecoderRule(root);
        if (result != 0) return result;
        m_count = JsonReadInt32(JsonMember(JsonMember(root, "params"), "count"));
        return 0;
    }
    int32_t Count() const { return m_count; }

private:
    int32_t m_count = 0;
};
