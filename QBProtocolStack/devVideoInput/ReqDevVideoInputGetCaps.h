// "devVideoInput.getCaps": what one video input can do, on its instance.
#pragma once

#include "VideoInputCaps.h"
#include "core/ReqBase.h"

class CReqDevVideoInputGetCaps : public CReqBase {
public:
    CReqDevVideoInputGetCaps() : CReqBase("devVideoInput.getCaps"), m_caps{} {}
    // Refuses (-1) an answer whose "result" is not true; "params"."caps" that is no object
    // leaves the block zero. Every member is read under its field's name.
    int32_t DecodeResult(const Json::Value& root) override;
    const VideoInputCaps& Result() const { return m_caps; }

private:
    VideoInputCaps m_caps;
};
