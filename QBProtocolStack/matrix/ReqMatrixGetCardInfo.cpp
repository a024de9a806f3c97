/*
 * Builds and decodes "matrix.getCardInfo". EncodeParams puts the card number under
 * "params"."card". DecodeResult fills a MatrixCardInfo from "params"."info", and the two local
 * helpers turn the device's words for card types and status into numbers. The record is written
 * only after OwnDecoderRule accepts the answer and "info" is present.
 */
#include "matrix/ReqMatrixGetCardInfo.h"

#include <cstring>

#include "JsonRead.h"
#include "JsonString.h"

namespace {

// Sets bit i for each word in "Type" that equals kWords[i]: ["Input","Decode"] gives 1 | 8 = 9.
// Unknown words add nothing, a repeated word sets the same bit again, and a non-array gives 0.
uint32_t CardTypeBits(const Json::Value& types) {
    static const char* const kWords[] = {"Input", "Output", "Encode", "Decode"};
    uint32_t bits = 0;
    if (!types.isArray()) return 0;
    for (const Json::Value& type : types) {
        const std::string word = JsonReadString(type);
        for (uint32_t i = 0; i < 4; ++i)
            if (word == kWords[i]) bits |= 1u << i;
    }
    return bits;
}

// Returns the index of the status word in kWords, so "IPConflict" gives 3. An unknown or empty
// word falls back to 0, the same value as "Normal".
int32_t CardStatus(const std::string& word) {
    static const char* const kWords[] = {"Normal", "NoResponse", "NetAbort", "IPConflict", "Upgrading"};
    for (int32_t i = 0; i < 5; ++i)
        if (word == kWords[i]) return i;
    return 0;
}

}  // namespace

int32_t CReqMatrixGetCardInfo::EncodeParams(Json::Value& root) {
    // Returns 1 so the body is sent; the card number goes out as given, with no range check here.
    root["params"]["card"] = Json::Int(m_card);
    return 1;
}

int32_t CReqMatrixGetCardInfo::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& info = JsonMember(JsonMember(root, "params"), "info");
    if (info.isNull()) return 0;
    m_info.dwSize = sizeof(MatrixCardInfo);
    m_info.nType = CardTypeBits(JsonMember(info, "Type"));
    GetJsonString(JsonMember(info, "Interface"), m_info.szInterface, sizeof m_info.szInterface, true);
    const std::string definition = JsonReadString(JsonMember(info, "Definition"));
    // Any other definition word leaves nDefinition unchanged, which on a fresh request is 0.
    if (definition == "Standard") m_info.nDefinition = 0;
    if (definition == "High") m_info.nDefinition = 1;
    m_info.nVideoInputChannels = JsonReadInt32(JsonMember(info, "VideoInputChannels"));
    m_info.nAudioInputChannels = JsonReadInt32(JsonMember(info, "AudioInputChannels"));
    m_info.nVideoOutputChannels = JsonReadInt32(JsonMember(info, "VideoOutputChannels"));
    m_info.nAudioOutputChannels = JsonReadInt32(JsonMember(info, "AudioOutputChannels"));
    m_info.nVideoEncodeChannels = JsonReadInt32(JsonMember(info, "VideoEncodeChannels"));
    m_info.nAudioEncodeChannels = JsonReadInt32(JsonMember(info, "AudioEncodeChannels"));
    m_info.nVideoDecodeChannels = JsonReadInt32(JsonMember(info, "VideoDecodeChannels"));
    m_info.nAudioDecodeChannels = JsonReadInt32(JsonMember(info, "AudioDecodeChannels"));
    GetJsonString(JsonMember(info, "Address"), m_info.szAddress, sizeof m_info.szAddress, true);
    m_info.nPort = JsonReadInt32(JsonMember(info, "Port"));
    m_info.nStatus = CardStatus(JsonReadString(JsonMember(info, "Status")));
    return 0;
}
