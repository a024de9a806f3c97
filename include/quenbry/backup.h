/*
 * Quenbry's record backup and restore family.
 *
 * QB_StartRecordBackupRestore opens a backup session (one backup service instance on the
 * device, started) and returns its handle; tasks are added to it with
 * QB_AddRecordBackupRestoreTask, removed by id with QB_RemoveRecordBackupRestoreTask and read
 * with QB_QueryRecordBackupRestoreTask; QB_StopRecordBackupRestore stops and ends the session.
 * Logging the device out ends its sessions. Every record starts with its byte size dwSize; a
 * field is read or written only when dwSize covers it. Included by quenbry.h.
 */
#ifndef QUENBRY_BACKUP_H
#define QUENBRY_BACKUP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* QB_BackupRestoreTaskInfo.nState */
#define QB_BACKUP_TASK_NORMAL   0
#define QB_BACKUP_TASK_RUNNING  1
#define QB_BACKUP_TASK_FINISHED 2

/* One task to add: the device it names, some of its channels and a time span. */
struct QB_BackupRestoreTask {
    uint32_t dwSize;
    const char* szDevice;       /* not empty */
    const int32_t* pChannels;   /* nChannelCount numbers */
    int32_t nChannelCount;      /* above 0 */
    QB_SdkTime stuStartTime;
    QB_SdkTime stuEndTime;
};

/* The ids of the tasks to remove, as the query reports them. */
struct QB_BackupRestoreTaskId {
    uint32_t dwSize;
    const uint32_t* pIds;
    int32_t nCount;             /* above 0 */
};

/* QB_QueryRecordBackupRestoreTask's condition: dwSize alone. */
struct QB_BackupRestoreQuery {
    uint32_t dwSize;
};

/* One task as the device reports it: 176 bytes. */
struct QB_BackupRestoreTaskInfo {
    uint32_t dwSize;
    uint32_t nId;
    char szDevice[64];
    int32_t nChannel;
    QB_SdkTime stuStartTime;
    QB_SdkTime stuEndTime;
    QB_SdkTime stuProgress;     /* how far the task has come */
    int32_t nState;             /* QB_BACKUP_TASK_* */
};

/* QB_QueryRecordBackupRestoreTask's output: the host's array (each item's dwSize set; the first
 * one's is the stride), its length, and the number of tasks written (at most nCapacity). */
struct QB_BackupRestoreTaskList {
    uint32_t dwSize;
    QB_BackupRestoreTaskInfo* pTasks;
    int32_t nCapacity;
    int32_t nReturned;
};

#ifdef __cplusplus
}
#endif

#endif
