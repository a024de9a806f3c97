// "accessControl.captureFingerprint": asks a fingerprint reader of the door to take a print.
#pragma once

#include "DoorRecords.h"
#include "core/ReqBase.h"

class CReqAccessControlCaptureFingerprint : public CReqBase {
public:
    CReqAccessControlCaptureFingerprint();
    // A copy of the record, its dwSize included.
    void SetParams(const CReqEnvelope& envelope, const CaptureFingerprintParam& param);
    // "info"."ReaderID".
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    CaptureFingerprintParam m_param{};
};
