/*
 * Builds the attach body from the caller's copied parameters, splitting the code list with
 * SplitEventCodes. It then reads back the subscription id the device answers.
 */
#include "eventManager/ReqEventManagerAttach.h"

#include "eventManager/EventCodeTokens.h"
#include "JsonRead.h"

CReqEventManagerAttach::CReqEventManagerAttach() : CReqBase("eventManager.attach") {
    // Set so the default list carries its size even before SetParams replaces the whole record.
    m_param.codeList.dwSize = sizeof(m_param.codeList);
}

void CReqEventManagerAttach::SetParams(const CReqEnvelope& envelope, const EventAttachParam& param) {
    SetEnvelope(envelope);
    m_param = param;
}

int32_t CReqEventManagerAttach::EncodeParams(Json::Value& root) {
    const std::vector<std::string> codes = SplitEventCodes(m_param.codeList);
    if (codes.empty()) return 0;
    Json::Value& params = root["params"];
    // When proc is 0, object is left out as well, whatever its value.
    if (m_param.proc != 0) {
        params["proc"] = Json::Value(Json::UInt(m_param.proc));
        params["object"] = Json::Value(Json::UInt(m_param.object));
    }
    Json::Value& list = params["codes"];
    // Made an array before the loop, so the codes always go out as a JSON array in list order.
    list = Json::Value(Json::arrayValue);
    for (const std::string& code : codes) list.append(code);
    return 1;
}

int32_t CReqEventManagerAttach::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    m_sid = JsonReadUInt32(JsonMember(JsonMember(root, "params"), "SID"));
    return 0;
}
