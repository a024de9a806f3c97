// "ptz.moveContinuously": moves at a speed until stopped or until the timeout.
#pragma once

#include "ptz/ReqPtzBase.h"

// Unlike the point moves, this request copies the speed into itself, so the caller's values need
// not outlive SetParams.
class CReqPtzMoveContinuously : public CReqPtzBase {
public:
    CReqPtzMoveContinuously() : CReqPtzBase("ptz.moveContinuously") {}
    void SetParams(const CReqEnvelope& envelope, float x, float y, float z, int32_t timeout) {
        SetEnvelope(envelope);
        // dwSize is stamped into the first member; only x, y and z are written out, each widened
        // to a double.
        m_speed = PtzVector{sizeof(PtzVector), x, y, z};
        m_timeout = timeout;
    }

protected:
    bool WriteParams(Json::Value& params) const override {
        params["speed"] = VectorJson(m_speed);
        params["timeout"] = Json::Value(Json::Int(m_timeout));
        return true;
    }

private:
    PtzVector m_speed{};
    int32_t m_timeout = 0;
};
