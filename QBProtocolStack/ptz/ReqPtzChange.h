// The lens changes: manual focus and the iris, each by a "change" value of the device's units.
#pragma once

#include "ptz/ReqPtzBase.h"

class CReqPtzChangeBase : public CReqPtzBase {
public:
    void SetParams(const CReqEnvelope& envelope, float change) {
        SetEnvelope(envelope);
        m_change = change;
    }

protected:
    using CReqPtzBase::CReqPtzBase;
    bool WriteParams(Json::Value& params) const override {
        params["change"] = Json::Value(static_cast<double>(m_change));
        return true;
    }

private:
    float m_change = 0;
};

class CReqPtzFocusManually : public CReqPtzChangeBase {
public:
    CReqPtzFocusManually() : CReqPtzChangeBase("ptz.focusManually") {}
};

class CReqPtzAdjustIris : public CReqPtzChangeBase {
public:
    CReqPtzAdjustIris() : CReqPtzChangeBase("ptz.adjustIris") {}
};
