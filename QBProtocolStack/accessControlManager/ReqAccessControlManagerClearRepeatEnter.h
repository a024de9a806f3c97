// "accessControlManager.clearRepeatEnter": forgets a card's entry so that it may enter again
// without leaving first. Sent with object id 0.
#pragma once

#include "core/ReqBase.h"

class CReqAccessControlManagerClearRepeatEnter : public CReqBase {
public:
    CReqAccessControlManagerClearRepeatEnter() : CReqBase("accessControlManager.clearRepeatEnter") {}
    // The text is kept by reference: it must outlive the send.
    void SetParams(const CReqEnvelope& envelope, const char* cardNo);
    // "CardNo"; no "params" at all for a null text.
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    const char* m_cardNo = nullptr;
};
