// "VideoTalkPeer.attachState" and "VideoTalkPeer.detachState": the talk instance's state changes
// come as notifications under the given proc number.
#pragma once

#include "core/ReqBase.h"

class CReqVideoTalkPeerStateLink : public CReqBase {
public:
    void SetParams(const CReqEnvelope& envelope, uint32_t proc) {
        SetEnvelope(envelope);
        m_proc = proc;
    }
    int32_t EncodeParams(Json::Value& root) override {
        if (m_proc == 0 && m_refuseZeroProc) return 0;
        root["params"]["object"] = Json::Value(Json::UInt(m_objectId));
        root["params"]["proc"] = Json::Value(Json::UInt(m_proc));
        return 1;
    }

protected:
    CReqVideoTalkPeerStateLink(const char* method, bool refuseZeroProc)
        : CReqBase(method), m_refuseZeroProc(refuseZeroProc) {}

private:
    uint32_t m_proc = 0;
    bool m_refuseZeroProc;
};

// Nothing is sent for proc 0: a zero proc could never be told apart from no subscription.
class CReqVideoTalkPeerAttachState : public CReqVideoTalkPeerStateLink {
public:
    CReqVideoTalkPeerAttachState() : CReqVideoTalkPeerStateLink("VideoTalkPeer.attachState", true) {}
};

class CReqVideoTalkPeerDetachState : public CReqVideoTalkPeerStateLink {
public:
    CReqVideoTalkPeerDetachState() : CReqVideoTalkPeerStateLink("VideoTalkPeer.detachState", false) {}
};
