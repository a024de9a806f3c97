/*
 * Copies user-management records (authority entries and details, groups, users and active
 * sessions) plus the operation requests that refer to them. The Empty builders return zeroed
 * records whose outer and nested dwSize already name the full sizes, ready to be a converter's
 * destination. Groups and users nest the authority detail through ParamConvertAuthorityDetail, and
 * QB_SdkTime members reach ParamConvertTime through the local ConvertTime adapter.
 */
#include "ParamConvert.h"
#include "UserRecords.h"
#include "VersionedCopy.h"

#include <initializer_list>

namespace {

// Gives Nested a converter on QB_SdkTime pointers, and AsTimeRecord views both sides as
// SdkTimeRecord so the shared time copier does the work.
void ConvertTime(const QB_SdkTime* source, QB_SdkTime* destination) {
    ParamConvertTime(AsTimeRecord(source), AsTimeRecord(destination));
}

}  // namespace

AuthorityDetail EmptyAuthorityDetail() {
    AuthorityDetail detail{};
    detail.dwSize = sizeof(AuthorityDetail);
    return detail;
}

UserGroupRecord EmptyUserGroupRecord() {
    UserGroupRecord group{};
    group.dwSize = sizeof(UserGroupRecord);
    // The nested detail is replaced by a fresh EmptyAuthorityDetail so its dwSize is set too, not
    // left at the zero from the outer initialisation.
    group.stuAuthorityDetail = EmptyAuthorityDetail();
    return group;
}

UserInfoRecord EmptyUserInfoRecord() {
    UserInfoRecord user{};
    user.dwSize = sizeof(UserInfoRecord);
    // Only the time's dwSize is set by hand here, because the detail gets its own from
    // EmptyAuthorityDetail.
    user.stuModifiedTime.dwSize = sizeof(QB_SdkTime);
    user.stuAuthorityDetail = EmptyAuthorityDetail();
    return user;
}

ActiveUserRecord EmptyActiveUserRecord() {
    ActiveUserRecord active{};
    active.dwSize = sizeof(ActiveUserRecord);
    active.stuLoginTime.dwSize = sizeof(QB_SdkTime);
    return active;
}

void ParamConvertUserAuthority(const UserAuthorityEntry* source, UserAuthorityEntry* destination) {
    CVersionedCopy<UserAuthorityEntry> copy(source, destination);
    copy.Text(&UserAuthorityEntry::szName);
    copy.Text(&UserAuthorityEntry::szMemo);
}

void ParamConvertAuthorityDetail(const AuthorityDetail* source, AuthorityDetail* destination) {
    using D = AuthorityDetail;
    CVersionedCopy<D> copy(source, destination);
    copy.Value(&D::nAccessControlCount);
    // Each authority kind comes as a count member followed by its value member, and the pairs are
    // copied in the same order.
    copy.Value(&D::nAccessControl);
    copy.Value(&D::nAlarmConfirmCount);
    copy.Value(&D::nAlarmConfirm);
    copy.Value(&D::nAlarmOutCount);
    copy.Value(&D::nAlarmOut);
    copy.Value(&D::nBypassCount);
    copy.Value(&D::nBypass);
    copy.Value(&D::nDefenceConfigCount);
    copy.Value(&D::nDefenceConfig);
}

void ParamConvertUserGroupInfo(const UserGroupRecord* source, UserGroupRecord* destination) {
    using G = UserGroupRecord;
    CVersionedCopy<G> copy(source, destination);
    copy.Value(&G::nId);
    copy.Text(&G::szName);
    copy.Text(&G::szMemo);
    copy.TextTable(&G::szAuthorityList);
    copy.Value(&G::nAuthorityCount);
    copy.Nested(&G::stuAuthorityDetail, &ParamConvertAuthorityDetail);
}

void ParamConvertUserInfo(const UserInfoRecord* source, UserInfoRecord* destination) {
    using U = UserInfoRecord;
    CVersionedCopy<U> copy(source, destination);
    copy.Value(&U::nId);
    copy.Text(&U::szName);
    copy.Text(&U::szPassword);
    copy.Text(&U::szType);
    copy.Nested(&U::stuModifiedTime, &ConvertTime);
    copy.Text(&U::szMemo);
    copy.Text(&U::szGroup);
    copy.TextTable(&U::szAuthorityList);
    // These six are int32_t members, so they share one loop of member pointers; a member of
    // another type needs its own call.
    for (int32_t U::*field : {&U::nAuthorityCount, &U::bReserved, &U::bSharable, &U::nLevel, &U::nMaxMonitorChannels,
                              &U::bAnonymous})
        copy.Value(field);
    copy.Text(&U::szPoliceID);
    copy.Text(&U::szPoliceName);
    copy.Nested(&U::stuAuthorityDetail, &ParamConvertAuthorityDetail);
}

void ParamConvertActiveUserInfo(const ActiveUserRecord* source, ActiveUserRecord* destination) {
    using A = ActiveUserRecord;
    CVersionedCopy<A> copy(source, destination);
    copy.Value(&A::nId);
    copy.Text(&A::szName);
    copy.Text(&A::szGroup);
    copy.Value(&A::nGroupLevel);
    copy.Text(&A::szClientType);
    copy.Text(&A::szClientAddress);
    copy.Nested(&A::stuLoginTime, &ConvertTime);
}

void ParamConvertOperateUser(const OperateUserParam* source, OperateUserParam* destination) {
    CVersionedCopy<OperateUserParam> copy(source, destination);
    copy.Value(&OperateUserParam::nOperation);
    // pParam is copied as a member like nOperation and nWaitMs, and nothing here reads what it
    // refers to.
    copy.Value(&OperateUserParam::pParam);
    copy.Value(&OperateUserParam::nWaitMs);
}

void ParamConvertModifyGroup(const ModifyGroupParam* source, ModifyGroupParam* destination) {
    CVersionedCopy<ModifyGroupParam> copy(source, destination);
    copy.Value(&ModifyGroupParam::szName);
    // pGroup is handed to Value as a single member, and ParamConvertUserGroupInfo is not called
    // for what it refers to.
    copy.Value(&ModifyGroupParam::pGroup);
}

void ParamConvertModifyUser(const ModifyUserParam* source, ModifyUserParam* destination) {
    CVersionedCopy<ModifyUserParam> copy(source, destination);
    copy.Value(&ModifyUserParam::szName);
    copy.Value(&ModifyUserParam::pUser);
}

void ParamConvertModifyPassword(const ModifyPasswordParam* source, ModifyPasswordParam* destination) {
    CVersionedCopy<ModifyPasswordParam> copy(source, destination);
    copy.Value(&ModifyPasswordParam::szName);
    copy.Value(&ModifyPasswordParam::szOldPassword);
    copy.Value(&ModifyPasswordParam::szNewPassword);
}

void ParamConvertBlockPeer(const BlockPeerParam* source, BlockPeerParam* destination) {
    CVersionedCopy<BlockPeerParam> copy(source, destination);
    copy.Value(&BlockPeerParam::nId);
    copy.Value(&BlockPeerParam::nSeconds);
}
