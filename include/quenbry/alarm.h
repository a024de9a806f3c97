/*
 * Quenbry: the records of alarm hosts.
 *
 * Arming, bypass, bells and outputs, sub-systems and their states, capabilities and the stored
 * event log. They travel through QB_ControlDevice (the command's parameter record), QB_QueryState
 * and QB_QuerySystemInfo (the caller's buffer), QB_GetEventLog and the arm-mode and classification
 * functions. Every record starts with its dwSize; a record with a pointer has its natural layout
 * and its dwSize is sizeof. Included by quenbry.h.
 */
#ifndef QUENBRY_ALARM_H
#define QUENBRY_ALARM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Alarm commands of QB_ControlDevice and state types of QB_QueryState / QB_QuerySystemInfo. */
#define QB_CTRL_START_ALARM_BELL     5  /* QB_AlarmBellParam */
#define QB_CTRL_STOP_ALARM_BELL      6  /* QB_AlarmBellParam */
#define QB_CTRL_SET_ARM_MODE        10  /* QB_AlarmArmModeInput */
#define QB_CTRL_SET_BYPASS_MODE     11  /* QB_AlarmBypassModeInput */
#define QB_CTRL_SET_SUBSYSTEM_ACTIVE 17 /* QB_AlarmSubSystemActive */
#define QB_CTRL_SET_ALARM_OUT       18  /* QB_AlarmOutParam */
#define QB_CTRL_SET_SILENT_ALARM    20  /* no record */
#define QB_CTRL_SET_ARM_MODE_EX     24  /* QB_AlarmArmModeExInput; result QB_AlarmArmModeExOutput */
#define QB_STATE_ALARM_CHANNELS     19  /* QB_AlarmChannelsState */
#define QB_STATE_EX_ALARM_CHANNELS  20  /* QB_ExAlarmChannelsQuery */
#define QB_STATE_BYPASS_MODE        21  /* QB_AlarmBypassModeQuery */
#define QB_STATE_ALARM_KEYBOARDS    22  /* QB_CommPortDeviceCount */
#define QB_STATE_ACTIVATED_AREAS    23  /* QB_ActivatedDefenceAreaQuery */
#define QB_STATE_SUBSYSTEM_ACTIVE   27  /* QB_AlarmSubSystemActive */
#define QB_STATE_SUBSYSTEMS         28  /* QB_AlarmSubSystemList */
#define QB_STATE_FAULTS             29  /* QB_FaultStateInfo; parameter: QB_FaultStateQuery */
#define QB_STATE_DEFENCE            30  /* QB_DefenceStateInfo; parameter: QB_DefenceStateQuery */
#define QB_SYSINFO_ALARM_CAPS        6  /* QB_AlarmCaps */
#define QB_SYSINFO_EX_ALARM_BOX_CAPS 11 /* QB_ExAlarmBoxCaps */
#define QB_SYSINFO_EX_ALARM_CAPS    12  /* QB_ExAlarmCaps */

/* Arm modes: 0 "Disarming", 1 "Arming", 2 "ForceArming". Profiles: 1 "Outdoor", 2 "AtHome",
 * 3 "Whole", 4 "RightNow". Bypass modes: 1 "Bypass", 2 "Normal", 3 "Isolated" (0 when read: other).
 * Defence and sub-region modes: 1 "Arming", 2 "Disarming". */
typedef struct QB_AlarmArmModeInput {
    uint32_t dwSize;
    const char* szPassword;  /* required; sent only as a digest */
    int32_t nMode;
} QB_AlarmArmModeInput;

typedef struct QB_AlarmArmModeExInput {
    uint32_t dwSize;
    int32_t nMode;
    const char* szPassword;  /* required; sent only as a digest */
    int32_t nProfile;
    int32_t nReserved;
} QB_AlarmArmModeExInput;

/* Why the device refused to arm: the alarm sources and links it named (2060 bytes). */
typedef struct QB_AlarmArmDetail {
    uint32_t dwSize;          /* 2060 */
    int32_t nSourceCount;
    int32_t nSources[256];
    int32_t nLinkCount;
    int32_t nLinks[256];
} QB_AlarmArmDetail;

/* The result of command 24 (2132 bytes): written on success and failure alike. */
typedef struct QB_AlarmArmModeExOutput {
    uint32_t dwSize;          /* 2132 */
    char szName[64];
    int32_t nValue;
    QB_AlarmArmDetail stuDetail;
} QB_AlarmArmModeExOutput;

typedef struct QB_AlarmBypassModeInput {
    uint32_t dwSize;
    const char* szPassword;   /* required; sent only as a digest */
    int32_t nMode;            /* 1 to 3 */
    int32_t nLocalCount;
    const int32_t* pLocalChannels;
    int32_t nExtendedCount;
    const int32_t* pExtendedChannels;
} QB_AlarmBypassModeInput;

typedef struct QB_AlarmBypassModeQuery {
    uint32_t dwSize;
    int32_t nLocalCount;
    const int32_t* pLocalChannels;
    int32_t nExtendedCount;
    const int32_t* pExtendedChannels;
    int32_t* pLocalModes;     /* nLocalCount words receive the bypass modes */
    int32_t* pExtendedModes;  /* nExtendedCount words */
} QB_AlarmBypassModeQuery;

/* 40 bytes apart; the first word is the caller's. */
typedef struct QB_ActivatedDefenceAreaEntry {
    uint32_t dwSize;
    int32_t nChannel;
    QB_SdkTime stuActivationTime;  /* UTC */
} QB_ActivatedDefenceAreaEntry;

typedef struct QB_ActivatedDefenceAreaQuery {
    uint32_t dwSize;
    int32_t nCapacity;
    int32_t nCount;           /* written: how many the device reported, even beyond nCapacity */
    QB_ActivatedDefenceAreaEntry* pAreas;
    int32_t nExCapacity;
    int32_t nExCount;
    QB_ActivatedDefenceAreaEntry* pExAreas;
} QB_ActivatedDefenceAreaQuery;

/* QB_SetDefenceArmMode input (76 bytes); its output is one 32-bit word. */
typedef struct QB_DefenceModeInput {
    uint32_t dwSize;
    char szPassword[64];
    int32_t nChannel;
    int32_t nMode;
} QB_DefenceModeInput;

/* QB_SetSubsystemArmMode input (76 bytes); its output is a QB_AlarmArmDetail. */
typedef struct QB_SubregionArmModeInput {
    uint32_t dwSize;
    int32_t nChannel;
    char szPassword[64];
    int32_t nMode;
} QB_SubregionArmModeInput;

typedef struct QB_AlarmBellParam {
    uint32_t dwSize;          /* 8 */
    int32_t nChannel;
} QB_AlarmBellParam;

typedef struct QB_AlarmOutParam {
    uint32_t dwSize;          /* 12 */
    int32_t nChannel;
    int32_t nAction;          /* 1 on, anything else off */
} QB_AlarmOutParam;

typedef struct QB_AlarmSubSystemActive {
    uint32_t dwSize;          /* 12 */
    int32_t nChannel;         /* the sub-system */
    int32_t bActive;
} QB_AlarmSubSystemActive;

typedef struct QB_CommPortDeviceCount {
    uint32_t dwSize;          /* 8 */
    int32_t nCount;
} QB_CommPortDeviceCount;

/* Channel types: 0 "All", 1 "AlarmIn", 2 "AlarmOut", 3 "AlarmBell", 4 "ExAlarmIn", 5 "ExAlarmOut".
 * States are 1 true, 0 false; counts are what the device reported (ExIn/ExOut: its non-null states). */
typedef struct QB_AlarmChannelsState {
    uint32_t dwSize;
    int32_t nType;
    int32_t nInCapacity;
    int32_t nInCount;
    int32_t* pInStates;
    int32_t nOutCapacity;
    int32_t nOutCount;
    int32_t* pOutStates;
    int32_t nBellCapacity;
    int32_t nBellCount;
    int32_t* pBellStates;
    int32_t nExInCapacity;
    int32_t nExInCount;
    int32_t* pExInStates;
    uint32_t* pExInIndexes;
    int32_t nExOutCapacity;
    int32_t nExOutCount;
    int32_t* pExOutStates;
    uint32_t* pExOutIndexes;
} QB_AlarmChannelsState;

/* 140 bytes apart; the first word is the caller's. */
typedef struct QB_ExAlarmChannelEntry {
    uint32_t dwSize;
    int32_t nAlarmBox;
    int32_t nChannel;
    char szName[128];
} QB_ExAlarmChannelEntry;

typedef struct QB_ExAlarmChannelsQuery {
    uint32_t dwSize;
    int32_t nInCapacity;
    int32_t nInCount;
    QB_ExAlarmChannelEntry* pIn;
    int32_t nOutCapacity;
    int32_t nOutCount;
    QB_ExAlarmChannelEntry* pOut;
} QB_ExAlarmChannelsQuery;

/* Sub-system states: 1 "active", 2 "inactive", 3 "undistributed", 0 other. */
typedef struct QB_AlarmSubSystemList {
    uint32_t dwSize;          /* 40 */
    int32_t nCount;
    int32_t nStates[8];
} QB_AlarmSubSystemList;

/* Fault types: 0 All, 1 ConnectFault, 2 BellFault, 3 KBFault, 4 KBTamper, 5 SensorShortOut,
 * 6 SensorTamper. Fault states: 1 true, 2 false, 0 not reported. */
typedef struct QB_FaultStateQuery {
    uint32_t dwSize;          /* 8 */
    int32_t nType;
} QB_FaultStateQuery;

typedef struct QB_FaultStateInfo {
    uint32_t dwSize;          /* 4140 */
    int32_t nConnectFault;
    int32_t nBellFaultCount;
    int32_t nBellFaults[4];
    int32_t nKeyboardFaultCount;
    int32_t nKeyboardFaults[256];
    int32_t nKeyboardTamperCount;
    int32_t nKeyboardTampers[256];
    int32_t nSensorShortOutCount;
    int32_t nSensorShortOuts[256];
    int32_t nSensorTamperCount;
    int32_t nSensorTampers[256];
} QB_FaultStateInfo;

typedef struct QB_DefenceStateQuery {
    uint32_t dwSize;          /* 1032 */
    int32_t nCount;           /* -1 asks for every area */
    int32_t nChannels[256];
} QB_DefenceStateQuery;

/* Defence states: 1 "Bypass", 2 "Open", 3 "Close", 4 "Alarming", 0 other. */
typedef struct QB_DefenceStateInfo {
    uint32_t dwSize;          /* 1032 */
    int32_t nCount;
    int32_t nStates[256];
} QB_DefenceStateInfo;

/* Defence-area types: 1 "Intime", 2 "Delay", 3 "Fullday", 0 other. */
typedef struct QB_AlarmCaps {
    uint32_t dwSize;          /* 6060 */
    int32_t nReserved1[2];
    int32_t nDefenceAreaTypeCount;
    int32_t nDefenceAreaTypes[8];
    int32_t nReserved2[1501];
    int32_t nMaxDelay;
    int32_t nMaxBackupAlarmServer;
} QB_AlarmCaps;

typedef struct QB_ExAlarmBoxCaps {
    uint32_t dwSize;          /* 12 */
    int32_t nAlarmIn;
    int32_t nAlarmOut;
} QB_ExAlarmBoxCaps;

/* Sense methods 0 "DoorMagnetism" .. 18 "OtherSensor". */
typedef struct QB_ExAlarmSenseMethods {
    uint32_t dwSize;          /* 72 */
    int32_t nCount;
    int32_t nMethods[16];
} QB_ExAlarmSenseMethods;

typedef struct QB_ExAlarmCaps {
    uint32_t dwSize;          /* 18524 */
    int32_t nAlarmIn;
    int32_t nAlarmOut;
    int32_t nMaxDelay;
    int32_t nDefenceAreaTypeCount;
    int32_t nDefenceAreaTypes[8];
    int32_t nSenseMethodGroupCount;
    QB_ExAlarmSenseMethods stuSenseMethods[256]; /* stepped by the first one's dwSize */
    int32_t nProtocolCount;
    int32_t nProtocolFlags[8];  /* 1 for "TN_AlarmBox" */
} QB_ExAlarmCaps;

/* ---- QB_GetEventLog: pCondition is a QB_EventLogQuery, pEventLog a QB_EventLogOutput. The
 * event's entry is copied into pBuffer when it fits; nEventType and nReturnedLength are written
 * on every path (a buffer too small: QB_ERROR_INVALID_ANSWER and a returned length left as given). */
typedef struct QB_EventLogQuery {
    uint32_t dwSize;          /* 8 */
    uint32_t nEventId;
} QB_EventLogQuery;

typedef struct QB_EventLogOutput {
    uint32_t dwSize;
    uint32_t nEventType;      /* the event number of the code (8565 "AlarmLocal", ...) */
    void* pBuffer;
    int32_t nBufferSize;
    int32_t nReturnedLength;
} QB_EventLogOutput;

/* A time of an event log entry: year, month, day, hour, minute, second. */
typedef struct QB_EventLogTime {
    int32_t nYear, nMonth, nDay, nHour, nMinute, nSecond;
} QB_EventLogTime;

/* The linkage settings of a local alarm (956 bytes). */
typedef struct QB_EventHandlerBlock {
    uint32_t nActionMask;         /* 251 when the device sent settings */
    uint32_t nActionFlags;        /* bit 1 record, 2 PTZ, 3 mail, 4 tour, 5 tip, 6 alarm out, 8 beep, 9 voice, 10 snapshot */
    uint8_t byAlarmOut[32];
    int32_t nAlarmOutLatch;
    uint8_t byRecordChannels[32];
    int32_t nRecordLatch;
    uint8_t bySnapshotChannels[16];
    uint8_t byReserved1[16];
    uint8_t byTourChannels[32];
    struct { int32_t nType; int32_t nValue; } stuPtzLink[32];  /* type 1 preset, 2 tour, 3 pattern */
    int32_t nDejitter;
    uint8_t byReserved2[32];
    uint8_t bMessageEnable;
    uint8_t bMMSEnable;
    uint8_t byReserved3;
    uint8_t bMatrixEnable;
    uint8_t byReserved4[4];
    uint8_t bLogEnable;
    uint8_t bySnapshotPeriod;
    uint8_t byReserved5[32];
    uint8_t byMailAttachment;     /* 1 video, 0 picture */
    uint8_t byMailSizeKB;
    uint8_t byMailTimeLength;
    uint8_t byReserved6[475];
} QB_EventHandlerBlock;

/* Event type 8565 "AlarmLocal" (1040 bytes). bNotStarted is 0 when the action was "Start". */
typedef struct QB_AlarmLocalLogEntry {
    uint32_t dwSize;
    uint32_t nIndex;
    int32_t bNotStarted;
    QB_EventLogTime stuTime;
    int32_t nSenseMethod;
    QB_EventHandlerBlock stuEventHandler;
    int32_t nDefenceAreaType;
    uint32_t nEventId;
    char szName[32];
    uint8_t byReserved[4];
} QB_AlarmLocalLogEntry;

/* Event type 12659 "ChassisIntruded" (72 bytes). */
typedef struct QB_ChassisIntrudedLogEntry {
    uint32_t dwSize;
    int32_t bNotStarted;
    QB_EventLogTime stuTime;
    uint32_t nIndex;
    char szReaderId[32];
    uint32_t nEventId;
} QB_ChassisIntrudedLogEntry;

/* Event type 12663 "DoorNotClosed" (168 bytes). */
typedef struct QB_DoorNotClosedLogEntry {
    uint32_t dwSize;
    uint32_t nIndex;
    char szName[128];
    QB_EventLogTime stuTime;
    int32_t bNotStarted;
    uint32_t nEventId;
} QB_DoorNotClosedLogEntry;

/* Event type 12664 "BreakIn" (164 bytes). */
typedef struct QB_BreakInLogEntry {
    uint32_t dwSize;
    uint32_t nIndex;
    char szName[128];
    QB_EventLogTime stuTime;
    uint32_t nEventId;
} QB_BreakInLogEntry;

/* Event type 12665 "RepeatEnter" (196 bytes). */
typedef struct QB_RepeatEnterLogEntry {
    uint32_t dwSize;
    uint32_t nIndex;
    char szName[128];
    QB_EventLogTime stuTime;
    char szCardNo[32];
    uint32_t nEventId;
} QB_RepeatEnterLogEntry;

/* Event type 12672 "Duress" (196 bytes). */
typedef struct QB_DuressLogEntry {
    uint32_t dwSize;
    uint32_t nIndex;
    char szName[128];
    char szCardNo[32];
    QB_EventLogTime stuTime;
    uint32_t nEventId;
} QB_DuressLogEntry;

/* ---- Event confirmation (a command of QB_ControlDevice). */
typedef struct QB_ConfirmEventParam {
    uint32_t dwSize;
    int32_t nIndex;
    const char* szPassword;   /* null: confirm without a password; else sent only as a digest */
    const char* szCode;       /* required */
} QB_ConfirmEventParam;

/* ---- Records of the functions that take (login, input, output, wait). */
typedef struct QB_CapsuleChannelQuery {
    uint32_t dwSize;
    int32_t nChannel;
} QB_CapsuleChannelQuery;

/* Lock status: 1 "Open", 2 "Close", 3 "Abnormal", 4 "Unknown", 0 other; link state: 1 "OnLine", 2 "OffLine". */
typedef struct QB_CapsuleLockState {
    uint32_t dwSize;
    int32_t nStatus;
    int32_t nLinkState;
} QB_CapsuleLockState;

typedef struct QB_CapsuleHumanCount {
    uint32_t dwSize;
    uint32_t nCount;
} QB_CapsuleHumanCount;

typedef struct QB_DefenceArmModeQuery {
    uint32_t dwSize;
    int32_t nCount;
    int32_t nChannels[128];
} QB_DefenceArmModeQuery;

/* Defence arm modes 1 "Arming", 2 "Disarming"; sub-system arm modes 1 "active", 2 "inactive",
 * 3 "undistributed", 4 "AllArming", 5 "AllDisarming", 6 "PartArming"; 0 other. */
typedef struct QB_ArmModeList {
    uint32_t dwSize;
    int32_t nCount;
    int32_t nModes[128];
} QB_ArmModeList;

/* Redundant power: 1 "On", 2 "Off", 3 "Fault", 0 other or missing. */
typedef struct QB_RedundantPowerStateList {
    uint32_t dwSize;
    int32_t nCount;
    int32_t nStates[16];
} QB_RedundantPowerStateList;

typedef struct QB_LockUpgradeSelection {
    uint32_t dwSize;
    int32_t nCount;
    int32_t nChannels[32];
} QB_LockUpgradeSelection;

typedef struct QB_AuthClassifyEntry {
    int32_t nClassifyType;
    int32_t nRightType;       /* 16 "Record", 20 "Alarm", 37 "Arming", 39 "Bypass", ... */
    int32_t nIndex;           /* the number of an indexed right, -1 for none */
    uint8_t byReserved[128];
} QB_AuthClassifyEntry;

typedef struct QB_AuthClassifyList {
    uint32_t dwSize;
    int32_t nCount;
    QB_AuthClassifyEntry stuEntries[256];
} QB_AuthClassifyList;

/* Notification statuses 1 "Start", 2 "Stop", 3 "Pulse". */
typedef struct QB_DeviceNotifyParam {
    uint32_t dwSize;
    int32_t nStatus;
} QB_DeviceNotifyParam;

typedef struct QB_DeliveryFileEntry {
    int32_t nType;            /* 1 "Video", 2 "Image" */
    char szURL[128];
    int32_t nNumber;
    uint8_t byReserved[1024];
} QB_DeliveryFileEntry;

typedef struct QB_DeliveryFileParam {
    uint32_t dwSize;
    int32_t nPort;
    int32_t nMode;            /* 1 "Repeat", 2 "Once" */
    int32_t nStartTime[6];    /* year, month, day, hour, minute, second */
    int32_t nEndTime[6];
    uint32_t nCount;
    QB_DeliveryFileEntry stuFiles[128];
} QB_DeliveryFileParam;

typedef struct QB_TalkControlParam {
    uint32_t dwSize;
    int32_t nAction;          /* 1 "Invite" */
} QB_TalkControlParam;

#ifdef __cplusplus
}
#endif

#endif
