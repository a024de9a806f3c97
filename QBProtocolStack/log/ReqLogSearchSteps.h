// The steps of an open search that carry only its token: "log.getCount" (the number of
// matches) and "log.stopFind" (ends it).
#pragma once

#include "core/ReqBase.h"

class CReqLogTokenRequest : public CReqBase {
public:
    using CReqBase::CReqBase;
    void SetParams(const CReqEnvelope& envelope, uint32_t token);
    int32_t EncodeParams(Json::Value& root) override;

private:
    uint32_t m_token = 0;
};

class CReqLogGetCount : public CReqLogTokenRequest {
public:
    CReqLogGetCount() : CReqLogTokenRequest("log.getCount") {}
    int32_t DecodeResult(const Json::Value& root) override;
    int32_t Count() const { return m_count; }

private:
    int32_t m_count = 0;
};

class CReqLogStopFind : public CReqLogTokenRequest {
public:
    CReqLogStopFind() : CReqLogTokenRequest("log.stopFind") {}
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};
