// "devVideoOutput.getCaps": what can be set on an output.
#pragma once

#include <cstdint>

#include "core/ReqBase.h"

class CReqDevVideoOutputGetCaps : public CReqBase {
public:
    CReqDevVideoOutputGetCaps() : CReqBase("devVideoOutput.getCaps") {}
    // -1 unless "result" is true; without "caps" everything stays 0.
    int32_t DecodeResult(const Json::Value& root) override;
    uint8_t SetColor() const { return m_setColor; }
    uint8_t SetMargin() const { return m_setMargin; }
    uint8_t PowerMode() const { return m_powerMode; }
    int32_t Layers() const { return m_layers; }

private:
    uint8_t m_setColor = 0;
    uint8_t m_setMargin = 0;
    uint8_t m_powerMode = 0;
    int32_t m_layers = 0;
};
