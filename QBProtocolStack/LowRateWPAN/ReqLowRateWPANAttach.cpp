/*
 * Decodes both the answer to the attach request and the notifications that follow it into one
 * object. An answer carrying "result" and a "params"."SID" sets the subscription id. A
 * "client.notifyLowRateWPAN" message fills the error and the device record. SetParams keeps the
 * caller's record, but none of it is sent.
 */
#include "LowRateWPAN/ReqLowRateWPANAttach.h"

#include "JsonRead.h"
#include "JsonString.h"
#include "LowRateWPAN/LowRateWPANWords.h"
#include "core/ReqWordTable.h"

CReqLowRateWPANAttach::CReqLowRateWPANAttach() : CReqBase("LowRateWPAN.attach") {
    m_info.dwSize = sizeof m_info;
}

void CReqLowRateWPANAttach::SetParams(const CReqEnvelope& envelope, const LowRateWPANAttachParam& param) {
    SetEnvelope(envelope);
    m_param = param;
}

int32_t CReqLowRateWPANAttach::DecodeResult(const Json::Value& root) {
    const Json::Value& result = JsonMember(root, "result");
    const Json::Value& sid = JsonMember(JsonMember(root, "params"), "SID");
    // Both members must be present for the message to count as the attach answer; otherwise it is
    // tried as a notification.
    if (!result.isNull() && !sid.isNull()) {
        if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
        m_sid = JsonReadInt32(sid);
        return 0;
    }
    const Json::Value& method = JsonMember(root, "method");
    // The method name is compared without regard to ASCII case; any other method, or none at all,
    // is a decoder failure.
    if (!method.isString() || !EqualsIgnoringAsciiCase(JsonReadString(method).c_str(), "client.notifyLowRateWPAN"))
        return kReqOwnDecoderFailure;
    return DecodeNotification(root);
}

int32_t CReqLowRateWPANAttach::DecodeNotification(const Json::Value& root) {
    const Json::Value& params = JsonMember(root, "params");
    const Json::Value& error = JsonMember(params, "error");
    if (error.isNull()) {
        m_error = WPAN_NOTIFY_NO_ERROR;
    } else {
        const std::string word = JsonReadString(error);
        if (EqualsIgnoringAsciiCase(word.c_str(), "AlreadyExist")) m_error = WPAN_NOTIFY_ALREADY_EXIST;
        // An error word other than these two leaves m_error at its previous value.
        if (EqualsIgnoringAsciiCase(word.c_str(), "Other")) m_error = WPAN_NOTIFY_OTHER;
    }
    const Json::Value& element = JsonElement(JsonMember(params, "info"), 0);
    if (element.isNull()) return 0;
    // Only what the notification carries; name, channel and mode are not part of it.
    auto member = [&element](const char* key) -> const Json::Value& { return JsonMember(element, key); };
    if (!member("ID").isNull()) m_info.nID = JsonReadUInt32(member("ID"));
    // ID must be read before IDH: assigning the 32-bit ID clears the high half, and this line
    // keeps the low half. For ID 5 and IDH 2, nID becomes 0x200000005.
    if (!member("IDH").isNull())
        m_info.nID = (m_info.nID & 0xFFFFFFFFu) | (uint64_t{JsonReadUInt32(member("IDH"))} << 32);
    if (!member("Type").isNull())
        m_info.nType = StringToEnumIndexNoCase(JsonReadString(member("Type")).c_str(), wpan_words::kDeviceTypes);
    if (!member("User").isNull()) GetJsonString(member("User"), m_info.szUser, sizeof m_info.szUser, true);
    if (!member("Enable").isNull()) m_info.bEnable = JsonReadBool(member("Enable")) ? 1 : 0;
    if (!member("SN").isNull()) GetJsonString(member("SN"), m_info.szSN, sizeof m_info.szSN, true);
    if (!member("SenseMethod").isNull())
        m_info.nSenseMethod =
            StringToEnumIndex(JsonReadString(member("SenseMethod")).c_str(), wpan_words::kSenseMethods);
    return 0;
}
