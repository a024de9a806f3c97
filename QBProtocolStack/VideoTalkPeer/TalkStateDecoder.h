// Reads a "state" member of a talk notification into a TalkStateInfo.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>

#include "VideoTalkPeer/TalkStateInfo.h"

// 1 to 7 for the exact words "Inviting" .. "Cancel", 0 for any other text.
int32_t TalkStateToNumber(const std::string& word);

// 0x80000015 for a null state member (the info left as it was), else 0 with the info refilled.
int32_t DecodeTalkState(const Json::Value& state, TalkStateInfo& info);
