// The records of device control under the names the request layer and the modules use; their
// layouts are the public ones. Records without pointers keep their 32-bit sizes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quenbry/quenbry.h"

using LowRateWPANDeviceInfo = QB_WPANDeviceInfo;
using LowRateWPANDeviceParam = QB_WPANDeviceParam;
using LowRateWPANRemoveParam = QB_WPANRemoveParam;
using LowRateWPANCodeIDNum = QB_WPANCodeIDCount;
using LowRateWPANCodeIDListQuery = QB_WPANCodeIDList;
using LowRateWPANAttachParam = QB_AttachWPANParam;
using SpeakPlayParam = QB_SpeakPlayParam;
using SpeakFileItem = QB_SpeakFileItem;
using SpeakFileList = QB_SpeakFileList;
using SpeakAudioProperty = QB_SpeakAudioProperty;
using SpeakAudioFormat = QB_SpeakAudioFormat;
using SpeakCaps = QB_SpeakCaps;
using CabinLedPlayControlParam = QB_CabinLedPlayControl;
using CabinLedContent = QB_CabinLedContent;
using StartUpgradeParam = QB_UpgradeParam;

// The remove-all record: its size only.
struct LowRateWPANRemoveAllParam {
    uint32_t dwSize;
};

// Notification errors of the wireless service.
enum E_WPAN_NOTIFY_ERROR : int32_t {
    WPAN_NOTIFY_NO_ERROR = 0,
    WPAN_NOTIFY_ALREADY_EXIST = 1,
    WPAN_NOTIFY_OTHER = 2,
};

static_assert(sizeof(QB_WPANDeviceInfo) == 144 && offsetof(QB_WPANDeviceInfo, nID) == 8);
static_assert(offsetof(QB_WPANDeviceInfo, szName) == 32 && offsetof(QB_WPANDeviceInfo, szSN) == 108);
static_assert(sizeof(QB_WPANDeviceParam) == 152 && offsetof(QB_WPANDeviceParam, stuInfo) == 8);
static_assert(sizeof(QB_WPANRemoveParam) == 48 && sizeof(QB_WPANCodeIDCount) == 8);
static_assert(sizeof(QB_SpeakPlayParam) == 264 && sizeof(QB_SpeakFileItem) == 272 && sizeof(QB_SpeakFileList) == 8712);
static_assert(sizeof(QB_SpeakAudioProperty) == 16 && sizeof(QB_SpeakAudioFormat) == 524 && sizeof(QB_SpeakCaps) == 8392);
static_assert(sizeof(QB_CabinLedPlayControl) == 8 && sizeof(QB_CabinLedContent) == 536);
static_assert(sizeof(QB_CabinLedContentInfo) == 532 && sizeof(QB_CabinLedSchedule) == 228);
static_assert(sizeof(QB_OpenDoorParam) == 48 && sizeof(QB_CaptureFingerprintParam) == 40);
static_assert(sizeof(QB_DoorStatus) == 12 && sizeof(QB_DoorWorkMode) == 12 && sizeof(QB_LockVersion) == 68);
static_assert(sizeof(QB_ControlDeviceResult) == 2132 && offsetof(QB_ControlDeviceResult, stuDetail) == 72);
// Cut points of records with pointers: their natural layout.
static_assert(offsetof(QB_WPANCodeIDList, pInfos) + sizeof(void*) == sizeof(QB_WPANCodeIDList));
static_assert(offsetof(QB_AttachWPANParam, pUser) + sizeof(void*) == sizeof(QB_AttachWPANParam));
static_assert(offsetof(QB_UpgradeParam, pUser) + sizeof(void*) == sizeof(QB_UpgradeParam));
static_assert(offsetof(QB_UpgradeState, nSent) == 276 && offsetof(QB_UpgradeState, hUpgrade) == 280);

// Every field from the ID to the serial number.
void ParamConvertLowRateWPANCodeIDInfo(const LowRateWPANDeviceInfo* source, LowRateWPANDeviceInfo* destination);
// Nothing unless each side reaches its info's dwSize plus 4 (148 for an info dwSize of 0).
void ParamConvertLowRateWPANAdd(const LowRateWPANDeviceParam* source, LowRateWPANDeviceParam* destination);
void ParamConvertLowRateWPANModify(const LowRateWPANDeviceParam* source, LowRateWPANDeviceParam* destination);
void ParamConvertLowRateWPANRemove(const LowRateWPANRemoveParam* source, LowRateWPANRemoveParam* destination);
void ParamConvertLowRateWPANRemoveAll(const LowRateWPANRemoveAllParam* source, LowRateWPANRemoveAllParam* destination);
void ParamConvertLowRateWPANCodeIDNum(const LowRateWPANCodeIDNum* source, LowRateWPANCodeIDNum* destination);
void ParamConvertLowRateWPANCodeIDList(const LowRateWPANCodeIDListQuery* source, LowRateWPANCodeIDListQuery* destination);
void ParamConvertLowRateWPANAttach(const LowRateWPANAttachParam* source, LowRateWPANAttachParam* destination);

void ParamConvertSpeakPlay(const SpeakPlayParam* source, SpeakPlayParam* destination);
void ParamConvertSpeakAudioProperty(const SpeakAudioProperty* source, SpeakAudioProperty* destination);
// The nested arrays go only when both records hold them whole at their own strides.
void ParamConvertSpeakAudioFormat(const SpeakAudioFormat* source, SpeakAudioFormat* destination);
void ParamConvertSpeakCaps(const SpeakCaps* source, SpeakCaps* destination);
void ParamConvertSpeakFileItem(const SpeakFileItem* source, SpeakFileItem* destination);
void ParamConvertSpeakUpdateFiles(const SpeakFileList* source, SpeakFileList* destination);

void ParamConvertCabinLedPlayControl(const CabinLedPlayControlParam* source, CabinLedPlayControlParam* destination);
void ParamConvertCabinLedContent(const CabinLedContent* source, CabinLedContent* destination);
void ParamConvertStartUpgradeIn(const StartUpgradeParam* source, StartUpgradeParam* destination);
void ParamConvertOpenDoor(const QB_OpenDoorParam* source, QB_OpenDoorParam* destination);
