// The disks of a device as "devStorage.getDeviceInfo" describes them: the device, its
// partitions and its RAID part. 64-bit fields sit on 8-byte boundaries.
#pragma once

#include <cstddef>
#include <cstdint>

// Stored in the one-byte media, bus and volume fields of StorageDeviceInfo.
enum E_STORAGE_MEDIA : uint8_t { kStorageDisk = 0, kStorageCdrom = 1, kStorageFlash = 2 };
enum E_STORAGE_BUS : uint8_t { kBusAta = 0, kBusSata = 1, kBusUsb = 2, kBusSdio = 3, kBusSdsi = 4 };
enum E_STORAGE_VOLUME : uint8_t { kVolumePhysical = 0, kVolumeRaid = 1, kVolumeGroup = 2 };
// The value of StorageDeviceInfo::state, which is also one byte wide.
enum E_STORAGE_STATE : uint8_t {
    kStorageOffline = 0,
    kStorageRunning = 1,
    kStorageActive = 2,
    kStorageSync = 3,
    kStorageSpare = 4,
    kStorageFaulty = 5,
    kStorageRebuilding = 6,
    kStorageRemoved = 7,
};
// Bit flags that may be combined, so a RAID that is active and degraded holds 0x1 | 0x10 = 0x11 in
// StorageRaidInfo::state.
enum E_RAID_STATE : uint32_t {
    kRaidActive = 0x1,
    kRaidInactive = 0x2,
    kRaidClean = 0x4,
    kRaidFailed = 0x8,
    kRaidDegraded = 0x10,
    kRaidRecovering = 0x20,
    kRaidResyncing = 0x40,
    kRaidReshaping = 0x80,
    kRaidChecking = 0x100,
    kRaidNotStarted = 0x200,
};

// These bound the fixed arrays; partitionCount, memberCount and count say how many entries are
// filled.
constexpr uint32_t kStoragePartitionCapacity = 32;
constexpr uint32_t kRaidMemberCapacity = 32;
constexpr uint32_t kStorageDeviceCapacity = 32;

// name ends at byte 68, so four padding bytes put total at 72. status ends at 172, and the closing
// padding brings the size to 176.
struct StoragePartitionInfo {
    uint32_t dwSize;  // 176
    char name[64];
    uint64_t total;
    uint64_t remain;
    char mountOn[64];
    char fileSystem[16];
    int32_t status;  // 1 "LvAvailable", else 0
};

struct StorageRaidInfo {
    uint32_t dwSize;  // 2064
    int32_t level;
    uint32_t state;  // E_RAID_STATE flags
    int32_t memberCount;
    char members[kRaidMemberCapacity][64];
};

// partitions start at 360, four bytes after partitionCount at 356. 32 × 176 = 5632 puts raid at
// 5992, and 5992 + 2064 gives 8056.
struct StorageDeviceInfo {
    uint32_t dwSize;  // 8056
    char name[64];
    uint64_t capacity;
    uint64_t freeSpace;  // the sum of the decoded partitions' remain
    uint8_t media;
    uint8_t bus;
    uint8_t volume;
    uint8_t state;
    int32_t physicNo;
    int32_t logicNo;
    char parent[64];
    char module[64];
    char serialNo[64];
    char firmware[64];
    int32_t partitionCount;
    StoragePartitionInfo partitions[kStoragePartitionCapacity];
    StorageRaidInfo raid;
};

// The devices array starts at 8, right after dwSize and count.
struct StorageDeviceList {
    uint32_t dwSize;
    int32_t count;
    StorageDeviceInfo devices[kStorageDeviceCapacity];
};

// These pin the layouts, so any field change that moves an offset fails to compile.
static_assert(sizeof(StoragePartitionInfo) == 176);
static_assert(offsetof(StoragePartitionInfo, total) == 72);
static_assert(offsetof(StoragePartitionInfo, status) == 168);
static_assert(sizeof(StorageRaidInfo) == 2064);
static_assert(offsetof(StorageDeviceInfo, capacity) == 72);
static_assert(offsetof(StorageDeviceInfo, media) == 88);
static_assert(offsetof(StorageDeviceInfo, partitionCount) == 356);
static_assert(offsetof(StorageDeviceInfo, partitions) == 360);
static_assert(offsetof(StorageDeviceInfo, raid) == 5992);
static_assert(sizeof(StorageDeviceInfo) == 8056);
static_assert(offsetof(StorageDeviceList, devices) == 8);
