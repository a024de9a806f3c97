// The three moves to a point: absolute and relative positions, and a point of the picture. A
// vector that is not given (null) leaves its member out; both are the caller's, kept until the
// request is sent.
#pragma once

#include "ptz/ReqPtzBase.h"

class CReqPtzMoveBase : public CReqPtzBase {
public:
    void SetParams(const CReqEnvelope& envelope, const PtzVector* target, const PtzVector* speed) {
        SetEnvelope(envelope);
        m_target = target;
        m_speed = speed;
    }

protected:
    CReqPtzMoveBase(const char* method, const char* targetKey) : CReqPtzBase(method), m_targetKey(targetKey) {}
    bool WriteParams(Json::Value& params) const override {
        if (m_target) params[m_targetKey] = VectorJson(*m_target);
        if (m_speed) params["speed"] = VectorJson(*m_speed);
        return true;
    }

private:
    const char* m_targetKey;
    const PtzVector* m_target = nullptr;
    const PtzVector* m_speed = nullptr;
};

class CReqPtzMoveAbsolutely : public CReqPtzMoveBase {
public:
    CReqPtzMoveAbsolutely() : CReqPtzMoveBase("ptz.moveAbsolutely", "position") {}
};

class CReqPtzMoveRelatively : public CReqPtzMoveBase {
public:
    CReqPtzMoveRelatively() : CReqPtzMoveBase("ptz.moveRelatively", "position") {}
};

class CReqPtzMoveDirectly : public CReqPtzMoveBase {
public:
    CReqPtzMoveDirectly() : CReqPtzMoveBase("ptz.moveDirectly", "screen") {}
};
