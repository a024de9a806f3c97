// "ptz.factory.instance": opens the PTZ of one channel; the answer's "result" is the instance.
#pragma once

#include "ptz/ReqPtzBase.h"

class CReqPtzFactoryInstance : public CReqPtzBase {
public:
    CReqPtzFactoryInstance() : CReqPtzBase("ptz.factory.instance") {}
    CReqPtzFactoryInstance(uint32_t requestId, uint32_t sessionId, int32_t channel);
    void SetParams(uint32_t sessionId, uint32_t requestId, int32_t channel);

    // "result" as an unsigned number becomes the object id: not 0 gives 0, 0 gives QB_ERROR_INVALID_ANSWER.
    int32_t DecodeResult(const Json::Value& root) override;

protected:
    void WriteObject(Json::Value&) const override {}
    bool WriteParams(Json::Value& params) const override;

private:
    int32_t m_channel = 0;
};
