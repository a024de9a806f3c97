/*
 * Builds the talk invitation from the caller's parameter block and reads what comes back. A plain
 * answer is judged by the common result rule. A "client.notifyTalkState" message has its state
 * decoded into m_state by DecodeTalkState.
 */
#include "VideoTalkPeer/ReqVideoTalkPeerInvite.h"

#include <cstring>
#include <string>

#include "JsonRead.h"
#include "TextConvert.h"
#include "VideoTalkPeer/TalkStateDecoder.h"
#include "vocab/ProtocolConverters.h"

namespace {
const char* const kVideoCodecs[] = {"MPEG4", "MPEG2", "MPEG1", "MJPG", "H.263", "H.264", "H.265", "SVAC"};
}

int32_t CReqVideoTalkPeerInvite::EncodeParams(Json::Value& root) {
    Json::Value& params = root["params"];
    params["Number"] = std::to_string(m_param.number);
    Json::Value& talkback = params["Talkback"];
    talkback["Pack"] = "RTP";
    talkback["Protocol"] = "UDP";
    // Only talkType 1 selects broadcast; 0, 2 or any other value sends "Talk".
    talkback["Type"] = m_param.talkType == 1 ? "Broadcast" : "Talk";

    Json::Value audioFormat;
    audioFormat["Compression"] = AudioCodecToString(static_cast<uint32_t>(m_param.audioCodec));
    audioFormat["Frequency"] = Json::Value(Json::Int(m_param.audioFrequency));
    audioFormat["Depth"] = Json::Value(Json::Int(m_param.audioDepth));
    audioFormat["PacketPeriod"] = Json::Value(Json::Int(m_param.audioPacketPeriod));
    talkback["Audio"]["Format"][0] = audioFormat;
    talkback["Audio"]["AudioPort"] = Json::Value(Json::Int(m_param.audioPort));

    Json::Value videoFormat;
    // The codec number indexes kVideoCodecs: 5 gives "H.264".
    videoFormat["Compression"] = EnumIndexToString(m_param.videoCodec, kVideoCodecs, false);
    videoFormat["Frequency"] = Json::Value(Json::Int(m_param.videoFrequency));
    talkback["Video"]["Format"][0] = videoFormat;
    // The video port is always the one after the audio port: audio 5000 puts video on 5001.
    talkback["Video"]["VideoPort"] = Json::Value(Json::Int(m_param.audioPort + 1));

    // strnlen stops at the buffer's end, so a 48-byte address without a terminator is still read
    // as 48 characters.
    const size_t addrLength = strnlen(m_param.mediaAddr, sizeof(m_param.mediaAddr));
    talkback["MediaAddr"] = AnsiToUtf8String(std::string(m_param.mediaAddr, addrLength));
    return 1;
}

int32_t CReqVideoTalkPeerInvite::DecodeResult(const Json::Value& root) {
    const std::string method = JsonReadString(JsonMember(root, "method"));
    if (!method.empty()) {
        if (method != "client.notifyTalkState") return kReqOwnDecoderFailure;
        return DecodeTalkState(JsonMember(JsonMember(root, "params"), "state"), m_state);
    }
    return OwnDecoderRule(root);
}
