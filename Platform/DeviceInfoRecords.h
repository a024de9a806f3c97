// What a device is and has: the host's records (public names under the request layer's names)
// and the result blocks of the identity and system requests that stay inside the library.
#pragma once

#include <cstddef>
#include <cstdint>

#include "SdkTimeRecord.h"
#include "quenbry/quenbry.h"

using SoftwareVersionInfo = QB_DeviceVersionInfo;
using ServiceNameItem = QB_ServiceName;
using ServiceList = QB_ServiceList;
using MemoryInfo = QB_MemoryInfo;
using CpuUsageItem = QB_CpuUsage;
using CpuUsageList = QB_CpuUsageList;
using NetInterfaceInfo = QB_NetInterface;
using RemoteDeviceStatusItem = QB_RemoteDeviceStatus;
using WorkDirectoryInfo = QB_WorkDirectory;
using WorkDirectoryList = QB_WorkDirectoryList;
using AudioEncodeFormat = QB_AudioEncodeFormat;
using AudioEncodeFormatList = QB_AudioEncodeFormatList;
using ChannelCounts = QB_ChannelCounts;
using TransactionNameItem = QB_TransactionName;
using TransactionNameList = QB_TransactionNameList;

// The answer of "magicBox.getSoftwareVersion".
struct SoftwareVersionBlock {
    uint32_t dwSize;  // 164
    char version[64];
    SdkTimeRecord buildDate;  // year, month and day only
    char webVersion[64];
};

// The answer of "magicBox.getSystemInfo", handed out as one block without a dwSize.
struct SystemInfoBlock {
    int32_t appAutoStart;
    char processor[64];
    char serialNumber[64];
    char deviceType[64];
    char hardwareVersion[64];
};

enum E_VIDEO_STANDARD : uint32_t {
    kVideoStandardPal = QB_VIDEO_STANDARD_PAL,
    kVideoStandardNtsc = QB_VIDEO_STANDARD_NTSC,
};

enum E_DHCP_STATE : int32_t { kDhcpDisable = 0, kDhcpWorking = 1, kDhcpSuccess = 2 };

static_assert(sizeof(SoftwareVersionInfo) == 420);
static_assert(offsetof(SoftwareVersionInfo, stuBuildDate) == 388);
static_assert(sizeof(SoftwareVersionBlock) == 164);
static_assert(offsetof(SoftwareVersionBlock, webVersion) == 100);
static_assert(sizeof(SystemInfoBlock) == 260);
static_assert(sizeof(ServiceNameItem) == 36);
static_assert(sizeof(ServiceList) == 4616);
static_assert(sizeof(MemoryInfo) == 24);
static_assert(offsetof(MemoryInfo, nTotal) == 8);
static_assert(sizeof(CpuUsageList) == 72);
static_assert(sizeof(NetInterfaceInfo) == 516);
static_assert(offsetof(NetInterfaceInfo, szIPAddress) == 212);
static_assert(offsetof(NetInterfaceInfo, szVendor) == 452);
static_assert(sizeof(RemoteDeviceStatusItem) == 76);
static_assert(sizeof(WorkDirectoryInfo) == 352);
static_assert(offsetof(WorkDirectoryInfo, nFreeSpace) == 336);
static_assert(sizeof(WorkDirectoryList) == 11272);
static_assert(sizeof(AudioEncodeFormat) == 28);
static_assert(sizeof(AudioEncodeFormatList) == 1800);
static_assert(sizeof(ChannelCounts) == 16);
static_assert(sizeof(TransactionNameItem) == 68);
static_assert(sizeof(TransactionNameList) == 8712);
