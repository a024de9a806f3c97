/*
 * Turns the "state" member of a talk notification into a TalkStateInfo. The state word becomes a
 * number, and the listed numbers are converted into fixed buffers. The ports and media address are
 * read only for an answered call.
 */
#include "VideoTalkPeer/TalkStateDecoder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "JsonRead.h"
#include "TextConvert.h"
#include "core/ReqBase.h"

int32_t TalkStateToNumber(const std::string& word) {
    static const std::array<std::string, 7> kWords = {"Inviting", "Ringing", "Answer", "Refuse",
                                                      "Hangup",   "Busying", "Cancel"};
    for (size_t i = 0; i < kWords.size(); ++i)
        if (word == kWords[i]) return static_cast<int32_t>(i + 1);
    return TALK_STATE_UNKNOWN;
}

int32_t DecodeTalkState(const Json::Value& state, TalkStateInfo& info) {
    if (state.isNull()) return kReqInvalidAnswer;
    // Cleared first so that numbers, ports or an address from an earlier state never remain.
    std::memset(&info, 0, sizeof(info));
    info.state = TalkStateToNumber(JsonReadString(JsonMember(state, "State")));
    const Json::Value& numbers = JsonMember(state, "Numbers");
    if (numbers.isArray()) {
        // Capped at kTalkMaxNumbers: 200 listed numbers fill 128 entries.
        info.numberCount = std::min<uint32_t>(numbers.size(), kTalkMaxNumbers);
        for (uint32_t i = 0; i < info.numberCount; ++i)
            Utf8StringToAnsiBuffer(JsonReadString(JsonElement(numbers, i)), info.numbers[i],
                                   static_cast<int32_t>(sizeof(info.numbers[i])));
    }
    if (info.state == TALK_STATE_ANSWER) {
        const Json::Value& talkback = JsonMember(state, "Talkback");
        info.audioPort = JsonReadInt32(JsonMember(JsonMember(talkback, "Audio"), "AudioPort"));
        info.videoPort = JsonReadInt32(JsonMember(JsonMember(talkback, "Video"), "VideoPort"));
        Utf8StringToAnsiBuffer(JsonReadString(JsonMember(talkback, "MediaAddr")), info.mediaAddr,
                               static_cast<int32_t>(sizeof(info.mediaAddr)));
    }
    return 0;
}
