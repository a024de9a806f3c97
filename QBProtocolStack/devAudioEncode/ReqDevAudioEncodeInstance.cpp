/*
 * The audio encoder instance request: SetParams keeps the envelope, channel and stream type, and
 * EncodeParams writes the channel number and the stream type as its word.
 */
#include "devAudioEncode/ReqDevAudioEncodeInstance.h"

#include "vocab/ProtocolConverters.h"

void CReqDevAudioEncodeFactoryInstance::SetParams(const CReqEnvelope& envelope, int32_t channel, int32_t streamType) {
    SetEnvelope(envelope);
    m_channel = channel;
    m_streamType = streamType;
}

int32_t CReqDevAudioEncodeFactoryInstance::EncodeParams(Json::Value& root) {
    root["params"]["channel"] = Json::Value(Json::Int(m_channel));
    // The default stream type 0 is sent as "Main".
    root["params"]["stream"] = StreamTypeToString(m_streamType);
    return 1;
}
