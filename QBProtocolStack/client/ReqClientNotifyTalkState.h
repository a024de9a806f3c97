// "client.notifyTalkState": the device's report of a talk's progress.
#pragma once

#include "VideoTalkPeer/TalkStateInfo.h"
#include "core/ReqBase.h"

class CReqClientNotifyTalkState : public CReqBase {
public:
    CReqClientNotifyTalkState() : CReqBase("client.notifyTalkState") {}
    // 0x80000015 for another method or a missing "state".
    int32_t DecodeResult(const Json::Value& root) override;
    const TalkStateInfo& StateInfo() const { return m_state; }

private:
    TalkStateInfo m_state{};
};
