// "RecordUpdater.get": one record, by the RecNo of the host's record, decoded into that record.
// An answer that carries the card's fingerprint templates as binary data (the "getEx" form)
// has them copied into the card's extended fingerprint buffer.
#pragma once

#include "AccessRecords.h"
#include "core/ReqBase.h"

class CReqRecordUpdaterGet : public CReqBase {
public:
    CReqRecordUpdaterGet() : CReqBase("RecordUpdater.get") {}
    void SetParams(const CReqEnvelope& envelope, const RecordOperationParam& operation) {
        SetEnvelope(envelope);
        m_operation = operation;
    }
    // The other name of the same request ("RecordUpdater.getEx").
    void SetMethodName(const char* method) { m_method = method ? method : ""; }
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override;
    int32_t DecodeResultEx(const Json::Value& root, const char* data, uint32_t length) override;

private:
    int32_t m_recNo = -1;
    RecordOperationParam m_operation{};
};
