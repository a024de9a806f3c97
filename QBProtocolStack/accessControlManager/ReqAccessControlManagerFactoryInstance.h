// "accessControlManager.factory.instance": an instance of the device-wide access-control service.
#pragma once

#include "core/ReqFactoryInstance.h"

class CReqAccessControlManagerFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqAccessControlManagerFactoryInstance() : CReqFactoryInstanceBase("accessControlManager.factory.instance") {}
    void SetParams(const CReqEnvelope& envelope) { SetEnvelope(envelope); }
};
