// "split.getCaps": the split modes an output offers and how many sources it can show.
#pragma once

#include "MatrixRecords.h"
#include "core/ReqBase.h"

class CReqSplitGetCaps : public CReqBase {
public:
    CReqSplitGetCaps() : CReqBase("split.getCaps") {}
    // -1 unless "result" is true; at most 64 modes are kept.
    int32_t DecodeResult(const Json::Value& root) override;
    const SplitCaps& Caps() const { return m_caps; }

private:
    SplitCaps m_caps{};
};
