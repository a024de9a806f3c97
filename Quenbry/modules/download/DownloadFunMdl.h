// The function module for downloading recorded files.
#pragma once

#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"

class CDownloadFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    virtual void* DownloadRecord(CDevice*, const void*, void*) { return RefuseModuleHandle(kModuleNotBuilt); }
    virtual void* DownloadRecordByTime(CDevice*, const void*, void*) { return RefuseModuleHandle(kModuleNotBuilt); }
    virtual int32_t StopDowndloadRecord(void*) { return kModuleNoSuchHandle; }
};
