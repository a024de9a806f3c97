// The PTZ commands on one numbered preset, tour or pattern, sent as "index".
#pragma once

#include "ptz/ReqPtzBase.h"

// Shared by each request the macro below defines; a subclass supplies only its method name.
class CReqPtzIndexBase : public CReqPtzBase {
public:
    void SetParams(const CReqEnvelope& envelope, int32_t index) {
        SetEnvelope(envelope);
        m_index = index;
    }

protected:
    using CReqPtzBase::CReqPtzBase;
    bool WriteParams(Json::Value& params) const override {
        params["index"] = Json::Value(Json::Int(m_index));
        return true;
    }

private:
    // Sent as the signed number given; no range is checked here.
    int32_t m_index = 0;
};

// Defines a class whose only member is a default constructor passing the method name to
// CReqPtzIndexBase. The macro is undefined after the list so that it does not reach files that
// include this one.
#define QB_PTZ_INDEX_REQUEST(Class, method) \
    class Class : public CReqPtzIndexBase { \
    public:                                 \
        Class() : CReqPtzIndexBase(method) {} \
    };

QB_PTZ_INDEX_REQUEST(CReqPtzRemovePreset, "ptz.removePreset")
QB_PTZ_INDEX_REQUEST(CReqPtzRemoveTour, "ptz.removeTour")
QB_PTZ_INDEX_REQUEST(CReqPtzStartTour, "ptz.startTour")
QB_PTZ_INDEX_REQUEST(CReqPtzStopTour, "ptz.stopTour")
QB_PTZ_INDEX_REQUEST(CReqPtzStopPatternRecord, "ptz.stopPatternRecord")
QB_PTZ_INDEX_REQUEST(CReqPtzRemovePattern, "ptz.removePattern")
QB_PTZ_INDEX_REQUEST(CReqPtzStartPatternReplay, "ptz.startPatternReplay")
QB_PTZ_INDEX_REQUEST(CReqPtzStopPatternReplay, "ptz.stopPatternReplay")

#undef QB_PTZ_INDEX_REQUEST
