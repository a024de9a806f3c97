// The function module for device-log queries.
#pragma once

#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"

class CLogFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    // (device, condition record, unused, service object or 0, wait)
    virtual void* QueryLog(CDevice*, const void*, void*, uint32_t, int32_t) { return RefuseModuleHandle(kModuleNotBuilt); }
    virtual int32_t GetNextLog(void*, int32_t*, void*, int32_t) { return kModuleNoSuchHandle; }
    virtual int32_t QueryLogCount(void*, void*, int32_t*, int32_t) { return kModuleNoSuchHandle; }
    virtual int32_t StopQueryLog(void*, int32_t) { return kModuleNoSuchHandle; }
    // "log.clear": the device's whole log.
    virtual int32_t ClearLog(CDevice*, int32_t) { return kModuleNotBuilt; }
};
