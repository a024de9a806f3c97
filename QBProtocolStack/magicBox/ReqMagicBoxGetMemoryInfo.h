// "magicBox.getMemoryInfo": the device's total and free memory in bytes.
#pragma once

#include <cstdint>

#include "core/ReqBase.h"

class CReqMagicBoxGetMemoryInfo : public CReqBase {
public:
    CReqMagicBoxGetMemoryInfo() : CReqBase("magicBox.getMemoryInfo") {}
    // -1 unless "result" is true; then "params"."total" and "params"."free".
    int32_t DecodeResult(const Json::Value& root) override;
    uint64_t Total() const { return m_total; }
    uint64_t Free() const { return m_free; }

private:
    uint64_t m_total = 0;
    uint64_t m_free = 0;
};
