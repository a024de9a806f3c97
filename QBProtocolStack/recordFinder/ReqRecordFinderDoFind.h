// "RecordFinder.doFind": the next batch of the finder's records, decoded into records of the
// searched set that the request owns until it is destroyed.
#pragma once

#include <memory>
#include <vector>

#include "AccessRecords.h"
#include "records/RecordTypeTable.h"
#include "core/ReqBase.h"

class CReqRecordFinderDoFind : public CReqBase {
public:
    CReqRecordFinderDoFind() : CReqBase("RecordFinder.doFind") {}
    void SetParams(const CReqEnvelope& envelope, int32_t recordType, int32_t count) {
        SetEnvelope(envelope);
        m_recordType = recordType;
        m_count = count;
    }
    int32_t EncodeParams(Json::Value& root) override;
    // -1 for a false "result" or an answer whose "found" and "records" disagree.
    int32_t DecodeResult(const Json::Value& root) override;

    // Copies the first records (at most the host's maximum) into the host's buffer at the
    // stride of its first record's dwSize; nothing when the host's record cannot take any.
    void GetResult(RecordFinderNextResult* result) const;
    size_t RecordCount() const { return m_records.size(); }

private:
    int32_t m_recordType = 0;
    int32_t m_count = 0;
    std::vector<std::unique_ptr<AnyRecord>> m_records;
};
