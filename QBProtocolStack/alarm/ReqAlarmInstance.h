// The alarm service's instance pair: "alarm.factory.instance" gives the object id that the
// alarm requests address, "alarm.destroy" ends it.
#pragma once

#include "ReqFactoryInstance.h"
#include "ReqNamedDestroy.h"

class CReqAlarmFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqAlarmFactoryInstance() : CReqFactoryInstanceBase("alarm.factory.instance") {}
};

class CReqAlarmDestroy : public CReqNamedDestroy {
public:
    CReqAlarmDestroy() : CReqNamedDestroy("alarm.destroy") {}
};
