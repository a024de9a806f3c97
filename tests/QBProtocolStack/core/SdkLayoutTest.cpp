// The SDK's records: those without pointers keep their documented sizes and offsets; those with
// pointers take their natural layout, and their version cuts are offsetof + sizeof.
#include <gtest/gtest.h>

#include <cstddef>

#include "DeviceInfoRecords.h"
#include "DoorRecords.h"
#include "client/EventData.h"
#include "client/EventStreamRecord.h"
#include "EventSubscribeRecords.h"
#include "client/EventTime.h"
#include "global/LoginDigestContext.h"
#include "NameListRecord.h"
#include "MatrixRecords.h"
#include "RealPlayParams.h"
#include "core/ReqEnvelope.h"
#include "global/ReqGlobalLogin.h"
#include "SdkTimeRecord.h"
#include "StorageRecords.h"
#include "VideoInputCaps.h"
#include "wire/TNIPHeader.h"

namespace {

// Fixed byte counts: changing a field's type or order in any of these records breaks one of the
// checks.
TEST(SdkLayoutTest, RecordsWithoutPointersKeepTheirSizes) {
    EXPECT_EQ(sizeof(TNIPHeader), 32u);
    // totalBinaryLength takes the last four bytes of the 32-byte header (28 + 4 = 32).
    EXPECT_EQ(offsetof(TNIPHeader, totalBinaryLength), 28u);
    EXPECT_EQ(sizeof(CReqEnvelope), 12u);
    EXPECT_EQ(offsetof(CReqEnvelope, objectId), 8u);
    EXPECT_EQ(sizeof(SdkTimeRecord), 32u);
    EXPECT_EQ(sizeof(NameListItem), 68u);
    EXPECT_EQ(sizeof(NameListRecord), 8712u);
    // 127 items of 68 bytes take 8636 bytes, so ending at 8644 puts items at offset 8.
    EXPECT_EQ(offsetof(NameListRecord, items) + 127 * sizeof(NameListItem), 8644u);
    EXPECT_EQ(sizeof(LoginDigestContext), 288u);
    EXPECT_EQ(offsetof(LoginDigestContext, random), 128u);
    EXPECT_EQ(sizeof(GlobalLoginResult), 384u);
    EXPECT_EQ(offsetof(GlobalLoginResult, challenge), 8u);
    EXPECT_EQ(offsetof(GlobalLoginResult, authorization), 300u);
    // mac starts 64 bytes after authorization, and the record ends 20 bytes after mac, at 384.
    EXPECT_EQ(offsetof(GlobalLoginResult, mac), 364u);
    EXPECT_EQ(sizeof(OpenDoorParam), 48u);
    EXPECT_EQ(offsetof(OpenDoorParam, openType), 44u);
    EXPECT_EQ(sizeof(CaptureFingerprintParam), 40u);
    EXPECT_EQ(sizeof(LockVersionInfo), 68u);
    EXPECT_EQ(offsetof(LockVersionInfo, buildDate), 36u);
    EXPECT_EQ(sizeof(DoorStatusInfo), 12u);
    EXPECT_EQ(sizeof(EventCodeList), 1028u);
    EXPECT_EQ(sizeof(EventSubscribeParam), 1040u);
    // object takes the last four bytes of the 1040-byte record.
    EXPECT_EQ(offsetof(EventSubscribeParam, object), 1036u);
    EXPECT_EQ(sizeof(EventDetachParam), 1048u);
    EXPECT_EQ(sizeof(EventManagerCaps), 68u);
    EXPECT_EQ(sizeof(EventTimeRecord), 36u);
    EXPECT_EQ(sizeof(EventTimeOnlyData), 36u);

    // What a device is and has: 64-bit fields on 8-byte boundaries, counted in the sizes.
    EXPECT_EQ(sizeof(SoftwareVersionInfo), 420u);
    EXPECT_EQ(offsetof(SoftwareVersionInfo, stuBuildDate), 388u);
    EXPECT_EQ(sizeof(SoftwareVersionBlock), 164u);
    EXPECT_EQ(sizeof(SystemInfoBlock), 260u);
    EXPECT_EQ(sizeof(ServiceList), 4616u);
    EXPECT_EQ(sizeof(MemoryInfo), 24u);
    // nFree at 16 shows the 64-bit fields sit on 8-byte boundaries.
    EXPECT_EQ(offsetof(MemoryInfo, nFree), 16u);
    EXPECT_EQ(sizeof(CpuUsageList), 72u);
    EXPECT_EQ(sizeof(NetInterfaceInfo), 516u);
    EXPECT_EQ(offsetof(NetInterfaceInfo, szDnsServers), 356u);
    EXPECT_EQ(sizeof(RemoteDeviceStatusItem), 76u);
    EXPECT_EQ(sizeof(WorkDirectoryInfo), 352u);
    // nTotalSpace at 344 is 8-aligned and ends the 352-byte record.
    EXPECT_EQ(offsetof(WorkDirectoryInfo, nTotalSpace), 344u);
    EXPECT_EQ(sizeof(WorkDirectoryList), 11272u);
    EXPECT_EQ(sizeof(AudioEncodeFormatList), 1800u);
    EXPECT_EQ(sizeof(ChannelCounts), 16u);
    EXPECT_EQ(sizeof(VideoInputCaps), 200u);
    EXPECT_EQ(sizeof(StoragePartitionInfo), 176u);
    EXPECT_EQ(offsetof(StoragePartitionInfo, remain), 80u);
    EXPECT_EQ(sizeof(StorageRaidInfo), 2064u);
    EXPECT_EQ(offsetof(StorageDeviceInfo, freeSpace), 80u);
    EXPECT_EQ(offsetof(StorageDeviceInfo, partitions), 360u);
    // partitions at 360 plus 32 entries of 176 bytes gives 5992, where raid starts; 5992 + 2064 =
    // 8056, the full size.
    EXPECT_EQ(offsetof(StorageDeviceInfo, raid), 5992u);
    EXPECT_EQ(sizeof(StorageDeviceInfo), 8056u);
}

// Checks written with sizeof(void*) hold for any pointer width.
TEST(SdkLayoutTest, RecordsWithPointersTakeTheirNaturalLayout) {
    EXPECT_EQ(offsetof(RealPlayParams, playUrl), 8u);
    // disconnectUser is the pointer-sized last field, with no padding after it.
    EXPECT_EQ(offsetof(RealPlayParams, disconnectUser) + sizeof(void*), sizeof(RealPlayParams));
    EXPECT_EQ(sizeof(RealPlayParams), 56u);
    EXPECT_EQ(offsetof(GlobalLoginParam, stage), 3 * sizeof(void*));
    // challenge follows stage's four bytes directly.
    EXPECT_EQ(offsetof(GlobalLoginParam, challenge), 3 * sizeof(void*) + 4);
    EXPECT_EQ(offsetof(GlobalLoginParam, stochasticId) + 4, sizeof(GlobalLoginParam));

    // The event record: the 32-bit fields keep their order, the data pointer takes its own
    // alignment, and the size word the host reads is sizeof.
    EXPECT_EQ(offsetof(EventStreamRecord, code), 8u);
    EXPECT_EQ(offsetof(EventStreamRecord, action), 40u);
    // data moves to offset 48, the next 8-byte boundary after action at 40.
    EXPECT_EQ(offsetof(EventStreamRecord, data), 48u);
    // dataSize sits right after the data pointer.
    EXPECT_EQ(offsetof(EventStreamRecord, dataSize), offsetof(EventStreamRecord, data) + sizeof(void*));
    EXPECT_EQ(sizeof(EventStreamRecord), 64u);
    EXPECT_EQ(offsetof(EventStreamItem, record), 32u);
    // recordSize follows the record pointer directly.
    EXPECT_EQ(offsetof(EventStreamItem, recordSize), 32u + sizeof(void*));
    EXPECT_EQ(sizeof(EventStreamItem), 48u);
}

// Each of these records ends at its last field, so the host sees no trailing padding.
TEST(SdkLayoutTest, MatrixRecordsWithPointersEndAtTheirLastField) {
    EXPECT_EQ(offsetof(MonitorWallRecord, nBlockCount) + 4, sizeof(MonitorWallRecord));
    EXPECT_EQ(offsetof(MonitorWallRecord, pBlocks), 80u);
    EXPECT_EQ(offsetof(MonitorWallBlock, pOutputs), 32u);
    EXPECT_EQ(offsetof(MonitorWallList, nReturned) + 4, sizeof(MonitorWallList));
    EXPECT_EQ(offsetof(SpliceScreenList, nReturned) + 4, sizeof(SpliceScreenList));
    EXPECT_EQ(offsetof(VideoOutputSetting, pLayout) + sizeof(void*), sizeof(VideoOutputSetting));
    // nAdapter follows five pointer-sized fields.
    EXPECT_EQ(offsetof(VideoOutputSetting, nAdapter), 5 * sizeof(void*));
    // nZOrder is followed by exactly one more four-byte field before the end.
    EXPECT_EQ(offsetof(VideoOutputLayoutParam, nZOrder) + 4 + 4, sizeof(VideoOutputLayoutParam));
    EXPECT_EQ(offsetof(MatrixStatusInfo, stuNet) + sizeof(MatrixNetStatus), sizeof(MatrixStatusInfo));
    EXPECT_EQ(offsetof(MatrixCpuStatus, nReturned) + 4, sizeof(MatrixCpuStatus));
}

}  // namespace
