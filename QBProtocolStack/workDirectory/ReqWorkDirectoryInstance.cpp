/*
 * Keeps the name pointer as given and writes it to "params"."name"; EncodeParams returns 1 only
 * when it wrote a name.
 */
#include "workDirectory/ReqWorkDirectoryInstance.h"

void CReqWorkDirectoryFactoryInstance::SetParams(const CReqEnvelope& envelope, const char* name) {
    SetEnvelope(envelope);
    m_name = name;
}

int32_t CReqWorkDirectoryFactoryInstance::EncodeParams(Json::Value& root) {
    if (!m_name) return 0;
    root["params"]["name"] = m_name;
    return 1;
}
