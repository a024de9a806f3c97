// The log service's instance pair, and the clearing of the log on an instance: each has no
// parameters of its own.
#pragma once

#include "core/ReqFactoryInstance.h"
#include "core/ReqNamedDestroy.h"

class CReqLogFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqLogFactoryInstance() : CReqFactoryInstanceBase("log.factory.instance") {}
};

class CReqLogDestroy : public CReqNamedDestroy {
public:
    CReqLogDestroy() : CReqNamedDestroy("log.destroy") {}
};

// Empties the device's log.
class CReqLogClear : public CReqNamedDestroy {
public:
    CReqLogClear() : CReqNamedDestroy("log.clear") {}
};
