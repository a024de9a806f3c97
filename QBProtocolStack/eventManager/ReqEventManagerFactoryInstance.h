// "eventManager.factory.instance": an event-manager instance, on which events are subscribed.
// The second class is the same request for the capability query.
#pragma once

#include "core/ReqFactoryInstance.h"

class CReqEventManagerFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqEventManagerFactoryInstance() : CReqFactoryInstanceBase("eventManager.factory.instance") {}
};

class CReqEventManagerFactoryInstance2 : public CReqEventManagerFactoryInstance {};
