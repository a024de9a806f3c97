/*
 * Quenbry: the records and callbacks of the login functions (QB_Login, QB_StartLogin) and of
 * the disconnect report. Included by quenbry.h.
 */
#ifndef QUENBRY_LOGIN_H
#define QUENBRY_LOGIN_H

#include <stdint.h>

#include "quenbry/quenbry.h"

#ifdef __cplusplus
extern "C" {
#endif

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

#ifdef __cplusplus
}
#endif

#endif /* QUENBRY_LOGIN_H */
