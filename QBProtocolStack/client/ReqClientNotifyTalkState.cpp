/*
 * Checks that the message names client.notifyTalkState, then lets the shared talk-state decoder
 * fill m_state from params.state.
 */
#include "client/ReqClientNotifyTalkState.h"

#include "JsonRead.h"
#include "VideoTalkPeer/TalkStateDecoder.h"

int32_t CReqClientNotifyTalkState::DecodeResult(const Json::Value& root) {
    if (JsonReadString(JsonMember(root, "method")) != "client.notifyTalkState") return kReqInvalidAnswer;
    return DecodeTalkState(JsonMember(JsonMember(root, "params"), "state"), m_state);
}
