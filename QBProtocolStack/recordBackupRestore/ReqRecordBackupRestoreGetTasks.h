// "recordBackupRestore.getTasks": the tasks of the instance with their progress; the request
// owns the decoded records until it goes.
#pragma once

#include <vector>

#include "BackupRecords.h"
#include "core/ReqBase.h"

class CReqRecordBackupRestoreGetTasks : public CReqBase {
public:
    CReqRecordBackupRestoreGetTasks() : CReqBase("recordBackupRestore.getTasks") {}
    // Drops the records of an earlier answer first. Null elements become all-zero tasks; a time
    // that is no text leaves its record all zero, dwSize included.
    int32_t DecodeResult(const Json::Value& root) override;
    const std::vector<BackupRestoreTaskInfo>& Tasks() const { return m_tasks; }

private:
    std::vector<BackupRestoreTaskInfo> m_tasks;
};
