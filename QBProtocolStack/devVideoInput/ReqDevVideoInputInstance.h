// The devVideoInput instance pair: an instance is made for one channel ("params"."channel")
// and its "result" is the instance's object id; "devVideoInput.destroy" ends it.
#pragma once

#include "core/ReqFactoryInstance.h"
#include "core/ReqNamedDestroy.h"

class CReqDevVideoInputFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqDevVideoInputFactoryInstance() : CReqFactoryInstanceBase("devVideoInput.factory.instance") {}
    void SetParams(const CReqEnvelope& envelope, int32_t channel) {
        SetEnvelope(envelope);
        m_channel = channel;
    }
    int32_t EncodeParams(Json::Value& root) override {
        root["params"]["channel"] = Json::Value(Json::Int(m_channel));
        return 1;
    }

private:
    int32_t m_channel = 0;
};

class CReqDevVideoInputDestroy : public CReqNamedDestroy {
public:
    CReqDevVideoInputDestroy() : CReqNamedDestroy("devVideoInput.destroy") {}
};
