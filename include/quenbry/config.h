/*
 * Quenbry: the records of QB_QueryConfig and QB_SetupConfig, of the configuration-restore
 * command, and of the device's clock (QB_GetDeviceTime, QB_SetDeviceTime) with the calendar time
 * QB_SdkTime that the other families' records use. Included by quenbry.h.
 */
#ifndef QUENBRY_CONFIG_H
#define QUENBRY_CONFIG_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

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
typedef struct QB_SdkTime QB_SdkTime;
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

#ifdef __cplusplus
}
#endif

#endif /* QUENBRY_CONFIG_H */
