// A device as the device list sheet and the local database know it: zero-terminated UTF-8
// texts in fixed fields. No pointers, so the 32-bit layout is kept.
#pragma once

#include <cstddef>
#include <cstdint>

struct DeviceDescription {
    int32_t nReserved;
    char szIP[64];
    int32_t nPort;
    char szSubnetMask[64];
    char szGateway[64];
    char szMac[40];
    char szDeviceType[32];
    char reserved1[92];
    char szSerialNo[48];
    char szVersion[128];
    char szModel[32];
    char reserved2[484];
};
static_assert(sizeof(DeviceDescription) == 1056);
static_assert(offsetof(DeviceDescription, szIP) == 4);
static_assert(offsetof(DeviceDescription, nPort) == 68);
static_assert(offsetof(DeviceDescription, szMac) == 200);
static_assert(offsetof(DeviceDescription, szDeviceType) == 240);
static_assert(offsetof(DeviceDescription, szSerialNo) == 364);
static_assert(offsetof(DeviceDescription, szVersion) == 412);
static_assert(offsetof(DeviceDescription, szModel) == 540);

// One element of a device list read from a sheet.
struct DEVICE_LISTTEMPLATE {
    DeviceDescription device;
    char reserved[64];
};
static_assert(sizeof(DEVICE_LISTTEMPLATE) == 1120);
