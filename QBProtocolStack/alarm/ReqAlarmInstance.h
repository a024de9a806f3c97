// The alarm service's instance pair: "alarm.factory.instance" gives the object id that the
// alarm requests address, "alarm.destroy" ends it.
#pragma once

#include "core/ReqFactoryInstance.h"
#include "core/ReqNamedDestroy.h"

class CReqAlarmFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqAlarmFactoryInstance() : CReqFactoryInstanceBase("alarm.factory.instance") {}
};

class CReqAlarmDestroy : public CReqNamedDestroy {
public:
    CReqAlarmDestroy() : CReqNamedDestroy("alarm.destroy") {}
};
