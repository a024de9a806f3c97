// "RecordFinder.startFind": starts the finder's search with the condition of its record set.
// The condition is read in place when the body is made; it must outlive the send.
#pragma once

#include "core/ReqBase.h"

class CReqRecordFinderStartFind : public CReqBase {
public:
    CReqRecordFinderStartFind() : CReqBase("RecordFinder.startFind") {}
    void SetParams(const CReqEnvelope& envelope, int32_t recordType, const void* condition) {
        SetEnvelope(envelope);
        m_recordType = recordType;
        m_condition = condition;
    }
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    int32_t m_recordType = 0;
    const void* m_condition = nullptr;
};
