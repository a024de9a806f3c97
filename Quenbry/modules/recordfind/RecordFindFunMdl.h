// The function module for recorded-file search.
#pragma once

#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"

class CRecordFindFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    virtual void* FindRecord(CDevice*, const void*) { return RefuseModuleHandle(kModuleNotBuilt); }
    // The number of entries, or a negative code.
    virtual int32_t FindNextRecord(void*, int32_t, void*) { return kModuleNoSuchHandle; }
    virtual int32_t CloseFindRecord(void*) { return kModuleNoSuchHandle; }
};
