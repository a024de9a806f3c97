// The function module for access-record search, anti-passback clearing and card insertion.
#pragma once

#include "FunMdlBase.h"
#include "ModuleDefaults.h"

// Each virtual default ignores its arguments and returns a fixed code.
class CAccessFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    // The search gives no handle, through RefuseModuleHandle with kModuleNotBuilt, so the handle
    // calls below can only answer kModuleNoSuchHandle.
    virtual void* FindRecordSet(CDevice*, const void*, void*, int32_t) { return RefuseModuleHandle(kModuleNotBuilt); }
    virtual int32_t FindNextRecordSet(void*, int32_t*, void*, int32_t) { return kModuleNoSuchHandle; }
    virtual int32_t QueryRecordSetSize(void*, void*, int32_t*, int32_t) { return kModuleNoSuchHandle; }
    virtual int32_t FindCloseRecordSet(void*) { return kModuleNoSuchHandle; }
    virtual int32_t ClearRepeatEnter(CDevice*, const void*, int32_t) { return kModuleNotBuilt; }
    virtual int32_t InsertAccessControlCards(CDevice*, int32_t, const void*, int32_t*, int32_t) { return kModuleNotBuilt; }
};
