// The function module for files in the device's own file store: whole-file upload and download
// (each one request, complete before the start returns; the transfer handle only keeps the
// device's file-manager instance until it is stopped), directory listing, removal, and the
// file manager's capabilities for the system-information query.
#pragma once

#include <cstdint>

#include "core/FunMdlBase.h"
#include "core/ModuleHandleList.h"

class CReqBase;

// One transfer; its address is the transfer handle.
struct FileTransfer {
    CDevice* device = nullptr;  // first, as every handle record
    uint32_t instanceId = 0;
    int64_t fileLength = 0;
};

class CFileManagerFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    // Every transfer (of the device) is stopped: its instance is released on the device.
    int32_t Stop() override;
    int32_t OnDeviceGone(CDevice* device) override;

    // (device, upload or download record, unused, wait): the transfer handle, or null with the
    // last error stored. The callbacks have run when it returns.
    virtual void* StartUpLoadFile(CDevice* device, const void* input, void* reserved, int32_t waitMs);
    virtual void* StartDownLoadFile(CDevice* device, const void* input, void* reserved, int32_t waitMs);
    // 0, or QB_ERROR_INVALID_HANDLE for a handle that is not (or no longer) listed.
    virtual int32_t StopUpLoadFile(void* transfer, void* reserved);
    virtual int32_t StopDownLoadFile(void* transfer, void* reserved);
    virtual int32_t GetFileList(CDevice* device, const void* input, void* output, int32_t waitMs);
    virtual int32_t RemoveRemoteFiles(CDevice* device, const void* input, void* output, int32_t waitMs);
    // "FileManager.getCaps" on the given instance, or on one of its own for 0.
    int32_t GetCaps(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs);

private:
    // "FileManager.factory.instance" with the default wait: 0 and the id, or the error.
    int32_t CreateInstance(CDevice* device, uint32_t& instanceId);
    // "FileManager.destroy" without waiting for the answer.
    void DestroyInstance(CDevice* device, uint32_t instanceId);
    int32_t StopTransfer(void* transfer);
    void* ListTransfer(CModuleHandleList<FileTransfer>::Owned transfer);

    CModuleHandleList<FileTransfer> m_transfers;
};
