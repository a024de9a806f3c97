/*
 * Builds the "condition" object of a startFind request from the host's condition struct, chosen by
 * record type. Each record set casts the untyped condition pointer to its own struct and writes
 * only the fields whose enable flag is exactly 1. Texts go through FixedText, times travel as
 * 32-bit seconds taken from local time, and word lists turn small codes into protocol words with
 * repeats dropped. A missing condition, a type outside 1 to 9 or the holiday set sends a null
 * condition. Either way the request is sent.
 */
#include "recordFinder/ReqRecordFinderStartFind.h"

#include "AccessRecords.h"
#include "JsonString.h"
#include "records/RecordCodecs.h"
#include "core/RecordText.h"

namespace {

// The seconds of a condition's time, cut to the 32 bits that travel.
Json::Value ConditionSeconds(const SdkTimeRecord& time) {
    // The fields are read as local time, then only the low 32 bits are kept, so 4294967296 seconds
    // would travel as 0.
    return Json::Value(Json::UInt(static_cast<uint32_t>(LocalTimeToSeconds(time))));
}

// Always a two-element array, start seconds first, then end seconds.
Json::Value TimeRange(const SdkTimeRecord& start, const SdkTimeRecord& end) {
    Json::Value range(Json::arrayValue);
    range.append(ConditionSeconds(start));
    range.append(ConditionSeconds(end));
    return range;
}

// Takes the field by array reference, so FixedText receives the array itself, with its size N as
// part of the type.
template <size_t N>
void SetText(Json::Value& member, const char (&field)[N]) {
    SetJsonString(member, FixedText(field).c_str(), true);
}

// The words of the first `count` values (at most 16), each value 0 to 3 at most once.
Json::Value WordList(int32_t count, const int32_t (&values)[16], const char* const (&words)[4]) {
    Json::Value list(Json::arrayValue);
    bool used[4] = {};
    // A count of zero or below gives an empty list; a count above 16 is capped so values is never
    // read past its end.
    const int32_t n = count < 16 ? count : 16;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t value = values[i];
        // Codes outside 0 to 3 are skipped rather than used as indexes into words, and a repeated
        // code keeps only its first place: values {2, 2, 1} with kCallTypeWords give ["Outgoing",
        // "Incoming"].
        if (value < 0 || value > 3 || used[value]) continue;
        used[value] = true;
        list.append(Json::Value(words[value]));
    }
    return list;
}

// Codes 0 and 3 map to empty words, and an empty word is still appended when such a code is
// chosen.
const char* const kCallTypeWords[4] = {"", "Incoming", "Outgoing", ""};
const char* const kEndStateWords[4] = {"", "Missed", "Received", ""};

}  // namespace

int32_t CReqRecordFinderStartFind::EncodeParams(Json::Value& root) {
    // Each of these cases writes "condition": null without reading the pointer, and still returns
    // 1 so the request is sent.
    if (!m_condition || m_recordType < 1 || m_recordType > 9 || m_recordType == RECORD_TYPE_HOLIDAY) {
        root["params"]["condition"] = Json::Value();
        return 1;
    }
    switch (m_recordType) {
    case RECORD_TYPE_ACCESS_CONTROL_CARD: {
        const auto* c = static_cast<const FindConditionAccessControlCard*>(m_condition);
        Json::Value& condition = root["params"]["condition"];
        SetText(condition["CardNo"], c->CardNo);
        SetText(condition["UserID"], c->UserID);
        // IsValid is always written, as true for any nonzero value, even when CardNo and UserID
        // are empty.
        condition["IsValid"] = Json::Value(c->IsValid != 0);
        break;
    }
    case RECORD_TYPE_ACCESS_CONTROL_CUSTOM_PASSWORD: {
        const auto* c = static_cast<const FindConditionAccessControlCustomPassword*>(m_condition);
        SetText(root["params"]["condition"]["UserID"], c->UserID);
        break;
    }
    case RECORD_TYPE_ACCESS_CONTROL_CARD_REC: {
        const auto* c = static_cast<const FindConditionAccessControlCardRec*>(m_condition);
        Json::Value& condition = root["params"]["condition"];
        if (c->CardNoEnable == 1) SetText(condition["CardNo"], c->CardNo);
        if (c->TimeEnable == 1) condition["CreateTime"] = TimeRange(c->StartTime, c->EndTime);
        break;
    }
    case RECORD_TYPE_VIDEO_TALK_CONTACT: {
        const auto* c = static_cast<const FindConditionVideoTalkContact*>(m_condition);
        SetText(root["params"]["condition"]["VTShortNumber"], c->VTShortNumber);
        break;
    }
    case RECORD_TYPE_VIDEO_TALK_LOG: {
        const auto* c = static_cast<const FindConditionVideoTalkLog*>(m_condition);
        Json::Value& condition = root["params"]["condition"];
        if (c->CallTypeEnable == 1) condition["CallType"] = WordList(c->CallTypeCount, c->CallTypes, kCallTypeWords);
        if (c->EndStateEnable == 1) condition["EndState"] = WordList(c->EndStateCount, c->EndStates, kEndStateWords);
        if (c->TimeEnable == 1) condition["CreateTime"] = TimeRange(c->StartTime, c->EndTime);
        break;
    }
    case RECORD_TYPE_REGISTAR_USER_STATE: {
        const auto* c = static_cast<const FindConditionRegistarUserState*>(m_condition);
        Json::Value& condition = root["params"]["condition"];
        // An empty UserID is left out rather than sent as an empty string.
        if (c->UserIDEnable == 1 && !FixedText(c->UserID).empty()) SetText(condition["UserID"], c->UserID);
        if (c->OnlineEnable == 1) condition["Online"] = Json::Value(Json::Int(c->Online));
        // The host counts VideoTalkState from 1 to 6 and the device from 0 to 5, so host 3 travels
        // as 2. Other values are left out.
        if (c->VideoTalkStateEnable == 1 && c->VideoTalkState >= 1 && c->VideoTalkState <= 6)
            condition["VideoTalkState"] = Json::Value(Json::Int(c->VideoTalkState - 1));
        break;
    }
    default: {  // announcements and alarm records
        const auto* c = static_cast<const FindConditionTimeRange*>(m_condition);
        if (c->TimeEnable == 1) root["params"]["condition"]["CreateTime"] = TimeRange(c->StartTime, c->EndTime);
        break;
    }
    }
    return 1;
}
