// Size-checked copiers of the SDK's versioned records. Each copies only the fields that both
// records' dwSize cover; dwSize itself is never copied, and nothing is reported.
#pragma once

#include "AccessRecords.h"
#include "ConfigRecords.h"
#include "DeviceInfoRecords.h"
#include "DoorRecords.h"
#include "EventSubscribeRecords.h"
#include "NameListRecord.h"
#include "ParamConvertMatrix.h"
#include "PtzRecords.h"
#include "RealPlayParams.h"
#include "RecordFileRecords.h"
#include "SdkTimeRecord.h"
#include "StorageRecords.h"
#include "TalkRecords.h"
#include "UserRecords.h"

void ParamConvertTime(const SdkTimeRecord* source, SdkTimeRecord* destination);
// A time nested in a host output record: a destination dwSize of 0 counts as the full size and is
// kept; a source whose dwSize is 0 holds no time and copies nothing.
void ParamConvertNestedTime(const SdkTimeRecord* source, SdkTimeRecord* destination);
void ParamConvertNameList(const NameListRecord* source, NameListRecord* destination);
void ParamConvertRealPlayParam(const RealPlayParams* source, RealPlayParams* destination);

void ParamConvertStartTalk(const StartTalkParams* source, StartTalkParams* destination);
void ParamConvertSendTalkData(const SendTalkDataParams* source, SendTalkDataParams* destination);
void ParamConvertTalkRefuse(const TalkRefuseParams* source, TalkRefuseParams* destination);
void ParamConvertTalkAudioFormat(const TalkAudioFormat* source, TalkAudioFormat* destination);
void ParamConvertTalkVideoFormat(const TalkVideoFormat* source, TalkVideoFormat* destination);
void ParamConvertBroadcastAddr(const BroadcastAddr* source, BroadcastAddr* destination);

void ParamConvertDoorStatus(const DoorStatusInfo* source, DoorStatusInfo* destination);
void ParamConvertDoorWorkMode(const DoorWorkModeInfo* source, DoorWorkModeInfo* destination);
void ParamConvertCloseDoor(const CloseDoorParam* source, CloseDoorParam* destination);
void ParamConvertSetDoorWorkMode(const SetDoorWorkModeParam* source, SetDoorWorkModeParam* destination);
void ParamConvertAccessControlManagerCaps(const AccessControlManagerCaps* source, AccessControlManagerCaps* destination);
void ParamConvertCaptureFingerprint(const CaptureFingerprintParam* source, CaptureFingerprintParam* destination);

// The code list's text is copied only when both lists are complete (1028 bytes).
void ParamConvertEventCodeList(const EventCodeList* source, EventCodeList* destination);
// The nested list counts with its own dwSize (1028 when that is 0) in the bounds of proc and object.
void ParamConvertEventManagerAttach(const EventSubscribeParam* source, EventSubscribeParam* destination);
void ParamConvertEventManagerCaps(const EventManagerCaps* source, EventManagerCaps* destination);

// The access-control record sets and the finder's and updater's records. Nested time records
// count with their own dwSize; the card's extended fingerprint block is copied as one unit.
void ParamConvertFingerprintPacket(const FingerprintPacket* source, FingerprintPacket* destination);
void ParamConvertRecordAccessControlCard(const RecordAccessControlCard* source, RecordAccessControlCard* destination);
void ParamConvertRecordAccessControlCustomPassword(const RecordAccessControlCustomPassword* source,
                                                   RecordAccessControlCustomPassword* destination);
void ParamConvertRecordAccessControlCardRec(const RecordAccessControlCardRec* source,
                                            RecordAccessControlCardRec* destination);
void ParamConvertRecordHoliday(const RecordHoliday* source, RecordHoliday* destination);
void ParamConvertRecordVideoTalkContact(const RecordVideoTalkContact* source, RecordVideoTalkContact* destination);
void ParamConvertRecordVideoTalkLog(const RecordVideoTalkLog* source, RecordVideoTalkLog* destination);
void ParamConvertRecordRegistarUserState(const RecordRegistarUserState* source, RecordRegistarUserState* destination);
// The time records of announcements and alarm records go as whole 32-byte blocks.
void ParamConvertRecordAnnouncement(const RecordAnnouncement* source, RecordAnnouncement* destination);
void ParamConvertRecordAlarmRecord(const RecordAlarmRecord* source, RecordAlarmRecord* destination);

void ParamConvertRecordFinderStartFind(const RecordFinderStartParam* source, RecordFinderStartParam* destination);
void ParamConvertRecordFinderDoFind(const RecordFinderNextParam* source, RecordFinderNextParam* destination);
void ParamConvertRecordFinderDoFindResult(const RecordFinderNextResult* source, RecordFinderNextResult* destination);
void ParamConvertRecordFinderQuerySize(const RecordFinderQuerySizeResult* source,
                                       RecordFinderQuerySizeResult* destination);
void ParamConvertRecordOperation(const RecordOperationParam* source, RecordOperationParam* destination);
// Configuration by name and the restore command's names.
void ParamConvertQueryConfigIn(const QueryConfigParam* source, QueryConfigParam* destination);
void ParamConvertQueryConfigOut(const QueryConfigResult* source, QueryConfigResult* destination);
void ParamConvertSetupConfigIn(const SetupConfigParam* source, SetupConfigParam* destination);
void ParamConvertSetupConfigOut(const SetupConfigResult* source, SetupConfigResult* destination);
void ParamConvertRestoreConfigIn(const RestoreConfigParam* source, RestoreConfigParam* destination);
// The device clock: the nested time is copied (by ParamConvertTime) only when each outer dwSize
// reaches that side's whole nested record as its own dwSize gives it (its full size when 0).
void ParamConvertGetDeviceTime(const DeviceTime* source, DeviceTime* destination);
void ParamConvertSetDeviceTime(const DeviceTime* source, DeviceTime* destination);

// Identity and system records. The build date goes by ParamConvertTime when both outer records
// reach its end as its own dwSize says (32 when 0).
void ParamConvertSoftwareVersion(const SoftwareVersionInfo* source, SoftwareVersionInfo* destination);
void ParamConvertSoftwareVersionBlock(const SoftwareVersionBlock* source, SoftwareVersionBlock* destination);
void ParamConvertMemoryInfo(const MemoryInfo* source, MemoryInfo* destination);
void ParamConvertChannelCounts(const ChannelCounts* source, ChannelCounts* destination);
// Records holding a fixed number of items: the count when both records reach it, then the items
// only when both records hold all of them at their own stride (the dwSize of their first item),
// each item by its own copier.
void ParamConvertServiceNameItem(const ServiceNameItem* source, ServiceNameItem* destination);
void ParamConvertServiceList(const ServiceList* source, ServiceList* destination);
void ParamConvertCpuUsageItem(const CpuUsageItem* source, CpuUsageItem* destination);
void ParamConvertCpuUsage(const CpuUsageList* source, CpuUsageList* destination);
void ParamConvertWorkDirectoryInfo(const WorkDirectoryInfo* source, WorkDirectoryInfo* destination);
void ParamConvertWorkDirectoryList(const WorkDirectoryList* source, WorkDirectoryList* destination);
void ParamConvertAudioEncodeFormat(const AudioEncodeFormat* source, AudioEncodeFormat* destination);
void ParamConvertAudioEncodeFormats(const AudioEncodeFormatList* source, AudioEncodeFormatList* destination);
// Disks: the partitions as a fixed list, then the RAID part as a nested record.
void ParamConvertStoragePartition(const StoragePartitionInfo* source, StoragePartitionInfo* destination);
void ParamConvertStorageRaid(const StorageRaidInfo* source, StorageRaidInfo* destination);
void ParamConvertStorageDeviceInfo(const StorageDeviceInfo* source, StorageDeviceInfo* destination);
void ParamConvertStorageDeviceList(const StorageDeviceList* source, StorageDeviceList* destination);
void ParamConvertNetInterface(const NetInterfaceInfo* source, NetInterfaceInfo* destination);
void ParamConvertRemoteDeviceStatus(const RemoteDeviceStatusItem* source, RemoteDeviceStatusItem* destination);
// Recorded-file search, playback and download. Nested time records and the file name count with
// their own dwSize (full size when 0); the file name's text is copied (at most 127 characters)
// only when both name records are complete.
void ParamConvertFindRecordCondition(const RecordFindCondition* source, RecordFindCondition* destination);
void ParamConvertRecordFileName(const RecordFileName* source, RecordFileName* destination);
void ParamConvertRecordFileInfo(const RecordFileInfo* source, RecordFileInfo* destination);
void ParamConvertDownloadRecordIn(const DownloadRecordParam* source, DownloadRecordParam* destination);
void ParamConvertDownloadByTimeIn(const DownloadByTimeParam* source, DownloadByTimeParam* destination);
void ParamConvertPlayBackUrlQuery(const PlayBackUrlQuery* source, PlayBackUrlQuery* destination);
// The URL (at most 255 characters) only when both records are complete (260 bytes).
void ParamConvertPlayBackUrl(const PlayBackUrl* source, PlayBackUrl* destination);
void ParamConvertPlayBackParam(const PlayBackParam* source, PlayBackParam* destination);
void ParamConvertPlayBackByTimeParam(const PlayBackByTimeParam* source, PlayBackByTimeParam* destination);
void ParamConvertSeekPlayBackTime(const SeekPlayBackTime* source, SeekPlayBackTime* destination);
void ParamConvertPlayBackOsdTime(const PlayBackOsdTime* source, PlayBackOsdTime* destination);
