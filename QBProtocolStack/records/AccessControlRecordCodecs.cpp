/*
 * Converts between the access-control record structs and their JSON objects, and holds the time
 * and fingerprint-length helpers that the finder and updater requests also call. Decoders take
 * each field through the recordcodec readers and remap or range-check coded numbers such as card
 * status, card type and open method. Encoders write the fields back with the matching writers.
 * Times are handled three ways: UTC seconds through gmtime_r, local seconds through mktime, and
 * compact text of date digits, a space and time digits.
 */
#include <climits>
#include <cstdio>
#include <ctime>

#include "records/RecordCodecFields.h"

using namespace recordcodec;

// Negative seconds are refused, and on any failure the caller's struct is left untouched. The
// fields are filled in UTC, so 0 gives 1970-01-01 00:00:00.
bool SecondsToUtcTime(int64_t seconds, SdkTimeRecord* time) {
    if (!time || seconds < 0) return false;
    const time_t value = static_cast<time_t>(seconds);
    struct tm parts {};
    if (!gmtime_r(&value, &parts)) return false;
    time->dwSize = sizeof(SdkTimeRecord);
    time->year = parts.tm_year + 1900;
    time->month = parts.tm_mon + 1;
    time->day = parts.tm_mday;
    time->hour = parts.tm_hour;
    time->minute = parts.tm_min;
    time->second = parts.tm_sec;
    time->reserved = 0;
    return true;
}

// Not the inverse of SecondsToUtcTime: here the fields are read as local time, so a round trip
// agrees only when local time is UTC. mktime normalises out-of-range fields and returns -1 when it
// cannot represent the time.
int64_t LocalTimeToSeconds(const SdkTimeRecord& time) {
    struct tm parts {};
    parts.tm_year = time.year - 1900;
    parts.tm_mon = time.month - 1;
    parts.tm_mday = time.day;
    parts.tm_hour = time.hour;
    parts.tm_min = time.minute;
    parts.tm_sec = time.second;
    parts.tm_isdst = -1;  // the C library decides for the given date
    return static_cast<int64_t>(mktime(&parts));
}

// dwSize is set even when parsing fails, and fields read before the failure keep their new values.
// "00010203 040506" gives year 1, month 2, day 3, hour 4, minute 5, second 6.
bool CompactTextToTime(const char* text, SdkTimeRecord* time) {
    if (!text || !time) return false;
    time->dwSize = sizeof(SdkTimeRecord);
    const int read = std::sscanf(text, "%04d%02d%02d %02d%02d%02d", &time->year, &time->month, &time->day,
                                 &time->hour, &time->minute, &time->second);
    return read == 6;
}

// %04d and %02d are minimum widths, so a value out of range widens the text instead of being cut.
// 96 bytes hold six full ints, a space and the terminator.
std::string TimeToCompactText(const SdkTimeRecord& time) {
    char text[96];
    std::snprintf(text, sizeof text, "%04d%02d%02d %02d%02d%02d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    return text;
}

// The product is taken in 64 bits so it cannot overflow: 810 × 3 gives 2430, a negative product
// gives 0, and 70000 × 70000 is clamped to INT32_MAX.
int32_t FingerprintDataLength(int32_t length, int32_t count) {
    const int64_t product = static_cast<int64_t>(length) * count;
    if (product < 0) return 0;
    return product > INT32_MAX ? INT32_MAX : static_cast<int32_t>(product);
}

namespace {

// Only statuses 0, 1, 2 and 4 pass; 3 or any other value becomes -1.
int32_t KeepCardStatus(int32_t value) { return value == 0 || value == 1 || value == 2 || value == 4 ? value : -1; }
// Card types 0 to 5 and 255 pass; 6 becomes -1.
int32_t KeepCardType(int32_t value) { return (value >= 0 && value <= 5) || value == 255 ? value : -1; }

// The host counts open methods from 1, the device from 0.
int32_t OpenMethodFromDevice(int32_t value) {
    // Device values 0 to 7 become 1 to 8, and 10 and 11 become 11 and 12. Device 8, 9 and any
    // other value become 0, so host 9 and 10 are never produced.
    if (value >= 0 && value <= 7) return value + 1;
    if (value == 10) return 11;
    if (value == 11) return 12;
    return 0;
}

// Reverses the mapped values of OpenMethodFromDevice; host 0, 9, 10 and any other value go out as
// -1.
int32_t OpenMethodToDevice(int32_t value) {
    if (value >= 1 && value <= 8) return value - 1;
    if (value == 11) return 10;
    if (value == 12) return 11;
    return -1;
}

}  // namespace

void DecodeAccessControlCardRecord(const Json::Value& object, RecordAccessControlCard* record) {
    if (!record) return;
    ReadInt(object, "RecNo", record->RecNo);
    ReadSeconds(object, "CreateTime", record->CreateTime);
    ReadText(object, "CardNo", record->CardNo);
    ReadText(object, "UserID", record->UserID);
    // CardStatus and CardType change only when present, and then pass through the filters above.
    if (Present(object, "CardStatus")) record->CardStatus = KeepCardStatus(JsonReadInt32(Member(object, "CardStatus")));
    if (Present(object, "CardType")) record->CardType = KeepCardType(JsonReadInt32(Member(object, "CardType")));
    ReadText(object, "Password", record->Password);
    ReadIntArray(object, "Doors", record->DoorCount, record->Doors);
    ReadIntArray(object, "TimeSections", record->TimeSectionCount, record->TimeSections);
    ReadInt(object, "UseTime", record->UseTime);
    ReadCompactTime(object, "ValidDateStart", record->ValidDateStart);
    ReadCompactTime(object, "ValidDateEnd", record->ValidDateEnd);
    ReadBool(object, "IsValid", record->IsValid);
    const Json::Value& fingerprint = Member(object, "FingerprintPacket");
    if (!fingerprint.isNull()) {
        // FingerprintExtended must be set by the host before decoding; it picks which part
        // receives Length and Count. Only the extended part gets dataLength, the size a binary
        // answer must match.
        if (record->FingerprintExtended == 0) {
            ReadInt(fingerprint, "Length", record->Fingerprint.Length);
            ReadInt(fingerprint, "Count", record->Fingerprint.Count);
        } else {
            ReadInt(fingerprint, "Length", record->Extended.Length);
            ReadInt(fingerprint, "Count", record->Extended.Count);
            record->Extended.dataLength = FingerprintDataLength(record->Extended.Length, record->Extended.Count);
            ReadInt(fingerprint, "DuressIndex", record->Extended.DuressIndex);
        }
    }
    ReadBool(object, "FirstEnter", record->FirstEnter);
    ReadText(object, "CardName", record->CardName);
    ReadText(object, "VTOPosition", record->VTOPosition);
    ReadBool(object, "Handicap", record->Handicap);
    ReadText(object, "CitizenIDNo", record->CitizenIDNo);
}

// withRecNo is false for insert and true for update. FingerprintPacket is always written, from
// whichever part FingerprintExtended selects.
void EncodeAccessControlCardRecord(Json::Value& object, const RecordAccessControlCard* record, bool withRecNo) {
    if (!record) return;
    if (withRecNo) WriteInt(object, "RecNo", record->RecNo);
    WriteSeconds(object, "CreateTime", record->CreateTime);
    WriteText(object, "CardNo", record->CardNo, false);
    WriteText(object, "UserID", record->UserID, false);
    WriteInt(object, "CardStatus", record->CardStatus);
    WriteInt(object, "CardType", record->CardType);
    WriteText(object, "Password", record->Password, false);
    WriteIntArray(object, "Doors", record->DoorCount, record->Doors);
    WriteIntArray(object, "TimeSections", record->TimeSectionCount, record->TimeSections);
    WriteInt(object, "UseTime", record->UseTime);
    WriteCompactTime(object, "ValidDateStart", record->ValidDateStart);
    WriteCompactTime(object, "ValidDateEnd", record->ValidDateEnd);
    WriteBool(object, "IsValid", record->IsValid);
    Json::Value& fingerprint = object["FingerprintPacket"];
    if (record->FingerprintExtended == 0) {
        WriteInt(fingerprint, "Count", record->Fingerprint.Count);
        WriteInt(fingerprint, "Length", record->Fingerprint.Length);
    } else {
        WriteInt(fingerprint, "Count", record->Extended.Count);
        WriteInt(fingerprint, "Length", record->Extended.Length);
        WriteInt(fingerprint, "DuressIndex", record->Extended.DuressIndex);
    }
    WriteBool(object, "FirstEnter", record->FirstEnter);
    WriteText(object, "CardName", record->CardName, true);
    WriteText(object, "VTOPosition", record->VTOPosition, true);
    WriteBool(object, "Handicap", record->Handicap);
    WriteText(object, "CitizenIDNo", record->CitizenIDNo, false);
}

void DecodeAccessControlCustomPasswordRecord(const Json::Value& object, RecordAccessControlCustomPassword* record) {
    if (!record) return;
    ReadInt(object, "RecNo", record->RecNo);
    ReadSeconds(object, "CreateTime", record->CreateTime);
    ReadText(object, "UserID", record->UserID);
    ReadText(object, "OpenDoorPassword", record->OpenDoorPassword);
    ReadText(object, "AlarmPassword", record->AlarmPassword);
    ReadIntArray(object, "Doors", record->DoorCount, record->Doors);
}

void EncodeAccessControlCustomPasswordRecord(Json::Value& object, const RecordAccessControlCustomPassword* record) {
    if (!record) return;
    WriteInt(object, "RecNo", record->RecNo);
    WriteSeconds(object, "CreateTime", record->CreateTime);
    WriteText(object, "UserID", record->UserID, false);
    WriteText(object, "OpenDoorPassword", record->OpenDoorPassword, false);
    WriteText(object, "AlarmPassword", record->AlarmPassword, false);
    WriteIntArray(object, "Doors", record->DoorCount, record->Doors);
}

void DecodeAccessControlCardRecRecord(const Json::Value& object, RecordAccessControlCardRec* record) {
    if (!record) return;
    ReadInt(object, "RecNo", record->RecNo);
    ReadText(object, "CardNo", record->CardNo);
    ReadText(object, "Password", record->Password);
    // CreateTime wins over DateTime when both are present; the encoder writes the same time under
    // both names.
    if (Present(object, "CreateTime"))
        ReadSeconds(object, "CreateTime", record->Time);
    else
        ReadSeconds(object, "DateTime", record->Time);
    ReadBool(object, "Status", record->Status);
    if (Present(object, "Method")) record->Method = OpenMethodFromDevice(JsonReadInt32(Member(object, "Method")));
    ReadInt(object, "Door", record->Door);
    ReadTextWhenPresent(object, "UserID", record->UserID);
    ReadTextWhenPresent(object, "URL", record->URL);
    ReadTextWhenPresent(object, "ReaderID", record->ReaderID);
    // Reset first, so a record without the member does not keep an older card type.
    record->CardType = -1;
    if (Present(object, "CardType")) record->CardType = KeepCardType(JsonReadInt32(Member(object, "CardType")));
    ReadInt(object, "ErrorCode", record->ErrorCode);
    if (Present(object, "Type")) {
        const std::string type = JsonReadString(Member(object, "Type"));
        // Any other Type word, an empty one included, becomes 0.
        record->Type = type == "Entry" ? 1 : type == "Exit" ? 2 : 0;
    }
}

void EncodeAccessControlCardRecRecord(Json::Value& object, const RecordAccessControlCardRec* record) {
    if (!record) return;
    WriteInt(object, "RecNo", record->RecNo);
    WriteText(object, "CardNo", record->CardNo, false);
    WriteText(object, "Password", record->Password, false);
    WriteSeconds(object, "DateTime", record->Time);
    WriteSeconds(object, "CreateTime", record->Time);
    WriteBool(object, "Status", record->Status);
    // A host method outside the mapped values goes out as -1.
    WriteInt(object, "Method", OpenMethodToDevice(record->Method));
    WriteInt(object, "Door", record->Door);
    WriteText(object, "UserID", record->UserID, true);
    WriteText(object, "URL", record->URL, true);
    // Type 0, or anything other than 1 and 2, is sent as an empty word, which the decoder reads
    // back as 0.
    object["Type"] = Json::Value(record->Type == 1 ? "Entry" : record->Type == 2 ? "Exit" : "");
}

void DecodeHolidayRecord(const Json::Value& object, RecordHoliday* record) {
    if (!record) return;
    ReadInt(object, "RecNo", record->RecNo);
    ReadIntArray(object, "Doors", record->DoorCount, record->Doors);
    ReadCompactTime(object, "DateStart", record->DateStart);
    ReadCompactTime(object, "DateEnd", record->DateEnd);
    ReadBool(object, "Enable", record->Enable);
    // HolidayNo is taken only when the member is present.
    ReadTextWhenPresent(object, "HolidayNo", record->HolidayNo);
}

void EncodeHolidayRecord(Json::Value& object, const RecordHoliday* record) {
    if (!record) return;
    // Unlike the card encoder, RecNo is always written here.
    WriteInt(object, "RecNo", record->RecNo);
    WriteIntArray(object, "Doors", record->DoorCount, record->Doors);
    WriteCompactTime(object, "DateStart", record->DateStart);
    WriteCompactTime(object, "DateEnd", record->DateEnd);
    WriteBool(object, "Enable", record->Enable);
    WriteText(object, "HolidayNo", record->HolidayNo, true);
}
