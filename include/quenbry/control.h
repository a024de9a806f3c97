/*
 * Quenbry: the records of device control.
 *
 * The command record of QB_ControlDevice and its result, the commands' parameter records
 * (restart, doors, fingerprints, speak files, cabin LEDs, wireless peripherals), the firmware
 * upgrade, the wireless attachment and the door and lock states of QB_QueryState. Every record
 * starts with its dwSize; a record with a pointer has its natural layout and its dwSize is
 * sizeof. Included by quenbry.h.
 */
#ifndef QUENBRY_CONTROL_H
#define QUENBRY_CONTROL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Commands of QB_ControlDevice (the alarm commands are in alarm.h). */
#define QB_CTRL_REBOOT                 0  /* no record */
#define QB_CTRL_SHUTDOWN               1  /* no record */
#define QB_CTRL_RESTORE_CONFIG         2  /* QB_RestoreConfigParam; a null szNames deletes the file */
#define QB_CTRL_SPEAK_START_PLAY       3  /* QB_SpeakPlayParam; result QB_ControlDeviceResult */
#define QB_CTRL_SPEAK_STOP_PLAY        4  /* no record; result QB_ControlDeviceResult */
#define QB_CTRL_OPEN_DOOR              7  /* QB_OpenDoorParam */
#define QB_CTRL_CONFIRM_EVENT          8  /* QB_ConfirmEventParam */
#define QB_CTRL_CLEAR_LOG              9  /* no record */
#define QB_CTRL_RECORD_INSERT         12  /* record operation; result QB_ControlDeviceResult (required) */
#define QB_CTRL_RECORD_UPDATE         13
#define QB_CTRL_RECORD_REMOVE         14
#define QB_CTRL_RECORD_CLEAR          15
#define QB_CTRL_CLOSE_DOOR            16  /* QB_CloseDoorParam */
#define QB_CTRL_REFUSE_CALL           19  /* {dwSize, channel} */
#define QB_CTRL_RECORD_INSERT_EX      21  /* record operation with fingerprint data */
#define QB_CTRL_RECORD_UPDATE_EX      22
#define QB_CTRL_CAPTURE_FINGERPRINT   23  /* QB_CaptureFingerprintParam */
#define QB_CTRL_WPAN_REMOVE           25  /* QB_WPANRemoveParam */
#define QB_CTRL_WPAN_MODIFY           26  /* QB_WPANDeviceParam */
#define QB_CTRL_SPEAK_UPDATE_FILES    27  /* QB_SpeakFileList */
#define QB_CTRL_WPAN_ADD              28  /* QB_WPANDeviceParam */
#define QB_CTRL_WPAN_REMOVE_ALL       29  /* {dwSize} */
#define QB_CTRL_SET_DOOR_WORK_MODE    30  /* QB_SetDoorWorkModeParam */
#define QB_CTRL_CABIN_LED_SYNC_TIME   31  /* {dwSize} */
#define QB_CTRL_CABIN_LED_PLAY        32  /* QB_CabinLedPlayControl */
#define QB_CTRL_CABIN_LED_CONTENT     33  /* QB_CabinLedContent */
#define QB_CTRL_REMOTE_TALK_CONTROL   34  /* QB_TalkControlParam */
#define QB_CTRL_DELIVERY_FILE         35  /* QB_DeliveryFileParam */

/* State types of QB_QueryState and the speak capability type of QB_QuerySystemInfo. */
#define QB_STATE_DOOR_STATUS          25  /* QB_DoorStatus, channel in, status out */
#define QB_STATE_WPAN_COUNT           31  /* QB_WPANCodeIDCount */
#define QB_STATE_WPAN_LIST            32  /* QB_WPANCodeIDList */
#define QB_STATE_LOCK_VERSION         34  /* QB_LockVersion; parameter: QB_LockVersionQuery */
#define QB_STATE_DOOR_WORK_MODE       35  /* QB_DoorWorkMode, channel in, mode out */
#define QB_SYSINFO_SPEAK_CAPS          8  /* QB_SpeakCaps */

/* The command record of QB_ControlDevice. A dwSize of 4 runs command 0 without a record; the
 * parameter is taken only when dwSize covers it. */
struct QB_ControlTypeParam {
    uint32_t dwSize;
    int32_t nType;           /* QB_CTRL_* */
    void* pParam;            /* the command's parameter record */
};

/* The result record of QB_ControlDevice (2132 bytes). */
typedef struct QB_ControlDeviceDetail {
    uint32_t dwSize;         /* 2060 */
    int32_t nFirstCount;
    int32_t nFirstList[256];
    int32_t nSecondCount;
    int32_t nSecondList[256];
} QB_ControlDeviceDetail;

typedef struct QB_ControlDeviceResult {
    uint32_t dwSize;         /* 2132 */
    char szDescription[64];  /* the device's status text of a refused speak start */
    int32_t nRecNo;          /* the number of an inserted record */
    QB_ControlDeviceDetail stuDetail;
} QB_ControlDeviceResult;

/* ---- Doors and locks. Open types: 1 "Remote", 2 "Password", 3 "Card", 4 "Button".
 * Door status: 1 "Open", 2 "Close", 3 "Break"; work modes: 1 "Normal", 2 "ShutLock",
 * 3 "Unused", 4 "OpenDoorContinue"; 0 unknown. */
typedef struct QB_OpenDoorParam {
    uint32_t dwSize;         /* 48 */
    int32_t nDoorIndex;
    uint32_t nReserved;
    char szUserID[32];
    int32_t nOpenType;
} QB_OpenDoorParam;

typedef struct QB_CloseDoorParam {
    uint32_t dwSize;         /* 8 */
    int32_t nChannel;
} QB_CloseDoorParam;

typedef struct QB_CaptureFingerprintParam {
    uint32_t dwSize;         /* 40 */
    int32_t nChannel;
    char szReaderID[32];
} QB_CaptureFingerprintParam;

typedef struct QB_SetDoorWorkModeParam {
    uint32_t dwSize;         /* 8 */
    int32_t nMode;
} QB_SetDoorWorkModeParam;

typedef struct QB_DoorStatus {
    uint32_t dwSize;         /* 12 */
    int32_t nChannel;
    int32_t nStatus;
} QB_DoorStatus;

typedef struct QB_DoorWorkMode {
    uint32_t dwSize;         /* 12 */
    int32_t nChannel;
    int32_t nMode;
} QB_DoorWorkMode;

typedef struct QB_LockVersionQuery {
    uint32_t dwSize;         /* 8 */
    int32_t nChannel;
} QB_LockVersionQuery;

typedef struct QB_LockVersion {
    uint32_t dwSize;         /* 68; the whole record is written */
    char szVersion[32];
    QB_SdkTime stuBuildDate;
} QB_LockVersion;

/* ---- Cabin LED signs. Play actions 1 to 9. */
typedef struct QB_CabinLedPlayControl {
    uint32_t dwSize;         /* 8 */
    int32_t nAction;
} QB_CabinLedPlayControl;

typedef struct QB_CabinLedContent {
    uint32_t dwSize;         /* 536 */
    int32_t nCmd;
    int32_t nMsgId;
    int32_t nEffect;
    int32_t nSpeed;
    int32_t nDuration;
    char szText[512];
} QB_CabinLedContent;

/* QB_ControlCabinLED commands: 4 content (QB_CabinLedContentQuery -> QB_CabinLedContentInfo),
 * 5 set a time schedule (QB_CabinLedScheduleSetting), 6 read one (QB_CabinLedIndexQuery ->
 * QB_CabinLedSchedule), 7 the character encoding (-> QB_CabinLedCharacterEncoding). An entry
 * whose first number is 0 or less is not in use. */
typedef struct QB_CabinLedScheduleEntry {
    int32_t nValues[7];
} QB_CabinLedScheduleEntry;

typedef struct QB_CabinLedScheduleSetting {
    uint32_t dwSize;
    int32_t nIndex;
    QB_CabinLedScheduleEntry stuEntries[8];
} QB_CabinLedScheduleSetting;

typedef struct QB_CabinLedIndexQuery {
    uint32_t dwSize;
    int32_t nIndex;
} QB_CabinLedIndexQuery;

typedef struct QB_CabinLedSchedule {
    uint32_t dwSize;
    QB_CabinLedScheduleEntry stuEntries[8];
} QB_CabinLedSchedule;

typedef struct QB_CabinLedContentQuery {
    uint32_t dwSize;
    int32_t nSelector;
} QB_CabinLedContentQuery;

typedef struct QB_CabinLedContentInfo {
    uint32_t dwSize;
    int32_t nMsgId;
    int32_t nEffect;
    int32_t nSpeed;
    int32_t nDuration;
    char szText[512];
} QB_CabinLedContentInfo;

typedef struct QB_CabinLedCharacterEncoding {
    uint32_t dwSize;
    int32_t nEncoding;
} QB_CabinLedCharacterEncoding;

/* ---- Speak (the device's loudspeaker). */
typedef struct QB_SpeakPlayParam {
    uint32_t dwSize;         /* 264 */
    char szPath[260];        /* the file on the device */
} QB_SpeakPlayParam;

/* Actions: 0 update, 1 add, 2 delete. */
typedef struct QB_SpeakFileItem {
    uint32_t dwSize;         /* 272 */
    char szPath[260];
    int32_t nAction;
    int32_t bSave;           /* 1 keeps the file on the device */
} QB_SpeakFileItem;

typedef struct QB_SpeakFileList {
    uint32_t dwSize;         /* 8712 */
    uint32_t nCount;         /* at most 32 are sent */
    QB_SpeakFileItem stuItems[32];
} QB_SpeakFileList;

typedef struct QB_SpeakAudioProperty {
    uint32_t dwSize;         /* 16 */
    int32_t nBitRate;
    int32_t nSampleBit;
    int32_t nSampleRate;
} QB_SpeakAudioProperty;

typedef struct QB_SpeakAudioFormat {
    uint32_t dwSize;         /* 524 */
    int32_t nCodec;          /* 0 PCM, 1 ADPCM, 2 G.711A, 3 G.711Mu, ... */
    int32_t nPropertyCount;
    QB_SpeakAudioProperty stuProperties[32];
} QB_SpeakAudioFormat;

typedef struct QB_SpeakCaps {
    uint32_t dwSize;         /* 8392 */
    int32_t nCount;
    QB_SpeakAudioFormat stuFormats[16];
} QB_SpeakCaps;

/* ---- Low-rate wireless peripherals of an alarm host. Types 1 "KeyBoard", 2 "Defence",
 * 3 "RemoteControl", 4 "Magnetomer"; modes 1 "Normal", 2 "Polling"; sense methods
 * 1 "DoorMagnetism", 2 "GasSensor", 3 "CurtainSensor", 4 "MobileSensor". */
typedef struct QB_WPANDeviceInfo {
    uint32_t dwSize;         /* 144 */
    uint32_t nReserved;
    uint64_t nID;
    int32_t nType;
    char szUser[8];
    int32_t bEnable;
    char szName[64];
    int32_t nChannel;
    int32_t nMode;
    int32_t nSenseMethod;
    char szSN[32];
    uint32_t nReserved2;
} QB_WPANDeviceInfo;

/* Add and modify (152 bytes). */
typedef struct QB_WPANDeviceParam {
    uint32_t dwSize;         /* 152 */
    uint32_t nReserved;
    QB_WPANDeviceInfo stuInfo;
} QB_WPANDeviceParam;

typedef struct QB_WPANRemoveParam {
    uint32_t dwSize;         /* 48 */
    uint32_t nReserved;
    uint64_t nID;
    char szSN[32];
} QB_WPANRemoveParam;

typedef struct QB_WPANCodeIDCount {
    uint32_t dwSize;         /* 8 */
    int32_t nTotal;
} QB_WPANCodeIDCount;

/* Records are laid at the stride of the first record's dwSize. */
typedef struct QB_WPANCodeIDList {
    uint32_t dwSize;
    int32_t nStartIndex;
    int32_t nWanted;
    int32_t nReturned;
    QB_WPANDeviceInfo* pInfos;
} QB_WPANCodeIDList;

/* Errors of a notification: 0 none, 1 "AlreadyExist", 2 "Other". The record is valid during the
 * call only; the callback runs on the library's receiving thread. */
typedef void (*QB_WPANCallback)(QB_HANDLE hLogin, QB_HANDLE hAttachment, const QB_WPANDeviceInfo* pInfo,
                                int32_t nError, void* pUser);

struct QB_AttachWPANParam {
    uint32_t dwSize;
    QB_WPANCallback pfnCallback;
    void* pUser;
};

/* ---- Firmware upgrade. States: 0 "Preparing", 1 "Downloading", 2 "Upgrading", 3 "Invalid",
 * 4 "Failed", 5 "Succeeded", 6 "Cancelled", 7 "NotEnoughMemory". */
typedef struct QB_UpgradeState {
    uint32_t dwSize;         /* sizeof in the reports of the sending thread, 0 in the others */
    int32_t nState;
    int32_t nPercent;        /* 0 to 100 */
    char szFile[260];
    uint32_t nTotal;         /* bytes of the file */
    uint32_t nSent;          /* bytes sent so far */
    QB_HANDLE hUpgrade;
} QB_UpgradeState;

/* Runs on the sending thread for progress and completion, on the caller's thread for the first
 * and the cancel report. A state written into the record becomes the upgrade's last state. */
typedef void (*QB_UpgradeCallback)(QB_HANDLE hLogin, QB_UpgradeState* pState, void* pUser);

struct QB_UpgradeParam {
    uint32_t dwSize;
    const char* szFile;      /* the firmware file; required */
    QB_UpgradeCallback pfnCallback;
    void* pUser;
};

#ifdef __cplusplus
}
#endif

#endif
