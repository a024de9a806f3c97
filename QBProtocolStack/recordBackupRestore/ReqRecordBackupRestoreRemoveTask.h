// "recordBackupRestore.removeTask": removes tasks by the ids the task list reports.
#pragma once

#include <cstdint>

#include "core/ReqBase.h"

class CReqRecordBackupRestoreRemoveTask : public CReqBase {
public:
    CReqRecordBackupRestoreRemoveTask() : CReqBase("recordBackupRestore.removeTask") {}
    // The ids are the caller's and stay unchanged until the request is encoded.
    void SetParams(const CReqEnvelope& envelope, const uint32_t* ids, int32_t count);
    // Given up without ids or with a count below 1.
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    const uint32_t* m_ids = nullptr;
    int32_t m_count = 0;
};
