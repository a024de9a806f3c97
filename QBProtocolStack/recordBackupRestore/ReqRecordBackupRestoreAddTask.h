// "recordBackupRestore.addTask": one task of a device's channels over a time span.
#pragma once

#include <cstdint>

#include "SdkTimeRecord.h"
#include "core/ReqBase.h"

// What the request reads; the pointed-to data is the caller's and stays unchanged until the
// request is encoded.
struct BackupTaskBlock {
    const char* device = nullptr;
    const int32_t* channels = nullptr;
    int32_t channelCount = 0;
    const SdkTimeRecord* startTime = nullptr;
    const SdkTimeRecord* endTime = nullptr;
};

class CReqRecordBackupRestoreAddTask : public CReqBase {
public:
    CReqRecordBackupRestoreAddTask() : CReqBase("recordBackupRestore.addTask") {}
    void SetParams(const CReqEnvelope& envelope, const BackupTaskBlock& task);
    // Given up without a device text, either time, channels, or with a count below 1.
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    BackupTaskBlock m_task;
};
