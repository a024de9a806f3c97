// "devAudioEncode.getFormatCaps": the audio formats one encoder instance offers.
#pragma once

#include <vector>

#include "DeviceInfoRecords.h"
#include "core/ReqBase.h"

class CReqDevAudioEncodeGetFormatCaps : public CReqBase {
public:
    CReqDevAudioEncodeGetFormatCaps() : CReqBase("devAudioEncode.getFormatCaps") {}
    // Refuses (-1) an answer whose "result" is not true. The list of an earlier answer is
    // dropped; every format of the answer is kept, however many.
    int32_t DecodeResult(const Json::Value& root) override;
    const std::vector<AudioEncodeFormat>& Formats() const { return m_formats; }

private:
    std::vector<AudioEncodeFormat> m_formats;
};
