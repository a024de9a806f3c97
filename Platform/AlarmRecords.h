// The records of alarm hosts, under the names the request layer and the modules use; their
// layouts are the public ones. Records without pointers keep their 32-bit sizes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quenbry/quenbry.h"

using AlarmArmModeInput = QB_AlarmArmModeInput;
using AlarmArmModeExInput = QB_AlarmArmModeExInput;
using AlarmArmDetail = QB_AlarmArmDetail;
using AlarmBypassModeInput = QB_AlarmBypassModeInput;
using AlarmBypassModeQuery = QB_AlarmBypassModeQuery;
using ActivatedDefenceAreaEntry = QB_ActivatedDefenceAreaEntry;
using ActivatedDefenceAreaQuery = QB_ActivatedDefenceAreaQuery;
using DefenceModeInput = QB_DefenceModeInput;
using SubregionArmModeInput = QB_SubregionArmModeInput;
using AlarmBellParam = QB_AlarmBellParam;
using AlarmOutParam = QB_AlarmOutParam;
using AlarmSubSystemActive = QB_AlarmSubSystemActive;
using CommPortDeviceCount = QB_CommPortDeviceCount;
using AlarmChannelsState = QB_AlarmChannelsState;
using ExAlarmChannelEntry = QB_ExAlarmChannelEntry;
using ExAlarmChannelsQuery = QB_ExAlarmChannelsQuery;
using AlarmSubSystemList = QB_AlarmSubSystemList;
using FaultStateQuery = QB_FaultStateQuery;
using FaultStateInfo = QB_FaultStateInfo;
using DefenceStateQuery = QB_DefenceStateQuery;
using DefenceStateInfo = QB_DefenceStateInfo;
using AlarmCaps = QB_AlarmCaps;
using ExAlarmBoxCaps = QB_ExAlarmBoxCaps;
using ExAlarmSenseMethods = QB_ExAlarmSenseMethods;
using ExAlarmCaps = QB_ExAlarmCaps;
using ConfirmEventParam = QB_ConfirmEventParam;

// What one channel's device-communication service says of itself. No export hands it to a
// host, so it has no public name and no dwSize.
struct DevCommCaps {
    // Fixed-width text and a flag with no dwSize ahead of them: 32 + 4 + 16 bytes give the 52 that
    // the size check below requires, with no padding, since bInternal starts on a four-byte
    // boundary.
    char szMode[32];     // "Mode"
    int32_t bInternal;   // "IsInternal": 1 or 0
    char szBus[16];      // "Bus"
};

// The analog alarm inputs of an alarm host. Versioned like the public records.
struct AnalogAlarmCaps {
    // The 48 is the whole record, 4 (dwSize) + 4 + 4 + 8 × 4 + 4, so a filled record's dwSize
    // equals its sizeof.
    uint32_t dwSize;                // 48
    uint32_t nLocalAnalogs;         // "LocalAnalogs"
    // How many leading entries of nDefenceAreaTypes hold values; the array has room for eight.
    int32_t nDefenceAreaTypeCount;
    int32_t nDefenceAreaTypes[8];   // 1 "Intime", 2 "Delay", 3 "Fullday", 0 another word
    int32_t nMaxDelay;              // "MaxDelay"
};

// The result of setDefenceMode: only its size.
struct DefenceModeResult {
    // The record carries no data, so sizeof is exactly the four bytes of dwSize.
    uint32_t dwSize;  // 4
};

// These checks fix the public layouts: if the shared header changes one of these sizes or offsets,
// the build stops instead of exchanging records of another shape.
static_assert(sizeof(QB_AlarmArmDetail) == 2060);
static_assert(sizeof(QB_AlarmArmModeExOutput) == 2132);
// The detail starts at 72 and 72 + 2060 = 2132, so one QB_AlarmArmDetail is the last field, with
// nothing after it.
static_assert(offsetof(QB_AlarmArmModeExOutput, stuDetail) == 72);
static_assert(sizeof(QB_ActivatedDefenceAreaEntry) == 40);
static_assert(sizeof(QB_DefenceModeInput) == 76 && offsetof(QB_DefenceModeInput, nChannel) == 68);
static_assert(sizeof(QB_SubregionArmModeInput) == 76 && offsetof(QB_SubregionArmModeInput, szPassword) == 8);
static_assert(sizeof(QB_AlarmBellParam) == 8 && sizeof(QB_AlarmOutParam) == 12);
static_assert(sizeof(QB_AlarmSubSystemActive) == 12 && sizeof(QB_CommPortDeviceCount) == 8);
static_assert(sizeof(QB_ExAlarmChannelEntry) == 140);
static_assert(sizeof(QB_AlarmSubSystemList) == 40);
static_assert(sizeof(QB_FaultStateQuery) == 8 && sizeof(QB_FaultStateInfo) == 4140);
static_assert(sizeof(QB_DefenceStateQuery) == 1032 && sizeof(QB_DefenceStateInfo) == 1032);
static_assert(sizeof(QB_AlarmCaps) == 6060 && offsetof(QB_AlarmCaps, nMaxDelay) == 6052);
static_assert(sizeof(QB_ExAlarmBoxCaps) == 12);
// The two local records are checked here as well, against the field sums worked out at their
// declarations.
static_assert(sizeof(DevCommCaps) == 52 && sizeof(AnalogAlarmCaps) == 48);
static_assert(sizeof(QB_ExAlarmSenseMethods) == 72);
static_assert(sizeof(QB_ExAlarmCaps) == 18524 && offsetof(QB_ExAlarmCaps, stuSenseMethods) == 56);
// Cut points of records with pointers: their natural layout.
static_assert(offsetof(QB_AlarmArmModeInput, nMode) + sizeof(int32_t) == 20);
// The pointer is the last field and nothing pads it, so a copy cut at the end of the pointer
// covers the whole record on this build; the next check holds the channel-state record to the same
// rule.
static_assert(offsetof(QB_AlarmBypassModeInput, pExtendedChannels) + sizeof(void*) == sizeof(QB_AlarmBypassModeInput));
static_assert(offsetof(QB_AlarmChannelsState, pExOutIndexes) + sizeof(void*) == sizeof(QB_AlarmChannelsState));

// Each converter takes a read-only source and a writable destination of the same record type.
void ParamConvertSetArmMode(const AlarmArmModeInput* source, AlarmArmModeInput* destination);
void ParamConvertSetArmModeEx(const AlarmArmModeExInput* source, AlarmArmModeExInput* destination);
void ParamConvertSetBypassMode(const AlarmBypassModeInput* source, AlarmBypassModeInput* destination);
void ParamConvertBypassMode(const AlarmBypassModeQuery* source, AlarmBypassModeQuery* destination);
void ParamConvertActivateDefenceArea(const ActivatedDefenceAreaQuery* source, ActivatedDefenceAreaQuery* destination);
void ParamConvertAlarmBell(const AlarmBellParam* source, AlarmBellParam* destination);
void ParamConvertSetAlarmOut(const AlarmOutParam* source, AlarmOutParam* destination);
void ParamConvertSubSystemSetActive(const AlarmSubSystemActive* source, AlarmSubSystemActive* destination);
void ParamConvertSubSystemActiveStatus(const AlarmSubSystemActive* source, AlarmSubSystemActive* destination);
void ParamConvertCommPortDeviceCount(const CommPortDeviceCount* source, CommPortDeviceCount* destination);
void ParamConvertAlarmChannelsState(const AlarmChannelsState* source, AlarmChannelsState* destination);
void ParamConvertExAlarmChannels(const ExAlarmChannelsQuery* source, ExAlarmChannelsQuery* destination);
void ParamConvertAlarmSubSystem(const AlarmSubSystemList* source, AlarmSubSystemList* destination);
void ParamConvertFaultStateQuery(const FaultStateQuery* source, FaultStateQuery* destination);
void ParamConvertFaultState(const FaultStateInfo* source, FaultStateInfo* destination);
void ParamConvertDefenceStateQuery(const DefenceStateQuery* source, DefenceStateQuery* destination);
void ParamConvertDefenceState(const DefenceStateInfo* source, DefenceStateInfo* destination);
void ParamConvertAlarmCaps(const AlarmCaps* source, AlarmCaps* destination);
void ParamConvertExAlarmBoxCaps(const ExAlarmBoxCaps* source, ExAlarmBoxCaps* destination);
void ParamConvertExAlarmSenseMethods(const ExAlarmSenseMethods* source, ExAlarmSenseMethods* destination);
// The sense-method records are stepped by the first record's dwSize on each side.
void ParamConvertExAlarmCaps(const ExAlarmCaps* source, ExAlarmCaps* destination);
// The one converter here for a record with no QB_ name; it takes the local AnalogAlarmCaps on both
// sides.
void ParamConvertAnalogAlarmCaps(const AnalogAlarmCaps* source, AnalogAlarmCaps* destination);
void ParamConvertConfirmEvent(const ConfirmEventParam* source, ConfirmEventParam* destination);
