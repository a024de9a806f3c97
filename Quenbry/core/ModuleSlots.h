// The slots of the manager's module table: a module's slot is its place in the table and the
// way other modules and the exports find it.
#pragma once

#include <cstdint>

enum ModuleSlot : int32_t {
    kSlotDevice = 0,
    kSlotConfig,
    kSlotReserved,
    kSlotRealPlay,
    kSlotPlayBack,
    kSlotMatrix,
    kSlotPTZ,
    kSlotRecordFind,
    kSlotLog,
    kSlotAlarm,
    kSlotUser,
    kSlotControl,
    kSlotBackup,
    kSlotRenderPool,
    kSlotTalk,
    kSlotDownload,
    kSlotFileManager,
    kSlotAccess,
    kModuleCount
};
