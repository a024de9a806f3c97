/*
 * Notifications come from the device. Encode gives nothing, and both decoders compare the packet's
 * "method" with the class's name (letter case counts) before handing it, with any binary part, to
 * the subclass.
 */
#include "core/ReqNotification.h"

#include "JsonRead.h"

std::unique_ptr<char[]> CReqNotification::Encode(uint32_t& length) {
    length = 0;
    return nullptr;
}

bool CReqNotification::IsOwnMethod(const Json::Value& root) const {
    const Json::Value& method = JsonMember(root, "method");
    // A method that is not a string, a number for instance, never matches.
    return method.isString() && JsonReadString(method) == m_method;
}

int32_t CReqNotification::DecodeResult(const Json::Value& root) {
    return IsOwnMethod(root) ? DecodeNotification(root, nullptr, 0) : kReqInvalidAnswer;
}

int32_t CReqNotification::DecodeResultEx(const Json::Value& root, const char* data, uint32_t length) {
    return IsOwnMethod(root) ? DecodeNotification(root, data, length) : kReqInvalidAnswer;
}
