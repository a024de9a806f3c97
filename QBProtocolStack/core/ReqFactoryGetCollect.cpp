/*
 * A "result" that is not true gives -1 and leaves the count as it was; otherwise the count is read
 * from "params"."channels".
 */
#include "core/ReqFactoryGetCollect.h"

#include "JsonRead.h"

int32_t CReqFactoryGetCollectBase::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    m_channels = JsonReadInt32(JsonMember(JsonMember(root, "params"), "channels"));
    return 0;
}
