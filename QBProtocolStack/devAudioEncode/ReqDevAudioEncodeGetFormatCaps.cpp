/*
 * Decodes "params"."formats" into AudioEncodeFormat records, one for each array element, in answer
 * order.
 */
#include "devAudioEncode/ReqDevAudioEncodeGetFormatCaps.h"

#include "JsonRead.h"
#include "vocab/ProtocolConverters.h"

int32_t CReqDevAudioEncodeGetFormatCaps::DecodeResult(const Json::Value& root) {
    // Cleared before the result check, so a refused answer leaves the list empty.
    m_formats.clear();
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& list = JsonMember(JsonMember(root, "params"), "formats");
    // A missing or non-array list still counts as success, with no formats.
    if (!list.isArray()) return 0;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& item = JsonElement(list, i);
        AudioEncodeFormat format{};
        // Each record carries its own size in dwSize.
        format.dwSize = sizeof(AudioEncodeFormat);
        int32_t codec = 0;
        // The codec word is turned into a number through the pointer; the record then stores it as
        // unsigned.
        StringToAudioCodec(JsonReadString(JsonMember(item, "Compression")), &codec);
        format.nCompression = static_cast<uint32_t>(codec);
        format.nFrequency = JsonReadInt32(JsonMember(item, "Frequency"));
        format.nDepth = JsonReadInt32(JsonMember(item, "Depth"));
        format.nPacketPeriod = JsonReadInt32(JsonMember(item, "PacketPeriod"));
        m_formats.push_back(format);
    }
    return 0;
}
