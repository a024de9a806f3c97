/*
 * Encodes the storage name for the instance request and reads both answers. The factory-instance
 * decode checks the id it reads rather than a true "result". getCollect needs a true "result"
 * before ReadNameCollect fills m_names.
 */
#include "devStorage/ReqDevStorageInstance.h"

#include "JsonRead.h"
#include "core/ReqNameCollect.h"

void CReqDevStorageFactoryInstance::SetParams(const CReqEnvelope& envelope, const char* name) {
    SetEnvelope(envelope);
    m_name = name ? name : "";
}

int32_t CReqDevStorageFactoryInstance::EncodeParams(Json::Value& root) {
    root["params"]["name"] = m_name;
    return 1;
}

int32_t CReqDevStorageFactoryInstance::DecodeResult(const Json::Value& root) {
    const Json::Value& result = JsonMember(root, "result");
    m_objectId = JsonReadUInt32(result);
    if (m_objectId == 0) m_objectId = static_cast<uint32_t>(JsonReadInt32(result));
    return m_objectId != 0 ? 0 : kReqOwnDecoderFailure;
}

int32_t CReqDevStorageFactoryGetCollect::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    ReadNameCollect(root, m_names);
    return 0;
}
