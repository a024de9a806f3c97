#include "magicBox/ReqMagicBoxGetMemoryInfo.h"

#include "JsonRead.h"

int32_t CReqMagicBoxGetMemoryInfo::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& params = JsonMember(root, "params");
    m_info.dwSize = sizeof(MemoryInfo);
    // Devices write the sizes as whole or real numbers; a negative or too large one reads as 0.
    m_info.nTotal = JsonReadUInt64(JsonMember(params, "total"));
    m_info.nFree = JsonReadUInt64(JsonMember(params, "free"));
    return 0;
}
