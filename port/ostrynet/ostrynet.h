/*
 * ostrynet: the batch tool's device network client.
 *
 * A small blocking client of the device RPC protocol (TNIP packets, two-stage login, JSON
 * requests). Handles are 32-bit ids, 0 meaning none. Texts are zero-terminated UTF-8.
 *
 * A failing call leaves a 32-bit code in the calling thread's last error (ONET_GetLastError);
 * a succeeding call leaves it as it was. Passwords are never logged or kept after the login.
 */
#ifndef OSTRYNET_OSTRYNET_H
#define OSTRYNET_OSTRYNET_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifndef ONET_API
#define ONET_API __attribute__((visibility("default")))
#endif

/* Last error codes. */
#define ONET_NOERROR                 0x00000000u
#define ONET_ERROR_CREATE_FAILED     0x80000001u /* memory, socket or thread could not be had */
#define ONET_ERROR_TIMEOUT           0x80000002u /* no answer within the wait time */
#define ONET_ERROR_NOT_INITIALISED   0x80000003u /* ONET_Init was not called */
#define ONET_ERROR_INVALID_HANDLE    0x80000004u /* not a handle the library holds */
#define ONET_ERROR_INVALID_PARAM     0x80000007u /* null pointer, short buffer size, empty text */
#define ONET_ERROR_OPEN_FILE         0x80000013u /* the firmware file cannot be opened */
#define ONET_ERROR_INVALID_ANSWER    0x80000015u /* the device refused the request or its answer is unusable */
#define ONET_ERROR_BUFFER_TOO_SMALL  0x80000016u /* the answer does not fit the caller's buffer */
#define ONET_ERROR_LOGIN_PASSWORD    0x80000064u /* login refused: wrong password */
#define ONET_ERROR_LOGIN_USER        0x80000065u /* login refused: no such user */
#define ONET_ERROR_LOGIN_TIMEOUT     0x80000066u /* no answer to a login step */
#define ONET_ERROR_LOGIN_IN_USE      0x80000067u /* login refused: the account is logged in elsewhere */
#define ONET_ERROR_LOGIN_LOCKED      0x80000068u /* login refused: the account is locked */
#define ONET_ERROR_LOGIN_BLACKLIST   0x80000069u /* login refused: the account is blacklisted */
#define ONET_ERROR_LOGIN_REFUSED     0x8000006Du /* login refused for another reason */
#define ONET_ERROR_CONNECT_FAILED    0x8000006Bu /* the TCP connection could not be made */
#define ONET_ERROR_CONNECTION_LOST   0x8000006Cu /* the connection broke during a request */
#define ONET_ERROR_RESERVED_ACCOUNT  0x80000095u /* password change refused: reserved account */
#define ONET_ERROR_OLD_PASSWORD      0x80000096u /* password change refused: old password wrong */
#define ONET_ERROR_ACCOUNT_IN_USE    0x80000098u /* password change refused: account in use */

/* Called when a logged-in device's connection is lost: (login handle, address, port, user). */
typedef void (*ONET_DisconnectCallback)(uint32_t loginHandle, const char* address, int32_t port, void* user);

/* Upgrade progress, on the library's own thread: (login handle, upgrade handle, a, b, user).
 * a = -1: the file has been sent completely; a = 0, b = -1: the upgrade succeeded;
 * a = 0, b = -2: it failed; a > 0: a bytes of b have been sent. */
typedef void (*ONET_UpgradeCallback)(uint32_t loginHandle, uint32_t upgradeHandle, int32_t a, int32_t b, void* user);

/* Network values: twelve 32-bit values, 48 bytes. A value of 0 or below keeps the current one. */
typedef struct ONET_NET_PARAM {
    int32_t nWaitTime;        /* ms for an answer when a call gives no wait time (5000) */
    int32_t nConnectTime;     /* ms for one connection attempt (3000) */
    int32_t nConnectTryNum;   /* connection attempts of a login (1) */
    int32_t nReserved1;
    int32_t nLoginWaitTime;   /* ms for the answer to each login step (5000) */
    int32_t nReserved[7];
} ONET_NET_PARAM;

/* What the login hands back about the device: 48 bytes, the serial number when it gives one. */
typedef struct ONET_DEVICE_INFO {
    char szSerialNumber[48];
} ONET_DEVICE_INFO;

/* Answer of ONET_QueryNetInterfaces. */
typedef struct ONET_NET_INTERFACES {
    uint32_t dwSize;            /* sizeof, set by the caller */
    int32_t nCount;             /* interfaces the device reported */
    char szDefault[128];        /* the default interface's name */
    char szNames[16][128];      /* the first 16 names */
} ONET_NET_INTERFACES;

/* The user list. Every entry begins with its size; the library fills the user entries. */
#define ONET_MAX_USERS 200
typedef struct ONET_USER_RIGHT {
    uint32_t dwSize;            /* 72 */
    uint32_t dwID;
    char szName[32];
    char szMemo[32];
} ONET_USER_RIGHT;
typedef struct ONET_USER_GROUP {
    uint32_t dwSize;            /* 4156 */
    uint32_t dwID;
    char szName[128];
    uint32_t dwRightCount;
    uint32_t dwRights[1000];
    char szMemo[16];
} ONET_USER_GROUP;
typedef struct ONET_USER_ENTRY {
    uint32_t dwSize;            /* 4436 */
    uint32_t dwID;
    uint32_t dwGroupID;
    char szName[128];
    char szPassword[128];       /* the library never fills it: devices do not give passwords out */
    uint32_t dwRightCount;
    uint32_t dwRights[1024];
    char szMemo[32];
    uint32_t dwFlags;           /* 1: reserved account */
    char szReserved[32];
} ONET_USER_ENTRY;
typedef struct ONET_USER_GROUP_EX {
    uint32_t dwSize;            /* 4268 */
    uint32_t dwID;
    char szName[128];
    uint32_t dwRightCount;
    uint32_t dwRights[1024];
    char szMemo[32];
} ONET_USER_GROUP_EX;
typedef struct ONET_USER_LIST {
    uint32_t dwSize;            /* 1129684 */
    uint32_t dwRightCount;
    ONET_USER_RIGHT rights[1024];
    uint32_t dwGroupCount;
    ONET_USER_GROUP groups[20];
    uint32_t dwUserCount;       /* filled by ONET_QueryUserList */
    ONET_USER_ENTRY users[ONET_MAX_USERS];
    uint32_t dwGroupExCount;
    char szReserved[256];
    ONET_USER_GROUP_EX groupsEx[20];
} ONET_USER_LIST;

#define ONET_USER_OP_MODIFY_PASSWORD 6

/* The device record of ONET_QueryDeviceRecord type 1: 212 bytes. */
typedef struct ONET_DEVICE_RECORD {
    char szSerialNumber[48];
    char szDeviceType[64];
    char szSoftwareVersion[64];
    uint8_t byAlarmInPortNum;
    uint8_t byAlarmOutPortNum;
    uint8_t byDiskNum;
    uint8_t byDVRType;
    uint8_t byReserved1;
    uint8_t byChanNum;          /* video channels */
    uint8_t byReserved2[30];
} ONET_DEVICE_RECORD;

/* Camera states (ONET_QueryCameraState type 14). */
#define ONET_CAMERA_STATE_QUERY 14
typedef struct ONET_CAMERA_STATE_IN {
    uint32_t dwSize;            /* 4108 */
    int32_t nChannelCount;      /* 1 with channel -1: all channels */
    int32_t nChannels[1025];
} ONET_CAMERA_STATE_IN;
typedef struct ONET_CAMERA_STATE_INFO {
    int32_t nChannel;
    int32_t emConnectionState;  /* 0 unknown, 1 connecting, 2 connected, 3 unconnected, 4 empty */
    char szReserved[1024];
} ONET_CAMERA_STATE_INFO;
typedef struct ONET_CAMERA_STATE_OUT {
    uint32_t dwSize;            /* sizeof */
    int32_t nValidNum;          /* entries filled */
    int32_t nMaxNum;            /* capacity of pStates in entries */
    ONET_CAMERA_STATE_INFO* pStates;
} ONET_CAMERA_STATE_OUT;

/* 1 on success. A second call only replaces the callback. */
ONET_API int32_t ONET_Init(ONET_DisconnectCallback callback, void* user);
/* Logs out every device and stops every upgrade. */
ONET_API void ONET_Cleanup(void);
ONET_API void ONET_SetNetworkParam(const ONET_NET_PARAM* param);

/* Logs in (two stages); the login handle, or 0 with the last error set. *error gets the
 * device's refusal number (1 password, 2 user, 3 time-out, 4 in use, 5 locked, 6 blacklisted,
 * 11 connection) or 0. */
ONET_API uint32_t ONET_Login(const char* address, uint16_t port, const char* user, const char* password,
                             ONET_DEVICE_INFO* info, int32_t* error);
/* Tells the device and closes the connection; 0 is ignored. 1 when the handle was held. */
ONET_API int32_t ONET_Logout(uint32_t loginHandle);
ONET_API uint32_t ONET_GetLastError(void);

/* Firmware upgrade: start checks the file and returns an upgrade handle; send starts the
 * sending thread; stop ends it (and is harmless with 0 or twice). */
ONET_API uint32_t ONET_StartUpgrade(uint32_t loginHandle, int32_t type, const char* file,
                                    ONET_UpgradeCallback callback, void* user);
ONET_API int32_t ONET_SendUpgrade(uint32_t upgradeHandle);
ONET_API int32_t ONET_StopUpgrade(uint32_t upgradeHandle);

/* Configuration text by name: the JSON of the table, zero-terminated. A wait below 1 uses
 * the network wait time. channel -1: the whole table. */
ONET_API int32_t ONET_GetConfig(uint32_t loginHandle, const char* name, int32_t channel, char* buffer,
                                uint32_t bufferSize, int32_t* error, int32_t waitMs);
/* *error gets 0 or the device's code; *restart 1 when the device must restart to apply it. */
ONET_API int32_t ONET_SetConfig(uint32_t loginHandle, const char* name, int32_t channel, const char* text,
                                uint32_t textSize, int32_t* error, int32_t* restart, int32_t waitMs);

/* The device's network interfaces, asked before its address is changed. */
ONET_API int32_t ONET_QueryNetInterfaces(uint32_t loginHandle, ONET_NET_INTERFACES* out, int32_t waitMs);

ONET_API int32_t ONET_QueryUserList(uint32_t loginHandle, ONET_USER_LIST* list, void* reserved, int32_t waitMs);
/* Operation 6: change the user's password from oldEntry's to newEntry's (same user name). */
ONET_API int32_t ONET_OperateUser(uint32_t loginHandle, int32_t operation, const ONET_USER_ENTRY* newEntry,
                                  const ONET_USER_ENTRY* oldEntry, void* reserved, int32_t waitMs);

/* type 1: ONET_DEVICE_RECORD into buffer (at least 212 bytes); *returned = bytes filled. */
ONET_API int32_t ONET_QueryDeviceRecord(uint32_t loginHandle, int32_t type, int32_t reserved, char* buffer,
                                        int32_t bufferSize, int32_t* returned, int32_t waitMs);
ONET_API int32_t ONET_QueryCameraState(uint32_t loginHandle, int32_t type, const ONET_CAMERA_STATE_IN* in,
                                       ONET_CAMERA_STATE_OUT* out, void* reserved, int32_t waitMs);
/* 1 when the device accepted the reboot. */
ONET_API int32_t ONET_Reboot(uint32_t loginHandle);

#ifdef __cplusplus
}
#endif

#endif
