// "mediaFileReader.setSpeed": the reader's speed as a real number (1.0 normal).
#pragma once

#include "core/ReqBase.h"

// The speed is stored as float and widened to double when written, so 0.1f goes out as the double
// nearest that float, not exactly 0.1.
class CReqMediaFileReaderSetSpeed : public CReqBase {
public:
    CReqMediaFileReaderSetSpeed() : CReqBase("mediaFileReader.setSpeed") {}
    void SetParams(const CReqEnvelope& envelope, float speed) {
        SetEnvelope(envelope);
        m_speed = speed;
    }
    int32_t EncodeParams(Json::Value& root) override {
        root["params"]["speed"] = static_cast<double>(m_speed);
        return 1;
    }
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    // Defaults to 1.0, so encoding before SetParams sends normal speed.
    float m_speed = 1.0f;
};
