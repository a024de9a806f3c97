// "ptz.gotoPreset": moves to a preset, at a speed when one is given (the caller's vector, kept
// until the request is sent).
#pragma once

#include "ptz/ReqPtzBase.h"

class CReqPtzGotoPreset : public CReqPtzBase {
public:
    CReqPtzGotoPreset() : CReqPtzBase("ptz.gotoPreset") {}
    void SetParams(const CReqEnvelope& envelope, int32_t index, const PtzVector* speed) {
        SetEnvelope(envelope);
        m_index = index;
        m_speed = speed;
    }

protected:
    bool WriteParams(Json::Value& params) const override {
        params["index"] = Json::Value(Json::Int(m_index));
        if (m_speed) params["speed"] = VectorJson(*m_speed);
        return true;
    }

private:
    int32_t m_index = 0;
    const PtzVector* m_speed = nullptr;
};
