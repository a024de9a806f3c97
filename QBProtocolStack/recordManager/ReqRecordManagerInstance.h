// The recordManager instance pair: "recordManager.factory.instance" answers the instance's
// object id as "result"; "recordManager.destroy" ends the instance in the envelope.
#pragma once

#include "core/ReqFactoryInstance.h"
#include "core/ReqNamedDestroy.h"

class CReqRecordManagerFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqRecordManagerFactoryInstance() : CReqFactoryInstanceBase("recordManager.factory.instance") {}
};

class CReqRecordManagerDestroy : public CReqNamedDestroy {
public:
    CReqRecordManagerDestroy() : CReqNamedDestroy("recordManager.destroy") {}
};
