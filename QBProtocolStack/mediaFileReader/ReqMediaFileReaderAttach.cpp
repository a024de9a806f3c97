/*
 * Asks for a media connection with "connFlag" true. Once OwnDecoderRule accepts the answer, the
 * request keeps the returned "port" and "authInfo" text.
 */
#include "mediaFileReader/ReqMediaFileReaderAttach.h"

#include "JsonRead.h"

int32_t CReqMediaFileReaderAttach::EncodeParams(Json::Value& root) {
    root["params"]["connFlag"] = true;
    return 1;
}

int32_t CReqMediaFileReaderAttach::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& params = JsonMember(root, "params");
    m_port = JsonReadInt32(JsonMember(params, "port"));
    m_authInfo = JsonReadString(JsonMember(params, "authInfo"));
    return 0;
}
