// "mediaFileFind.findFile": starts the finder's search for recordings (or pictures) of one
// channel in a time span, optionally of one event type.
#pragma once

#include "SdkTimeRecord.h"
#include "core/ReqBase.h"

struct MediaFileFindCondition {
    int32_t channel;
    SdkTimeRecord startTime;
    SdkTimeRecord endTime;
    int32_t picture;    // non-zero: pictures instead of recordings
    int32_t eventType;  // E_RECORD_EVENT_TYPE
};

// The device's error for a span that holds nothing.
constexpr uint32_t kMediaFileFindNothing = 0x11030004;

class CReqMediaFileFindFindFile : public CReqBase {
public:
    enum FindState : int32_t { kNotDecoded = 0, kAccepted = 1, kNothingFound = 2 };

    CReqMediaFileFindFindFile() : CReqBase("mediaFileFind.findFile") {}
    void SetParams(const CReqEnvelope& envelope, const MediaFileFindCondition& condition) {
        SetEnvelope(envelope);
        m_condition = condition;
    }
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override;
    int32_t GetFindState() const { return m_state; }

private:
    MediaFileFindCondition m_condition{};
    int32_t m_state = kNotDecoded;
};
