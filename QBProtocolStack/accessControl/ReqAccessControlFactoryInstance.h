// "accessControl.factory.instance": an instance of the door service for one door channel.
#pragma once

#include "core/ReqFactoryInstance.h"

class CReqAccessControlFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqAccessControlFactoryInstance() : CReqFactoryInstanceBase("accessControl.factory.instance") {}
    void SetParams(const CReqEnvelope& envelope, int32_t channel);
    int32_t EncodeParams(Json::Value& root) override;

private:
    int32_t m_channel = -1;
};
