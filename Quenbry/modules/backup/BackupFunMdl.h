// The function module for record backup and restore sessions: a session is one started instance
// of the device's backup service; tasks are added to it, removed from it and listed on it.
#pragma once

#include <cstdint>

#include "core/FunMdlBase.h"
#include "core/ModuleHandleList.h"

// One session; its address is the session handle.
struct BackupSession {
    CDevice* device = nullptr;  // first, as every handle record
    uint32_t instanceId = 0;
};

class CBackupFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    int32_t Start() override { return 0; }
    // Every session (of the device) is stopped on the device, ended there when the stop
    // succeeded, and freed whatever the device answered: a session must not outlive its device.
    int32_t Stop() override;
    int32_t OnDeviceGone(CDevice* device) override;

    // The session handle, or null with the last error stored.
    virtual void* StartRecordBackupRestore(CDevice* device);
    // 0, QB_ERROR_INVALID_HANDLE or the stop request's error; stored as the last error, 0
    // included. A session whose stop fails stays open.
    virtual int32_t StopRecordBackupRestore(void* session);
    virtual int32_t AddRecordBackupRestoreTask(void* session, const void* task);
    virtual int32_t RemoveRecordBackupRestoreTask(void* session, const void* ids);
    virtual int32_t QueryRecordBackupRestoreTask(void* session, const void* query, void* list);

private:
    // "recordBackupRestore.stop", then "destroy" when it succeeded: the stop's result.
    int32_t EndSession(const BackupSession& session);
    // The device and instance of a listed session; false when the handle names none.
    bool Lookup(void* handle, BackupSession& found);

    CModuleHandleList<BackupSession> m_sessions;
};
