/*
 * Copies the caller's capture record and sends only its reader id, as "params"."info"."ReaderID";
 * the answer is judged by the common result rule.
 */
#include "accessControl/ReqAccessControlCaptureFingerprint.h"

#include "JsonString.h"
#include "core/RecordText.h"

CReqAccessControlCaptureFingerprint::CReqAccessControlCaptureFingerprint()
    : CReqBase("accessControl.captureFingerprint") {
    m_param.dwSize = sizeof(m_param);
}

void CReqAccessControlCaptureFingerprint::SetParams(const CReqEnvelope& envelope,
                                                    const CaptureFingerprintParam& param) {
    SetEnvelope(envelope);
    m_param = param;
}

int32_t CReqAccessControlCaptureFingerprint::EncodeParams(Json::Value& root) {
    // The reader id is taken from the record's fixed-size buffer through FixedText before it is
    // written.
    SetJsonString(root["params"]["info"]["ReaderID"], FixedText(m_param.readerId).c_str(), true);
    return 1;
}
