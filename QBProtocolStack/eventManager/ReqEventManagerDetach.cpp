/*
 * Builds the whole detach body from the copied subscription block. It holds the SID, the split
 * codes, proc when nonzero, and object taken from the block rather than the envelope. The finished
 * tree is handed to FinishBody.
 */
#include "eventManager/ReqEventManagerDetach.h"

#include "eventManager/EventCodeTokens.h"
#include "JsonRead.h"

CReqEventManagerDetach::CReqEventManagerDetach() : CReqSelfBuilt("eventManager.detach") {
    m_param.codeList.dwSize = sizeof(m_param.codeList);
}

void CReqEventManagerDetach::SetParams(const CReqEnvelope& envelope, const EventDetachParam& param) {
    m_param = param;
    m_param.requestId = envelope.requestId;
    SetSelfEnvelope(envelope);
}

std::unique_ptr<char[]> CReqEventManagerDetach::Encode(uint32_t& length) {
    length = 0;
    const std::vector<std::string> codes = SplitEventCodes(m_param.codeList);
    // An empty list sends nothing and leaves length 0.
    if (codes.empty()) return nullptr;
    Json::Value root;
    Json::Value& params = root["params"];
    params["SID"] = Json::Value(Json::UInt(m_param.sid));
    Json::Value& list = params["codes"];
    list = Json::Value(Json::arrayValue);
    for (const std::string& code : codes) list.append(code);
    if (m_param.proc != 0) params["proc"] = Json::Value(Json::UInt(m_param.proc));
    // Object is written unconditionally, so a block with objectId 0 sends "object": 0.
    root["object"] = Json::Value(Json::UInt(m_param.objectId));
    return FinishBody(root, length);
}
