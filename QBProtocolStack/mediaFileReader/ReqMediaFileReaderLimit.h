// "mediaFileReader.limit": limits the reader to a time span.
#pragma once

#include "SdkTimeRecord.h"
#include "core/ReqBase.h"

// Keeps copies of the two times given to SetParams. EncodeParams formats them, and the answer is
// judged by OwnDecoderRule alone.
class CReqMediaFileReaderLimit : public CReqBase {
public:
    CReqMediaFileReaderLimit() : CReqBase("mediaFileReader.limit") {}
    void SetParams(const CReqEnvelope& envelope, const SdkTimeRecord& start, const SdkTimeRecord& end) {
        SetEnvelope(envelope);
        m_start = start;
        m_end = end;
    }
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    // Value-initialised, so encoding before SetParams sends "0000-00-00 00:00:00" for both ends.
    SdkTimeRecord m_start{};
    SdkTimeRecord m_end{};
};
