// Copiers of the storage records: disks with their partitions and RAID part, and the work
// directories recordings go to.
#include <cstddef>

#include "ParamConvert.h"
#include "VersionedCopy.h"

// Holds one partition of a disk and is called per item by CopyRecordItems from
// ParamConvertStorageDeviceInfo.
void ParamConvertStoragePartition(const StoragePartitionInfo* source, StoragePartitionInfo* destination) {
    CVersionedCopy<StoragePartitionInfo> copy(source, destination);
    copy.Text(&StoragePartitionInfo::name);
    copy.Value(&StoragePartitionInfo::total);
    copy.Value(&StoragePartitionInfo::remain);
    copy.Text(&StoragePartitionInfo::mountOn);
    copy.Text(&StoragePartitionInfo::fileSystem);
    copy.Value(&StoragePartitionInfo::status);
}

void ParamConvertStorageRaid(const StorageRaidInfo* source, StorageRaidInfo* destination) {
    CVersionedCopy<StorageRaidInfo> copy(source, destination);
    copy.Value(&StorageRaidInfo::level);
    copy.Value(&StorageRaidInfo::state);
    copy.Value(&StorageRaidInfo::memberCount);
    // The member names are copied only when Covers accepts the full record size, so a record that
    // stops short of the end leaves every member name untouched.
    if (!copy.Covers(sizeof(StorageRaidInfo))) return;
    // All kRaidMemberCapacity slots are copied whatever memberCount says, and each slot is passed
    // with the sizes of both buffers.
    for (uint32_t i = 0; i < kRaidMemberCapacity; ++i)
        CopyRecordText(destination->members[i], sizeof destination->members[i], source->members[i],
                       sizeof source->members[i]);
}

void ParamConvertStorageDeviceInfo(const StorageDeviceInfo* source, StorageDeviceInfo* destination) {
    CVersionedCopy<StorageDeviceInfo> copy(source, destination);
    copy.Text(&StorageDeviceInfo::name);
    copy.Value(&StorageDeviceInfo::capacity);
    copy.Value(&StorageDeviceInfo::freeSpace);
    copy.Value(&StorageDeviceInfo::media);
    copy.Value(&StorageDeviceInfo::bus);
    copy.Value(&StorageDeviceInfo::volume);
    copy.Value(&StorageDeviceInfo::state);
    copy.Value(&StorageDeviceInfo::physicNo);
    copy.Value(&StorageDeviceInfo::logicNo);
    copy.Text(&StorageDeviceInfo::parent);
    copy.Text(&StorageDeviceInfo::module);
    copy.Text(&StorageDeviceInfo::serialNo);
    copy.Text(&StorageDeviceInfo::firmware);
    // A false result from Value for partitionCount returns before the partitions and also before
    // raid, so the RAID part is copied only when the count was.
    if (!copy.Value(&StorageDeviceInfo::partitionCount)) return;
    // Partitions are converted one by one through ParamConvertStoragePartition, up to
    // kStoragePartitionCapacity, with each record's dwSize handed over for the walk.
    CopyRecordItems(source, source->dwSize, destination, destination->dwSize, offsetof(StorageDeviceInfo, partitions),
                    kStoragePartitionCapacity, &ParamConvertStoragePartition);
    copy.Nested(&StorageDeviceInfo::raid, &ParamConvertStorageRaid);
}

void ParamConvertStorageDeviceList(const StorageDeviceList* source, StorageDeviceList* destination) {
    CVersionedCopy<StorageDeviceList> copy(source, destination);
    // As in the device record, the Value result for the count gates the list, and each device then
    // runs the full device converter, partitions and RAID included.
    if (!copy.Value(&StorageDeviceList::count)) return;
    CopyRecordItems(source, source->dwSize, destination, destination->dwSize, offsetof(StorageDeviceList, devices),
                    kStorageDeviceCapacity, &ParamConvertStorageDeviceInfo);
}

void ParamConvertWorkDirectoryInfo(const WorkDirectoryInfo* source, WorkDirectoryInfo* destination) {
    CVersionedCopy<WorkDirectoryInfo> copy(source, destination);
    copy.Text(&WorkDirectoryInfo::szPath);
    copy.Text(&WorkDirectoryInfo::szGroup);
    copy.Value(&WorkDirectoryInfo::bCurrent);
    copy.Value(&WorkDirectoryInfo::bError);
    copy.Value(&WorkDirectoryInfo::nFreeSpace);
    copy.Value(&WorkDirectoryInfo::nTotalSpace);
}

void ParamConvertWorkDirectoryList(const WorkDirectoryList* source, WorkDirectoryList* destination) {
    CVersionedCopy<WorkDirectoryList> copy(source, destination);
    // The count gates the directory list the same way, and each entry goes through
    // ParamConvertWorkDirectoryInfo.
    if (!copy.Value(&WorkDirectoryList::nCount)) return;
    CopyRecordItems(source, source->dwSize, destination, destination->dwSize,
                    offsetof(WorkDirectoryList, stuDirectories), QB_MAX_WORK_DIRECTORIES,
                    &ParamConvertWorkDirectoryInfo);
}
