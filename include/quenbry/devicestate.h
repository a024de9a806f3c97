/*
 * Quenbry: what a device is and what it has, as QB_QueryState hands it out: identity and
 * versions, services, memory and processor load, the face board's power, temperatures and fans,
 * network interfaces, remote devices, work directories, audio encode formats and channel counts.
 *
 * Every record starts with its dwSize; the library writes only what the host's dwSize covers.
 * List records hold a fixed number of items whose stride is the dwSize of the first item: set
 * the same dwSize in every item. Texts are UTF-8, NUL-terminated within their arrays and never
 * cut inside a character. None of these records holds a pointer, so the layout is the same on
 * every platform: 32-bit little-endian fields in the order given, 64-bit fields on 8-byte
 * boundaries (the reserved words below keep them there).
 */
#ifndef QUENBRY_DEVICESTATE_H
#define QUENBRY_DEVICESTATE_H

#include <stdint.h>

#include "quenbry/quenbry.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The state type of QB_QueryState and the buffer that receives the state. */
struct QB_QueryStateParam {
    uint32_t dwSize;
    int32_t nType;
    void* pParam;               /* the type's input record, where the type takes one */
};
typedef struct QB_QueryStateResult {
    uint32_t dwSize;
    void* pBuffer;
    int32_t nBufferSize;
    int32_t nReturnedLength;    /* written on success */
} QB_QueryStateResult;
/* The record of QB_QuerySystemInfo: the wait time travels in it. */
struct QB_SystemInfoCaps {
    uint32_t dwSize;
    int32_t nType;
    int32_t bChannelValid;
    int32_t nChannel;
    int32_t nWaitMs;
    void* pBuffer;
    int32_t nBufferSize;
    int32_t nReturnedLength;    /* written on success */
};

/* Who the device is: 420 bytes. */
typedef struct QB_DeviceVersionInfo {
    uint32_t dwSize;
    char szSerialNo[64];
    char szDeviceType[64];
    char szApiVersion[64];
    char szSoftwareVersion[64];
    char szHardwareVersion[64];
    char szWebVersion[64];
    QB_SdkTime stuBuildDate;         /* year, month and day; copied when the host's record reaches
                                        its end as stuBuildDate.dwSize says (32 when 0) */
} QB_DeviceVersionInfo;

/* The services a device offers: 4616 bytes. */
#define QB_MAX_SERVICES 128
typedef struct QB_ServiceName {
    uint32_t dwSize;                 /* 36 */
    char szName[32];
} QB_ServiceName;
typedef struct QB_ServiceList {
    uint32_t dwSize;
    int32_t nCount;
    QB_ServiceName stuServices[QB_MAX_SERVICES];
} QB_ServiceList;

/* Memory in bytes: 24 bytes. */
typedef struct QB_MemoryInfo {
    uint32_t dwSize;
    uint32_t nReserved;
    uint64_t nTotal;
    uint64_t nFree;
} QB_MemoryInfo;

/* Processor load per processor, as the device gives it: 72 bytes. */
#define QB_MAX_CPUS 8
typedef struct QB_CpuUsage {
    uint32_t dwSize;                 /* 8 */
    int32_t nUsage;
} QB_CpuUsage;
typedef struct QB_CpuUsageList {
    uint32_t dwSize;
    int32_t nCount;
    QB_CpuUsage stuCpus[QB_MAX_CPUS];
} QB_CpuUsageList;

/* A face board's temperature sensors and fans, 584 bytes each; names as the device gives them. */
#define QB_MAX_FACE_BOARD_SENSORS 8
typedef struct QB_TemperatureSensor {
    uint32_t dwSize;                 /* 72 */
    char szName[64];
    float fValue;                    /* degrees Celsius */
} QB_TemperatureSensor;
typedef struct QB_TemperatureList {
    uint32_t dwSize;
    int32_t nCount;
    QB_TemperatureSensor stuSensors[QB_MAX_FACE_BOARD_SENSORS];
} QB_TemperatureList;
typedef struct QB_FanSpeed {
    uint32_t dwSize;                 /* 72 */
    char szName[64];
    int32_t nSpeed;                  /* revolutions per minute */
} QB_FanSpeed;
typedef struct QB_FanSpeedList {
    uint32_t dwSize;
    int32_t nCount;
    QB_FanSpeed stuFans[QB_MAX_FACE_BOARD_SENSORS];
} QB_FanSpeedList;

/* A face board's power supplies and batteries: 524 bytes. States 0 when the device's word is
 * none of those listed. */
#define QB_POWER_OVER_CURRENT  1
#define QB_POWER_NORMAL        2
#define QB_POWER_UNDER_CURRENT 3
#define QB_BATTERY_EXISTS  1
#define QB_BATTERY_MISSING 2
#define QB_BATTERY_NORMAL  1
#define QB_BATTERY_LOW     2
#define QB_MAX_POWER_SUPPLIES 16
#define QB_MAX_BATTERIES 16
typedef struct QB_PowerSupply {
    uint32_t dwSize;                 /* 12 */
    int32_t bSwitchOn;
    int32_t nCurrentState;           /* QB_POWER_* */
} QB_PowerSupply;
typedef struct QB_Battery {
    uint32_t dwSize;                 /* 20 */
    int32_t nPercent;
    int32_t bCharging;
    int32_t nExist;                  /* QB_BATTERY_EXISTS, QB_BATTERY_MISSING */
    int32_t nState;                  /* QB_BATTERY_NORMAL, QB_BATTERY_LOW */
} QB_Battery;
typedef struct QB_PowerState {
    uint32_t dwSize;
    int32_t nPowerCount;
    QB_PowerSupply stuPowers[QB_MAX_POWER_SUPPLIES];
    int32_t nBatteryCount;           /* at offset 200 */
    QB_Battery stuBatteries[QB_MAX_BATTERIES];
} QB_PowerState;

/* One network interface: 516 bytes. */
#define QB_DHCP_DISABLE 0
#define QB_DHCP_WORKING 1
#define QB_DHCP_SUCCESS 2
typedef struct QB_NetInterface {
    uint32_t dwSize;
    int32_t bValid;
    int32_t bVirtual;
    int32_t nSpeed;
    int32_t nDhcpState;              /* QB_DHCP_* */
    char szName[32];
    char szType[64];
    char szPhysicalAddress[32];
    char szApSSID[64];
    char szIPAddress[48];
    char szSubnetMask[48];
    char szDefaultGateway[48];
    char szDnsServers[2][48];
    char szVendor[64];
} QB_NetInterface;

/* One remote device the device takes streams from: 76 bytes. */
typedef struct QB_RemoteDeviceStatus {
    uint32_t dwSize;
    int32_t bOnline;
    char szDevice[64];               /* the remote device's id */
    uint32_t nError;                 /* the device's error number for it */
} QB_RemoteDeviceStatus;

/* One directory recordings go to: 352 bytes. */
typedef struct QB_WorkDirectory {
    uint32_t dwSize;
    char szPath[260];
    char szGroup[64];
    int32_t bCurrent;
    int32_t bError;
    uint64_t nFreeSpace;
    uint64_t nTotalSpace;
} QB_WorkDirectory;
#define QB_MAX_WORK_DIRECTORIES 32
typedef struct QB_WorkDirectoryList {
    uint32_t dwSize;                 /* 11272 */
    int32_t nCount;
    QB_WorkDirectory stuDirectories[QB_MAX_WORK_DIRECTORIES];
} QB_WorkDirectoryList;

/* One audio encode format: 28 bytes. */
#define QB_AUDIO_PCM     0
#define QB_AUDIO_ADPCM   1
#define QB_AUDIO_G711A   2
#define QB_AUDIO_G711MU  3
#define QB_AUDIO_G726    4
#define QB_AUDIO_G729    5
#define QB_AUDIO_MPEG2   6
#define QB_AUDIO_AMR     7
#define QB_AUDIO_AAC     8
typedef struct QB_AudioEncodeFormat {
    uint32_t dwSize;
    uint32_t nCompression;           /* QB_AUDIO_* */
    int32_t nFrequency;
    int32_t nDepth;
    int32_t nPacketPeriod;
    uint32_t nReserved[2];
} QB_AudioEncodeFormat;
#define QB_MAX_AUDIO_FORMATS 64
typedef struct QB_AudioEncodeFormatList {
    uint32_t dwSize;                 /* 1800 */
    int32_t nCount;
    QB_AudioEncodeFormat stuFormats[QB_MAX_AUDIO_FORMATS];
} QB_AudioEncodeFormatList;

/* The counts a device reported at its login: 16 bytes. */
typedef struct QB_ChannelCounts {
    uint32_t dwSize;
    int32_t nVideoInputs;
    int32_t nRemoteDecodeChannels;
    int32_t nVideoOutputs;
} QB_ChannelCounts;

/* State types of QB_QueryState whose records are in this header (the alarm, door and wireless
 * types are in alarm.h and control.h). "value" types fill one 32-bit word. */
#define QB_STATE_DEVICE_INFO          1   /* QB_DeviceVersionInfo */
#define QB_STATE_AUDIO_FORMATS        2   /* QB_AudioEncodeFormatList */
#define QB_STATE_API_VERSION          3   /* value: the major API version */
#define QB_STATE_RECORDING            4   /* one byte per channel, 1 recording */
#define QB_STATE_TRANSACTION_NAMES    6   /* QB_TransactionNameList */
#define QB_STATE_CHANNEL_COUNTS       7   /* QB_ChannelCounts */
#define QB_STATE_REMOTE_DEVICES       8   /* array of QB_RemoteDeviceStatus */
#define QB_STATE_VIDEO_STANDARDS      9   /* value: QB_VIDEO_STANDARD_* bits */
#define QB_STATE_MAX_EXTRA_STREAMS    10  /* value */
#define QB_STATE_NET_INTERFACES       11  /* array of QB_NetInterface */
#define QB_STATE_WORK_DIRECTORIES     12  /* QB_WorkDirectoryList */
#define QB_STATE_TEMPERATURES         13  /* QB_TemperatureList */
#define QB_STATE_POWER                14  /* QB_PowerState */
#define QB_STATE_CPU_USAGE            15  /* QB_CpuUsageList */
#define QB_STATE_FAN_SPEEDS           16  /* QB_FanSpeedList */
#define QB_STATE_MEMORY               17  /* QB_MemoryInfo */
#define QB_STATE_SERVICES             18  /* QB_ServiceList */
#define QB_STATE_ACCESS_RECORD        24  /* QB_RecordOperation; the record's RecNo selects it */
#define QB_STATE_CONNECTED            26  /* value: 1 while the session is connected */
#define QB_STATE_CARD_FINGERPRINT     33  /* QB_RecordOperation of a card, fingerprints included */
#define QB_STATE_REDUNDANT_POWER      36  /* QB_RedundantPowerStateList (alarm.h) */

/* Capability types of QB_QuerySystemInfo whose records are in this header or ptz.h (the file
 * manager's is in files.h). */
#define QB_SYSINFO_PTZ_PRESETS         0  /* array of QB_PtzNamedItem (ptz.h); channel-valid flag set */
#define QB_SYSINFO_PTZ_TOURS           1  /* likewise */
#define QB_SYSINFO_PTZ_PATTERNS        2  /* likewise */
#define QB_SYSINFO_DISPLAY_SOURCES     3  /* value; channel-valid flag set */
#define QB_SYSINFO_PTZ_PROTOCOL_CAPS   4  /* QB_PtzProtocolCaps (ptz.h) */
#define QB_SYSINFO_ACCESS_CONTROL_CAPS 5  /* QB_AccessControlCaps */
#define QB_SYSINFO_EVENT_MANAGER_CAPS  7  /* QB_EventManagerCaps */

/* The names of the transactions a device offers: 8712 bytes, dwSize 0 accepted as whole. */
#define QB_MAX_TRANSACTION_NAMES 128
typedef struct QB_TransactionName {
    uint32_t dwSize;                 /* 68 */
    char szName[64];
} QB_TransactionName;
typedef struct QB_TransactionNameList {
    uint32_t dwSize;
    int32_t nCount;
    QB_TransactionName stuNames[QB_MAX_TRANSACTION_NAMES];
} QB_TransactionNameList;

/* One access record read by its record number (state types 24 and 33): nRecordType 1 card,
 * 2 password, 3 card-swipe record, 4 holiday; pRecord addresses the record of that type, whose
 * RecNo says which. The record is filled on success. */
typedef struct QB_RecordOperation {
    uint32_t dwSize;
    int32_t nRecordType;
    void* pRecord;
    int32_t nRecordSize;
} QB_RecordOperation;

/* Capabilities of QB_QuerySystemInfo. */
typedef struct QB_AccessControlCaps {
    uint32_t dwSize;                 /* 8 */
    int32_t nChannels;               /* door channels */
} QB_AccessControlCaps;
typedef struct QB_EventManagerCaps {
    uint32_t dwSize;                 /* 68 */
    uint32_t nReserved1[2];
    uint32_t bAlarmOut;
    uint32_t nReserved2[3];
    uint32_t bBeep;
    uint32_t nReserved3[3];
    uint32_t bMms;
    uint32_t bAlarmBell;
    uint32_t bAccessControl;
    uint32_t bAlarmServer;
    uint32_t nReserved4[2];
} QB_EventManagerCaps;

/* The record of QB_QueryNewSystemInfo: the device's own answer text to the method szMethod
 * names ("<service>.<method>", usually a capability query such as "<service>.getCaps") goes
 * into pBuffer, NUL-terminated. The method is sent on an instance of its service made for the
 * call, with "channel" = nChannel, whether or not the device lists it; a name without a service
 * part is refused (QB_ERROR_UNKNOWN_TYPE). */
struct QB_NewSystemInfoParam {
    uint32_t dwSize;
    const char* szMethod;
    int32_t nChannel;
    char* pBuffer;
    int32_t nBufferSize;
    int32_t nWaitMs;
};

/* Video standards a device offers (bits). */
#define QB_VIDEO_STANDARD_PAL  0x1u
#define QB_VIDEO_STANDARD_NTSC 0x2u

#ifdef __cplusplus
}
#endif

#endif
