// The host records of configuration by name and of the device clock. They cross the exported
// interface as they are, so the request layer uses the public layouts; each holds a pointer
// or is nested, and the copiers cut them at field ends, never at fixed numbers.
#pragma once

#include <cstddef>

#include "SdkTimeRecord.h"
#include "quenbry/quenbry.h"

using QueryConfigParam = QB_QueryConfigParam;
using QueryConfigResult = QB_QueryConfigResult;
using SetupConfigParam = QB_SetupConfigParam;
using SetupConfigResult = QB_SetupConfigResult;
using RestoreConfigParam = QB_RestoreConfigParam;

// The block the clock requests fill and read: dwSize 36 with the nested time's dwSize 32.
struct DeviceTime {
    uint32_t dwSize;
    SdkTimeRecord time;
};
static_assert(sizeof(DeviceTime) == 36);

// The host's clock record is the same 36 bytes under its public names.
static_assert(sizeof(QB_DeviceTime) == sizeof(DeviceTime));
static_assert(offsetof(QB_DeviceTime, stuTime) == offsetof(DeviceTime, time));
static_assert(sizeof(QB_SdkTime) == sizeof(SdkTimeRecord));
static_assert(offsetof(QB_SdkTime, nReserved) == offsetof(SdkTimeRecord, reserved));

inline DeviceTime EmptyDeviceTime() {
    DeviceTime block{};
    block.dwSize = sizeof(DeviceTime);
    block.time.dwSize = sizeof(SdkTimeRecord);
    return block;
}
