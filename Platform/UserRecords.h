// The records of the user, group and right lists and of the user operations. They cross the
// exported interface as they are, so the request layer uses the public layouts under the names
// it knows them by.
#pragma once

#include <cstddef>

#include "SdkTimeRecord.h"
#include "quenbry/quenbry.h"

using UserAuthorityEntry = QB_UserAuthorityItem;
using AuthorityDetail = QB_AuthorityDetail;
using UserGroupRecord = QB_UserGroupInfo;
using UserInfoRecord = QB_UserInfo;
using ActiveUserRecord = QB_ActiveUserInfo;
using OperateUserParam = QB_UserOperationParam;
using ModifyGroupParam = QB_ModifyGroupParam;
using ModifyUserParam = QB_ModifyUserParam;
using ModifyPasswordParam = QB_ModifyPasswordParam;
using BlockPeerParam = QB_BlockPeerParam;

constexpr size_t kAuthorityNamesMax = 1024;
constexpr size_t kAuthorityChannelsMax = 256;

static_assert(sizeof(UserAuthorityEntry) == 68);
static_assert(sizeof(AuthorityDetail) == 5144);
static_assert(sizeof(UserGroupRecord) == 38084);
static_assert(sizeof(UserInfoRecord) == 38328);
static_assert(sizeof(ActiveUserRecord) == 284);
static_assert(sizeof(BlockPeerParam) == 12);
static_assert(offsetof(UserGroupRecord, szMemo) + 32 == 168);
// The host's time record is the request layer's 32-byte time record.
static_assert(sizeof(QB_SdkTime) == sizeof(SdkTimeRecord));
static_assert(offsetof(QB_SdkTime, nSecond) == offsetof(SdkTimeRecord, second));

inline SdkTimeRecord* AsTimeRecord(QB_SdkTime* time) { return reinterpret_cast<SdkTimeRecord*>(time); }
inline const SdkTimeRecord* AsTimeRecord(const QB_SdkTime* time) {
    return reinterpret_cast<const SdkTimeRecord*>(time);
}

// Complete, zero-filled records with every nested dwSize set.
AuthorityDetail EmptyAuthorityDetail();
UserGroupRecord EmptyUserGroupRecord();
UserInfoRecord EmptyUserInfoRecord();
ActiveUserRecord EmptyActiveUserRecord();

void ParamConvertUserAuthority(const UserAuthorityEntry* source, UserAuthorityEntry* destination);
void ParamConvertAuthorityDetail(const AuthorityDetail* source, AuthorityDetail* destination);
void ParamConvertUserGroupInfo(const UserGroupRecord* source, UserGroupRecord* destination);
void ParamConvertUserInfo(const UserInfoRecord* source, UserInfoRecord* destination);
void ParamConvertActiveUserInfo(const ActiveUserRecord* source, ActiveUserRecord* destination);
void ParamConvertOperateUser(const OperateUserParam* source, OperateUserParam* destination);
void ParamConvertModifyGroup(const ModifyGroupParam* source, ModifyGroupParam* destination);
void ParamConvertModifyUser(const ModifyUserParam* source, ModifyUserParam* destination);
void ParamConvertModifyPassword(const ModifyPasswordParam* source, ModifyPasswordParam* destination);
void ParamConvertBlockPeer(const BlockPeerParam* source, BlockPeerParam* destination);
