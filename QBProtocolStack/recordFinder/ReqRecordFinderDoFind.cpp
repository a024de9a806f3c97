/*
 * Asks a finder for up to "count" records and decodes the answer's "records" into owned records of
 * the request's record type. GetResult later copies those records into the host's result.
 * DecodeResult checks that "found" agrees with the array's length before it decodes anything.
 */
#include "recordFinder/ReqRecordFinderDoFind.h"

#include <algorithm>

#include "JsonRead.h"
#include "VersionedCopy.h"

int32_t CReqRecordFinderDoFind::EncodeParams(Json::Value& root) {
    root["params"]["count"] = Json::Value(Json::Int(m_count));
    return 1;
}

int32_t CReqRecordFinderDoFind::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& params = JsonMember(root, "params");
    const Json::Value& found = JsonMember(params, "found");
    // "found" is required even when it is 0. "records" may be missing only when "found" is 0,
    // since a missing list counts as size 0.
    if (found.isNull()) return kReqOwnDecoderFailure;
    const Json::Value& records = JsonMember(params, "records");
    if (!records.isNull() && !records.isArray()) return kReqOwnDecoderFailure;
    const uint32_t size = records.isArray() ? records.size() : 0;
    const int64_t foundCount = JsonReadInt64(found);
    if (static_cast<int64_t>(size) != foundCount) return kReqOwnDecoderFailure;

    const RecordTypeInfo* info = FindRecordType(m_recordType);
    for (uint32_t i = 0; i < size; ++i) {
        std::unique_ptr<AnyRecord> record = NewRecord(m_recordType);
        if (!record) continue;  // an unknown set, or no memory for this one
        info->decode(JsonElement(records, i), record.get());
        m_records.push_back(std::move(record));
    }
    return 0;
}

void CReqRecordFinderDoFind::GetResult(RecordFinderNextResult* result) const {
    if (!result) return;
    result->Returned = 0;
    // Returned is reset to 0 first, so each early exit reports no records.
    if (static_cast<int32_t>(result->dwSize) <= 0 || !result->Records || result->MaxCount <= 0) return;
    const RecordTypeInfo* info = FindRecordType(m_recordType);
    // Returned is the smaller of MaxCount and the number of decoded records: MaxCount 10 with 4
    // records gives 4.
    const size_t n = std::min(static_cast<size_t>(result->MaxCount), m_records.size());
    result->Returned = static_cast<int32_t>(n);
    if (!info) return;
    for (size_t i = 0; i < n; ++i)
        info->copy(m_records[i].get(), HostListElement<uint32_t>(result->Records, static_cast<uint32_t>(i)));
}
