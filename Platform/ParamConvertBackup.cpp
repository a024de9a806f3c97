/*
 * Copies backup-restore task requests and results from a source to a destination of the same type
 * through CVersionedCopy. The time fields use QB_SdkTime. The two local helpers reinterpret it as
 * SdkTimeRecord and hand it to the shared time converters: CopyTime sends request fields through
 * ParamConvertTime, and CopyOutTime sends result fields through ParamConvertNestedTime.
 */
#include "BackupRecords.h"
#include "ParamConvert.h"
#include "VersionedCopy.h"

namespace {

// The pointers are reinterpreted, not converted, so QB_SdkTime must share SdkTimeRecord's layout
// for this to read the right fields.
void CopyTime(const QB_SdkTime* source, QB_SdkTime* destination) {
    ParamConvertTime(reinterpret_cast<const SdkTimeRecord*>(source), reinterpret_cast<SdkTimeRecord*>(destination));
}

// Used for all three time-shaped fields of BackupRestoreTaskInfo, stuProgress included.
void CopyOutTime(const QB_SdkTime* source, QB_SdkTime* destination) {
    ParamConvertNestedTime(reinterpret_cast<const SdkTimeRecord*>(source),
                           reinterpret_cast<SdkTimeRecord*>(destination));
}

}  // namespace

void ParamConvertAddBackupRestoreTask(const AddBackupRestoreTask* source, AddBackupRestoreTask* destination) {
    CVersionedCopy<AddBackupRestoreTask> copy(source, destination);
    copy.Value(&AddBackupRestoreTask::szDevice);
    copy.Value(&AddBackupRestoreTask::pChannels);
    copy.Value(&AddBackupRestoreTask::nChannelCount);
    copy.Nested(&AddBackupRestoreTask::stuStartTime, &CopyTime);
    copy.Nested(&AddBackupRestoreTask::stuEndTime, &CopyTime);
}

void ParamConvertRemoveBackupRestoreTask(const RemoveBackupRestoreTask* source, RemoveBackupRestoreTask* destination) {
    CVersionedCopy<RemoveBackupRestoreTask> copy(source, destination);
    copy.Value(&RemoveBackupRestoreTask::pIds);
    copy.Value(&RemoveBackupRestoreTask::nCount);
}

// Does nothing, because no field of the query record is listed for copying.
void ParamConvertQueryBackupRestoreTask(const QueryBackupRestoreTask* /*source*/,
                                        QueryBackupRestoreTask* /*destination*/) {}

// pTasks goes through Value, so the task entries are not run through
// ParamConvertBackupRestoreTaskInfo here.
void ParamConvertBackupRestoreTaskList(const BackupRestoreTaskList* source, BackupRestoreTaskList* destination) {
    CVersionedCopy<BackupRestoreTaskList> copy(source, destination);
    copy.Value(&BackupRestoreTaskList::pTasks);
    copy.Value(&BackupRestoreTaskList::nCapacity);
    copy.Value(&BackupRestoreTaskList::nReturned);
}

void ParamConvertBackupRestoreTaskInfo(const BackupRestoreTaskInfo* source, BackupRestoreTaskInfo* destination) {
    CVersionedCopy<BackupRestoreTaskInfo> copy(source, destination);
    copy.Value(&BackupRestoreTaskInfo::nId);
    copy.Text(&BackupRestoreTaskInfo::szDevice);
    copy.Value(&BackupRestoreTaskInfo::nChannel);
    copy.Nested(&BackupRestoreTaskInfo::stuStartTime, &CopyOutTime);
    copy.Nested(&BackupRestoreTaskInfo::stuEndTime, &CopyOutTime);
    copy.Nested(&BackupRestoreTaskInfo::stuProgress, &CopyOutTime);
    copy.Value(&BackupRestoreTaskInfo::nState);
}
