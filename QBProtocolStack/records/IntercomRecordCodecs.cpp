/*
 * Decodes the intercom and notice record structs from their JSON objects and encodes
 * announcements. Protocol words become host numbers counted from 1, with 0 for a word that is
 * absent or unknown. Device numbers are shifted or range-checked into host codes. Several coded
 * fields are reset to a default before their member is looked at, so an older value never survives
 * a silent answer. Times arrive as seconds, as general time text, or as either, depending on the
 * field.
 */
#include "vocab/ProtocolConverters.h"
#include "records/RecordCodecFields.h"
#include "vocab/WordTables.h"

using namespace recordcodec;

namespace {

// The number of the word in the list, counted from 1; 0 when it is not there.
int32_t WordNumber(const Json::Value& value, std::initializer_list<const char*> words) {
    // Matching is exact and case-sensitive: with {"VTH", "VTO"}, "VTO" gives 2 and "vto" gives 0.
    const std::string text = JsonReadString(value);
    int32_t number = 1;
    for (const char* word : words) {
        if (text == word) return number;
        ++number;
    }
    return 0;
}

// A time in the general text form (at most 31 characters), or any other value as seconds.
void ReadTextOrSeconds(const Json::Value& object, const char* key, SdkTimeRecord& time) {
    const Json::Value& value = Member(object, key);
    if (value.isNull()) return;
    if (value.isString()) {
        char text[32];
        GetJsonString(value, text, sizeof text, true);
        StringToTime(text, &time);
    } else {
        // Numbers are read as UTC seconds; a negative one leaves the time unchanged because
        // SecondsToUtcTime refuses it.
        SecondsToUtcTime(JsonReadInt64(value), &time);
    }
}

// There is no seconds form here: any present value goes through the text path.
void ReadGeneralTime(const Json::Value& object, const char* key, SdkTimeRecord& time) {
    const Json::Value& value = Member(object, key);
    if (value.isNull()) return;
    char text[32];
    GetJsonString(value, text, sizeof text, true);
    StringToTime(text, &time);
}

}  // namespace

void DecodeVideoTalkContactRecord(const Json::Value& object, RecordVideoTalkContact* record) {
    if (!record) return;
    ReadInt(object, "RecNo", record->RecNo);
    ReadSeconds(object, "CreateTime", record->CreateTime);
    ReadText(object, "FirstName", record->FirstName);
    ReadText(object, "FamilyName", record->FamilyName);
    ReadText(object, "VTShortNumber", record->VTShortNumber);
    ReadText(object, "VTMiddleNumber", record->VTMiddleNumber);
    ReadText(object, "VTLongNumber", record->VTLongNumber);
    ReadText(object, "VTNetAddress", record->VTNetAddress);
    ReadText(object, "VTOPosition", record->VTOPosition);
    record->VTSlaveBindMode = 0;
    if (Present(object, "VTSlaveBindMode")) {
        const int32_t mode = JsonReadInt32(Member(object, "VTSlaveBindMode"));
        // Device mode 0 becomes host 1 and 1 becomes 2; any other value, or a missing member,
        // leaves 0.
        record->VTSlaveBindMode = mode == 0 ? 1 : mode == 1 ? 2 : 0;
    }
    ReadText(object, "VTSlaveAddress", record->VTSlaveAddress);
    // Both spellings are tried; when both are present, NickName, read second, is what remains.
    ReadTextWhenPresent(object, "Nickname", record->NickName);
    ReadTextWhenPresent(object, "NickName", record->NickName);
    ReadText(object, "Notes", record->Notes);
    record->Type = 0;
    if (Present(object, "Type")) record->Type = WordNumber(Member(object, "Type"), {"VTH", "VTO"});
    record->RegisterType = 0;
    if (Present(object, "RegisterType"))
        record->RegisterType = WordNumber(Member(object, "RegisterType"), {"public", "local"});
    ReadText(object, "VTHPassword", record->VTHPassword);
    ReadText(object, "VTOBuilding", record->VTOBuilding);
    ReadText(object, "VTOUnit", record->VTOUnit);
    ReadText(object, "GroupNumber", record->GroupNumber);
    ReadInt(object, "VTSlaveId", record->VTSlaveId);
    ReadInt(object, "VTSlavePort", record->VTSlavePort);
}

void DecodeVideoTalkLogRecord(const Json::Value& object, RecordVideoTalkLog* record) {
    // A null object returns before any field is reset, so the record keeps all its earlier values.
    if (!record || object.isNull()) return;
    ReadInt(object, "RecNo", record->RecNo);
    ReadSeconds(object, "CreateTime", record->CreateTime);
    record->CallType = 0;
    // Incoming gives 1 and Outgoing 2, the same codes the finder condition maps through
    // kCallTypeWords.
    if (Present(object, "CallType")) record->CallType = WordNumber(Member(object, "CallType"), {"Incoming", "Outgoing"});
    record->EndState = 0;
    // Missed gives 1 and Received 2, matching kEndStateWords in the finder condition.
    if (Present(object, "EndState")) record->EndState = WordNumber(Member(object, "EndState"), {"Missed", "Received"});
    ReadTextWhenPresent(object, "PeerNumber", record->PeerNumber);
    record->PeerType = 0;
    if (Present(object, "PeerType")) record->PeerType = WordNumber(Member(object, "PeerType"), {"VTO", "VTH", "VTS"});
    ReadTextWhenPresent(object, "LocalNumber", record->LocalNumber);
    ReadInt(object, "TalkTime", record->TalkTime);
    ReadInt(object, "MessageTime", record->MessageTime);
    ReadTextWhenPresent(object, "PicturePath", record->PicturePath);
}

void DecodeRegistarUserStateRecord(const Json::Value& object, RecordRegistarUserState* record) {
    if (!record || object.isNull()) return;
    ReadInt(object, "RecNo", record->RecNo);
    ReadSeconds(object, "CreateTime", record->CreateTime);
    ReadTextWhenPresent(object, "UserID", record->UserID);
    const Json::Value& online = Member(object, "Online");
    // Online may arrive as a boolean or an integer; any other kind leaves the earlier value.
    if (online.isBool())
        record->Online = online.asBool() ? 1 : 0;
    else if (online.isIntegral())
        record->Online = JsonReadInt32(online);
    ReadTextWhenPresent(object, "Address", record->Address);
    ReadInt(object, "Port", record->Port);
    record->VideoTalkState = 0;
    const Json::Value& talkState = Member(object, "VideoTalkState");
    if (talkState.isIntegral()) {
        const int32_t state = JsonReadInt32(talkState);
        // Device states 0 to 5 become host 1 to 6, the reverse of the shift in the finder
        // condition; other values leave 0.
        if (state >= 0 && state <= 5) record->VideoTalkState = state + 1;
    }
    ReadTextOrSeconds(object, "OnlineTime", record->OnlineTime);
    ReadTextOrSeconds(object, "OfflineTime", record->OfflineTime);
    record->DevType = 0;
    const Json::Value& devType = Member(object, "DevType");
    if (devType.isString()) record->DevType = WordNumber(devType, {"DigitVTH", "AnalogVTH", "DigitVTO", "AnalogVTO"});
    record->SupportLock = 0;
    const Json::Value& lock = Member(object, "SupportLock");
    if (lock.isIntegral()) {
        const int32_t value = JsonReadInt32(lock);
        // Device 0 becomes 2 and 1 stays 1; anything else, or a missing member, leaves 0.
        record->SupportLock = value == 0 ? 2 : value == 1 ? 1 : 0;
    }
    // 3 stays unless the device sends 0, 1 or 2, which are kept as they are.
    record->MonitorState = 3;
    const Json::Value& monitor = Member(object, "MonitorState");
    if (monitor.isIntegral()) {
        const int32_t value = JsonReadInt32(monitor);
        if (value >= 0 && value <= 2) record->MonitorState = value;
    }
}

void DecodeAnnouncementRecord(const Json::Value& object, RecordAnnouncement* record) {
    if (!record || object.isNull()) return;
    ReadInt(object, "RecNo", record->RecNo);
    ReadSeconds(object, "CreateTime", record->CreateTime);
    ReadGeneralTime(object, "IssueTime", record->IssueTime);
    ReadTextWhenPresent(object, "Title", record->Title);
    ReadTextWhenPresent(object, "Content", record->Content);
    ReadTextWhenPresent(object, "User", record->User);
    ReadGeneralTime(object, "ExpirTime", record->ExpirTime);
    // State falls back to 3 when the member is missing or outside 0 to 2, and ReadFlag falls back
    // to 2 unless it is 0 or 1; ReadFlag 5 leaves 2.
    record->State = 3;
    if (Present(object, "State")) {
        const int32_t value = JsonReadInt32(Member(object, "State"));
        if (value >= 0 && value <= 2) record->State = value;
    }
    record->ReadFlag = 2;
    if (Present(object, "ReadFlag")) {
        const int32_t value = JsonReadInt32(Member(object, "ReadFlag"));
        if (value == 0 || value == 1) record->ReadFlag = value;
    }
}

void EncodeAnnouncementRecord(Json::Value& object, const RecordAnnouncement* record) {
    if (!record) return;
    // RecNo is not written. The two other times go as general time text, while CreateTime goes
    // through WriteSeconds.
    WriteSeconds(object, "CreateTime", record->CreateTime);
    object["IssueTime"] = Json::Value(TimeToString(&record->IssueTime));
    WriteText(object, "Title", record->Title, true);
    WriteText(object, "Content", record->Content, true);
    WriteText(object, "User", record->User, true);
    object["ExpirTime"] = Json::Value(TimeToString(&record->ExpirTime));
    WriteInt(object, "State", record->State);
    WriteInt(object, "ReadFlag", record->ReadFlag);
}

void DecodeAlarmRecordRecord(const Json::Value& object, RecordAlarmRecord* record) {
    if (!record || object.isNull()) return;
    ReadInt(object, "RecNo", record->RecNo);
    ReadSeconds(object, "CreateTime", record->CreateTime);
    ReadInt(object, "Channel", record->Channel);
    const Json::Value& sense = Member(object, "SenseMethod");
    // SenseMethod is converted only when the member is a string; other kinds leave the earlier
    // value.
    if (sense.isString()) StringToSensorType(JsonReadString(sense).c_str(), &record->SenseMethod);
    ReadTextWhenPresent(object, "RoomNumber", record->RoomNumber);
    // ReadFlag follows the same rule as announcements: 2 unless the device sends 0 or 1.
    record->ReadFlag = 2;
    if (Present(object, "ReadFlag")) {
        const int32_t value = JsonReadInt32(Member(object, "ReadFlag"));
        if (value == 0 || value == 1) record->ReadFlag = value;
    }
}
