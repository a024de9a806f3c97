#include "core/ReqGeneric.h"

#include "JsonRead.h"

CReqGeneric::CReqGeneric(const std::string& method) : CReqBase(method.c_str()) {}

int32_t CReqGeneric::EncodeParams(Json::Value& root) {
    root["params"] = m_params;
    return 1;
}

int32_t CReqGeneric::DecodeResult(const Json::Value& root) {
    // Kept even when "result" is false: the caller may want the device's reasons.
    m_result = JsonMember(root, "params");
    return BaseAnswerRule(root);
}
