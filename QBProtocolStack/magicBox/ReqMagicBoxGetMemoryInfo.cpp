#include "magicBox/ReqMagicBoxGetMemoryInfo.h"

#include "JsonRead.h"

namespace {

// Numbers come as doubles; out of range or negative reads as 0.
uint64_t Bytes(const Json::Value& value) {
    const double number = JsonReadDouble(value);
    return number > 0 && number < 18446744073709551616.0 ? static_cast<uint64_t>(number) : 0;
}

}  // namespace

int32_t CReqMagicBoxGetMemoryInfo::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& params = JsonMember(root, "params");
    m_total = Bytes(JsonMember(params, "total"));
    m_free = Bytes(JsonMember(params, "free"));
    return 0;
}
