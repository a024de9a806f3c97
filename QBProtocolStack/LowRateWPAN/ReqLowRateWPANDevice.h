// Coding wireless peripherals into an alarm host: "LowRateWPAN.add", ".modify", ".remove" and
// ".removeAll". Each answers only "result".
#pragma once

#include "ControlRecords.h"
#include "core/ReqBase.h"

// Add and modify keep a whole copy of the caller's record.
class CReqLowRateWPANDeviceBase : public CReqBase {
public:
    explicit CReqLowRateWPANDeviceBase(const char* method);
    void SetParams(const CReqEnvelope& envelope, const LowRateWPANDeviceParam& param);
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

protected:
    LowRateWPANDeviceParam m_param{};
};

class CReqLowRateWPANAdd : public CReqLowRateWPANDeviceBase {
public:
    CReqLowRateWPANAdd() : CReqLowRateWPANDeviceBase("LowRateWPAN.add") {}
    int32_t EncodeParams(Json::Value& root) override;
};

class CReqLowRateWPANModify : public CReqLowRateWPANDeviceBase {
public:
    CReqLowRateWPANModify() : CReqLowRateWPANDeviceBase("LowRateWPAN.modify") {}
    int32_t EncodeParams(Json::Value& root) override;
};

class CReqLowRateWPANRemove : public CReqBase {
public:
    CReqLowRateWPANRemove() : CReqBase("LowRateWPAN.remove") {}
    void SetParams(const CReqEnvelope& envelope, const LowRateWPANRemoveParam& param);
    // "ID", "IDH" and "SN" directly under "params".
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    LowRateWPANRemoveParam m_param{};
};

class CReqLowRateWPANRemoveAll : public CReqBase {
public:
    CReqLowRateWPANRemoveAll() : CReqBase("LowRateWPAN.removeAll") {}
    // The record carries nothing to send; only its size is kept.
    void SetParams(const CReqEnvelope& envelope, const LowRateWPANRemoveAllParam& param) {
        SetEnvelope(envelope);
        m_size = param.dwSize;
    }
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    uint32_t m_size = 0;
};
