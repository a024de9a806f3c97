// The "userManager" service instance: made per call when the host gives none, and released
// afterwards.
#pragma once

#include "core/ReqNamedDestroy.h"
#include "core/ReqNamedFactoryInstance.h"

class CReqUserManagerFactoryInstance : public CReqNamedFactoryInstance {
public:
    CReqUserManagerFactoryInstance() : CReqNamedFactoryInstance("userManager.factory.instance") {}
};

class CReqUserManagerDestroy : public CReqNamedDestroy {
public:
    CReqUserManagerDestroy() : CReqNamedDestroy("userManager.destroy") {}
};
