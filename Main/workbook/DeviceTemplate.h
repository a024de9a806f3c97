// The job records: one fixed-size record per workbook row and kind of job. The sheet readers
// fill the device part, the job engine the result part, the result writers read the success
// flag and the error code. The records hold no pointers and keep their 32-bit layout.
#pragma once

#include <win32/win32_types.h>

#include <cstddef>
#include <cstdint>

// Codes the readers put into a record whose user name or password does not fit.
constexpr uint32_t kErrUserNameTooLong = 0x800001F4;
constexpr uint32_t kErrPasswordTooLong = 0x800001F5;

// Sheet 1: firmware upgrade. During the job every device has its own shared copy.
struct DEVICE_BATCHTEMPLATE {
    int32_t bSuccess;
    int32_t bFinished;
    int32_t nReserved1;
    int32_t bFileSent;
    int32_t nPort;
    int32_t lLoginHandle;
    int32_t lUpgradeHandle;
    int32_t nReserved2;
    uint32_t dwErrorCode;
    uint32_t dwTickCount;
    char szUserName[16];
    char szPassword[16];
    char szDeviceIP[64];
    char szExcelPath[256];
    char szFirmwarePath[256];
};

// Sheets 2 and 3: access-filter white and black list, six address ranges per row.
struct DEVICE_ADDWHITETEMPLATE {
    int32_t nPort;
    char szUserName[16];
    char szPassword[16];
    char szDeviceIP[64];
    char szExcelPath[256];
    char szRangeIP[12][64];  // start and end of ranges 1 to 6, in column order
    int32_t bSuccess;
    uint32_t dwErrorCode;
};

struct DEVICE_ADDBLACKTEMPLATE {
    int32_t nPort;
    char szUserName[16];
    char szPassword[16];
    char szDeviceIP[64];
    char szExcelPath[256];
    char szRangeIP[12][64];
    int32_t bSuccess;
    uint32_t dwErrorCode;
};

// Sheet 4: IP address change.
struct DEVICE_IPMODIFYTEMPLATE {
    int32_t nPort;
    char szUserName[16];
    char szPassword[16];
    char szDeviceIP[64];
    char szNewIP[64];
    char szNewMask[64];
    char szNewGateway[64];
    char szExcelPath[256];
    int32_t bSuccess;
    uint32_t dwErrorCode;
};

// Sheet 5: password change and password creation.
struct DEVICE_MODIFYPWDTEMPLATE {
    int32_t nPort;
    char szUserName[16];
    char szPassword[16];
    char szDeviceIP[64];
    char szNewPassword[64];
    char szExcelPath[256];
    int32_t bSuccess;
    uint32_t dwErrorCode;
};

// Smart-encode switch values of sheet 6.
enum : int32_t { kSmartEncodeOff = 0, kSmartEncodeOn = 1, kSmartEncodeEmpty = 2, kSmartEncodeInvalid = 3 };

// Sheet 6: encode configuration.
struct DEVICE_CFGENCODETEMPLATE {
    int32_t nPort;
    char szUserName[16];
    char szPassword[16];
    char szDeviceIP[64];
    char szCompression[16];
    int32_t nSmartEncode;
    char szExcelPath[256];
    int32_t bSuccess;
    uint32_t dwErrorCode;
};

static_assert(sizeof(DEVICE_BATCHTEMPLATE) == 648);
static_assert(offsetof(DEVICE_BATCHTEMPLATE, nPort) == 16);
static_assert(offsetof(DEVICE_BATCHTEMPLATE, dwErrorCode) == 32);
static_assert(offsetof(DEVICE_BATCHTEMPLATE, szUserName) == 40);
static_assert(offsetof(DEVICE_BATCHTEMPLATE, szDeviceIP) == 72);
static_assert(offsetof(DEVICE_BATCHTEMPLATE, szExcelPath) == 136);
static_assert(offsetof(DEVICE_BATCHTEMPLATE, szFirmwarePath) == 392);

static_assert(sizeof(DEVICE_ADDWHITETEMPLATE) == 1132);
static_assert(offsetof(DEVICE_ADDWHITETEMPLATE, szExcelPath) == 100);
static_assert(offsetof(DEVICE_ADDWHITETEMPLATE, szRangeIP) == 356);
static_assert(offsetof(DEVICE_ADDWHITETEMPLATE, bSuccess) == 1124);
static_assert(offsetof(DEVICE_ADDWHITETEMPLATE, dwErrorCode) == 1128);
static_assert(sizeof(DEVICE_ADDBLACKTEMPLATE) == 1132);
static_assert(offsetof(DEVICE_ADDBLACKTEMPLATE, bSuccess) == 1124);

static_assert(sizeof(DEVICE_IPMODIFYTEMPLATE) == 556);
static_assert(offsetof(DEVICE_IPMODIFYTEMPLATE, szNewIP) == 100);
static_assert(offsetof(DEVICE_IPMODIFYTEMPLATE, szExcelPath) == 292);
static_assert(offsetof(DEVICE_IPMODIFYTEMPLATE, bSuccess) == 548);

static_assert(sizeof(DEVICE_MODIFYPWDTEMPLATE) == 428);
static_assert(offsetof(DEVICE_MODIFYPWDTEMPLATE, szNewPassword) == 100);
static_assert(offsetof(DEVICE_MODIFYPWDTEMPLATE, szExcelPath) == 164);
static_assert(offsetof(DEVICE_MODIFYPWDTEMPLATE, bSuccess) == 420);
static_assert(offsetof(DEVICE_MODIFYPWDTEMPLATE, dwErrorCode) == 424);

static_assert(sizeof(DEVICE_CFGENCODETEMPLATE) == 384);
static_assert(offsetof(DEVICE_CFGENCODETEMPLATE, szCompression) == 100);
static_assert(offsetof(DEVICE_CFGENCODETEMPLATE, nSmartEncode) == 116);
static_assert(offsetof(DEVICE_CFGENCODETEMPLATE, szExcelPath) == 120);
static_assert(offsetof(DEVICE_CFGENCODETEMPLATE, bSuccess) == 376);
static_assert(offsetof(DEVICE_CFGENCODETEMPLATE, dwErrorCode) == 380);
