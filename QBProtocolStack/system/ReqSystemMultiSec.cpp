/*
 * Fills the "system.multiSec" params with the cipher, content and salt texts held from SetParams.
 */
#include "system/ReqSystemMultiSec.h"

#include "JsonString.h"

CReqSystemMultiSec::CReqSystemMultiSec() : CReqBase("system.multiSec") {}

CReqSystemMultiSec::~CReqSystemMultiSec() = default;

void CReqSystemMultiSec::SetParams(const CReqEnvelope& envelope, const MultiSecParams& params) {
    SetEnvelope(envelope);
    m_params = params;
}

int32_t CReqSystemMultiSec::EncodeParams(Json::Value& root) {
    Json::Value params(Json::objectValue);
    SetJsonString(params["cipher"], m_params.cipher.c_str(), true);
    SetJsonString(params["content"], m_params.content.c_str(), true);
    SetJsonString(params["salt"], m_params.salt.c_str(), true);
    // Assigned whole, so anything already under root["params"] is replaced by these three members.
    root["params"] = params;
    return 1;
}
