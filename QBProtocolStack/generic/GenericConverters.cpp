/*
 * Encoders and decoders for generic requests. Enum-like fields travel as words, and each word
 * table keeps an empty text at position 0 so the listed words sit from position 1. Channel and
 * state lists are capped at the sizes of the host arrays they read or fill. Encoders add members
 * to the given params object, and decoders read members of the answer's params.
 */
#include "generic/GenericConverters.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "JsonRead.h"
#include "JsonString.h"
#include "core/ReqBase.h"
#include "core/ReqWordTable.h"

namespace {

constexpr const char* kLockStatusWords[] = {"", "Open", "Close", "Abnormal", "Unknown"};
constexpr const char* kLinkStateWords[] = {"", "OnLine", "OffLine"};
constexpr const char* kDefenceArmModeWords[] = {"", "Arming", "Disarming"};
constexpr const char* kSubsystemArmModeWords[] = {"",          "active",       "inactive",  "undistributed",
                                                  "AllArming", "AllDisarming", "PartArming"};
constexpr const char* kPowerSwitchWords[] = {"", "On", "Off", "Fault"};
constexpr const char* kNotifyStatusWords[] = {"", "Start", "Stop", "Pulse"};
constexpr const char* kDeliveryModeWords[] = {"", "Repeat", "Once"};
constexpr const char* kDeliveryFileTypeWords[] = {"", "Video", "Image"};
constexpr const char* kTalkActionWords[] = {"", "Invite"};
// The event code the host's notification is sent under.
constexpr const char* kNotifyEventCode = "ClientNotify";

// Writes the first min(count, limit) channels as the "channel" array: a count of 40 with limit 32
// sends 32 channels, and a count of 0 or less writes nothing, leaving params as it was.
void WriteChannels(Json::Value& params, int32_t count, const int32_t* channels, int32_t limit) {
    const int32_t n = std::min(count, limit);
    for (int32_t i = 0; i < n; ++i) params["channel"][i] = Json::Int(channels[i]);
}

// Fills one mode number per "State" word, at most 128. Each word is read into a zeroed 64-byte
// buffer and matched without regard to case. A missing or non-array "State" gives a count of 0.
template <size_t N>
void DecodeStateWords(const Json::Value& result, QB_ArmModeList& output, const char* const (&table)[N]) {
    const Json::Value& states = JsonMember(result, "State");
    const uint32_t n = states.isArray() ? std::min<uint32_t>(states.size(), 128) : 0;
    output.nCount = static_cast<int32_t>(n);
    for (uint32_t i = 0; i < n; ++i) {
        char word[64] = {};
        GetJsonString(JsonElement(states, i), word, sizeof word, true);
        output.nModes[i] = StringToEnumIndexNoCase(word, table);
    }
}

// Formats the six numbers in the order year, month, day, hour, minute, second, as "YYYY-MM-DD
// hh:mm:ss" with zero padding.
std::string TimeText(const int32_t (&t)[6]) {
    char text[256];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t[0], t[1], t[2], t[3], t[4], t[5]);
    return text;
}

}  // namespace

// The inspection call has no parameters and no answer fields, so both sides succeed without
// touching anything.
bool EncodeRPCTestAutoInspectionParams(const void*, Json::Value&) { return true; }
bool DecodeRPCTestAutoInspectionResult(const Json::Value&, void*) { return true; }

bool EncodeAccessControlGetLockStatusParams(const QB_CapsuleChannelQuery& input, Json::Value& params) {
    params["channel"] = Json::Int(input.nChannel);
    return true;
}

bool DecodeAccessControlGetLockStatusResult(const Json::Value& result, QB_CapsuleLockState& output) {
    // Both words are matched with their case, unlike the arm-mode states.
    output.nStatus = StringToEnumIndex(JsonReadString(JsonMember(result, "status")).c_str(), kLockStatusWords);
    output.nLinkState = StringToEnumIndex(JsonReadString(JsonMember(result, "linkState")).c_str(), kLinkStateWords);
    return true;
}

bool EncodeAccessControlGetHumanNumParams(const QB_CapsuleChannelQuery& input, Json::Value& params) {
    params["channel"] = Json::Int(input.nChannel);
    return true;
}

bool DecodeAccessControlGetHumanNumResult(const Json::Value& result, QB_CapsuleHumanCount& output) {
    output.nCount = JsonReadUInt32(JsonMember(result, "humanNum"));
    return true;
}

bool EncodeRemoteUpgraderSelectLockParams(const QB_LockUpgradeSelection& input, Json::Value& params) {
    WriteChannels(params, input.nCount, input.nChannels, 32);
    return true;
}

bool EncodeAlarmGetDefenceArmModeParams(const QB_DefenceArmModeQuery& input, Json::Value& params) {
    WriteChannels(params, input.nCount, input.nChannels, 128);
    return true;
}

bool DecodeAlarmGetDefenceArmModeResult(const Json::Value& result, QB_ArmModeList& output) {
    DecodeStateWords(result, output, kDefenceArmModeWords);
    return true;
}

bool DecodeAlarmGetSubSystemResult(const Json::Value& result, QB_ArmModeList& output) {
    DecodeStateWords(result, output, kSubsystemArmModeWords);
    return true;
}

bool DecodeRedundantPowerGetStateResult(const Json::Value& result, QB_RedundantPowerStateList& output) {
    const Json::Value& states = JsonMember(result, "state");
    if (!states.isArray()) return false;
    // At most 16 supplies are read. An element without "Switch" gets 0, the position of the empty
    // text in the table.
    const uint32_t n = std::min<uint32_t>(states.size(), 16);
    output.nCount = static_cast<int32_t>(n);
    for (uint32_t i = 0; i < n; ++i) {
        const Json::Value& power = JsonMember(JsonElement(states, i), "Switch");
        output.nStates[i] = power.isNull() ? 0 : StringToEnumIndex(JsonReadString(power).c_str(), kPowerSwitchWords);
    }
    return true;
}

bool EncodeEventManagerNotifyParams(const QB_DeviceNotifyParam& input, Json::Value& params) {
    // Everything but the status is fixed: a pulse under the client notification code, with index 0
    // and a null data member.
    params["code"] = kNotifyEventCode;
    params["action"] = "Pulse";
    params["index"] = 0;
    params["data"] = Json::Value();
    params["info"]["Status"] = EnumIndexToString(input.nStatus, kNotifyStatusWords, true);
    return true;
}

bool EncodeVideoOutputDeliveryFileParams(const QB_DeliveryFileParam& input, Json::Value& params) {
    params["Port"] = Json::Int(input.nPort);
    params["StartTime"] = TimeText(input.nStartTime);
    params["EndTime"] = TimeText(input.nEndTime);
    params["Mode"] = EnumIndexToString(input.nMode, kDeliveryModeWords, true);
    // FileList is set to an empty array first, so it is sent even when there are no files.
    Json::Value& files = params["FileList"] = Json::Value(Json::arrayValue);
    // More than 128 files are cut to 128.
    const uint32_t n = input.nCount == 0 ? 0 : (input.nCount < 128 ? input.nCount : 128);
    for (uint32_t i = 0; i < n; ++i) {
        const QB_DeliveryFileEntry& file = input.stuFiles[i];
        Json::Value entry;
        entry["FileType"] = EnumIndexToString(file.nType, kDeliveryFileTypeWords, true);
        // The URL runs up to its first zero but never past the field's last-but-one byte, so a
        // field without a terminator still yields a bounded text.
        entry["URL"] = std::string(file.szURL, strnlen(file.szURL, sizeof file.szURL - 1));
        entry["PlayCount"] = Json::Int(file.nNumber);
        files.append(entry);
    }
    return true;
}

// Takes params first and input second, the reverse of the other encoders here.
bool EncodeVideoTalkPeerRemoteTalkControlParams(Json::Value& params, const QB_TalkControlParam& input) {
    params["action"] = EnumIndexToString(input.nAction, kTalkActionWords, true);
    return true;
}
