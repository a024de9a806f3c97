// The changing operations of a record updater instance: the operation code picks the method
// ("RecordUpdater.insert", "update", "remove", "clear", "insertEx", "updateEx"). The record
// (or, for remove, the record number) is read in place when the body is made.
#pragma once

#include <cstdint>

#include "AccessRecords.h"
#include "core/ReqBase.h"

class CReqRecordUpdater : public CReqBase {
public:
    CReqRecordUpdater() : CReqBase("") {}
    void SetParams(const CReqEnvelope& envelope, const RecordOperationParam& operation, int32_t code);
    // The method of the stored code, null for any other code.
    const char* GetMethodName() const { return m_method.empty() ? nullptr : m_method.c_str(); }
    // Refuses (nothing is sent) an unknown code or a missing record.
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override;
    // The number the device gave an inserted record; -1 until an insert answer sets it.
    int32_t InsertedRecNo() const { return m_insertedRecNo; }

    // The fingerprint templates that go with an Ex operation on a card, as the binary part of
    // the packet: none (null, 0) unless the pointer is set and the length positive.
    static const uint8_t* FingerprintAttachment(const RecordAccessControlCard& card, uint32_t& length);

private:
    int32_t m_code = -1;
    RecordOperationParam m_operation{};
    int32_t m_insertedRecNo = -1;
};
