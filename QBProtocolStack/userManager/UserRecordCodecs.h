// The JSON form of users, groups, logged-in connections and their rights, as the "userManager"
// service reads and writes them. Decoders fill complete records (every dwSize set by the
// caller); wrong member types read as 0 or the empty text.
#pragma once

#include <json/value.h>

#include "UserRecords.h"

void DecodeAuthorityDetail(const Json::Value& object, AuthorityDetail& detail);
// Each list with a count above 0 becomes an array of at most 256 numbers; an empty list writes
// no member.
Json::Value EncodeAuthorityDetail(const AuthorityDetail& detail);

void DecodeUserGroupRecord(const Json::Value& object, UserGroupRecord& group);
void DecodeUserInfoRecord(const Json::Value& object, UserInfoRecord& user);
void DecodeActiveUserRecord(const Json::Value& object, ActiveUserRecord& active);

// The group object of add and modify group (its rights detail is not sent).
Json::Value EncodeUserGroupObject(const UserGroupRecord& group);
// The user object of add and modify user, without "Password" (add user sets it itself).
Json::Value EncodeUserInfoObject(const UserInfoRecord& user);
