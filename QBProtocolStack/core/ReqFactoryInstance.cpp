/*
 * The id is stored even when it is zero, replacing any earlier object id.
 */
#include "core/ReqFactoryInstance.h"

#include "JsonRead.h"

int32_t CReqFactoryInstanceBase::DecodeResult(const Json::Value& root) {
    m_objectId = JsonReadUInt32(JsonMember(root, "result"));
    return m_objectId != 0 ? 0 : kReqOwnDecoderFailure;
}
