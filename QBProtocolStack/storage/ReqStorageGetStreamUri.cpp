/*
 * Reads params.uri from a "storage.getStreamUri" answer whose "result" is true.
 */
#include "storage/ReqStorageGetStreamUri.h"

#include "JsonRead.h"

int32_t CReqStorageGetStreamUri::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    m_uri = JsonReadString(JsonMember(JsonMember(root, "params"), "uri"));
    return 0;
}
