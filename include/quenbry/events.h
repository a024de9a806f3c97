/*
 * Quenbry: the device events a subscription delivers (QB_Subscribe).
 *
 * The event callback receives one QB_EventStreamRecord per event. Its pData points to the
 * event code's data block below (null for codes that carry none); nDataSize is the block's
 * size. Record and block belong to the library and are valid only during the callback.
 *
 * Blocks are zero-filled before they are read, so a member the device did not send leaves its
 * field 0 (or the default its comment names). Texts are NUL-terminated within their arrays.
 * Blocks without pointers have the same layout on every platform: 32-bit little-endian fields
 * in the order given, 64-bit fields on 8-byte boundaries. Times are UTC.
 */
#ifndef QUENBRY_EVENTS_H
#define QUENBRY_EVENTS_H

#include <stdint.h>

/* QB_SdkTime; in event blocks its last word (nReserved) holds the event's milliseconds. */
#include "quenbry/quenbry.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The 36-byte time of the events that the event-code dictionary names. */
typedef struct QB_EventTime {
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t millisecond;
    int32_t reserved1;
    int32_t reserved2;
} QB_EventTime;

/* One event as the subscriber's callback receives it. */
typedef struct QB_EventStreamRecord {
    uint32_t size;     /* sizeof(QB_EventStreamRecord) */
    uint32_t index;    /* the event's channel or index */
    char code[32];     /* the event code, at most 31 characters */
    int32_t action;    /* 1 start, 0 stop, 2 pulse, -1 unknown */
    void* data;        /* the code's data block below, or null */
    uint32_t dataSize; /* bytes of the data block; 0 with a null data pointer */
} QB_EventStreamRecord;

/* The subscriber's callback (QB_Subscribe in quenbry.h says when it runs). */
typedef int32_t (*QB_EventCallback)(QB_HANDLE hLogin, const char* szCode, const QB_EventStreamRecord* pRecord,
                                    void* pUser);

/* The event codes of a subscription: 1028 bytes. */
typedef struct QB_EventCodeList {
    uint32_t dwSize;    /* 1028 */
    char szCodes[1024]; /* codes joined by "&&" ("AlarmLocal&&VideoMotion"), or "All" */
} QB_EventCodeList;

/* The input of QB_Subscribe. dwSize is sizeof; a field is read only when dwSize covers it. An
 * event is delivered when szCodes is "All" (any letter case) or when its code occurs in szCodes. */
typedef struct QB_SubscribeParam {
    uint32_t dwSize;
    QB_EventCodeList codeList;
    QB_EventCallback pfnCallback;
    void* pUser;
} QB_SubscribeParam;

/* --- alarm inputs, storage, device health, network ------------------------------------------ */

/* "AlarmExtended", "Emergency", "BatteryLowPower", "IPConflict", "MacConflict", "Hangup",
 * "AlarmInputSourceSignal", "AlarmClear", "OpenDoorGroup", "BellStatus", "PSTNBreakLine". */
typedef struct QB_EventTimeOnlyData {
    uint32_t dwSize; /* 36 */
    QB_SdkTime time;
} QB_EventTimeOnlyData;

/* "AlarmLocal" */
typedef struct QB_AlarmLocalEventData {
    uint32_t dwSize; /* 44 */
    QB_SdkTime time;
    int32_t senseMethod; /* the sensor type; -1 an unknown name, 0 when not sent */
    uint32_t eventId;
} QB_AlarmLocalEventData;

/* "StorageLowSpace" */
typedef struct QB_StorageLowSpaceEventData {
    uint32_t dwSize; /* 192 */
    char group[64];
    char device[64];
    uint32_t reserved1; /* alignment */
    int64_t total;      /* bytes, cut toward zero */
    int64_t free;
    int32_t percent;
    QB_SdkTime time;
    uint32_t reserved2; /* alignment */
} QB_StorageLowSpaceEventData;

/* "StorageNotExist" */
typedef struct QB_StorageNotExistEventData {
    uint32_t dwSize; /* 100 */
    char group[64];
    QB_SdkTime time;
} QB_StorageNotExistEventData;

/* "StorageFailure" */
typedef struct QB_StorageFailureEventData {
    uint32_t dwSize; /* 428 */
    char group[64];
    char device[64];
    char path[260];
    int32_t error; /* 1 Partition, 2 InitializeFS, 3 ReadData, 4 WriteData, 5 RaidFailed, 6 RaidDegraded, else 0 */
    QB_SdkTime time;
} QB_StorageFailureEventData;

/* "TemperatureAlarm" */
typedef struct QB_TemperatureAlarmEventData {
    uint32_t dwSize; /* 112 */
    char name[64];
    float current;
    float rangeLow;
    float rangeHigh;
    QB_SdkTime time;
} QB_TemperatureAlarmEventData;

/* "FanSpeedAlarm" */
typedef struct QB_FanSpeedAlarmEventData {
    uint32_t dwSize; /* 112 */
    char name[64];
    uint32_t current;
    uint32_t rangeLow;
    uint32_t rangeHigh;
    QB_SdkTime time;
} QB_FanSpeedAlarmEventData;

/* "NetAbort" */
typedef struct QB_NetAbortEventData {
    uint32_t dwSize; /* 40 */
    uint32_t index;  /* the event's index */
    QB_SdkTime time;
} QB_NetAbortEventData;

/* "PowerFault" */
typedef struct QB_PowerFaultEventData {
    uint32_t dwSize;   /* 44 */
    int32_t powerType; /* 0 Main, 1 Backup */
    int32_t faultType; /* 0 Lost */
    QB_SdkTime time;
} QB_PowerFaultEventData;

/* --- alarm host ------------------------------------------------------------------------------ */

/* "ArmModeChange" */
typedef struct QB_ArmModeChangeEventData {
    uint32_t dwSize; /* 48 */
    QB_SdkTime time;
    int32_t mode; /* 0 Disarming, 1 Arming, 3 PartArming, -1 other or not sent */
    uint32_t id;
    int32_t triggerMode; /* 1 Net, 2 Keyboard, 3 RemoteControl, else 0 */
} QB_ArmModeChangeEventData;

/* "BypassModeChange" */
typedef struct QB_BypassModeChangeEventData {
    uint32_t dwSize; /* 52 */
    QB_SdkTime time;
    int32_t extended; /* 1 for an extended channel */
    int32_t mode;     /* 1 Bypass, 2 Normal, 3 Isolated, else 0 */
    uint32_t id;
    int32_t triggerMode;
} QB_BypassModeChangeEventData;

/* "CIDEvent" */
typedef struct QB_CIDEventData {
    uint32_t dwSize; /* 68 */
    QB_SdkTime time;
    char cid[32];
} QB_CIDEventData;

/* "RCEmergencyCall" */
typedef struct QB_RCEmergencyCallEventData {
    uint32_t dwSize;   /* 48 */
    int32_t alarmType; /* 1 Fire, 2 Duress, 3 Robber, 4 Medical, 5 Emergency, else 0 */
    QB_SdkTime time;
    int32_t mode; /* 1 Keyboard, 2 WirelessControl, else 0 */
    uint32_t id;
} QB_RCEmergencyCallEventData;

/* "BatteryPower" */
typedef struct QB_BatteryPowerEventData {
    uint32_t dwSize; /* 48 */
    QB_SdkTime time;
    int32_t percent;
    float voltage;
    int32_t charging; /* 1 charging */
} QB_BatteryPowerEventData;

/* "DefenceStatusChange" */
typedef struct QB_DefenceStatusChangeEventData {
    uint32_t dwSize; /* 40 */
    QB_SdkTime time;
    int32_t status; /* 1 Bypass, 2 Open, 3 Close, 4 Alarming, else 0 */
} QB_DefenceStatusChangeEventData;

/* "ProfileAlarmTransmit" */
typedef struct QB_ProfileAlarmTransmitEventData {
    uint32_t dwSize; /* 176 */
    QB_SdkTime time;
    int32_t senseMethod; /* the sensor type; -1 an unknown name, 0 when not sent */
    char userId[128];
    int32_t sourceType; /* 1 Digit, 2 Analog, 3 SmartLock, else 0 */
    int32_t alarmType;  /* 1 PreventRemove, 2 LowerPower, 3 Key, 4 Duress, else 0 */
} QB_ProfileAlarmTransmitEventData;

/* "ModuleLost" */
typedef struct QB_ModuleLostEventData {
    uint32_t dwSize; /* 1140 */
    QB_SdkTime time;
    uint32_t index;        /* the event's index */
    int32_t busType;       /* 1 M-BUS, 2 RS-485, else 0 */
    uint32_t addressCount; /* at most 256 */
    int32_t addresses[256];
    char deviceType[64];
    int32_t online; /* 1 online */
} QB_ModuleLostEventData;

/* "AutoInspection" */
typedef struct QB_AutoInspectionEventData {
    uint32_t dwSize; /* 72 */
    QB_SdkTime time;
    QB_SdkTime startTime; /* dwSize 32 when the device sent a start time */
    int32_t checkResult;  /* 1 passed */
} QB_AutoInspectionEventData;

/* "DefenceArmModeChange" */
typedef struct QB_DefenceArmModeChangeEventData {
    int32_t mode;   /* 1 Arming, 2 Disarming, else 0 */
    uint32_t index; /* the event's index */
    QB_EventTime time;
    uint8_t reserved[512];
} QB_DefenceArmModeChangeEventData;

/* "AlarmSubSystemStatus" */
typedef struct QB_AlarmSubSystemStatusEventData {
    int32_t status; /* 4 AllArming, 5 AllDisarming, 6 PartArming, else 0 */
    QB_EventTime time;
    char name[64];
    uint32_t index;
    uint8_t reserved[512];
} QB_AlarmSubSystemStatusEventData;

/* "RadarHighSpeed" */
typedef struct QB_RadarHighSpeedEventData {
    QB_EventTime time;
    float speed;
    char plate[16];
    uint8_t reserved[1008];
} QB_RadarHighSpeedEventData;

/* "PollingAlarm" */
typedef struct QB_PollingAlarmEventData {
    QB_EventTime time;
    uint8_t reserved[1024];
} QB_PollingAlarmEventData;

/* "AlarmCutLine" */
typedef struct QB_AlarmCutLineEventData {
    uint32_t index;
    int32_t state; /* 1 the event started, 2 it stopped, else 0 */
    QB_EventTime time;
    uint8_t reserved[1024];
} QB_AlarmCutLineEventData;

/* "Upgrade" */
typedef struct QB_UpgradeEventData {
    int32_t state; /* 1 None, 2 Invalid, 3 NotEnoughMemory, 4 Downloading, 5 DownloadFailed, 6 DownloadSucess,
                      7 Preparing, 8 Upgrading, 9 Failed, 10 Succeeded, 11 Cancelled, 12 FileUnmatch, else 0 */
    int32_t progress;
    char file[64];
    uint8_t reserved[1024];
} QB_UpgradeEventData;

/* --- doors, locks, card readers, intercom ----------------------------------------------------- */

/* "AccessControl" */
typedef struct QB_AccessControlEventData {
    uint32_t dwSize; /* 580 */
    char name[128];
    QB_SdkTime time;
    int32_t direction;  /* 1 Entry, 2 Exit, else 0 */
    int32_t status;     /* 1 opened, 0 refused */
    int32_t cardType;   /* -1 when not sent */
    int32_t openMethod; /* the device's method + 1 (8 gives 10, 9 and above 11); 0 when not sent */
    char cardNo[32];
    char password[64];
    char readerId[32];
    char snapUrl[256];
    int32_t errorCode;
    int32_t recNo;
    int32_t snapCount;
    int32_t cardStatus;
} QB_AccessControlEventData;

/* "ChassisIntruded" */
typedef struct QB_ChassisIntrudedEventData {
    uint32_t dwSize; /* 72 */
    QB_SdkTime time;
    char readerId[32];
    uint32_t eventId;
} QB_ChassisIntrudedEventData;

/* "DoorNotClosed", "BreakIn" */
typedef struct QB_DoorAlarmEventData {
    uint32_t dwSize; /* 168 */
    char name[128];
    QB_SdkTime time;
    uint32_t eventId;
} QB_DoorAlarmEventData;

/* "RepeatEnter" */
typedef struct QB_RepeatEnterEventData {
    uint32_t dwSize; /* 200 */
    char name[128];
    QB_SdkTime time;
    char cardNo[32];
    uint32_t eventId;
} QB_RepeatEnterEventData;

/* "Duress": the card number comes before the time. */
typedef struct QB_DuressEventData {
    uint32_t dwSize; /* 200 */
    char name[128];
    char cardNo[32];
    QB_SdkTime time;
    uint32_t eventId;
} QB_DuressEventData;

/* "DoorStatus" */
typedef struct QB_DoorStatusEventData {
    uint32_t dwSize; /* 40 */
    QB_SdkTime time;
    int32_t status; /* 1 Open, 2 Close, else 0 */
} QB_DoorStatusEventData;

/* "LockStatus" */
typedef struct QB_LockStatusEventData {
    uint32_t dwSize; /* 40 */
    QB_SdkTime time;
    int32_t status; /* 1 Open, 2 Close, 3 Abnormal, else 0 */
} QB_LockStatusEventData;

/* "AccessSnap" */
typedef struct QB_AccessSnapEventData {
    uint32_t dwSize; /* 400 */
    int32_t openType; /* 1 Card, 2 Password, 3 Remote, 4 Button, 5 FingerPrint, 6 QRCode, 7 BlueTooth, 8 Face */
    char cardNo[32];
    char password[64];
    char ftpUrl[260];
    int32_t snapCount;
    QB_SdkTime time;
} QB_AccessSnapEventData;

/* "Fingerprint": holds a pointer, so its size is the platform's (dwSize is sizeof). */
typedef struct QB_FingerprintEventData {
    uint32_t dwSize;
    QB_SdkTime time;
    char readerId[32];
    int32_t templateLength;
    int32_t templateCount;
    uint8_t* templates; /* templateLength * templateCount bytes, or null */
} QB_FingerprintEventData;

/* "AccessControlCardOperate" */
typedef struct QB_CardOperateEventData {
    uint32_t dwSize; /* 44 */
    int32_t action;  /* 1 Insert, 2 Update, 3 Remove, else 0 */
    char cardNo[32];
    int32_t result; /* 0 failed, 1 succeeded, 2 unknown */
} QB_CardOperateEventData;

/* "Invite" */
typedef struct QB_InviteEventData {
    uint32_t dwSize; /* 1460 */
    int32_t caller;  /* 1 a platform calls */
    QB_SdkTime time;
    int32_t level;
    char address[128];
    int32_t port;
    int32_t protocol;
    char userName[128];
    char password[128];
    uint8_t reserved[1024];
} QB_InviteEventData;

/* "IgnoreInvite" */
typedef struct QB_IgnoreInviteEventData {
    uint32_t dwSize; /* 4 */
} QB_IgnoreInviteEventData;

/* "VTStateUpdate" */
typedef struct QB_VTStateUpdateEventData {
    uint32_t dwSize; /* 64 */
    QB_SdkTime time;
    int32_t state; /* 1 Busy, 2 Idle, else 0 */
    char longNumber[24];
} QB_VTStateUpdateEventData;

/* "HumanInside" ("HumanTumbleInside", "DisableLockIn" and "DisableLockOut" carry a QB_SdkTime alone). */
typedef struct QB_HumanInsideEventData {
    int32_t number; /* people inside */
    QB_SdkTime time;
} QB_HumanInsideEventData;

/* "CallNoAnswered" */
typedef struct QB_CallNoAnsweredEventData {
    QB_EventTime time;
    char callId[64];
    uint8_t reserved[1024];
} QB_CallNoAnsweredEventData;

/* "DoorClosedManually", "DoorNotClosedLongTime" */
typedef struct QB_DoorLongEventData {
    uint32_t reserved1;
    uint32_t eventId;
    double pts;
    QB_EventTime time;
    uint32_t reserved2;
    char name[128];
    uint8_t reserved[1024];
} QB_DoorLongEventData;

#ifdef __cplusplus
}
#endif

#endif /* QUENBRY_EVENTS_H */
