// The records of the door commands and queries of an access-control device. None holds a
// pointer, so each keeps its documented 32-bit size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "SdkTimeRecord.h"

// How a door is opened; sent as a word, the empty word for 0 and every number outside the table.
enum E_DOOR_OPEN_TYPE : int32_t {
    DOOR_OPEN_TYPE_NONE = 0,
    DOOR_OPEN_TYPE_REMOTE = 1,
    DOOR_OPEN_TYPE_PASSWORD = 2,
    DOOR_OPEN_TYPE_CARD = 3,
    DOOR_OPEN_TYPE_BUTTON = 4,
};

// 0 also for a word the device sends that is not in the table.
enum E_DOOR_STATUS : int32_t {
    DOOR_STATUS_UNKNOWN = 0,
    DOOR_STATUS_OPEN = 1,
    DOOR_STATUS_CLOSE = 2,
    DOOR_STATUS_BREAK = 3,
};

// 0 is never sent: a request with it goes out without a mode.
enum E_DOOR_WORK_MODE : int32_t {
    DOOR_WORK_MODE_UNKNOWN = 0,
    DOOR_WORK_MODE_NORMAL = 1,
    DOOR_WORK_MODE_SHUT_LOCK = 2,
    DOOR_WORK_MODE_UNUSED = 3,
    DOOR_WORK_MODE_OPEN_DOOR_CONTINUE = 4,
};

struct DoorStatusInfo {
    uint32_t dwSize;  // 12
    int32_t channel;
    int32_t status;  // E_DOOR_STATUS
};

struct DoorWorkModeInfo {
    uint32_t dwSize;  // 12
    int32_t channel;
    int32_t mode;  // E_DOOR_WORK_MODE
};

struct CloseDoorParam {
    uint32_t dwSize;  // 8
    int32_t channel;
};

struct CaptureFingerprintParam {
    uint32_t dwSize;  // 40
    int32_t channel;
    char readerId[32];
};

struct OpenDoorParam {
    uint32_t dwSize;  // 48
    int32_t channel;    // sent as "DoorIndex"
    uint32_t reserved;  // travels with the record, never sent
    char userId[32];
    int32_t openType;  // E_DOOR_OPEN_TYPE
};

struct LockVersionQuery {
    uint32_t dwSize;  // 8
    int32_t channel;
};

struct LockVersionInfo {
    uint32_t dwSize;  // 68
    char version[32];
    SdkTimeRecord buildDate;
};

struct SetDoorWorkModeParam {
    uint32_t dwSize;  // 8
    int32_t mode;     // E_DOOR_WORK_MODE
};

struct AccessControlManagerCaps {
    uint32_t dwSize;  // 8
    int32_t accessControlChannels;
};

static_assert(sizeof(DoorStatusInfo) == 12);
static_assert(sizeof(DoorWorkModeInfo) == 12);
static_assert(sizeof(CloseDoorParam) == 8);
static_assert(sizeof(CaptureFingerprintParam) == 40);
static_assert(offsetof(CaptureFingerprintParam, readerId) == 8);
static_assert(sizeof(OpenDoorParam) == 48);
static_assert(offsetof(OpenDoorParam, userId) == 12);
static_assert(offsetof(OpenDoorParam, openType) == 44);
static_assert(sizeof(LockVersionQuery) == 8);
static_assert(sizeof(LockVersionInfo) == 68);
static_assert(offsetof(LockVersionInfo, buildDate) == 36);
static_assert(sizeof(SetDoorWorkModeParam) == 8);
static_assert(sizeof(AccessControlManagerCaps) == 8);
