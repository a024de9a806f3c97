/*
 * Maps record type numbers 1 to 9 to their wire name, full record size, decoder and host copier
 * through one static table, and prepares zeroed records of those types. DecodeAs and CopyAs adapt
 * each typed decoder and copier to the table's void-pointer signatures, so the finder and updater
 * can handle any record through a RecordTypeInfo alone. FindRecordType scans the table, and both
 * name lookups build on it; the updater's lookup drops type 7 and adds type 10. NewRecord
 * allocates an AnyRecord, clears it and calls PrepareRecord, which writes the type's own size and
 * the size of each nested time record.
 */
#include "records/RecordTypeTable.h"

#include <cstring>
#include <new>

#include "ParamConvert.h"
#include "records/RecordCodecs.h"

namespace {

// The casts hold only when the void pointer really addresses an R, so a record passed to
// info->decode or info->copy must have been prepared for that same type number.
template <class R, void (*Decode)(const Json::Value&, R*)>
void DecodeAs(const Json::Value& object, void* record) {
    Decode(object, static_cast<R*>(record));
}

template <class R, void (*Copy)(const R*, R*)>
void CopyAs(const void* source, void* destination) {
    Copy(static_cast<const R*>(source), static_cast<R*>(destination));
}

// Size, decoder adapter and copier adapter all take the same R, so an entry cannot pair a size
// with another record's functions.
#define RECORD_TYPE(number, word, R, decoder, copier) \
    {number, word, sizeof(R), &DecodeAs<R, &decoder>, &CopyAs<R, &copier>}

// FindRecordType returns the first entry whose number matches, so each number may appear only
// once; the order of entries does not matter otherwise.
const RecordTypeInfo kRecordTypes[] = {
    RECORD_TYPE(1, "AccessControlCard", RecordAccessControlCard, DecodeAccessControlCardRecord,
                ParamConvertRecordAccessControlCard),
    RECORD_TYPE(2, "AccessControlCustomPassword", RecordAccessControlCustomPassword,
                DecodeAccessControlCustomPasswordRecord, ParamConvertRecordAccessControlCustomPassword),
    RECORD_TYPE(3, "AccessControlCardRec", RecordAccessControlCardRec, DecodeAccessControlCardRecRecord,
                ParamConvertRecordAccessControlCardRec),
    RECORD_TYPE(4, "Holiday", RecordHoliday, DecodeHolidayRecord, ParamConvertRecordHoliday),
    RECORD_TYPE(5, "VideoTalkContact", RecordVideoTalkContact, DecodeVideoTalkContactRecord,
                ParamConvertRecordVideoTalkContact),
    RECORD_TYPE(6, "VideoTalkLog", RecordVideoTalkLog, DecodeVideoTalkLogRecord, ParamConvertRecordVideoTalkLog),
    RECORD_TYPE(7, "RegistarUserState", RecordRegistarUserState, DecodeRegistarUserStateRecord,
                ParamConvertRecordRegistarUserState),
    RECORD_TYPE(8, "Announcement", RecordAnnouncement, DecodeAnnouncementRecord, ParamConvertRecordAnnouncement),
    RECORD_TYPE(9, "AlarmRecord", RecordAlarmRecord, DecodeAlarmRecordRecord, ParamConvertRecordAlarmRecord),
};

#undef RECORD_TYPE

// Only dwSize is set; the calendar numbers keep what they held, which is zero for a record from
// NewRecord.
void SetTime(SdkTimeRecord& time) { time.dwSize = sizeof(SdkTimeRecord); }

}  // namespace

const RecordTypeInfo* FindRecordType(int32_t type) {
    // A linear scan over the nine entries; type 10 and every other number fall through to null.
    for (const RecordTypeInfo& info : kRecordTypes)
        if (info.type == type) return &info;
    return nullptr;
}

const char* RecordFinderSetName(int32_t type) {
    const RecordTypeInfo* info = FindRecordType(type);
    return info ? info->name : nullptr;
}

const char* RecordUpdaterSetName(int32_t type) {
    // Type 7 is refused before the finder lookup, and type 10 gets a name although it has no table
    // entry, so NewRecord(10) still returns null.
    if (type == RECORD_TYPE_REGISTAR_USER_STATE) return nullptr;
    if (type == RECORD_TYPE_ACCESS_QR_CODE) return "AccessQRCode";
    return RecordFinderSetName(type);
}

void PrepareRecord(int32_t type, void* record) {
    const RecordTypeInfo* info = FindRecordType(type);
    // An unknown type or a null record leaves the memory untouched.
    if (!info || !record) return;
    auto* any = static_cast<AnyRecord*>(record);
    // The size written is the type's own size from the table, not sizeof(AnyRecord); for example a
    // Holiday record gets sizeof(RecordHoliday).
    any->dwSize = info->size;
    switch (type) {
    case RECORD_TYPE_ACCESS_CONTROL_CARD:
        SetTime(any->card.CreateTime);
        SetTime(any->card.ValidDateStart);
        SetTime(any->card.ValidDateEnd);
        // The card's fingerprint packet carries its own dwSize, set alongside the card's three
        // times.
        any->card.Fingerprint.dwSize = sizeof(FingerprintPacket);
        break;
    case RECORD_TYPE_ACCESS_CONTROL_CUSTOM_PASSWORD: SetTime(any->password.CreateTime); break;
    case RECORD_TYPE_ACCESS_CONTROL_CARD_REC: SetTime(any->cardRec.Time); break;
    case RECORD_TYPE_HOLIDAY:
        SetTime(any->holiday.DateStart);
        SetTime(any->holiday.DateEnd);
        break;
    case RECORD_TYPE_VIDEO_TALK_CONTACT: SetTime(any->contact.CreateTime); break;
    case RECORD_TYPE_VIDEO_TALK_LOG: SetTime(any->talkLog.CreateTime); break;
    case RECORD_TYPE_REGISTAR_USER_STATE:
        SetTime(any->userState.CreateTime);
        SetTime(any->userState.OnlineTime);
        SetTime(any->userState.OfflineTime);
        break;
    case RECORD_TYPE_ANNOUNCEMENT:
        SetTime(any->announcement.CreateTime);
        SetTime(any->announcement.IssueTime);
        SetTime(any->announcement.ExpirTime);
        break;
    case RECORD_TYPE_ALARM_RECORD: SetTime(any->alarm.CreateTime); break;
    default: break;
    }
}

std::unique_ptr<AnyRecord> NewRecord(int32_t type) {
    if (!FindRecordType(type)) return nullptr;
    // With nothrow, a failed allocation yields null instead of throwing. AnyRecord{} is only
    // guaranteed to zero the first member, dwSize, so the memset clears every byte of the larger
    // members too.
    std::unique_ptr<AnyRecord> record(new (std::nothrow) AnyRecord{});
    if (!record) return nullptr;
    std::memset(static_cast<void*>(record.get()), 0, sizeof(AnyRecord));
    PrepareRecord(type, record.get());
    return record;
}
