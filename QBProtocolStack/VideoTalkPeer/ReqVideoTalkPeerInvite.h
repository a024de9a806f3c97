// "VideoTalkPeer.invite": invites the device to a talk or broadcast over RTP/UDP. The device may
// answer with a talk-state notification, whose state is kept for the caller.
#pragma once

#include "VideoTalkPeer/TalkStateInfo.h"
#include "core/ReqBase.h"

class CReqVideoTalkPeerInvite : public CReqBase {
public:
    CReqVideoTalkPeerInvite() : CReqBase("VideoTalkPeer.invite") {}
    void SetParams(const CReqEnvelope& envelope, const TalkInviteParam& param) {
        SetEnvelope(envelope);
        m_param = param;
    }
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override;
    const TalkStateInfo& StateInfo() const { return m_state; }

private:
    TalkInviteParam m_param{};
    TalkStateInfo m_state{};
};
