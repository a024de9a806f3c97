/*
 * Adds "params"."channel" only for the video input and analysis instance methods, matched ignoring
 * ASCII case; other services get no params.
 */
#include "core/ReqNamedFactoryInstance.h"

#include "core/ReqWordTable.h"

void CReqNamedFactoryInstance::SetParams(const CReqEnvelope& envelope, int32_t channel) {
    SetEnvelope(envelope);
    m_channel = channel;
}

int32_t CReqNamedFactoryInstance::EncodeParams(Json::Value& root) {
    if (EqualsIgnoringAsciiCase(m_method.c_str(), "devVideoInput.factory.instance") ||
        EqualsIgnoringAsciiCase(m_method.c_str(), "devVideoAnalyse.factory.instance")) {
        // m_channel starts at -1, so without SetParams the device is sent channel -1.
        root["params"]["channel"] = Json::Value(Json::Int(m_channel));
    }
    return 1;
}
