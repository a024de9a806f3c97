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

/* The record of QB_LogOpen: 292 bytes, every flag 1 = use the field after it. */
typedef struct QB_LogOpenParam {
    uint32_t dwSize;            /* at least 292 */
    uint32_t bSetFilePath;
    char szLogFilePath[260];    /* NUL-terminated */
    uint32_t bSetFileSize;
    uint32_t nFileSizeKB;       /* maximum size of one log file */
    uint32_t bSetFileNum;
    uint32_t nFileNum;          /* number of rotated log files */
    uint32_t bSetPrintStrategy;
    uint32_t nPrintStrategy;    /* 0 = write to the file, 1 = print to the console */
} QB_LogOpenParam;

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
 * A login handle names a logged-in device and is never handed out again after its logout; the
 * other handles (play, find, query,
 * subscription, PTZ, talk, upgrade, transfer, backup-session and attachment handles) are
 * addresses of objects that one family of functions keeps. All are pointer-sized.
 * ------------------------------------------------------------------------------------------- */
typedef void* QB_HANDLE;

/* The host's disconnect callback: nState 0 the connection to the device was lost, 1 the device is
 * connected and logged in again. Runs on a library thread; the texts are valid during the call;
 * the result is not used. */
typedef int32_t (*QB_DisconnectCallback)(QB_HANDLE hLogin, int32_t nState, const char* szIp, int32_t nPort,
                                         void* pUser);

/* What a login reports: 156 bytes, no pointers (the same layout on every platform). */
typedef struct QB_DeviceLoginResult {
    uint32_t dwSize;              /* 156 in records the library makes */
    int32_t nError;               /* 0, or the login's failure number (QB_LOGIN_ERROR_*) */
    uint32_t nDeviceClass;        /* read after the login */
    uint32_t nTypeRecordSize;     /* 68 in results of QB_StartLogin, 0 in those of QB_Login */
    char szDeviceType[64];
    int32_t bHasVideoInputs;      /* 1 when nVideoInputs was read */
    int32_t nVideoInputs;
    int32_t bHasRemoteDecode;     /* 1 when nRemoteDecodeChannels was read */
    int32_t nRemoteDecodeChannels;
    int32_t nVideoOutputs;
    int32_t nAlarmInputs;
    int32_t nAlarmOutputs;
    char szLocalAddress[48];      /* the connection's own address */
} QB_DeviceLoginResult;

/* The result callback of QB_StartLogin: nResult 1 logged in, 0 failed. The address text and the
 * record are valid only during the call; the callback must not call QB_StartLogin or QB_StopLogin. */
typedef void (*QB_LoginResultCallback)(QB_HANDLE hLogin, const char* szAddress, int32_t nPort, int32_t nResult,
                                       const QB_DeviceLoginResult* pResult, void* pUser);

/* The input of QB_Login. dwSize is sizeof; a field is read only when dwSize covers it. */
typedef struct QB_DeviceLoginParam {
    uint32_t dwSize;
    const char* szAddress;
    int32_t nPort;
    const char* szUserName;
    const char* szPassword;
    int32_t bAutoReconnect;                /* non-zero: reconnect by itself after a loss */
    QB_DisconnectCallback pfnDisconnect;
    void* pDisconnectUser;
    int32_t bNoProbe;                      /* non-zero: log in at once, without the legacy probe */
} QB_DeviceLoginParam;

/* The input of QB_StartLogin. dwSize is sizeof; a field is read only when dwSize covers it. */
typedef struct QB_StartLoginParam {
    uint32_t dwSize;
    const char* szAddress;
    int32_t nPort;
    const char* szUserName;
    const char* szPassword;
    int32_t bAutoReconnect;
    QB_DisconnectCallback pfnDisconnect;
    void* pDisconnectUser;
    QB_LoginResultCallback pfnResult;
    void* pResultUser;
    int32_t nReserved;
} QB_StartLoginParam;

/* Records of the other families. Each family's record is defined with that family; until then
 * the functions take it by pointer only. Every one starts with its uint32_t dwSize. */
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
 * QB_StopRecord: 0 or -1. QB_SetDeviceMode: 1, or 0 with the error stored (QB_TALK_* settings).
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
typedef int32_t (*QB_EventCallback)(QB_HANDLE hLogin, const char* szCode, const QB_EventStreamRecord* pRecord,
                                    void* pUser);

/* The event codes of a subscription: 1028 bytes. */
typedef struct QB_EventCodeList {
    uint32_t dwSize;    /* 1028 */
    char szCodes[1024]; /* codes joined by "&&" ("AlarmLocal&&VideoMotion"), or "All" */
} QB_EventCodeList;

/* The input of QB_Subscribe. dwSize is sizeof; a field is read only when dwSize covers it. An
 * event is delivered when szCodes is "All" (any letter case) or when its code occurs in szCodes. */
typedef struct QB_SubscribeParam {
    uint32_t dwSize;
    QB_EventCodeList codeList;
    QB_EventCallback pfnCallback;
    void* pUser;
} QB_SubscribeParam;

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
 * device does not list gives QB_ERROR_NOT_SUPPORTED before anything is sent. */
struct QB_QueryConfigParam {
    uint32_t dwSize;            /* sizeof; a record that ends before nChannel asks for channel 0 */
    const char* szName;         /* the configuration's name; required */
    int32_t nChannel;           /* negative: the whole table, no channel */
};
struct QB_QueryConfigResult {
    uint32_t dwSize;
    char* pBuffer;              /* receives the device's whole answer as NUL-terminated JSON text */
    int32_t nBufferSize;        /* bytes; above 0. A longer answer is cut to nBufferSize - 1 */
    int32_t nReturnedLength;    /* written: the length of the text left in pBuffer */
};
struct QB_SetupConfigParam {
    uint32_t dwSize;
    const char* szName;         /* the configuration's name; required */
    int32_t nChannel;           /* negative: the whole table, no channel */
    const char* szConfig;       /* the table as JSON text; required. Text that is not JSON fails (-1) */
};
/* Bits of nApplyResult: what the device said the change needs or caused. */
#define QB_CONFIG_NEED_RESTART     0x01u
#define QB_CONFIG_NEED_REBOOT      0x02u
#define QB_CONFIG_WRITE_FILE_ERROR 0x04u
#define QB_CONFIG_CAPS_NOT_SUPPORT 0x08u
#define QB_CONFIG_VALIDATE_FAILED  0x10u
struct QB_SetupConfigResult {
    uint32_t dwSize;
    uint32_t nApplyResult;      /* written on success */
};
/* The input of the configuration-restore command: configuration names joined by "&&"; a null
 * text asks the device to delete its configuration file instead. */
typedef struct QB_RestoreConfigParam {
    uint32_t dwSize;
    const char* szNames;
} QB_RestoreConfigParam;

/* A local calendar time: 32 bytes. */
struct QB_SdkTime {
    uint32_t dwSize;            /* 32 */
    int32_t nYear;
    int32_t nMonth;
    int32_t nDay;
    int32_t nHour;
    int32_t nMinute;
    int32_t nSecond;
    uint32_t nReserved;
};
/* The device's clock: 36 bytes (dwSize 36, stuTime.dwSize 32). */
typedef struct QB_DeviceTime {
    uint32_t dwSize;
    QB_SdkTime stuTime;
} QB_DeviceTime;
/* The input of QB_GetDeviceTime and the output of QB_SetDeviceTime: dwSize only (4), checked. */
typedef struct QB_GetDeviceTimeParam {
    uint32_t dwSize;
} QB_GetDeviceTimeParam;
typedef struct QB_SetDeviceTimeResult {
    uint32_t dwSize;
} QB_SetDeviceTimeResult;

QB_API QB_BOOL QB_QueryConfig(QB_HANDLE hLogin, const QB_QueryConfigParam* pParam, QB_QueryConfigResult* pResult,
                              int32_t nWaitMs);
QB_API QB_BOOL QB_SetupConfig(QB_HANDLE hLogin, const QB_SetupConfigParam* pParam, QB_SetupConfigResult* pResult,
                              int32_t nWaitMs);
/* The state type of QB_QueryState and the buffer that receives the state. */
struct QB_QueryStateParam {
    uint32_t dwSize;
    int32_t nType;
    void* pParam;               /* the type's input record, where the type takes one */
};
typedef struct QB_QueryStateResult {
    uint32_t dwSize;
    void* pBuffer;
    int32_t nBufferSize;
    int32_t nReturnedLength;    /* written on success */
} QB_QueryStateResult;
/* The record of QB_QuerySystemInfo: the wait time travels in it. */
struct QB_SystemInfoCaps {
    uint32_t dwSize;
    int32_t nType;
    int32_t bChannelValid;
    int32_t nChannel;
    int32_t nWaitMs;
    void* pBuffer;
    int32_t nBufferSize;
    int32_t nReturnedLength;    /* written on success */
};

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
