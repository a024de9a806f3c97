// The wireless service's instance pair: "LowRateWPAN.factory.instance" gives the object id the
// other requests address, "LowRateWPAN.destroy" ends it.
#pragma once

#include "core/ReqFactoryInstance.h"
#include "core/ReqNamedDestroy.h"

class CReqLowRateWPANFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqLowRateWPANFactoryInstance() : CReqFactoryInstanceBase("LowRateWPAN.factory.instance") {}
};

class CReqLowRateWPANDestroy : public CReqNamedDestroy {
public:
    CReqLowRateWPANDestroy() : CReqNamedDestroy("LowRateWPAN.destroy") {}
};
