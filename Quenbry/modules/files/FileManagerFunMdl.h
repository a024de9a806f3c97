// The function module for remote file upload, download, listing and removal.
#pragma once

#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"

class CFileManagerFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    virtual void* StartUpLoadFile(CDevice*, const void*, void*, int32_t) { return RefuseModuleHandle(kModuleNotBuilt); }
    virtual int32_t StopUpLoadFile(void*, void*) { return kModuleNoSuchHandle; }
    virtual void* StartDownLoadFile(CDevice*, const void*, void*, int32_t) { return RefuseModuleHandle(kModuleNotBuilt); }
    virtual int32_t StopDownLoadFile(void*, void*) { return kModuleNoSuchHandle; }
    virtual int32_t GetFileList(CDevice*, const void*, void*, int32_t) { return kModuleNotBuilt; }
    virtual int32_t RemoveRemoteFiles(CDevice*, const void*, void*, int32_t) { return kModuleNotBuilt; }
    // The file manager's capabilities (device, record, FileManager instance or 0, wait).
    virtual int32_t GetCaps(CDevice*, void*, uint32_t, int32_t) { return kModuleNotBuilt; }
};
