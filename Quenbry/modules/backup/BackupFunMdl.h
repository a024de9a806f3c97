// The function module for record backup and restore sessions.
#pragma once

#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"

class CBackupFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    virtual void* StartRecordBackupRestore(CDevice*) { return RefuseModuleHandle(kModuleNotBuilt); }
    virtual int32_t StopRecordBackupRestore(void*) { return kModuleNoSuchHandle; }
    virtual int32_t AddRecordBackupRestoreTask(void*, const void*) { return kModuleNoSuchHandle; }
    virtual int32_t RemoveRecordBackupRestoreTask(void*, const void*) { return kModuleNoSuchHandle; }
    virtual int32_t QueryRecordBackupRestoreTask(void*, void*, int32_t*) { return kModuleNoSuchHandle; }
};
