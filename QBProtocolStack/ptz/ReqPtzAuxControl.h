// "ptz.auxControl": switches an auxiliary function (light, wiper, ...) on or off by its name.
#pragma once

#include <string>

#include "ptz/ReqPtzBase.h"

class CReqPtzAuxControl : public CReqPtzBase {
public:
    CReqPtzAuxControl() : CReqPtzBase("ptz.auxControl") {}
    // A null function is the empty name; the text is copied.
    void SetParams(const CReqEnvelope& envelope, const char* function, bool open) {
        SetEnvelope(envelope);
        m_function = function ? function : "";
        m_open = open;
    }

protected:
    bool WriteParams(Json::Value& params) const override {
        params["function"] = m_function;
        params["open"] = m_open;
        return true;
    }

private:
    std::string m_function;
    bool m_open = false;
};
