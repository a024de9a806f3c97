// The netApp instance pair: "netApp.factory.instance" answers the instance's object id as
// "result"; "netApp.destroy" ends the instance in the envelope.
#pragma once

#include "core/ReqFactoryInstance.h"
#include "core/ReqNamedDestroy.h"

class CReqNetAppFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqNetAppFactoryInstance() : CReqFactoryInstanceBase("netApp.factory.instance") {}
};

class CReqNetAppDestroy : public CReqNamedDestroy {
public:
    CReqNetAppDestroy() : CReqNamedDestroy("netApp.destroy") {}
};
