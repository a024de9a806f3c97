// "devStorage.getDeviceInfo": one storage device on its instance, with its partitions and its
// RAID part.
#pragma once

#include <memory>

#include "StorageRecords.h"
#include "core/ReqBase.h"

class CReqDevStorageGetDeviceInfo : public CReqBase {
public:
    CReqDevStorageGetDeviceInfo();
    // Refuses (-1) an answer whose "result" is not true; a null "params"."device" leaves the
    // block zero. Unknown words read as 0; at most 32 partitions and 32 RAID members are kept.
    int32_t DecodeResult(const Json::Value& root) override;
    const StorageDeviceInfo& Result() const { return *m_info; }

private:
    // 8 KB: kept off the caller's stack.
    std::unique_ptr<StorageDeviceInfo> m_info;
};
