/*
 * Decodes the userManager list answers into heap records held by the request. The template
 * DecodeResult clears the old records and checks "result". It then asks the subclass for the array
 * through List and fills each element through Decode. Every record starts from an EmptyRecord
 * specialization. Authority and group lists are params itself, user lists are params.users.
 */
#include "userManager/ReqUserManagerLists.h"

#include <new>

#include "JsonRead.h"
#include "JsonString.h"
#include "quenbry/errors.h"
#include "userManager/UserRecordCodecs.h"

namespace {

constexpr int32_t kAllocationFailed = QB_ERROR_CREATE_FAILED;

// Declared only; each Record type instantiated below needs a specialization here or linking fails.
template <class Record>
Record EmptyRecord();
template <>
UserAuthorityEntry EmptyRecord<UserAuthorityEntry>() {
    UserAuthorityEntry entry{};
    // Only dwSize is set; the name stays zeroed until decoded.
    entry.dwSize = sizeof(UserAuthorityEntry);
    return entry;
}
template <>
UserGroupRecord EmptyRecord<UserGroupRecord>() { return EmptyUserGroupRecord(); }
template <>
UserInfoRecord EmptyRecord<UserInfoRecord>() { return EmptyUserInfoRecord(); }
template <>
ActiveUserRecord EmptyRecord<ActiveUserRecord>() { return EmptyActiveUserRecord(); }

const Json::Value& Users(const Json::Value& root) { return JsonMember(JsonMember(root, "params"), "users"); }

}  // namespace

template <class Record>
int32_t CReqUserManagerList<Record>::DecodeResult(const Json::Value& root) {
    m_records.clear();
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& list = List(root);
    if (!list.isArray()) return 0;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        // The nothrow new turns a failed allocation into an error code instead of an exception.
        // Records decoded before the failure stay in m_records.
        std::unique_ptr<Record> record(new (std::nothrow) Record(EmptyRecord<Record>()));
        if (!record) return kAllocationFailed;
        // An element that Decode rejects is freed by unique_ptr and skipped, so record positions
        // can differ from answer positions.
        if (Decode(list[i], *record)) m_records.push_back(std::move(record));
    }
    return 0;
}

// Explicit instantiations, needed because the template body exists only in this file.
template class CReqUserManagerList<UserAuthorityEntry>;
template class CReqUserManagerList<UserGroupRecord>;
template class CReqUserManagerList<UserInfoRecord>;
template class CReqUserManagerList<ActiveUserRecord>;

// The authority list is params itself, an array of name strings.
const Json::Value& CReqUserManagerGetAuthorityList::List(const Json::Value& root) const {
    return JsonMember(root, "params");
}

bool CReqUserManagerGetAuthorityList::Decode(const Json::Value& element, UserAuthorityEntry& record) const {
    GetJsonString(element, record.szName, sizeof record.szName, true);
    return true;
}

const Json::Value& CReqUserManagerGetGroupInfoAll::List(const Json::Value& root) const {
    return JsonMember(root, "params");
}

bool CReqUserManagerGetGroupInfoAll::Decode(const Json::Value& element, UserGroupRecord& record) const {
    // Non-object elements are skipped: [{"Name":"admin"}, 5] yields one record.
    if (!element.isObject()) return false;
    DecodeUserGroupRecord(element, record);
    return true;
}

const Json::Value& CReqUserManagerGetUserInfoAll::List(const Json::Value& root) const { return Users(root); }

bool CReqUserManagerGetUserInfoAll::Decode(const Json::Value& element, UserInfoRecord& record) const {
    DecodeUserInfoRecord(element, record);
    return true;
}

const Json::Value& CReqUserManagerGetActiveUserInfoAll::List(const Json::Value& root) const { return Users(root); }

bool CReqUserManagerGetActiveUserInfoAll::Decode(const Json::Value& element, ActiveUserRecord& record) const {
    DecodeActiveUserRecord(element, record);
    return true;
}
