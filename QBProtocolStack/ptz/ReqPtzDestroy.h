// "ptz.destroy": ends a PTZ instance, named in "params" rather than as the root's "object".
#pragma once

#include "ptz/ReqPtzBase.h"

class CReqPtzDestroy : public CReqPtzBase {
public:
    CReqPtzDestroy(uint32_t objectId, uint32_t sessionId, uint32_t requestId) : CReqPtzBase("ptz.destroy") {
        SetEnvelope({sessionId, requestId, objectId});
    }

protected:
    void WriteObject(Json::Value&) const override {}
    bool WriteParams(Json::Value& params) const override {
        params["object"] = Json::Value(Json::UInt(m_objectId));
        return true;
    }
};
