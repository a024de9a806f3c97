// "LowRateWPAN.attach" and its notification "client.notifyLowRateWPAN", decoded by one class:
// the attach answer gives the subscription id, a notification the coded device and its error.
// "LowRateWPAN.detach" ends the attachment.
#pragma once

#include "ControlRecords.h"
#include "core/ReqBase.h"

class CReqLowRateWPANAttach : public CReqBase {
public:
    CReqLowRateWPANAttach();
    // Nothing of the record is sent: the callback stays with the caller.
    void SetParams(const CReqEnvelope& envelope, const LowRateWPANAttachParam& param);
    int32_t DecodeResult(const Json::Value& root) override;

    int32_t Sid() const { return m_sid; }
    const LowRateWPANDeviceInfo& Info() const { return m_info; }
    int32_t Error() const { return m_error; }

private:
    int32_t DecodeNotification(const Json::Value& root);

    int32_t m_sid = 0;
    LowRateWPANAttachParam m_param{};
    LowRateWPANDeviceInfo m_info{};
    int32_t m_error = WPAN_NOTIFY_NO_ERROR;
};

class CReqLowRateWPANDetach : public CReqBase {
public:
    CReqLowRateWPANDetach() : CReqBase("LowRateWPAN.detach") {}
    void SetParams(const CReqEnvelope& envelope, int32_t sid) {
        SetEnvelope(envelope);
        m_sid = sid;
    }
    int32_t EncodeParams(Json::Value& root) override {
        root["params"]["SID"] = Json::UInt(static_cast<uint32_t>(m_sid));
        return 1;
    }
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    int32_t m_sid = 0;
};
