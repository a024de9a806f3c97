// "magicBox.getMemoryInfo": total and free memory in bytes.
#pragma once

#include "DeviceInfoRecords.h"
#include "core/ReqBase.h"

class CReqMagicBoxGetMemoryInfo : public CReqBase {
public:
    CReqMagicBoxGetMemoryInfo() : CReqBase("magicBox.getMemoryInfo"), m_info{} {}
    // Refuses (-1) an answer whose "result" is not true.
    int32_t DecodeResult(const Json::Value& root) override;
    const MemoryInfo& Result() const { return m_info; }

private:
    MemoryInfo m_info;
};
