// The records of the generic control command: which command with which parameter record, and
// the optional result record (pointer-free, 2132 bytes when complete).
#pragma once

#include <cstddef>
#include <cstdint>

struct ControlDeviceInput {
    uint32_t dwSize;
    int32_t type;  // taken when dwSize reaches it, else 0
    void* param;   // taken when dwSize reaches it, else null
};

struct ControlDeviceDetail {
    uint32_t dwSize;  // 2060
    int32_t firstCount;
    int32_t firstList[256];
    int32_t secondCount;
    int32_t secondList[256];
};

struct ControlDeviceOutput {
    uint32_t dwSize;  // 2132
    char Description[64];
    int32_t RecNo;  // the number of an inserted record
    ControlDeviceDetail Detail;
};

static_assert(sizeof(ControlDeviceDetail) == 2060);
static_assert(sizeof(ControlDeviceOutput) == 2132);
static_assert(offsetof(ControlDeviceOutput, RecNo) == 68);

void ParamConvertControlDeviceInput(const ControlDeviceInput* source, ControlDeviceInput* destination);
void ParamConvertControlDeviceDetail(const ControlDeviceDetail* source, ControlDeviceDetail* destination);
void ParamConvertControlDeviceOutput(const ControlDeviceOutput* source, ControlDeviceOutput* destination);
