// Which event codes the event stream delivers, and the code-specific data block of each event.
// A block is a plain heap block (the host reads it through EventStreamRecord::data, with the
// layouts of quenbry/events.h) that belongs to its record and is freed with it.
#pragma once

#include <json/value.h>

#include <cstddef>
#include <cstdint>

#include "client/EventStreamRecord.h"
#include "client/EventTime.h"
#include "SdkTimeRecord.h"
#include "quenbry/events.h"

using EventTimeOnlyData = QB_EventTimeOnlyData;
using AlarmLocalEventData = QB_AlarmLocalEventData;
using StorageLowSpaceEventData = QB_StorageLowSpaceEventData;
using StorageNotExistEventData = QB_StorageNotExistEventData;
using StorageFailureEventData = QB_StorageFailureEventData;
using TemperatureAlarmEventData = QB_TemperatureAlarmEventData;
using FanSpeedAlarmEventData = QB_FanSpeedAlarmEventData;
using NetAbortEventData = QB_NetAbortEventData;
using PowerFaultEventData = QB_PowerFaultEventData;
using ArmModeChangeEventData = QB_ArmModeChangeEventData;
using BypassModeChangeEventData = QB_BypassModeChangeEventData;
using CIDEventData = QB_CIDEventData;
using RCEmergencyCallEventData = QB_RCEmergencyCallEventData;
using BatteryPowerEventData = QB_BatteryPowerEventData;
using DefenceStatusChangeEventData = QB_DefenceStatusChangeEventData;
using ProfileAlarmTransmitEventData = QB_ProfileAlarmTransmitEventData;
using ModuleLostEventData = QB_ModuleLostEventData;
using AutoInspectionEventData = QB_AutoInspectionEventData;
using DefenceArmModeChangeEventData = QB_DefenceArmModeChangeEventData;
using AlarmSubSystemStatusEventData = QB_AlarmSubSystemStatusEventData;
using RadarHighSpeedEventData = QB_RadarHighSpeedEventData;
using PollingAlarmEventData = QB_PollingAlarmEventData;
using AlarmCutLineEventData = QB_AlarmCutLineEventData;
using UpgradeEventData = QB_UpgradeEventData;
using AccessControlEventData = QB_AccessControlEventData;
using ChassisIntrudedEventData = QB_ChassisIntrudedEventData;
using DoorAlarmEventData = QB_DoorAlarmEventData;
using RepeatEnterEventData = QB_RepeatEnterEventData;
using DuressEventData = QB_DuressEventData;
using DoorStatusEventData = QB_DoorStatusEventData;
using LockStatusEventData = QB_LockStatusEventData;
using AccessSnapEventData = QB_AccessSnapEventData;
using FingerprintEventData = QB_FingerprintEventData;
using CardOperateEventData = QB_CardOperateEventData;
using InviteEventData = QB_InviteEventData;
using IgnoreInviteEventData = QB_IgnoreInviteEventData;
using VTStateUpdateEventData = QB_VTStateUpdateEventData;
using HumanInsideEventData = QB_HumanInsideEventData;
using CallNoAnsweredEventData = QB_CallNoAnsweredEventData;
using DoorLongEventData = QB_DoorLongEventData;

// The blocks without pointers keep the sizes and offsets the devices' SDK hosts were built for.
static_assert(sizeof(QB_SdkTime) == 32 && sizeof(QB_SdkTime) == sizeof(SdkTimeRecord));
static_assert(sizeof(EventTimeOnlyData) == 36);
static_assert(sizeof(AlarmLocalEventData) == 44);
static_assert(sizeof(StorageLowSpaceEventData) == 192);
static_assert(offsetof(StorageLowSpaceEventData, total) == 136);
static_assert(offsetof(StorageLowSpaceEventData, percent) == 152);
static_assert(offsetof(StorageLowSpaceEventData, time) == 156);
static_assert(sizeof(StorageNotExistEventData) == 100);
static_assert(sizeof(StorageFailureEventData) == 428);
static_assert(offsetof(StorageFailureEventData, error) == 392);
static_assert(sizeof(TemperatureAlarmEventData) == 112);
static_assert(sizeof(FanSpeedAlarmEventData) == 112);
static_assert(sizeof(NetAbortEventData) == 40);
static_assert(sizeof(PowerFaultEventData) == 44);
static_assert(sizeof(ArmModeChangeEventData) == 48);
static_assert(sizeof(BypassModeChangeEventData) == 52);
static_assert(sizeof(CIDEventData) == 68);
static_assert(sizeof(RCEmergencyCallEventData) == 48);
static_assert(offsetof(RCEmergencyCallEventData, time) == 8);
static_assert(sizeof(BatteryPowerEventData) == 48);
static_assert(sizeof(DefenceStatusChangeEventData) == 40);
static_assert(sizeof(ProfileAlarmTransmitEventData) == 176);
static_assert(sizeof(ModuleLostEventData) == 1140);
static_assert(offsetof(ModuleLostEventData, addresses) == 48);
static_assert(offsetof(ModuleLostEventData, online) == 1136);
static_assert(sizeof(AutoInspectionEventData) == 72);
static_assert(sizeof(DefenceArmModeChangeEventData) == 556);
static_assert(sizeof(AlarmSubSystemStatusEventData) == 620);
static_assert(sizeof(RadarHighSpeedEventData) == 1064);
static_assert(sizeof(PollingAlarmEventData) == 1060);
static_assert(sizeof(AlarmCutLineEventData) == 1068);
static_assert(sizeof(UpgradeEventData) == 1096);
static_assert(sizeof(AccessControlEventData) == 580);
static_assert(offsetof(AccessControlEventData, cardNo) == 180);
static_assert(offsetof(AccessControlEventData, snapUrl) == 308);
static_assert(offsetof(AccessControlEventData, cardStatus) == 576);
static_assert(sizeof(ChassisIntrudedEventData) == 72);
static_assert(sizeof(DoorAlarmEventData) == 168);
static_assert(sizeof(RepeatEnterEventData) == 200);
static_assert(offsetof(RepeatEnterEventData, time) == 132);
static_assert(sizeof(DuressEventData) == 200);
static_assert(offsetof(DuressEventData, time) == 164);
static_assert(sizeof(DoorStatusEventData) == 40);
static_assert(sizeof(LockStatusEventData) == 40);
static_assert(sizeof(AccessSnapEventData) == 400);
static_assert(offsetof(AccessSnapEventData, time) == 368);
static_assert(sizeof(CardOperateEventData) == 44);
static_assert(sizeof(InviteEventData) == 1460);
static_assert(offsetof(InviteEventData, userName) == 180);
static_assert(sizeof(IgnoreInviteEventData) == 4);
static_assert(sizeof(VTStateUpdateEventData) == 64);
static_assert(sizeof(HumanInsideEventData) == 36);
static_assert(sizeof(CallNoAnsweredEventData) == 1124);
static_assert(sizeof(DoorLongEventData) == 1208);
static_assert(offsetof(DoorLongEventData, pts) == 8);
static_assert(offsetof(DoorLongEventData, name) == 56);
// The fingerprint block holds a pointer: natural layout, the cut before it stays where it was.
static_assert(offsetof(FingerprintEventData, templateCount) + sizeof(int32_t) == 76);

// True for the fifty named codes and for the codes whose dictionary event types the stream
// delivers; false for a null code.
bool IsSupportedEventCode(const char* code);

// Builds the data block of the code from the event's "Data" object into the record's data
// pointer and size; the record's index and action are read too, as some blocks carry them.
// False, the record untouched, when the code or record is null or "Data" is no object; false
// also for an unsupported code or a block that could not be allocated (data stays null).
// Codes that carry no data give true with a null data pointer. binary / binaryLength are the
// notification's binary part.
bool DecodeEventData(const char* code, const Json::Value& data, EventStreamRecord* record, const char* binary,
                     uint32_t binaryLength);

// Frees a block that DecodeEventData built for the code, and whatever the block owns.
void ReleaseEventData(const char* code, void* data) noexcept;

// "TriggerMode": 1 "Net", 2 "Keyboard", 3 "RemoteControl", 0 for anything else.
int32_t DecodeTriggerMode(const Json::Value& data);

// "UTC" and "UTCMS" into an event's time field (all zero when the time is refused).
void ReadEventSdkTime(const Json::Value& data, QB_SdkTime* field);
