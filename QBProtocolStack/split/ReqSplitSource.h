// The source of one split window: "split.getSource" and "split.setSource".
#pragma once

#include "MatrixRecords.h"
#include "core/ReqBase.h"

class CReqSplitGetSource : public CReqBase {
public:
    CReqSplitGetSource() : CReqBase("split.getSource") {}
    void SetParams(const CReqEnvelope& envelope, int32_t window) {
        SetEnvelope(envelope);
        m_window = window;
    }
    int32_t EncodeParams(Json::Value& root) override;
    // The block is cleared first; -1 unless "result" is true. A window without a source, or
    // with one that names no "Device", succeeds with the block invalid.
    int32_t DecodeResult(const Json::Value& root) override;
    const SplitSource& Source() const { return m_source; }

private:
    int32_t m_window = 0;
    SplitSource m_source{};
};

class CReqSplitSetSource : public CReqBase {
public:
    CReqSplitSetSource() : CReqBase("split.setSource") {}
    void SetParams(const CReqEnvelope& envelope, int32_t window, const RemoteChannelInfo& source) {
        SetEnvelope(envelope);
        m_window = window;
        m_source = source;
    }
    // A source without an address or a port clears the window ("source" null).
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    int32_t m_window = 0;
    RemoteChannelInfo m_source{};
};
