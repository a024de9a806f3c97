// The PTZ commands that name what they make: a preset at the current position, a tour, and
// the recording of a pattern. The name goes out byte for byte as the host gave it.
#pragma once

#include <string>

#include "ptz/ReqPtzBase.h"

class CReqPtzNamedItemBase : public CReqPtzBase {
public:
    // A null name is the empty name; the text is copied.
    void SetParams(const CReqEnvelope& envelope, int32_t index, const char* name) {
        SetEnvelope(envelope);
        m_index = index;
        m_name = name ? name : "";
    }

protected:
    using CReqPtzBase::CReqPtzBase;
    bool WriteParams(Json::Value& params) const override {
        params["index"] = Json::Value(Json::Int(m_index));
        params["name"] = m_name;
        return true;
    }

private:
    int32_t m_index = 0;
    std::string m_name;
};

class CReqPtzSetPreset : public CReqPtzNamedItemBase {
public:
    CReqPtzSetPreset() : CReqPtzNamedItemBase("ptz.setPreset") {}
};

class CReqPtzSetTour : public CReqPtzNamedItemBase {
public:
    CReqPtzSetTour() : CReqPtzNamedItemBase("ptz.setTour") {}
};

class CReqPtzStartPatternRecord : public CReqPtzNamedItemBase {
public:
    CReqPtzStartPatternRecord() : CReqPtzNamedItemBase("ptz.startPatternRecord") {}
};
