/*
 * Quenbry: the device network SDK.
 *
 * Every function returns a success value (TRUE/FALSE), a handle (null on failure) or a
 * count, and leaves a 32-bit error code in the calling thread's last error, read with
 * QB_GetLastError. Success never clears the last error.
 *
 * Records passed to the library start with a 32-bit dwSize; only the fields it covers are
 * read or written.
 */
#ifndef QUENBRY_QUENBRY_H
#define QUENBRY_QUENBRY_H

#include <stdint.h>

#include "quenbry/logone.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifndef QB_API
#define QB_API __attribute__((visibility("default")))
#endif

typedef int32_t QB_BOOL;

/* The record of QB_SetNetworkParam: 24 bytes. A field is taken when dwSize reaches its end and
 * its value is above 0; otherwise the library keeps its value (the defaults are given). */
typedef struct QB_NetworkParam {
    uint32_t dwSize;          /* 8 .. 24 */
    int32_t nWaitTime;        /* ms to wait for an answer when a call passes no wait time (5000) */
    int32_t nConnectTime;     /* ms for one connection attempt of a login (1500) */
    int32_t nConnectTryNum;   /* connection attempts of a login (1) */
    int32_t nQueryTime;       /* ms for each capability query after a login (1000) */
    int32_t nRecvBufSize;     /* bytes of the receive buffer of each new connection (256000) */
} QB_NetworkParam;

/* Starts the library; nested calls only count. nThreadNum below 1 means the processor count. */
QB_API QB_BOOL QB_Startup(int32_t nThreadNum);
/* Stops the library when the count of QB_Startup calls returns to 0. Returns 0 or
 * QB_ERROR_CLEANUP_FAILED; the last error is not touched. */
QB_API int32_t QB_Cleanup(void);
/* 0x03040000 */
QB_API uint32_t QB_GetSDKVersion(void);
/* The calling thread's most recent error code, 0 when it never had one. */
QB_API int32_t QB_GetLastError(void);
/* Opens the library's log. Until it is called the library writes no log at all. */
QB_API QB_BOOL QB_LogOpen(const QB_LogOpenParam* pParam);
QB_API QB_BOOL QB_LogClose(void);
/* Sets the network values that the record covers; nothing is returned or stored as an error. */
QB_API void QB_SetNetworkParam(const QB_NetworkParam* pNetParam);

/* ---------------------------------------------------------------------------------------------
 * Handles, callbacks and the login records.
 *
 * A login handle names a logged-in device and is never handed out again after its logout; so are
 * the subscription, PTZ, log-query, record-find, upgrade and attachment handles after their close.
 * The other handles (play, talk, download, transfer, backup-session and access record-set
 * handles) are addresses of objects that one family of functions keeps. All are pointer-sized.
 * ------------------------------------------------------------------------------------------- */
typedef void* QB_HANDLE;

/* The records of every family are defined in the family's header (login.h, config.h, events.h,
 * ... at the end of this file); the functions below take them by pointer. Every one starts with
 * its uint32_t dwSize. */
typedef struct QB_DeviceLoginResult QB_DeviceLoginResult;
typedef struct QB_DeviceLoginParam QB_DeviceLoginParam;
typedef struct QB_StartLoginParam QB_StartLoginParam;
typedef struct QB_SubscribeParam QB_SubscribeParam;
typedef struct QB_DeviceTime QB_DeviceTime;
typedef struct QB_GetDeviceTimeParam QB_GetDeviceTimeParam;
typedef struct QB_SetDeviceTimeResult QB_SetDeviceTimeResult;
typedef struct QB_RealPlayParam QB_RealPlayParam;
typedef struct QB_RealPlayUrlParam QB_RealPlayUrlParam;
typedef struct QB_PlayUrlRecord QB_PlayUrlRecord;
typedef struct QB_RecordFindParam QB_RecordFindParam;
typedef struct QB_RecordFileInfo QB_RecordFileInfo;
typedef struct QB_PlayBackParam QB_PlayBackParam;
typedef struct QB_PlayBackByTimeParam QB_PlayBackByTimeParam;
typedef struct QB_SdkTime QB_SdkTime;
typedef struct QB_PlayBackUrlQuery QB_PlayBackUrlQuery;
typedef struct QB_PlayBackTime QB_PlayBackTime;
typedef struct QB_DownloadPos QB_DownloadPos;
typedef struct QB_LogQueryParam QB_LogQueryParam;
typedef struct QB_LogQueryResult QB_LogQueryResult;
typedef struct QB_LogPageRequest QB_LogPageRequest;
typedef struct QB_LogCount QB_LogCount;
typedef struct QB_PTZControlParam QB_PTZControlParam;
typedef struct QB_TalkParam QB_TalkParam;
typedef struct QB_TalkData QB_TalkData;
typedef struct QB_DownloadParam QB_DownloadParam;
typedef struct QB_DownloadByTimeParam QB_DownloadByTimeParam;
typedef struct QB_ControlTypeParam QB_ControlTypeParam;
typedef struct QB_QueryConfigParam QB_QueryConfigParam;
typedef struct QB_QueryConfigResult QB_QueryConfigResult;
typedef struct QB_SetupConfigParam QB_SetupConfigParam;
typedef struct QB_SetupConfigResult QB_SetupConfigResult;
typedef struct QB_QueryStateParam QB_QueryStateParam;
typedef struct QB_UpgradeParam QB_UpgradeParam;
typedef struct QB_SystemInfoCaps QB_SystemInfoCaps;
typedef struct QB_NewSystemInfoParam QB_NewSystemInfoParam;
typedef struct QB_SaveRealDataParam QB_SaveRealDataParam;
typedef struct QB_CapturePictureParam QB_CapturePictureParam;
typedef struct QB_VideoEffect QB_VideoEffect;
typedef struct QB_FluencyParam QB_FluencyParam;
typedef struct QB_BackupRestoreTask QB_BackupRestoreTask;
typedef struct QB_BackupRestoreTaskId QB_BackupRestoreTaskId;
typedef struct QB_BackupRestoreTaskInfo QB_BackupRestoreTaskInfo;
typedef struct QB_BackupRestoreQuery QB_BackupRestoreQuery;
typedef struct QB_BackupRestoreTaskList QB_BackupRestoreTaskList;
typedef struct QB_UserOperationParam QB_UserOperationParam;
typedef struct QB_FileUploadParam QB_FileUploadParam;
typedef struct QB_FileDownloadParam QB_FileDownloadParam;
typedef struct QB_FileListParam QB_FileListParam;
typedef struct QB_FileNameList QB_FileNameList;
typedef struct QB_RemoveFilesParam QB_RemoveFilesParam;
typedef struct QB_AccessRecordFindParam QB_AccessRecordFindParam;
typedef struct QB_AccessRecordFindResult QB_AccessRecordFindResult;
typedef struct QB_AttachWPANParam QB_AttachWPANParam;
typedef struct QB_AccessCard QB_AccessCard;
typedef struct QB_DecodeFrameData QB_DecodeFrameData;
typedef struct QB_DecodeFrameInfo QB_DecodeFrameInfo;

/* Draw and decode callbacks of live view and playback (stored by QB_RigisterDrawFun and
 * QB_SetDecCallBack; streams opened afterwards take them). */
typedef void (*QB_DrawCallback)(QB_HANDLE hLogin, QB_HANDLE hPlay, void* hDc, void* pUser);
typedef void (*QB_DecodeCallback)(QB_HANDLE hLogin, QB_HANDLE hPlay, const QB_DecodeFrameData* pData,
                                  const QB_DecodeFrameInfo* pInfo, void* pUser, void* pReserved);

/* ---------------------------------------------------------------------------------------------
 * Login and logout. A wait (nWaitMs) below 1 means the library's answer wait time, 5000 ms
 * unless QB_SetNetworkParam changed it.
 * ------------------------------------------------------------------------------------------- */
/* Logs in and returns the login handle, or null. pResult is filled in both cases. */
QB_API QB_HANDLE QB_Login(const QB_DeviceLoginParam* pParam, QB_DeviceLoginResult* pResult);
/* Starts a login in the background and returns its handle at once, or null; the result comes to
 * pfnResult. pReserved must point to a positive 32-bit value. Until the callback reports success
 * every other function refuses the handle. */
QB_API QB_HANDLE QB_StartLogin(const QB_StartLoginParam* pParam, const int32_t* pReserved);
/* Cancels a pending QB_StartLogin without a callback; FALSE for a login that has completed. */
QB_API QB_BOOL QB_StopLogin(QB_HANDLE hLogin);
/* Logs out and frees the handle. Waits (bounded) for calls that are still using the device. */
QB_API QB_BOOL QB_Logout(QB_HANDLE hLogin);

/* ---------------------------------------------------------------------------------------------
 * The device families. Functions taking a login handle return FALSE (or null) with
 * QB_ERROR_INVALID_HANDLE for a handle that is not logged in.
 * ------------------------------------------------------------------------------------------- */
/* Live view */
QB_API QB_BOOL QB_QueryRealPlayURL(QB_HANDLE hLogin, const QB_RealPlayUrlParam* pParam, QB_PlayUrlRecord* pUrl);
QB_API QB_HANDLE QB_RealPlay(QB_HANDLE hLogin, const QB_RealPlayParam* pParam, void* pReserved);
QB_API int32_t QB_StopRealPlay(QB_HANDLE hPlay);
QB_API QB_BOOL QB_SaveRealData(QB_HANDLE hPlay, const QB_SaveRealDataParam* pParam);
QB_API QB_BOOL QB_StopSaveRealData(QB_HANDLE hPlay);
QB_API QB_BOOL QB_AdjustFluency(QB_HANDLE hPlay, const QB_FluencyParam* pParam);
/* Live view or playback: the handle is tried as a live view first, then as a playback. */
QB_API QB_BOOL QB_CapturePicture(QB_HANDLE hPlay, const QB_CapturePictureParam* pParam);
QB_API QB_BOOL QB_ClientSetVideoEffect(QB_HANDLE hPlay, const QB_VideoEffect* pEffect);
QB_API QB_BOOL QB_ClientGetVideoEffect(QB_HANDLE hPlay, QB_VideoEffect* pEffect);
QB_API QB_BOOL QB_OpenSound(QB_HANDLE hPlay);
QB_API QB_BOOL QB_SetVolume(QB_HANDLE hPlay, int32_t nVolume);
/* Closes the sound of whichever live view or playback has it on. */
QB_API QB_BOOL QB_CloseSound(void);
/* Bytes received since the previous call, by the device (hPlay null) or a stream; -1 on failure. */
QB_API int32_t QB_GetStatiscFlux(QB_HANDLE hLogin, QB_HANDLE hPlay);
QB_API void QB_RigisterDrawFun(QB_DrawCallback pfnDraw, void* pUser);
QB_API void QB_SetDecCallBack(QB_DecodeCallback pfnDecode, void* pUser, void* pReserved);

/* Record search, playback and download */
QB_API QB_HANDLE QB_FindRecord(QB_HANDLE hLogin, const QB_RecordFindParam* pParam);
/* Number of entries found, or a negative code (also the last error). */
QB_API int32_t QB_FindNextRecord(QB_HANDLE hFind, int32_t nCount, QB_RecordFileInfo* pRecords);
QB_API int32_t QB_CloseFindRecord(QB_HANDLE hFind);
/* Picture search is not offered: the first only checks the handle and returns 0. */
QB_API int32_t QB_FindPicture(QB_HANDLE hLogin, void* pReserved);
QB_API int32_t QB_FindNextPicture(void* pReserved1, void* pReserved2, void* pReserved3);
QB_API void QB_CloseFindPicture(void* pReserved);
QB_API QB_BOOL QB_QueryPlayBackURL(QB_HANDLE hLogin, const QB_PlayBackUrlQuery* pQuery, QB_PlayUrlRecord* pUrl);
QB_API QB_HANDLE QB_PlayBack(QB_HANDLE hLogin, const QB_PlayBackParam* pParam, void* pReserved);
QB_API QB_HANDLE QB_PlayBackByTime(QB_HANDLE hLogin, const QB_PlayBackByTimeParam* pParam, void* pReserved);
QB_API int32_t QB_StopPlayBack(QB_HANDLE hPlay);
QB_API QB_BOOL QB_SeekPlayBack(QB_HANDLE hPlay, const QB_PlayBackTime* pTime);
QB_API QB_BOOL QB_PausePlayBack(QB_HANDLE hPlay, int32_t bPause);
QB_API QB_BOOL QB_SetPlayBackSpeed(QB_HANDLE hPlay, int32_t nSpeed);
QB_API QB_BOOL QB_StepPlayBack(QB_HANDLE hPlay, int32_t bStep);
QB_API QB_BOOL QB_GetPlayBackOSDTime(QB_HANDLE hPlay, QB_PlayBackTime* pTime);
QB_API QB_HANDLE QB_DownloadRecord(QB_HANDLE hLogin, const QB_DownloadParam* pParam, void* pReserved);
QB_API QB_HANDLE QB_DownloadRecordByTime(QB_HANDLE hLogin, const QB_DownloadByTimeParam* pParam, void* pReserved);
QB_API int32_t QB_StopDowndloadRecord(QB_HANDLE hDownload);
/* The download's progress: bytes written against the total. FALSE for an unknown handle. */
QB_API QB_BOOL QB_GetDownloadPos(QB_HANDLE hDownload, QB_DownloadPos* pPos);

/* Device log */
QB_API QB_HANDLE QB_QueryLog(QB_HANDLE hLogin, const QB_LogQueryParam* pParam, void* pReserved, int32_t nWaitMs);
QB_API QB_BOOL QB_GetNextLog(QB_HANDLE hQuery, const QB_LogPageRequest* pRequest, QB_LogQueryResult* pResult,
                             int32_t nWaitMs);
QB_API QB_BOOL QB_QueryLogCount(QB_HANDLE hQuery, void* pReserved, QB_LogCount* pCount, int32_t nWaitMs);
QB_API QB_BOOL QB_StopQueryLog(QB_HANDLE hQuery);

/* PTZ */
QB_API QB_HANDLE QB_StartPTZ(QB_HANDLE hLogin, int32_t nChannel);
QB_API int32_t QB_ControlPTZ(QB_HANDLE hPTZ, const QB_PTZControlParam* pParam);
QB_API int32_t QB_StopPTZ(QB_HANDLE hPTZ);

/* Talk and audio (records in talk.h).
 * QB_StartTalk: the talk handle, or null with the error stored; nFlag must not be 0.
 * QB_SendTalkData: QB_ERROR_TALK_NOT_STARTED until the device has answered.
 * QB_StopTalk: 0, or QB_ERROR_INVALID_HANDLE (the last error is not touched).
 * QB_StartRecord: captures the local sound device in the latest talk's format; each block goes
 *   to every talk's callback (QB_TALK_DATA_LOCAL_AUDIO) and to the broadcast. Without a capture
 *   device it fails with -1 as the last error. The callback may play audio or stop the capture.
 * QB_StopRecord: 0, or -1 when nothing was capturing.
 * QB_SetDeviceMode: 1, or 0 with the error stored (QB_TALK_* settings).
 * QB_AudioDec: plays a block on the library's own audio render; the render's result.
 * QB_AudioDecEx: plays a block of a talk (its receive render), or with a null handle as QB_AudioDec.
 * QB_AudioBroadcastAddDev: QB_ERROR_ALREADY_IN_BROADCAST for a device already in it. */
QB_API QB_HANDLE QB_StartTalk(QB_HANDLE hLogin, const QB_TalkParam* pParam, int32_t nFlag);
QB_API QB_BOOL QB_SendTalkData(QB_HANDLE hTalk, const QB_TalkData* pData);
QB_API int32_t QB_StopTalk(QB_HANDLE hTalk);
QB_API QB_BOOL QB_StartRecord(void);
QB_API int32_t QB_StopRecord(void);
QB_API int32_t QB_SetDeviceMode(QB_HANDLE hLogin, int32_t nType, void* pValue);
QB_API int32_t QB_AudioDec(uint8_t* pData, int32_t nLength);
QB_API QB_BOOL QB_AudioDecEx(QB_HANDLE hTalk, uint8_t* pData, int32_t nLength);
QB_API QB_BOOL QB_AudioBroadcastAddDev(QB_HANDLE hLogin);
QB_API QB_BOOL QB_AudioBroadcastDelDev(QB_HANDLE hLogin);

/* Alarms and event subscription.
 *
 * The subscriber's callback runs on one library thread, one event at a time, in the order the
 * devices sent the events; szCode and pRecord (with its data block, events.h) are valid only
 * during the call, and the result is not used. A callback that blocks holds up every later
 * event and the library's disconnect reports. */
typedef struct QB_EventStreamRecord QB_EventStreamRecord; /* events.h */
/* QB_EventCallback and the subscription's records are in events.h. */

/* Subscribes to the device's events and returns the subscription handle, or null
 * (QB_ERROR_NOT_SUPPORTED when the device gave no subscription). pReserved is not used. */
QB_API QB_HANDLE QB_Subscribe(QB_HANDLE hLogin, const QB_SubscribeParam* pParam, void* pReserved, int32_t nWaitMs);
/* Ends the subscription; events already queued for it are still delivered. FALSE with
 * QB_ERROR_INVALID_HANDLE for a handle that is not (or no longer) a subscription. A logout ends
 * the device's subscriptions and drops its undelivered events. */
QB_API QB_BOOL QB_StopSubscribe(QB_HANDLE hSubscription);
QB_API QB_BOOL QB_GetEventLog(QB_HANDLE hLogin, const void* pCondition, void* pEventLog, int32_t nWaitMs);
QB_API QB_BOOL QB_TriggerAutoInspection(QB_HANDLE hLogin, const void* pIn, void* pOut, int32_t nWaitMs);

/* Matrix and video outputs */
QB_API QB_BOOL QB_MTX_QueryBaseInfo(QB_HANDLE hLogin, const void* pIn, void* pOut);
/* Returns 0 or the module's code; stores no last error. */
QB_API int32_t QB_MTX_QueryStatusInfo(QB_HANDLE hLogin, int32_t nIn, void* pOut);
QB_API QB_BOOL QB_MTX_GetCardCount(QB_HANDLE hLogin, int32_t* pCount);
QB_API QB_BOOL QB_MTX_QueryCardInfo(QB_HANDLE hLogin, const void* pIn, void* pOut);
QB_API QB_BOOL QB_MTX_GetRemoteChannel(QB_HANDLE hLogin, const void* pIn, void* pOut);
QB_API QB_BOOL QB_MTX_SetRemoteChannel(QB_HANDLE hLogin, const void* pIn, void* pReserved);
QB_API QB_BOOL QB_MTX_GetSplitSource(QB_HANDLE hLogin, const void* pIn, void* pOut);
QB_API QB_BOOL QB_MTX_SetSplitSource(QB_HANDLE hLogin, const void* pIn, void* pReserved);
QB_API QB_BOOL QB_MTX_GetSplitMode(QB_HANDLE hLogin, const void* pIn, void* pOut);
QB_API QB_BOOL QB_MTX_SetSplitMode(QB_HANDLE hLogin, const void* pIn, void* pOut);
QB_API QB_BOOL QB_MTX_GetMonitorWall(QB_HANDLE hLogin, const void* pIn, void* pOut);
QB_API QB_BOOL QB_MTX_SetMonitorWall(QB_HANDLE hLogin, const void* pIn, void* pOut);
QB_API QB_BOOL QB_MTX_GetSpliceScreen(QB_HANDLE hLogin, const void* pIn, void* pOut);
QB_API QB_BOOL QB_MTX_SetSpliceScreen(QB_HANDLE hLogin, const void* pIn, void* pOut);
QB_API QB_BOOL QB_MTX_GetVideoOutputCaps(QB_HANDLE hLogin, const void* pIn, void* pOut);
QB_API QB_BOOL QB_MTX_SetVideoOutput(QB_HANDLE hLogin, const void* pIn, void* pOut);
QB_API QB_BOOL QB_MTX_GetSplitGroupCount(QB_HANDLE hLogin, const void* pIn, void* pOut);

/* Configuration, state and device time.
 *
 * A configuration is read and written by its name as the JSON text of its table. A name the
 * device does not list gives QB_ERROR_NOT_SUPPORTED before anything is sent. Their records are
 * in config.h, those of QB_QueryState and QB_QuerySystemInfo in devicestate.h. */
QB_API QB_BOOL QB_QueryConfig(QB_HANDLE hLogin, const QB_QueryConfigParam* pParam, QB_QueryConfigResult* pResult,
                              int32_t nWaitMs);
QB_API QB_BOOL QB_SetupConfig(QB_HANDLE hLogin, const QB_SetupConfigParam* pParam, QB_SetupConfigResult* pResult,
                              int32_t nWaitMs);
QB_API QB_BOOL QB_QueryState(QB_HANDLE hLogin, const QB_QueryStateParam* pType, void* pState, int32_t nWaitMs);
QB_API QB_BOOL QB_QuerySystemInfo(QB_HANDLE hLogin, QB_SystemInfoCaps* pCaps);
QB_API QB_BOOL QB_QueryNewSystemInfo(QB_HANDLE hLogin, QB_NewSystemInfoParam* pCaps);
QB_API QB_BOOL QB_GetDeviceTime(QB_HANDLE hLogin, const QB_GetDeviceTimeParam* pIn, QB_DeviceTime* pTime, int32_t nWaitMs);
QB_API QB_BOOL QB_SetDeviceTime(QB_HANDLE hLogin, const QB_DeviceTime* pTime, QB_SetDeviceTimeResult* pOut, int32_t nWaitMs);
QB_API QB_BOOL QB_GetCapsuleLockState(QB_HANDLE hLogin, const void* pIn, void* pOut, int32_t nWaitMs);
QB_API QB_BOOL QB_GetCapsuleHumanNum(QB_HANDLE hLogin, const void* pIn, void* pOut, int32_t nWaitMs);
QB_API QB_BOOL QB_GetAuthClassifyList(QB_HANDLE hLogin, const void* pIn, void* pOut, int32_t nWaitMs);
QB_API QB_BOOL QB_SetSubsystemArmMode(QB_HANDLE hLogin, const void* pIn, void* pOut, int32_t nWaitMs);
QB_API QB_BOOL QB_GetSubsystemArmMode(QB_HANDLE hLogin, const void* pIn, void* pOut, int32_t nWaitMs);
QB_API QB_BOOL QB_SetDefenceArmMode(QB_HANDLE hLogin, const void* pIn, void* pOut, int32_t nWaitMs);
QB_API QB_BOOL QB_GetDefenceArmMode(QB_HANDLE hLogin, const void* pIn, void* pOut, int32_t nWaitMs);

/* Device control, upgrade and attachments */
QB_API QB_BOOL QB_ControlDevice(QB_HANDLE hLogin, const QB_ControlTypeParam* pType, void* pParam, int32_t nWaitMs);
QB_API QB_HANDLE QB_StartUpgrade(QB_HANDLE hLogin, const QB_UpgradeParam* pParam, void* pReserved, int32_t nWaitMs);
QB_API QB_BOOL QB_ExecuteUpgrade(QB_HANDLE hUpgrade);
QB_API QB_BOOL QB_StopUpgrade(QB_HANDLE hUpgrade);
QB_API QB_HANDLE QB_AttachLowRateWPAN(QB_HANDLE hLogin, const QB_AttachWPANParam* pParam, void* pOut, int32_t nWaitMs);
QB_API QB_BOOL QB_DetachLowRateWPAN(QB_HANDLE hAttachment);
QB_API QB_BOOL QB_SelectLockToUpdate(QB_HANDLE hLogin, const void* pIn, void* pOut, int32_t nWaitMs);
QB_API QB_BOOL QB_ControlCabinLED(QB_HANDLE hLogin, int32_t nType, const void* pIn, void* pOut, int32_t nWaitMs);
QB_API QB_BOOL QB_SendNotifyToDev(QB_HANDLE hLogin, int32_t nType, const void* pIn, void* pOut, int32_t nWaitMs);

/* Users: the number of records written, -1 when the query failed (last error set), 0 with
 * QB_ERROR_INVALID_HANDLE for an unknown handle. Records are laid one after another with the
 * stride of the first record's dwSize. */
QB_API int32_t QB_GetUserAuthorityList(QB_HANDLE hLogin, int32_t nCapacity, void* pRecords, int32_t nWaitMs);
QB_API int32_t QB_GetUserGroupList(QB_HANDLE hLogin, int32_t nCapacity, void* pRecords, int32_t nWaitMs);
QB_API int32_t QB_GetUserList(QB_HANDLE hLogin, int32_t nCapacity, void* pRecords, int32_t nWaitMs);
QB_API int32_t QB_GetActiveUserList(QB_HANDLE hLogin, int32_t nCapacity, void* pRecords, int32_t nWaitMs);
QB_API QB_BOOL QB_OperateUser(QB_HANDLE hLogin, const QB_UserOperationParam* pParam, void* pReserved);

/* Record backup and restore (the records are in backup.h) */
QB_API QB_HANDLE QB_StartRecordBackupRestore(QB_HANDLE hLogin);
/* 0 when the session stopped and ended, else the error; the result is also left as the last
 * error, 0 included. A session the device refused to stop stays open. */
QB_API int32_t QB_StopRecordBackupRestore(QB_HANDLE hSession);
QB_API QB_BOOL QB_AddRecordBackupRestoreTask(QB_HANDLE hSession, const QB_BackupRestoreTask* pTask);
QB_API QB_BOOL QB_RemoveRecordBackupRestoreTask(QB_HANDLE hSession, const QB_BackupRestoreTaskId* pTaskId);
QB_API QB_BOOL QB_QueryRecordBackupRestoreTask(QB_HANDLE hSession, const QB_BackupRestoreQuery* pQuery,
                                               QB_BackupRestoreTaskList* pTasks);

/* Remote files (the records are in files.h) */
QB_API QB_HANDLE QB_StartUpLoadFile(QB_HANDLE hLogin, const QB_FileUploadParam* pParam, void* pReserved,
                                    int32_t nWaitMs);
QB_API QB_BOOL QB_StopUpLoadFile(QB_HANDLE hTransfer, void* pReserved);
QB_API QB_HANDLE QB_StartDownLoadFile(QB_HANDLE hLogin, const QB_FileDownloadParam* pParam, void* pReserved,
                                      int32_t nWaitMs);
QB_API QB_BOOL QB_StopDownLoadFile(QB_HANDLE hTransfer, void* pReserved);
QB_API QB_BOOL QB_GetFileList(QB_HANDLE hLogin, const QB_FileListParam* pParam, QB_FileNameList* pNames,
                              int32_t nWaitMs);
/* pOut: any record whose dwSize is at least 1; nothing is written to it. */
QB_API QB_BOOL QB_RemoveRemoteFiles(QB_HANDLE hLogin, const QB_RemoveFilesParam* pNames, void* pOut, int32_t nWaitMs);

/* Access control */
QB_API QB_HANDLE QB_FindRecordSet(QB_HANDLE hLogin, const QB_AccessRecordFindParam* pParam, void* pOut,
                                  int32_t nWaitMs);
QB_API QB_BOOL QB_FindNextRecordSet(QB_HANDLE hFind, int32_t* pCount, QB_AccessRecordFindResult* pRecords,
                                    int32_t nWaitMs);
QB_API QB_BOOL QB_QueryRecordSetSize(QB_HANDLE hFind, void* pReserved, int32_t* pCount, int32_t nWaitMs);
QB_API QB_BOOL QB_FindCloseRecordSet(QB_HANDLE hFind);
QB_API QB_BOOL QB_ClearRepeatEnter(QB_HANDLE hLogin, const void* pCard, int32_t nWaitMs);
QB_API QB_BOOL QB_InsertAccessControlCards(QB_HANDLE hLogin, int32_t nCount, const QB_AccessCard* pCards,
                                           int32_t* pRecordNumbers, int32_t nWaitMs);

#ifdef __cplusplus
}
#endif

/* The error codes and login failure numbers. */
#include "quenbry/errors.h"
/* The login records and callbacks. */
#include "quenbry/login.h"
/* The records of configurations and of the device's clock (with QB_SdkTime, which the other
 * families' records use). */
#include "quenbry/config.h"
/* The records of the subscription's events. */
#include "quenbry/events.h"
/* The records of alarm hosts. */
#include "quenbry/alarm.h"
/* The records of live view. */
#include "quenbry/realplay.h"
/* What a device is and has (QB_QueryState). */
#include "quenbry/devicestate.h"
/* The records of the PTZ and user families. */
#include "quenbry/ptz.h"
#include "quenbry/users.h"
/* The records of the matrix and video-output functions. */
#include "quenbry/matrix.h"
/* The records of device control, upgrade and wireless attachments. */
#include "quenbry/control.h"
/* The records of the device's operation log. */
#include "quenbry/log.h"
/* The records of the record backup and remote-file families. */
#include "quenbry/backup.h"
#include "quenbry/files.h"
/* The records of record search, playback and download. */
#include "quenbry/record.h"
/* The records of talk and the audio broadcast. */
#include "quenbry/talk.h"

#endif
