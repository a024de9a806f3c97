/*
 * Decodes one storage device's description from "params"."device" into the heap block the request
 * owns. DecodeResult fills the plain fields itself and turns word fields into indexes through the
 * word tables. It hands each partition element to ReadPartition and the "Raid" object to ReadRaid.
 * Both write into the same block and stop at its fixed capacities. Free space is summed over the
 * partitions that are kept.
 */
#include "devStorage/ReqDevStorageGetDeviceInfo.h"

#include <cstring>
#include <string>

#include "JsonRead.h"
#include "JsonString.h"
#include "core/ReqWordTable.h"

namespace {

// The order of each table fixes the number each word is turned into, so reordering entries changes
// every stored value after the moved one.
const char* const kMedia[] = {"DISK", "CDROM", "FLASH"};
const char* const kBus[] = {"ATA", "SATA", "USB", "SDIO", "SDSI"};
const char* const kVolume[] = {"PhysicalVolume", "RaidVolume", "VolumeGroup"};
const char* const kState[] = {"Offline", "Running", "Active", "Sync", "Spare", "Faulty", "Rebuilding", "Removed"};
// Each word's index is a bit of the RAID state mask. Ten words keep every shift of 1u well inside
// 32 bits.
const char* const kRaidStates[] = {"Active",    "Inactive",  "Clean",     "Failed",   "Degraded",
                                   "Recovering", "Resyncing", "Reshaping", "Checking", "NotStarted"};

// Narrowed to uint8_t, which holds every index of these short tables.
template <size_t N>
uint8_t WordIndex(const Json::Value& value, const char* const (&table)[N]) {
    return static_cast<uint8_t>(StringToEnumIndex(JsonReadString(value).c_str(), table));
}

// N comes from the array itself, so the copy is always bounded by the field's real size.
template <size_t N>
void ReadText(const Json::Value& object, const char* key, char (&field)[N]) {
    GetJsonString(JsonMember(object, key), field, N, true);
}

void ReadPartition(const Json::Value& item, StoragePartitionInfo& partition) {
    partition.dwSize = sizeof(StoragePartitionInfo);
    ReadText(item, "Name", partition.name);
    partition.total = JsonReadUInt64(JsonMember(item, "Total"));
    partition.remain = JsonReadUInt64(JsonMember(item, "Remain"));
    ReadText(item, "MountOn", partition.mountOn);
    ReadText(item, "FileSystem", partition.fileSystem);
    // Status is 1 only for the exact word "LvAvailable"; any other word, or none, gives 0.
    partition.status = JsonReadString(JsonMember(item, "Status")) == "LvAvailable" ? 1 : 0;
}

void ReadRaid(const Json::Value& raid, StorageRaidInfo& info) {
    info.level = JsonReadInt32(JsonMember(raid, "Level"));
    const Json::Value& members = JsonMember(raid, "Members");
    if (members.isArray()) {
        // Members beyond kRaidMemberCapacity are dropped, and memberCount holds the count kept,
        // not the count sent.
        const uint32_t count = members.size() < kRaidMemberCapacity ? members.size() : kRaidMemberCapacity;
        info.memberCount = static_cast<int32_t>(count);
        for (uint32_t i = 0; i < count; ++i)
            GetJsonString(JsonElement(members, i), info.members[i], sizeof info.members[i], true);
    }
    const Json::Value& states = JsonMember(raid, "State");
    // A missing or non-array State leaves the mask as DecodeResult zeroed it.
    if (!states.isArray()) return;
    for (Json::ArrayIndex i = 0; i < states.size(); ++i) {
        const int32_t bit = FindEnumWord(JsonReadString(JsonElement(states, i)).c_str(), std::begin(kRaidStates),
                                         std::end(kRaidStates), false);
        // Words not in kRaidStates give a negative index and set nothing. Known ones OR together:
        // ["Active","Degraded"] gives 1 | 16 = 17.
        if (bit >= 0) info.state |= 1u << bit;
    }
}

}  // namespace

CReqDevStorageGetDeviceInfo::CReqDevStorageGetDeviceInfo()
    : CReqBase("devStorage.getDeviceInfo"), m_info(std::make_unique<StorageDeviceInfo>()) {
    // Zeroed at once, so Result() gives an all-zero block before any answer arrives.
    std::memset(m_info.get(), 0, sizeof(StorageDeviceInfo));
}

int32_t CReqDevStorageGetDeviceInfo::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& device = JsonMember(JsonMember(root, "params"), "device");
    // A null device keeps whatever the block held: zero, unless an earlier decode filled it.
    if (device.isNull()) return 0;

    StorageDeviceInfo& info = *m_info;
    // Cleared on each decode, so an answer with fewer partitions keeps none of the previous
    // answer's entries.
    std::memset(&info, 0, sizeof info);
    info.dwSize = sizeof(StorageDeviceInfo);
    info.raid.dwSize = sizeof(StorageRaidInfo);
    ReadText(device, "Name", info.name);
    info.media = WordIndex(JsonMember(device, "Media"), kMedia);
    info.bus = WordIndex(JsonMember(device, "BUS"), kBus);
    info.volume = WordIndex(JsonMember(device, "Volume"), kVolume);
    info.state = WordIndex(JsonMember(device, "State"), kState);
    info.physicNo = JsonReadInt32(JsonMember(device, "PhysicNo"));
    info.logicNo = JsonReadInt32(JsonMember(device, "LogicNo"));
    ReadText(device, "Parent", info.parent);
    ReadText(device, "Module", info.module);
    ReadText(device, "SerialNo", info.serialNo);
    ReadText(device, "Firmware", info.firmware);
    info.capacity = JsonReadUInt64(JsonMember(device, "Capacity"));

    const Json::Value& partitions = JsonMember(device, "Partitions");
    if (partitions.isArray()) {
        // Partitions beyond kStoragePartitionCapacity are dropped and add nothing to freeSpace.
        const uint32_t count = partitions.size() < kStoragePartitionCapacity ? partitions.size()
                                                                             : kStoragePartitionCapacity;
        for (uint32_t i = 0; i < count; ++i) {
            ReadPartition(JsonElement(partitions, i), info.partitions[i]);
            // freeSpace is the sum of remain over the kept partitions; remains of 100 and 250 give
            // 350.
            info.freeSpace += info.partitions[i].remain;
        }
        info.partitionCount = static_cast<int32_t>(count);
    }
    const Json::Value& raid = JsonMember(device, "Raid");
    if (!raid.isNull()) ReadRaid(raid, info.raid);
    return 0;
}
