/*
 * Two decoders of "params"."method": the first appends to its list and insists on an array, the
 * second clears its list first and takes any container.
 */
#include "core/ReqNamedListMethod.h"

#include "JsonRead.h"

namespace {

void AppendNames(const Json::Value& list, std::vector<std::string>& names) {
    // Null, missing and scalar values count as zero names.
    const uint32_t count = (list.isArray() || list.isObject()) ? list.size() : 0;
    for (uint32_t i = 0; i < count; ++i) names.push_back(JsonReadString(JsonElement(list, i)));
}

}  // namespace

int32_t CReqNamedListMethod::DecodeResult(const Json::Value& root) {
    // On refusal nothing is cleared, so names from earlier answers stay.
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& list = JsonMember(JsonMember(root, "params"), "method");
    if (!list.isArray()) return kReqOwnDecoderFailure;
    AppendNames(list, m_methods);
    return 0;
}

int32_t CReqNamedListMethod2::DecodeResult(const Json::Value& root) {
    m_methods.clear();
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    // Taken without a type test: an object of n members counts as n names, all empty.
    AppendNames(JsonMember(JsonMember(root, "params"), "method"), m_methods);
    return 0;
}
