// The cabin LED sign, addressed without an instance: "CabinLed.syncTime", "CabinLed.playControl"
// and "CabinLed.modifyContent". Each keeps a pointer to the caller's record and reads "result".
#pragma once

#include "ControlRecords.h"
#include "core/ReqBase.h"

class CReqCabinLedSyncTime : public CReqBase {
public:
    CReqCabinLedSyncTime() : CReqBase("CabinLed.syncTime") {}
    // The record is not read: the request carries no params.
    void SetParams(const CReqEnvelope& envelope, const void* /*record*/) { SetEnvelope(envelope); }
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};

class CReqCabinLedPlayControl : public CReqBase {
public:
    CReqCabinLedPlayControl() : CReqBase("CabinLed.playControl") {}
    void SetParams(const CReqEnvelope& envelope, const CabinLedPlayControlParam* param) {
        SetEnvelope(envelope);
        m_param = param;
    }
    // "action": the device's number of host actions 1 to 9; "params" : null for any other.
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    const CabinLedPlayControlParam* m_param = nullptr;
};

class CReqCabinLedModifyContent : public CReqBase {
public:
    CReqCabinLedModifyContent() : CReqBase("CabinLed.modifyContent") {}
    void SetParams(const CReqEnvelope& envelope, const CabinLedContent* content) {
        SetEnvelope(envelope);
        m_content = content;
    }
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    const CabinLedContent* m_content = nullptr;
};
