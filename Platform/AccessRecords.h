// The record sets of access-control and intercom devices as the host exchanges them, one record
// at a time, and the records that drive the record finder and updater. Records without a
// pointer keep their documented 32-bit sizes; the card record and the finder and updater
// records hold pointers and take their natural layout (their dwSize is sizeof).
#pragma once

#include <cstddef>
#include <cstdint>

#include "SdkTimeRecord.h"

// The record sets; the word of each is its name on the wire.
enum E_RECORD_TYPE : int32_t {
    RECORD_TYPE_UNKNOWN = 0,
    RECORD_TYPE_ACCESS_CONTROL_CARD = 1,
    RECORD_TYPE_ACCESS_CONTROL_CUSTOM_PASSWORD = 2,
    RECORD_TYPE_ACCESS_CONTROL_CARD_REC = 3,
    RECORD_TYPE_HOLIDAY = 4,
    RECORD_TYPE_VIDEO_TALK_CONTACT = 5,
    RECORD_TYPE_VIDEO_TALK_LOG = 6,
    RECORD_TYPE_REGISTAR_USER_STATE = 7,
    RECORD_TYPE_ANNOUNCEMENT = 8,
    RECORD_TYPE_ALARM_RECORD = 9,
    RECORD_TYPE_ACCESS_QR_CODE = 10,  // a name of the updater only; no record of its own
};

// The updater operations (the host's control types).
enum E_RECORD_OPERATION : int32_t {
    RECORD_OPERATION_INSERT = 12,
    RECORD_OPERATION_UPDATE = 13,
    RECORD_OPERATION_REMOVE = 14,
    RECORD_OPERATION_CLEAR = 15,
    RECORD_OPERATION_INSERT_EX = 21,
    RECORD_OPERATION_UPDATE_EX = 22,
};

constexpr int32_t kRecordArrayMax = 32;

// Fingerprint templates of a card: Count templates of Length bytes each at data. The templates
// travel as the binary part of a packet, never inside the JSON.
struct FingerprintPacket {
    uint32_t dwSize;
    int32_t Length;
    int32_t Count;
    void* data;
};

// The extended fingerprint block of a card, chosen by the card's extension flag; copied as one
// unit.
struct FingerprintExtension {
    int32_t Length;
    int32_t Count;
    void* data;
    int32_t bufferSize;  // capacity of the buffer at data
    int32_t dataLength;  // Length times Count, set by the decoder
    int32_t DuressIndex;
    uint8_t reserved[1020];
};

struct RecordAccessControlCard {
    uint32_t dwSize;
    int32_t RecNo;
    SdkTimeRecord CreateTime;
    char CardNo[32];
    char UserID[32];
    int32_t CardStatus;  // 0, 1, 2, 4; -1 for anything else the device sends
    int32_t CardType;    // 0 to 5, 255; -1 for anything else
    char Password[64];
    int32_t DoorCount;
    int32_t Doors[kRecordArrayMax];
    int32_t TimeSectionCount;
    int32_t TimeSections[kRecordArrayMax];
    int32_t UseTime;
    SdkTimeRecord ValidDateStart;
    SdkTimeRecord ValidDateEnd;
    int32_t IsValid;
    FingerprintPacket Fingerprint;
    int32_t FirstEnter;
    char CardName[64];
    char VTOPosition[64];
    int32_t Handicap;
    int32_t FingerprintExtended;  // non-zero: the extended block is used instead of Fingerprint
    FingerprintExtension Extended;
    char Reserved16[16];  // carried by the copier only
    char CitizenIDNo[32];
};

struct RecordAccessControlCustomPassword {
    uint32_t dwSize;
    int32_t RecNo;
    SdkTimeRecord CreateTime;
    char UserID[32];
    char OpenDoorPassword[64];
    char AlarmPassword[64];
    int32_t DoorCount;
    int32_t Doors[kRecordArrayMax];
};

// How a door was opened; the host counts from 1, the device from 0.
struct RecordAccessControlCardRec {
    uint32_t dwSize;
    int32_t RecNo;
    char CardNo[32];
    char Password[64];
    SdkTimeRecord Time;
    int32_t Status;
    int32_t Method;
    int32_t Door;
    char UserID[32];
    char URL[260];
    char ReaderID[32];
    int32_t CardType;
    int32_t ErrorCode;
    int32_t Type;  // 0 none, 1 entry, 2 exit
};

struct RecordHoliday {
    uint32_t dwSize;
    int32_t RecNo;
    int32_t DoorCount;
    int32_t Doors[kRecordArrayMax];
    SdkTimeRecord DateStart;
    SdkTimeRecord DateEnd;
    int32_t Enable;
    char HolidayNo[32];
};

struct RecordVideoTalkContact {
    uint32_t dwSize;
    int32_t RecNo;
    SdkTimeRecord CreateTime;
    char FirstName[32];
    char FamilyName[32];
    char VTShortNumber[16];
    char VTMiddleNumber[32];
    char VTLongNumber[64];
    char VTNetAddress[40];
    char VTOPosition[64];
    int32_t VTSlaveBindMode;
    char Unnamed1[32];
    char Unnamed2[32];
    char VTSlaveAddress[64];
    char NickName[64];
    char Notes[64];
    int32_t Type;
    int32_t RegisterType;
    char VTHPassword[64];
    char VTOBuilding[64];
    char VTOUnit[64];
    char GroupNumber[64];
    int32_t VTSlaveId;
    int32_t VTSlavePort;
};

struct RecordVideoTalkLog {
    uint32_t dwSize;
    int32_t RecNo;
    SdkTimeRecord CreateTime;
    int32_t CallType;
    int32_t EndState;
    char PeerNumber[64];
    int32_t PeerType;
    char LocalNumber[64];
    int32_t TalkTime;
    int32_t MessageTime;
    char PicturePath[128];
};

struct RecordRegistarUserState {
    uint32_t dwSize;
    int32_t RecNo;
    SdkTimeRecord CreateTime;
    char UserID[32];
    int32_t Online;
    char Address[64];
    int32_t Port;
    int32_t VideoTalkState;
    SdkTimeRecord OnlineTime;
    SdkTimeRecord OfflineTime;
    int32_t DevType;
    int32_t SupportLock;
    int32_t MonitorState;
};

struct RecordAnnouncement {
    uint32_t dwSize;
    int32_t RecNo;
    SdkTimeRecord CreateTime;
    SdkTimeRecord IssueTime;
    char Title[64];
    char Content[256];
    char User[16];
    SdkTimeRecord ExpirTime;
    int32_t State;
    int32_t ReadFlag;
};

struct RecordAlarmRecord {
    uint32_t dwSize;
    int32_t RecNo;
    SdkTimeRecord CreateTime;
    int32_t Channel;
    int32_t SenseMethod;
    char RoomNumber[32];
    int32_t ReadFlag;
};

// ---- Find conditions, read in place (their dwSize is not read; an enable counts when it is 1) ----
struct FindConditionAccessControlCard {
    uint32_t dwSize;
    char CardNo[32];
    char UserID[32];
    int32_t IsValid;
};

struct FindConditionAccessControlCustomPassword {
    uint32_t dwSize;
    char UserID[32];
};

struct FindConditionAccessControlCardRec {
    uint32_t dwSize;
    char CardNo[32];
    SdkTimeRecord StartTime;
    SdkTimeRecord EndTime;
    int32_t CardNoEnable;
    int32_t TimeEnable;
};

struct FindConditionVideoTalkContact {
    uint32_t dwSize;
    int32_t Unused;
    char VTShortNumber[16];  // read up to its NUL, never past the array
};

struct FindConditionVideoTalkLog {
    uint32_t dwSize;
    int32_t CallTypeEnable;
    int32_t CallTypeCount;
    int32_t CallTypes[16];
    int32_t EndStateEnable;
    int32_t EndStateCount;
    int32_t EndStates[16];
    int32_t TimeEnable;
    SdkTimeRecord StartTime;
    SdkTimeRecord EndTime;
};

struct FindConditionRegistarUserState {
    uint32_t dwSize;
    int32_t UserIDEnable;
    char UserID[32];
    int32_t OnlineEnable;
    int32_t Online;
    int32_t VideoTalkStateEnable;
    int32_t VideoTalkState;  // 1 to 6
};

struct FindConditionTimeRange {
    uint32_t dwSize;
    int32_t TimeEnable;
    SdkTimeRecord StartTime;
    SdkTimeRecord EndTime;
};

// ---- The finder's and updater's own records ----
struct RecordFinderStartParam {
    uint32_t dwSize;
    int32_t RecordType;    // E_RECORD_TYPE
    const void* Condition;  // the type's condition, or null for none
};

struct RecordFinderNextParam {
    uint32_t dwSize;
    int32_t Count;
};

// Records of the searched type lie in Records at the stride of the first one's dwSize.
struct RecordFinderNextResult {
    uint32_t dwSize;
    void* Records;
    int32_t MaxCount;
    int32_t Returned;
};

struct RecordFinderQuerySizeResult {
    uint32_t dwSize;
    int32_t Count;
};

// For insert, update and get, Record addresses a record of RecordType; for remove the 32-bit
// number of the record to remove; clear does not use it.
struct RecordOperationParam {
    uint32_t dwSize;
    int32_t RecordType;
    void* Record;
    int32_t RecordSize;  // carried, never read
};

// ---- Documented sizes of the records without pointers ----
static_assert(sizeof(RecordAccessControlCustomPassword) == 332);
static_assert(sizeof(RecordAccessControlCardRec) == 484);
static_assert(offsetof(RecordAccessControlCardRec, Type) == 480);
static_assert(sizeof(RecordHoliday) == 240);
static_assert(sizeof(RecordVideoTalkContact) == 852);
static_assert(offsetof(RecordVideoTalkContact, VTSlavePort) == 848);
static_assert(sizeof(RecordVideoTalkLog) == 316);
static_assert(sizeof(RecordRegistarUserState) == 224);
static_assert(sizeof(RecordAnnouncement) == 448);
static_assert(sizeof(RecordAlarmRecord) == 84);
static_assert(sizeof(FindConditionAccessControlCard) == 72);
static_assert(sizeof(FindConditionAccessControlCardRec) == 108);
static_assert(sizeof(FindConditionVideoTalkLog) == 216);
static_assert(sizeof(FindConditionRegistarUserState) == 56);
static_assert(sizeof(FindConditionTimeRange) == 72);
static_assert(sizeof(RecordFinderNextParam) == 8);
static_assert(sizeof(RecordFinderQuerySizeResult) == 8);
// The card record keeps its documented offsets up to the first pointer.
static_assert(offsetof(RecordAccessControlCard, Fingerprint) == 512);
