// The split mode of an output: "split.getMode" and "split.setMode". Modes travel as words
// ("Split4", "PIP1", ...).
#pragma once

#include "core/ReqBase.h"

class CReqSplitGetMode : public CReqBase {
public:
    CReqSplitGetMode() : CReqBase("split.getMode") {}
    // -1 unless "result" is true; a word outside the list reads as mode 1.
    int32_t DecodeResult(const Json::Value& root) override;
    int32_t Mode() const { return m_mode; }
    int32_t Group() const { return m_group; }

private:
    int32_t m_mode = 1;
    int32_t m_group = 0;
};

class CReqSplitSetMode : public CReqBase {
public:
    CReqSplitSetMode() : CReqBase("split.setMode") {}
    void SetParams(const CReqEnvelope& envelope, int32_t mode, int32_t group) {
        SetEnvelope(envelope);
        m_mode = mode;
        m_group = group;
    }
    // An unlisted mode goes as the empty word, for the device to refuse.
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    int32_t m_mode = 1;
    int32_t m_group = 0;
};
