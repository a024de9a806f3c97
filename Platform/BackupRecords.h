// The records of the record backup and restore family, under the names the request layer and
// the backup module use; their layouts are the public ones. The task info keeps its 32-bit
// size; the records with pointers take their natural 64-bit layout.
#pragma once

#include <cstddef>
#include <cstdint>

#include "SdkTimeRecord.h"
#include "quenbry/quenbry.h"

using AddBackupRestoreTask = QB_BackupRestoreTask;
using RemoveBackupRestoreTask = QB_BackupRestoreTaskId;
using QueryBackupRestoreTask = QB_BackupRestoreQuery;
using BackupRestoreTaskList = QB_BackupRestoreTaskList;
using BackupRestoreTaskInfo = QB_BackupRestoreTaskInfo;

// E_BACKUP_TASK_STATE: the words of a task's "State", in number order.
enum E_BACKUP_TASK_STATE : int32_t {
    E_BACKUP_TASK_NORMAL = QB_BACKUP_TASK_NORMAL,
    E_BACKUP_TASK_RUNNING = QB_BACKUP_TASK_RUNNING,
    E_BACKUP_TASK_FINISHED = QB_BACKUP_TASK_FINISHED,
};

static_assert(sizeof(BackupRestoreTaskInfo) == 176 && offsetof(BackupRestoreTaskInfo, stuStartTime) == 76 &&
              offsetof(BackupRestoreTaskInfo, nState) == 172);
static_assert(sizeof(QueryBackupRestoreTask) == 4);
static_assert(offsetof(AddBackupRestoreTask, stuEndTime) + sizeof(QB_SdkTime) <= sizeof(AddBackupRestoreTask));

// The times go by ParamConvertTime, each only when both outer records cover it.
void ParamConvertAddBackupRestoreTask(const AddBackupRestoreTask* source, AddBackupRestoreTask* destination);
void ParamConvertRemoveBackupRestoreTask(const RemoveBackupRestoreTask* source, RemoveBackupRestoreTask* destination);
// Copies nothing: the record is its dwSize alone.
void ParamConvertQueryBackupRestoreTask(const QueryBackupRestoreTask* source, QueryBackupRestoreTask* destination);
// Both ways: the array, its length and the count written.
void ParamConvertBackupRestoreTaskList(const BackupRestoreTaskList* source, BackupRestoreTaskList* destination);
void ParamConvertBackupRestoreTaskInfo(const BackupRestoreTaskInfo* source, BackupRestoreTaskInfo* destination);
