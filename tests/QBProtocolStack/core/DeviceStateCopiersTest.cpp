// The copiers of the device-state records: a host record of an older, shorter size gets exactly
// the fields that fit, and no byte past its dwSize is written (guard bytes behind the cut).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ParamConvert.h"

namespace {

// Filler that marks bytes no copier has written; any other value past a cut shows a write beyond
// the host's dwSize.
constexpr unsigned char kGuard = 0xA5;

// A destination of type T in a buffer full of guard bytes, with the given dwSize.
template <class T>
struct Guarded {
    // The buffer runs 64 bytes past sizeof(T), so even writes beyond the whole type are caught.
    // dwSize is stored with memcpy as the first four bytes, and every other field stays guard
    // bytes.
    explicit Guarded(uint32_t size) : bytes(sizeof(T) + 64, kGuard) { std::memcpy(bytes.data(), &size, 4); }
    // Fields beyond the claimed dwSize hold guard bytes, not values, so only the covered part of
    // this view is meaningful.
    T* record() { return reinterpret_cast<T*>(bytes.data()); }
    // True when no byte from `from` on was written.
    bool UntouchedFrom(size_t from) const {
        // The scan runs to the end of the buffer, including the 64 extra bytes.
        for (size_t i = from; i < bytes.size(); ++i)
            if (bytes[i] != kGuard) return false;
        return true;
    }
    std::vector<unsigned char> bytes;
};

// Builds source records: zeroed, then given the full dwSize, so every field is within reach and
// unset fields read as 0.
template <class T>
std::unique_ptr<T> Full() {
    auto record = std::make_unique<T>();
    std::memset(record.get(), 0, sizeof(T));
    record->dwSize = sizeof(T);
    return record;
}

TEST(DeviceStateCopiersTest, VersionRecordStopsAtEachCut) {
    auto source = Full<SoftwareVersionInfo>();
    std::strcpy(source->szSerialNo, "SN");
    std::strcpy(source->szHardwareVersion, "HW");
    std::strcpy(source->szWebVersion, "WEB");
    source->stuBuildDate = {32, 2024, 3, 18, 0, 0, 0, 0};

    // The host is cut right after the 64 bytes of szHardwareVersion, so only serial and hardware
    // texts may arrive and nothing from hardwareEnd on.
    const size_t hardwareEnd = offsetof(SoftwareVersionInfo, szHardwareVersion) + 64;
    Guarded<SoftwareVersionInfo> older(static_cast<uint32_t>(hardwareEnd));
    ParamConvertSoftwareVersion(source.get(), older.record());
    EXPECT_STREQ(older.record()->szSerialNo, "SN");
    EXPECT_STREQ(older.record()->szHardwareVersion, "HW");
    EXPECT_TRUE(older.UntouchedFrom(hardwareEnd));

    // The build date goes when the host's record reaches it as the date's own dwSize says (a
    // date of dwSize 0 counts as whole but, like any record of dwSize 0, receives nothing).
    struct Case {
        uint32_t outer;
        uint32_t inner;
        bool copied;
    };
    // 420 is where a 32-byte date ends, so the date starts at 388. With 420/32 the date is copied,
    // while 419/32 falls one byte short. 404/16 fits a 16-byte date whose year (bytes 4..8) lies
    // inside it. 420/0 reaches the date, but a date of dwSize 0 takes nothing, and 400/0 falls
    // short of the date counted whole.
    const Case cases[] = {{420, 32, true}, {420, 0, false}, {404, 16, true}, {419, 32, false}, {400, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outer << "/" << c.inner);
        Guarded<SoftwareVersionInfo> host(c.outer);
        // The date's own dwSize is written as raw bytes into the guarded buffer, because the
        // record may be cut before it.
        std::memcpy(host.bytes.data() + offsetof(SoftwareVersionInfo, stuBuildDate), &c.inner, 4);
        ParamConvertSoftwareVersion(source.get(), host.record());
        int32_t year = 0;
        // The year is the second word of the date. It is read from the raw bytes, so a cut record
        // is inspected without relying on the field being present.
        std::memcpy(&year, host.bytes.data() + offsetof(SoftwareVersionInfo, stuBuildDate) + 4, 4);
        EXPECT_EQ(year == 2024, c.copied);
        EXPECT_TRUE(host.UntouchedFrom(c.outer));
    }
}

// nTotal occupies bytes 8..16 and nFree 16..24. Sizes 20 and 23 reach into nFree but not to its
// end, so it stays guard bytes, while 16 and above carry nTotal.
TEST(DeviceStateCopiersTest, SixtyFourBitFieldsNeedAllEightBytes) {
    auto memory = Full<MemoryInfo>();
    memory->nTotal = 1ull << 40;
    memory->nFree = 12345;
    for (uint32_t size : {8u, 16u, 20u, 23u, 24u}) {
        SCOPED_TRACE(size);
        Guarded<MemoryInfo> host(size);
        ParamConvertMemoryInfo(memory.get(), host.record());
        EXPECT_EQ(host.record()->nTotal == (1ull << 40), size >= 16);
        if (size >= 24) {
            EXPECT_EQ(host.record()->nFree, 12345u);
        }
        EXPECT_TRUE(host.UntouchedFrom(size));
    }

    auto directory = Full<WorkDirectoryInfo>();
    std::strcpy(directory->szPath, "/mnt/dvr/sda0");
    directory->nFreeSpace = 400;
    directory->nTotalSpace = 1000;
    // The host stops right after nFreeSpace, so nTotalSpace behind it must stay guard bytes.
    const size_t freeEnd = offsetof(WorkDirectoryInfo, nFreeSpace) + 8;
    Guarded<WorkDirectoryInfo> older(static_cast<uint32_t>(freeEnd));
    ParamConvertWorkDirectoryInfo(directory.get(), older.record());
    EXPECT_STREQ(older.record()->szPath, "/mnt/dvr/sda0");
    EXPECT_EQ(older.record()->nFreeSpace, 400u);
    EXPECT_TRUE(older.UntouchedFrom(freeEnd));
}

// dwSize and nCount fill the first 8 bytes, followed by QB_MAX_SERVICES items of 36 bytes (dwSize
// plus a 32-byte name). The items go only as a block: a record one byte short of the last item's
// end, or an item dwSize of 0, leaves all of them untouched, while nCount still arrives.
TEST(DeviceStateCopiersTest, ListsCopyTheirItemsOnlyWhenAllFit) {
    auto services = Full<ServiceList>();
    services->nCount = 2;
    for (auto& item : services->stuServices) item.dwSize = sizeof(ServiceNameItem);
    std::strcpy(services->stuServices[0].szName, "magicBox");
    std::strcpy(services->stuServices[127].szName, "last");

    struct Case {
        uint32_t recordSize;
        uint32_t itemSize;
        bool itemsCopied;
    };
    const Case cases[] = {
        {sizeof(ServiceList), 36, true},
        {sizeof(ServiceList) - 1, 36, false},  // the last item does not fit
        {8, 36, false},                        // the count only
        {sizeof(ServiceList), 0, false},       // no stride
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.recordSize << "/" << c.itemSize);
        Guarded<ServiceList> host(c.recordSize);
        // Each item that fits wholly inside the record size gets the case's dwSize, so the host
        // looks like a real record of that length.
        for (uint32_t i = 0; i < QB_MAX_SERVICES && 8 + (i + 1) * 36 <= c.recordSize; ++i)
            std::memcpy(host.bytes.data() + 8 + i * 36, &c.itemSize, 4);
        ParamConvertServiceList(services.get(), host.record());
        EXPECT_EQ(host.record()->nCount, 2);
        EXPECT_EQ(std::strcmp(host.record()->stuServices[0].szName, "magicBox") == 0, c.itemsCopied);
        if (c.itemsCopied) {
            EXPECT_STREQ(host.record()->stuServices[127].szName, "last");
        }
        EXPECT_TRUE(host.UntouchedFrom(c.recordSize));
    }

    // Items of an older, shorter layout: the stride is the first item's dwSize, and an item
    // that claims more than that is cut to it, so nothing spills into the next one.
    auto formats = Full<AudioEncodeFormatList>();
    formats->nCount = 64;
    for (uint32_t i = 0; i < QB_MAX_AUDIO_FORMATS; ++i)
        formats->stuFormats[i] = {28, 3, 8000 + static_cast<int32_t>(i), 16, 20, {0, 0}};
    const uint32_t stride = 16;  // dwSize, compression, frequency, depth
    const uint32_t size = 8 + QB_MAX_AUDIO_FORMATS * stride;
    Guarded<AudioEncodeFormatList> host(size);
    for (uint32_t i = 0; i < QB_MAX_AUDIO_FORMATS; ++i) {
        // Only the first item claims the 16-byte stride; the rest claim 28, more than the stride.
        const uint32_t claimed = i == 0 ? stride : 28;
        std::memcpy(host.bytes.data() + 8 + i * stride, &claimed, 4);
    }
    ParamConvertAudioEncodeFormats(formats.get(), host.record());
    // Every item's four words come from the matching source item at its own 16-byte offset, so the
    // 28-byte claims never shift a later item.
    for (uint32_t i = 0; i < QB_MAX_AUDIO_FORMATS; ++i) {
        int32_t word[4];
        std::memcpy(word, host.bytes.data() + 8 + i * stride, sizeof word);
        EXPECT_EQ(word[0], i == 0 ? 16 : 28) << "each item keeps its own dwSize";
        EXPECT_EQ(word[1], 3);
        EXPECT_EQ(word[2], 8000 + static_cast<int32_t>(i));
        EXPECT_EQ(word[3], 16);
    }
    EXPECT_TRUE(host.UntouchedFrom(size));
}

// A host ending where raid starts gets capacity, count and partitions, but nothing of raid. A
// whole host whose raid claims full size also gets the level and member texts.
TEST(DeviceStateCopiersTest, NestedPartsOfAStorageDevice) {
    auto disk = Full<StorageDeviceInfo>();
    disk->capacity = 4000787030016ull;
    disk->partitionCount = 2;
    for (auto& partition : disk->partitions) partition.dwSize = sizeof(StoragePartitionInfo);
    disk->partitions[1].remain = 50;
    disk->raid.dwSize = sizeof(StorageRaidInfo);
    disk->raid.level = 5;
    disk->raid.memberCount = 1;
    std::strcpy(disk->raid.members[0], "/dev/sdc");

    const size_t raidStart = offsetof(StorageDeviceInfo, raid);
    Guarded<StorageDeviceInfo> noRaid(static_cast<uint32_t>(raidStart));
    // Every host partition claims 176 bytes before the copy, so each has a size of its own to
    // bound it.
    for (uint32_t i = 0; i < kStoragePartitionCapacity; ++i) noRaid.record()->partitions[i].dwSize = 176;
    ParamConvertStorageDeviceInfo(disk.get(), noRaid.record());
    EXPECT_EQ(noRaid.record()->capacity, 4000787030016ull);
    EXPECT_EQ(noRaid.record()->partitionCount, 2);
    EXPECT_EQ(noRaid.record()->partitions[1].remain, 50u);
    EXPECT_TRUE(noRaid.UntouchedFrom(raidStart));

    Guarded<StorageDeviceInfo> whole(sizeof(StorageDeviceInfo));
    for (uint32_t i = 0; i < kStoragePartitionCapacity; ++i) whole.record()->partitions[i].dwSize = 176;
    whole.record()->raid.dwSize = sizeof(StorageRaidInfo);
    ParamConvertStorageDeviceInfo(disk.get(), whole.record());
    EXPECT_EQ(whole.record()->raid.level, 5);
    EXPECT_STREQ(whole.record()->raid.members[0], "/dev/sdc");
    EXPECT_TRUE(whole.UntouchedFrom(sizeof(StorageDeviceInfo)));
}

TEST(DeviceStateCopiersTest, TextsAreCutBeforeACharacterNeverInsideIt) {
    // 30 letters and a two-byte character fill the 32-byte name: the copy has room for 31
    // bytes, so the character goes as a whole or not at all.
    ServiceNameItem source{sizeof(ServiceNameItem), {}};
    std::memcpy(source.szName, (std::string(30, 'a') + "\xc3\xa9").data(), 32);
    ServiceNameItem destination{sizeof(ServiceNameItem), {}};
    ParamConvertServiceNameItem(&source, &destination);
    EXPECT_EQ(std::string(destination.szName), std::string(30, 'a'));

    NetInterfaceInfo from{};
    from.dwSize = sizeof from;
    // 45 digits and a three-byte character fill the 48-byte entry. The 47 bytes of room would
    // split the character, so the copy stops after the digits.
    std::memcpy(from.szDnsServers[0], (std::string(45, '1') + "\xe2\x82\xac").data(), 48);  // a 3-byte character
    std::strcpy(from.szVendor, "Acme");
    NetInterfaceInfo to{};
    to.dwSize = sizeof to;
    ParamConvertNetInterface(&from, &to);
    EXPECT_EQ(std::string(to.szDnsServers[0]), std::string(45, '1'));
    EXPECT_STREQ(to.szVendor, "Acme");
    // The DNS entries end 96 bytes past szDnsServers. A host one byte short of that receives none
    // of them, not even the first entry that would fit on its own.
    const size_t dnsEnd = offsetof(NetInterfaceInfo, szDnsServers) + 96;
    Guarded<NetInterfaceInfo> older(static_cast<uint32_t>(dnsEnd - 1));
    ParamConvertNetInterface(&from, older.record());
    EXPECT_TRUE(older.UntouchedFrom(offsetof(NetInterfaceInfo, szDnsServers)));
}

TEST(DeviceStateCopiersTest, CountsAndProcessorList) {
    // The first initializer is dwSize (16). The 12-byte host takes the words at 4 and 8 and leaves
    // the fourth as guard bytes.
    ChannelCounts counts{16, 4, 8, 1};
    Guarded<ChannelCounts> host(12);
    ParamConvertChannelCounts(&counts, host.record());
    EXPECT_EQ(host.record()->nVideoInputs, 4);
    EXPECT_EQ(host.record()->nRemoteDecodeChannels, 8);
    EXPECT_TRUE(host.UntouchedFrom(12));

    // Each processor item is {dwSize 8, nUsage}. Count and items reach a full-size host; the call
    // returns on a null destination; a destination of dwSize 0 receives nothing, not even nCount.
    CpuUsageList cpus{};
    cpus.dwSize = sizeof cpus;
    cpus.nCount = 2;
    for (auto& cpu : cpus.stuCpus) cpu = {8, 0};
    cpus.stuCpus[1].nUsage = 55;
    CpuUsageList out{};
    out.dwSize = sizeof out;
    for (auto& cpu : out.stuCpus) cpu.dwSize = 8;
    ParamConvertCpuUsage(&cpus, &out);
    EXPECT_EQ(out.nCount, 2);
    EXPECT_EQ(out.stuCpus[1].nUsage, 55);
    ParamConvertCpuUsage(&cpus, nullptr);
    CpuUsageList zero{};
    ParamConvertCpuUsage(&cpus, &zero);
    EXPECT_EQ(zero.nCount, 0);
}

}  // namespace
