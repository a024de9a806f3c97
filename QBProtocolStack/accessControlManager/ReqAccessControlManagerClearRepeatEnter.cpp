/*
 * Builds "accessControlManager.clearRepeatEnter". It keeps the card-number pointer from SetParams
 * and writes it as "CardNo" only when it is non-null.
 */
#include "accessControlManager/ReqAccessControlManagerClearRepeatEnter.h"

#include "JsonString.h"

void CReqAccessControlManagerClearRepeatEnter::SetParams(const CReqEnvelope& envelope, const char* cardNo) {
    SetEnvelope(envelope);
    m_cardNo = cardNo;
}

int32_t CReqAccessControlManagerClearRepeatEnter::EncodeParams(Json::Value& root) {
    if (m_cardNo) SetJsonString(root["params"]["CardNo"], m_cardNo, true);
    return 1;
}
