// The devAudioEncode instance pair: an instance is made for one channel and stream ("stream"
// as its word: -1 "Auto", 1 to 3 "Extra1" to "Extra3", anything else "Main"), and its "result"
// is the instance's object id; "devAudioEncode.destroy" ends it.
#pragma once

#include "core/ReqFactoryInstance.h"
#include "core/ReqNamedDestroy.h"

class CReqDevAudioEncodeFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqDevAudioEncodeFactoryInstance() : CReqFactoryInstanceBase("devAudioEncode.factory.instance") {}
    void SetParams(const CReqEnvelope& envelope, int32_t channel, int32_t streamType);
    int32_t EncodeParams(Json::Value& root) override;

private:
    int32_t m_channel = 0;
    int32_t m_streamType = 0;
};

class CReqDevAudioEncodeDestroy : public CReqNamedDestroy {
public:
    CReqDevAudioEncodeDestroy() : CReqNamedDestroy("devAudioEncode.destroy") {}
};
