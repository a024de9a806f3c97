// A preset added to a tour or taken out of it: "index" is the tour, "presetIndex" the preset.
#pragma once

#include "ptz/ReqPtzBase.h"

class CReqPtzTourPointBase : public CReqPtzBase {
public:
    void SetParams(const CReqEnvelope& envelope, int32_t tourIndex, int32_t presetIndex) {
        SetEnvelope(envelope);
        m_tour = tourIndex;
        m_preset = presetIndex;
    }

protected:
    using CReqPtzBase::CReqPtzBase;
    bool WriteParams(Json::Value& params) const override {
        params["index"] = Json::Value(Json::Int(m_tour));
        params["presetIndex"] = Json::Value(Json::Int(m_preset));
        return true;
    }

private:
    int32_t m_tour = 0;
    int32_t m_preset = 0;
};

class CReqPtzAddTourPoint : public CReqPtzTourPointBase {
public:
    CReqPtzAddTourPoint() : CReqPtzTourPointBase("ptz.addTourPoint") {}
};

class CReqPtzRemoveTourPoint : public CReqPtzTourPointBase {
public:
    CReqPtzRemoveTourPoint() : CReqPtzTourPointBase("ptz.removeTourPoint") {}
};
