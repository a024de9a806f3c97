// The function module for PTZ control.
#pragma once

#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"

class CPTZFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    virtual void* StartPTZ(CDevice*, int32_t) { return RefuseModuleHandle(kModuleNotBuilt); }
    virtual int32_t ControlPTZ(void*, const void*) { return kModuleNoSuchHandle; }
    // An unknown handle stores its failure and answers -1.
    virtual int32_t StopPTZ(void*) {
        SetSdkLastError(kModuleNoSuchHandle);
        return -1;
    }
};
