/*
 * Converts between user-manager JSON objects and the fixed-size user, group, active-user and
 * authority records. Writers build a fresh object from a record. The array and time readers leave
 * fields untouched when their member is missing, so callers start from an empty record. Arrays are
 * cut to the record's capacity. The five AuthorityDetail channel lists share one loop, driven by
 * the kChannelLists table of member pointers.
 */
#include "userManager/UserRecordCodecs.h"

#include <cstring>

#include "JsonRead.h"
#include "JsonString.h"
#include "core/RecordText.h"
#include "vocab/ProtocolConverters.h"

namespace {

// N is taken from the field's array type, so the size passed always matches the field.
template <size_t N>
void ReadText(const Json::Value& object, const char* key, char (&field)[N]) {
    GetJsonString(JsonMember(object, key), field, static_cast<int32_t>(N), true);
}

template <size_t N>
void WriteText(Json::Value& object, const char* key, const char (&field)[N]) {
    SetJsonString(object[key], FixedText(field).c_str(), true);
}

void ReadAuthorityList(const Json::Value& object, char (&names)[kAuthorityNamesMax][32], int32_t& count) {
    const Json::Value& list = JsonMember(object, "AuthorityList");
    // A missing or non-array member leaves both the names and the count as they were.
    if (!list.isArray()) return;
    // Capped at kAuthorityNamesMax; extra names in the answer are dropped.
    const uint32_t n = list.size() < kAuthorityNamesMax ? list.size() : kAuthorityNamesMax;
    count = static_cast<int32_t>(n);
    for (uint32_t i = 0; i < n; ++i) GetJsonString(list[i], names[i], sizeof names[i], true);
}

void WriteAuthorityList(Json::Value& object, const char (&names)[kAuthorityNamesMax][32], int32_t count) {
    // A zero or negative count writes no "AuthorityList" member at all.
    if (count <= 0) return;
    // A count above capacity sends only the first kAuthorityNamesMax names.
    const size_t n = static_cast<size_t>(count) < kAuthorityNamesMax ? static_cast<size_t>(count) : kAuthorityNamesMax;
    Json::Value& list = object["AuthorityList"];
    for (size_t i = 0; i < n; ++i) {
        Json::Value name;
        SetJsonString(name, FixedText(names[i]).c_str(), true);
        list.append(name);
    }
}

// One AuthorityDetail channel list: its JSON key plus member pointers to its count and its fixed
// array.
struct ChannelList {
    const char* key;
    uint32_t AuthorityDetail::*count;
    int32_t (AuthorityDetail::*items)[kAuthorityChannelsMax];
};

// In the order the lists are written.
constexpr ChannelList kChannelLists[] = {
    {"AccessControl", &AuthorityDetail::nAccessControlCount, &AuthorityDetail::nAccessControl},
    {"AlarmConfirm", &AuthorityDetail::nAlarmConfirmCount, &AuthorityDetail::nAlarmConfirm},
    {"AlarmOut", &AuthorityDetail::nAlarmOutCount, &AuthorityDetail::nAlarmOut},
    {"Bypass", &AuthorityDetail::nBypassCount, &AuthorityDetail::nBypass},
    {"DefenceConfig", &AuthorityDetail::nDefenceConfigCount, &AuthorityDetail::nDefenceConfig},
};

// Only a string member is parsed; any other value leaves the time as it was.
void ReadTime(const Json::Value& object, const char* key, QB_SdkTime& time) {
    const Json::Value& value = JsonMember(object, key);
    if (value.isString()) StringToTime(value.asCString(), AsTimeRecord(&time));
}

}  // namespace

void DecodeAuthorityDetail(const Json::Value& object, AuthorityDetail& detail) {
    for (const ChannelList& list : kChannelLists) {
        const Json::Value& array = JsonMember(object, list.key);
        // A list missing from the object keeps its previous count and items.
        if (!array.isArray()) continue;
        // An array longer than kAuthorityChannelsMax stores only its first kAuthorityChannelsMax
        // values, with that count.
        const uint32_t n = array.size() < kAuthorityChannelsMax ? array.size() : kAuthorityChannelsMax;
        detail.*list.count = n;
        for (uint32_t i = 0; i < n; ++i) (detail.*list.items)[i] = JsonReadInt32(array[i]);
    }
}

Json::Value EncodeAuthorityDetail(const AuthorityDetail& detail) {
    Json::Value object(Json::objectValue);
    for (const ChannelList& list : kChannelLists) {
        const uint32_t count = detail.*list.count;
        // Empty lists are left out, so a detail with all counts zero encodes as {}.
        if (count == 0) continue;
        // A stored count above capacity is clamped, so reads stay inside the fixed array.
        const uint32_t n = count < kAuthorityChannelsMax ? count : kAuthorityChannelsMax;
        Json::Value& array = object[list.key];
        for (uint32_t i = 0; i < n; ++i) array.append(Json::Value(Json::Int((detail.*list.items)[i])));
    }
    return object;
}

void DecodeUserGroupRecord(const Json::Value& object, UserGroupRecord& group) {
    group.nId = JsonReadUInt32(JsonMember(object, "Id"));
    ReadText(object, "Name", group.szName);
    ReadText(object, "Memo", group.szMemo);
    ReadAuthorityList(object, group.szAuthorityList, group.nAuthorityCount);
    DecodeAuthorityDetail(JsonMember(object, "AuthorityDetail"), group.stuAuthorityDetail);
}

void DecodeUserInfoRecord(const Json::Value& object, UserInfoRecord& user) {
    user.nId = JsonReadUInt32(JsonMember(object, "Id"));
    user.bReserved = JsonReadBool(JsonMember(object, "Reserved")) ? 1 : 0;
    user.bSharable = JsonReadBool(JsonMember(object, "Sharable")) ? 1 : 0;
    user.nLevel = JsonReadInt32(JsonMember(object, "Level"));
    user.nMaxMonitorChannels = JsonReadInt32(JsonMember(object, "MaxMonitorChannels"));
    ReadText(object, "Name", user.szName);
    ReadText(object, "Type", user.szType);
    ReadText(object, "Memo", user.szMemo);
    ReadText(object, "Group", user.szGroup);
    ReadTime(object, "ModifiedTime", user.stuModifiedTime);
    ReadAuthorityList(object, user.szAuthorityList, user.nAuthorityCount);
    DecodeAuthorityDetail(JsonMember(object, "AuthorityDetail"), user.stuAuthorityDetail);
    // Read as an integer here; EncodeUserInfoObject writes it as a JSON bool.
    user.bAnonymous = JsonReadInt32(JsonMember(object, "Anonymous"));
    ReadText(object, "PoliceID", user.szPoliceID);
    ReadText(object, "PoliceName", user.szPoliceName);
}

void DecodeActiveUserRecord(const Json::Value& object, ActiveUserRecord& active) {
    active.nId = JsonReadUInt32(JsonMember(object, "Id"));
    active.nGroupLevel = JsonReadInt32(JsonMember(object, "GroupLevel"));
    ReadText(object, "Name", active.szName);
    ReadText(object, "Group", active.szGroup);
    ReadText(object, "ClientType", active.szClientType);
    ReadText(object, "ClientAddress", active.szClientAddress);
    ReadTime(object, "LoginTime", active.stuLoginTime);
}

// Group encoding writes no AuthorityDetail, unlike user encoding.
Json::Value EncodeUserGroupObject(const UserGroupRecord& group) {
    Json::Value object(Json::objectValue);
    object["Id"] = Json::Value(Json::UInt(group.nId));
    WriteText(object, "Name", group.szName);
    WriteText(object, "Memo", group.szMemo);
    WriteAuthorityList(object, group.szAuthorityList, group.nAuthorityCount);
    return object;
}

Json::Value EncodeUserInfoObject(const UserInfoRecord& user) {
    Json::Value object(Json::objectValue);
    object["Id"] = Json::Value(Json::UInt(user.nId));
    object["Reserved"] = user.bReserved != 0;
    object["Sharable"] = user.bSharable != 0;
    object["Level"] = Json::Value(Json::Int(user.nLevel));
    object["MaxMonitorChannels"] = Json::Value(Json::Int(user.nMaxMonitorChannels));
    WriteText(object, "Name", user.szName);
    WriteText(object, "Type", user.szType);
    WriteText(object, "Memo", user.szMemo);
    WriteText(object, "Group", user.szGroup);
    // ModifiedTime is always sent, formatted by TimeToString.
    object["ModifiedTime"] = TimeToString(AsTimeRecord(&user.stuModifiedTime));
    WriteAuthorityList(object, user.szAuthorityList, user.nAuthorityCount);
    object["AuthorityDetail"] = EncodeAuthorityDetail(user.stuAuthorityDetail);
    object["Anonymous"] = user.bAnonymous != 0;
    // Police fields are sent only when non-empty, so a record without them sends neither key.
    if (user.szPoliceID[0] != '\0') WriteText(object, "PoliceID", user.szPoliceID);
    if (user.szPoliceName[0] != '\0') WriteText(object, "PoliceName", user.szPoliceName);
    return object;
}
