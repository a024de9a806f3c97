// How many window groups a split mode has ("split.getGroupCount") and how many windows the
// output shows ("split.getWindowCount").
#pragma once

#include "core/ReqBase.h"

class CReqSplitGetGroupCount : public CReqBase {
public:
    CReqSplitGetGroupCount() : CReqBase("split.getGroupCount") {}
    void SetParams(const CReqEnvelope& envelope, int32_t mode) {
        SetEnvelope(envelope);
        m_mode = mode;
    }
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override;
    int32_t Count() const { return m_count; }

private:
    int32_t m_mode = 1;
    int32_t m_count = 0;
};

class CReqSplitGetWindowCount : public CReqBase {
public:
    CReqSplitGetWindowCount() : CReqBase("split.getWindowCount") {}
    int32_t DecodeResult(const Json::Value& root) override;
    int32_t Count() const { return m_count; }

private:
    int32_t m_count = 0;
};
