// Device log, PTZ, talk, alarms, backup, remote files and access-control exports.
#include "modules/access/AccessFunMdl.h"
#include "modules/alarm/AlarmFunMdl.h"
#include "modules/backup/BackupFunMdl.h"
#include "exports/ExportPatterns.h"
#include "modules/files/FileManagerFunMdl.h"
#include "modules/log/LogFunMdl.h"
#include "modules/ptz/PTZFunMdl.h"
#include "modules/talk/TalkFunMdl.h"

using namespace exports;

namespace {

// The same slot lookup as the other export files, with one slot for each of the seven modules used
// here.
CLogFunMdl* Logs() { return ModuleAt<CLogFunMdl>(kSlotLog); }
CPTZFunMdl* Ptz() { return ModuleAt<CPTZFunMdl>(kSlotPTZ); }
CTalkFunMdl* Talk() { return ModuleAt<CTalkFunMdl>(kSlotTalk); }
CAlarmFunMdl* Alarm() { return ModuleAt<CAlarmFunMdl>(kSlotAlarm); }
CBackupFunMdl* Backup() { return ModuleAt<CBackupFunMdl>(kSlotBackup); }
CFileManagerFunMdl* Files() { return ModuleAt<CFileManagerFunMdl>(kSlotFileManager); }
CAccessFunMdl* Access() { return ModuleAt<CAccessFunMdl>(kSlotAccess); }

}  // namespace

extern "C" {

QB_API QB_HANDLE QB_QueryLog(QB_HANDLE hLogin, const QB_LogQueryParam* pParam, void* pReserved, int32_t nWaitMs) {
    // A literal 0 is passed in the fourth place. The query handle returned feeds QB_GetNextLog,
    // QB_QueryLogCount and QB_StopQueryLog.
    return CheckedPassThrough<void*>(hLogin, nullptr,
                                     [&](CDevice* d) { return Logs()->QueryLog(d, pParam, pReserved, 0, nWaitMs); });
}

QB_API QB_BOOL QB_GetNextLog(QB_HANDLE hQuery, const QB_LogPageRequest* pRequest, QB_LogQueryResult* pResult,
                             int32_t nWaitMs) {
    // Unchecked non-negative: any result of 0 or more is TRUE. A failure stores nothing, so
    // QB_GetLastError does not report it.
    return NonNegative(Logs()->GetNextLog(hQuery, pRequest, pResult, nWaitMs));
}

QB_API QB_BOOL QB_QueryLogCount(QB_HANDLE hQuery, void* pReserved, QB_LogCount* pCount, int32_t nWaitMs) {
    // Here only 0 is TRUE, and a positive result is stored as an error, unlike QB_GetNextLog.
    return ResultToBool(Logs()->QueryLogCount(hQuery, pReserved, pCount, nWaitMs));
}

QB_API QB_BOOL QB_StopQueryLog(QB_HANDLE hQuery) {
    // Written out by hand because hQuery is not a login handle. A literal 0 is passed as the
    // second argument.
    const int32_t result = Logs()->StopQueryLog(hQuery, 0);
    if (result < 0) SetSdkLastError(result);
    // The same rule as the checked non-negative shape: a negative result is stored and gives
    // FALSE, and 0 or more gives TRUE.
    return result >= 0 ? 1 : 0;
}

QB_API QB_HANDLE QB_StartPTZ(QB_HANDLE hLogin, int32_t nChannel) {
    // The PTZ handle returned is the one that QB_ControlPTZ and QB_StopPTZ take; nullptr is
    // returned for an unknown login.
    return CheckedPassThrough<void*>(hLogin, nullptr, [&](CDevice* d) { return Ptz()->StartPTZ(d, nChannel); });
}

// The PTZ module's result is returned unchanged. No device is looked up, and nothing is stored
// here.
QB_API int32_t QB_ControlPTZ(QB_HANDLE hPTZ, const QB_PTZControlParam* pParam) { return Ptz()->ControlPTZ(hPTZ, pParam); }

QB_API int32_t QB_StopPTZ(QB_HANDLE hPTZ) { return Ptz()->StopPTZ(hPTZ); }

QB_API QB_HANDLE QB_StartTalk(QB_HANDLE hLogin, const QB_TalkParam* pParam, int32_t nFlag) {
    // nFlag is passed to the talk module as given; the returned talk handle feeds QB_SendTalkData,
    // QB_AudioDecEx and QB_StopTalk.
    return CheckedPassThrough<void*>(hLogin, nullptr, [&](CDevice* d) { return Talk()->StartTalk(d, pParam, nFlag); });
}

QB_API QB_BOOL QB_SendTalkData(QB_HANDLE hTalk, const QB_TalkData* pData) {
    // Only 0 is TRUE; any other code is stored.
    return ResultToBool(Talk()->SendTalkData(hTalk, pData));
}

QB_API int32_t QB_StopTalk(QB_HANDLE hTalk) { return Talk()->StopTalk(hTalk); }

// No handle and no device are involved, so no registry lookup happens; a nonzero result is stored.
QB_API QB_BOOL QB_StartRecord(void) { return ResultToBool(Talk()->StartRecord()); }

// The code is returned unchanged, unlike QB_StartRecord, which turns its code into a BOOL.
QB_API int32_t QB_StopRecord(void) { return Talk()->StopRecord(); }

QB_API int32_t QB_SetDeviceMode(QB_HANDLE hLogin, int32_t nType, void* pValue) {
    // Returns 0 for an unknown login, with QB_ERROR_INVALID_HANDLE stored; otherwise the talk
    // module's result as it is.
    return CheckedPassThrough<int32_t>(hLogin, 0, [&](CDevice* d) { return Talk()->SetDeviceMode(d, nType, pValue); });
}

// Takes only the buffer and length, with no talk handle, and returns the module's result
// unchanged. QB_AudioDecEx below names a talk session and reduces its result to a BOOL.
QB_API int32_t QB_AudioDec(uint8_t* pData, int32_t nLength) { return Talk()->AudioDec(pData, nLength); }

QB_API QB_BOOL QB_AudioDecEx(QB_HANDLE hTalk, uint8_t* pData, int32_t nLength) {
    return ResultToBool(Talk()->AudioDecEx(hTalk, pData, nLength));
}

QB_API QB_BOOL QB_AudioBroadcastAddDev(QB_HANDLE hLogin) {
    // The device stays referenced only while the talk module runs, and is released when
    // CheckedBool returns.
    return CheckedBool(hLogin, [&](CDevice* d) { return Talk()->AudioBroadcastAddDev(d); });
}

QB_API QB_BOOL QB_AudioBroadcastDelDev(QB_HANDLE hLogin) {
    return CheckedBool(hLogin, [&](CDevice* d) { return Talk()->AudioBroadcastDelDev(d); });
}

QB_API QB_HANDLE QB_Subscribe(QB_HANDLE hLogin, const QB_SubscribeParam* pParam, void* pReserved, int32_t nWaitMs) {
    // The subscription handle is the one QB_StopSubscribe takes; nullptr is returned for an
    // unknown login.
    return CheckedPassThrough<void*>(hLogin, nullptr,
                                     [&](CDevice* d) { return Alarm()->Subscribe(d, pParam, pReserved, nWaitMs); });
}

// Like QB_GetNextLog, a failed unsubscribe returns FALSE but stores no last error.
QB_API QB_BOOL QB_StopSubscribe(QB_HANDLE hSubscription) { return NonNegative(Alarm()->StopSubscribe(hSubscription)); }

QB_API QB_BOOL QB_GetEventLog(QB_HANDLE hLogin, const void* pCondition, void* pEventLog, int32_t nWaitMs) {
    // Condition and output are untyped and passed straight to the alarm module with the wait.
    return CheckedBool(hLogin, [&](CDevice* d) { return Alarm()->GetEventLog(d, pCondition, pEventLog, nWaitMs); });
}

QB_API QB_BOOL QB_TriggerAutoInspection(QB_HANDLE hLogin, const void* pIn, void* pOut, int32_t nWaitMs) {
    return CheckedBool(hLogin, [&](CDevice* d) { return Alarm()->TriggerAutoInspection(d, pIn, pOut, nWaitMs); });
}

QB_API QB_HANDLE QB_StartRecordBackupRestore(QB_HANDLE hLogin) {
    // The session handle returned here is taken by the task add, remove and query calls and by
    // QB_StopRecordBackupRestore.
    return CheckedPassThrough<void*>(hLogin, nullptr, [&](CDevice* d) { return Backup()->StartRecordBackupRestore(d); });
}

// The backup module's code is returned as it is.
QB_API int32_t QB_StopRecordBackupRestore(QB_HANDLE hSession) { return Backup()->StopRecordBackupRestore(hSession); }

QB_API QB_BOOL QB_AddRecordBackupRestoreTask(QB_HANDLE hSession, const QB_BackupRestoreTask* pTask) {
    return ResultToBool(Backup()->AddRecordBackupRestoreTask(hSession, pTask));
}

QB_API QB_BOOL QB_RemoveRecordBackupRestoreTask(QB_HANDLE hSession, const QB_BackupRestoreTaskId* pTaskId) {
    return ResultToBool(Backup()->RemoveRecordBackupRestoreTask(hSession, pTaskId));
}

QB_API QB_BOOL QB_QueryRecordBackupRestoreTask(QB_HANDLE hSession, const QB_BackupRestoreQuery* pQuery,
                                               QB_BackupRestoreTaskList* pTasks) {
    // Only 0 is TRUE; any other code is stored.
    return ResultToBool(Backup()->QueryRecordBackupRestoreTask(hSession, pQuery, pTasks));
}

QB_API QB_HANDLE QB_StartUpLoadFile(QB_HANDLE hLogin, const QB_FileUploadParam* pParam, void* pReserved,
                                    int32_t nWaitMs) {
    // The transfer handle returned is the one QB_StopUpLoadFile takes; nullptr is returned for an
    // unknown login.
    return CheckedPassThrough<void*>(hLogin, nullptr,
                                     [&](CDevice* d) { return Files()->StartUpLoadFile(d, pParam, pReserved, nWaitMs); });
}

QB_API QB_BOOL QB_StopUpLoadFile(QB_HANDLE hTransfer, void* pReserved) {
    return ResultToBool(Files()->StopUpLoadFile(hTransfer, pReserved));
}

QB_API QB_HANDLE QB_StartDownLoadFile(QB_HANDLE hLogin, const QB_FileDownloadParam* pParam, void* pReserved,
                                      int32_t nWaitMs) {
    // The transfer handle returned is the one QB_StopDownLoadFile takes.
    return CheckedPassThrough<void*>(
        hLogin, nullptr, [&](CDevice* d) { return Files()->StartDownLoadFile(d, pParam, pReserved, nWaitMs); });
}

QB_API QB_BOOL QB_StopDownLoadFile(QB_HANDLE hTransfer, void* pReserved) {
    return ResultToBool(Files()->StopDownLoadFile(hTransfer, pReserved));
}

QB_API QB_BOOL QB_GetFileList(QB_HANDLE hLogin, const QB_FileListParam* pParam, QB_FileNameList* pNames,
                              int32_t nWaitMs) {
    // The file names come back through pNames; only a result of 0 is TRUE.
    return CheckedBool(hLogin, [&](CDevice* d) { return Files()->GetFileList(d, pParam, pNames, nWaitMs); });
}

QB_API QB_BOOL QB_RemoveRemoteFiles(QB_HANDLE hLogin, const QB_RemoveFilesParam* pNames, void* pOut, int32_t nWaitMs) {
    return CheckedBool(hLogin, [&](CDevice* d) { return Files()->RemoveRemoteFiles(d, pNames, pOut, nWaitMs); });
}

QB_API QB_HANDLE QB_FindRecordSet(QB_HANDLE hLogin, const QB_AccessRecordFindParam* pParam, void* pOut,
                                  int32_t nWaitMs) {
    // The find handle returned feeds QB_FindNextRecordSet, QB_QueryRecordSetSize and
    // QB_FindCloseRecordSet.
    return CheckedPassThrough<void*>(hLogin, nullptr,
                                     [&](CDevice* d) { return Access()->FindRecordSet(d, pParam, pOut, nWaitMs); });
}

QB_API QB_BOOL QB_FindNextRecordSet(QB_HANDLE hFind, int32_t* pCount, QB_AccessRecordFindResult* pRecords,
                                    int32_t nWaitMs) {
    // pCount is passed straight to the access module. Only 0 is TRUE, so a positive result is
    // stored as an error.
    return ResultToBool(Access()->FindNextRecordSet(hFind, pCount, pRecords, nWaitMs));
}

QB_API QB_BOOL QB_QueryRecordSetSize(QB_HANDLE hFind, void* pReserved, int32_t* pCount, int32_t nWaitMs) {
    return ResultToBool(Access()->QueryRecordSetSize(hFind, pReserved, pCount, nWaitMs));
}

// No device lookup: the access module resolves hFind itself.
QB_API QB_BOOL QB_FindCloseRecordSet(QB_HANDLE hFind) { return ResultToBool(Access()->FindCloseRecordSet(hFind)); }

QB_API QB_BOOL QB_ClearRepeatEnter(QB_HANDLE hLogin, const void* pCard, int32_t nWaitMs) {
    return CheckedBool(hLogin, [&](CDevice* d) { return Access()->ClearRepeatEnter(d, pCard, nWaitMs); });
}

QB_API QB_BOOL QB_InsertAccessControlCards(QB_HANDLE hLogin, int32_t nCount, const QB_AccessCard* pCards,
                                           int32_t* pRecordNumbers, int32_t nWaitMs) {
    return CheckedBool(hLogin, [&](CDevice* d) {
        // nCount and pCards are passed on unchecked, and the module fills pRecordNumbers. This
        // runs only once the login handle names a listed device.
        return Access()->InsertAccessControlCards(d, nCount, pCards, pRecordNumbers, nWaitMs);
    });
}

}  // extern "C"
