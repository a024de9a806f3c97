// The JSON form of the access-control and intercom record sets. Decoders read one record object
// of an answer into a record; encoders add one record's members to an object ("params"."record"
// of the updater, an element of "params"."record" of the card insert). None fails: a member of
// the wrong type reads as 0, as the empty text or as false.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>

#include "AccessRecords.h"

// "CreateTime"-style seconds since 1970 into a UTC calendar time; false (and nothing written) for
// a negative count.
bool SecondsToUtcTime(int64_t seconds, SdkTimeRecord* time);
// The record's time taken as local calendar time, in seconds since 1970.
int64_t LocalTimeToSeconds(const SdkTimeRecord& time);
// The compact date form "yyyymmdd hhmmss": true only when all six numbers were read; the record
// gets dwSize 32 and the numbers read so far.
bool CompactTextToTime(const char* text, SdkTimeRecord* time);
std::string TimeToCompactText(const SdkTimeRecord& time);

void DecodeAccessControlCardRecord(const Json::Value& object, RecordAccessControlCard* record);
void DecodeAccessControlCustomPasswordRecord(const Json::Value& object, RecordAccessControlCustomPassword* record);
void DecodeAccessControlCardRecRecord(const Json::Value& object, RecordAccessControlCardRec* record);
void DecodeHolidayRecord(const Json::Value& object, RecordHoliday* record);
void DecodeVideoTalkContactRecord(const Json::Value& object, RecordVideoTalkContact* record);
// These four write nothing for a null value.
void DecodeVideoTalkLogRecord(const Json::Value& object, RecordVideoTalkLog* record);
void DecodeRegistarUserStateRecord(const Json::Value& object, RecordRegistarUserState* record);
void DecodeAnnouncementRecord(const Json::Value& object, RecordAnnouncement* record);
void DecodeAlarmRecordRecord(const Json::Value& object, RecordAlarmRecord* record);

// "RecNo" is written only for an update.
void EncodeAccessControlCardRecord(Json::Value& object, const RecordAccessControlCard* record, bool withRecNo);
void EncodeAccessControlCustomPasswordRecord(Json::Value& object, const RecordAccessControlCustomPassword* record);
void EncodeAccessControlCardRecRecord(Json::Value& object, const RecordAccessControlCardRec* record);
void EncodeHolidayRecord(Json::Value& object, const RecordHoliday* record);
void EncodeAnnouncementRecord(Json::Value& object, const RecordAnnouncement* record);

// The fingerprint data length of a card: Length times Count, kept within 32 bits (a product
// that does not fit gives INT32_MAX, which no buffer can hold) and 0 for a negative product.
int32_t FingerprintDataLength(int32_t length, int32_t count);
