/*
 * Builds the speak requests and reads their answers. GetCaps turns "caps"."SupportedAudioFormat"
 * into SpeakCaps, up to 16 formats of up to 32 properties each. StartPlay keeps a path cut to fit
 * its field and the device's Status text. UpdateFiles writes up to 32 file items as "info"
 * entries. Each SetParams stores the envelope and arguments that EncodeParams reads later.
 */
#include "speak/ReqSpeak.h"

#include <algorithm>
#include <cstring>

#include "JsonRead.h"
#include "JsonString.h"
#include "Utf8Cut.h"
#include "core/RecordText.h"
#include "vocab/ProtocolConverters.h"

namespace {

// Upper bounds on the entries read or written; anything beyond them is dropped.
constexpr uint32_t kMaxFormats = 16;
constexpr uint32_t kMaxProperties = 32;
constexpr uint32_t kMaxFiles = 32;

// Any other action number gives the empty text, sent as "Action": "".
const char* SpeakFileActionToString(int32_t action) {
    switch (action) {
    case 0: return "Update";
    case 1: return "Add";
    case 2: return "Del";
    default: return "";
    }
}

}  // namespace

int32_t CReqSpeakGetCaps::DecodeResult(const Json::Value& root) {
    // A refused answer returns before m_caps is touched, so the previous caps remain.
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& caps = JsonMember(JsonMember(root, "params"), "caps");
    // No "caps" returns success without changing m_caps.
    if (caps.isNull()) return 0;
    // The reset ensures fewer formats than a previous answer leave no stale entries.
    m_caps = SpeakCaps{};
    m_caps.dwSize = sizeof m_caps;
    const Json::Value& formats = JsonMember(caps, "SupportedAudioFormat");
    const uint32_t count = formats.isArray() ? std::min(formats.size(), kMaxFormats) : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const Json::Value& format = JsonElement(formats, i);
        SpeakAudioFormat& out = m_caps.stuFormats[i];
        out.dwSize = sizeof out;
        const Json::Value& codec = JsonMember(format, "Format");
        // Without "Format", nCodec keeps the zero from the reset.
        if (!codec.isNull()) StringToAudioCodec(JsonReadString(codec), &out.nCodec);
        const Json::Value& properties = JsonMember(format, "Property");
        // More than the record holds: the first 32 are kept and counted.
        const uint32_t listed = properties.isArray() ? std::min(properties.size(), kMaxProperties) : 0;
        for (uint32_t j = 0; j < listed; ++j) {
            const Json::Value& property = JsonElement(properties, j);
            SpeakAudioProperty& p = out.stuProperties[j];
            p.dwSize = sizeof p;
            p.nBitRate = JsonReadInt32(JsonMember(property, "BitRate"));
            p.nSampleBit = JsonReadInt32(JsonMember(property, "SampleBit"));
            p.nSampleRate = JsonReadInt32(JsonMember(property, "SampleRate"));
        }
        // For example, 40 properties give 32 entries read and an nPropertyCount of 32.
        out.nPropertyCount = static_cast<int32_t>(listed);
    }
    m_caps.nCount = static_cast<int32_t>(count);
    return 0;
}

void CReqSpeakStartPlay::SetParams(const CReqEnvelope& envelope, const char* path) {
    SetEnvelope(envelope);
    // The buffer is zeroed and at most sizeof m_path - 1 bytes are copied, so the stored path
    // always ends with a terminator.
    std::memset(m_path, 0, sizeof m_path);
    // A path too long for the device's field loses its end, never half a character.
    if (path) std::memcpy(m_path, path, Utf8CutLength(path, strnlen(path, sizeof m_path), sizeof m_path - 1));
}

int32_t CReqSpeakStartPlay::EncodeParams(Json::Value& root) {
    root["params"]["path"] = m_path;
    return 1;
}

int32_t CReqSpeakStartPlay::DecodeResult(const Json::Value& root) {
    const Json::Value& status = JsonMember(JsonMember(root, "params"), "Status");
    if (!status.isNull()) GetJsonAnsiString(status, m_status, sizeof m_status);
    return OwnDecoderRule(root);
}

void CReqSpeakUpdateFiles::SetParams(const CReqEnvelope& envelope, const SpeakFileList& list) {
    SetEnvelope(envelope);
    m_list = list;
}

int32_t CReqSpeakUpdateFiles::EncodeParams(Json::Value& root) {
    // With a count of 0 the loop never runs and no "params" member is written at all.
    const uint32_t count = std::min(m_list.nCount, kMaxFiles);
    for (uint32_t i = 0; i < count; ++i) {
        const SpeakFileItem& item = m_list.stuItems[i];
        Json::Value element(Json::objectValue);
        SetJsonString(element["Path"], FixedText(item.szPath).c_str(), true);
        element["Action"] = SpeakFileActionToString(item.nAction);
        // Only exactly 1 counts as saving; any other nonzero value is sent as false.
        element["SaveFlag"] = item.bSave == 1;
        root["params"]["info"].append(element);
    }
    return 1;
}
