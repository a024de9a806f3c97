// What the finder and updater need to know of each record set: its name on the wire, the full
// size of its record, how a fresh record is prepared, decoded and copied to the host.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <memory>

#include "AccessRecords.h"

struct RecordTypeInfo {
    int32_t type;
    const char* name;
    uint32_t size;
    void (*decode)(const Json::Value& object, void* record);
    void (*copy)(const void* source, void* destination);
};

// Types 1 to 9; null for every other number.
const RecordTypeInfo* FindRecordType(int32_t type);
// The finder's name of the record set (types 1 to 9), null for any other number.
const char* RecordFinderSetName(int32_t type);
// The updater's name: types 1 to 6, 8, 9 and 10 ("AccessQRCode"); null for 7 and the others.
const char* RecordUpdaterSetName(int32_t type);

// A record of any set, large enough and aligned for each of them.
union AnyRecord {
    uint32_t dwSize;
    RecordAccessControlCard card;
    RecordAccessControlCustomPassword password;
    RecordAccessControlCardRec cardRec;
    RecordHoliday holiday;
    RecordVideoTalkContact contact;
    RecordVideoTalkLog talkLog;
    RecordRegistarUserState userState;
    RecordAnnouncement announcement;
    RecordAlarmRecord alarm;
};

// A zeroed record of the type with its full dwSize and the sizes of its nested records set;
// null for an unknown type or when no memory can be had.
std::unique_ptr<AnyRecord> NewRecord(int32_t type);
// Sets the full dwSize of the record and of its nested records.
void PrepareRecord(int32_t type, void* record);
