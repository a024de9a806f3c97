// The four list queries of the "userManager" service. Each answer list becomes records owned by
// the request; a missing or non-array list is an empty one.
#pragma once

#include <memory>
#include <vector>

#include "UserRecords.h"
#include "core/ReqBase.h"

template <class Record>
class CReqUserManagerList : public CReqBase {
public:
    using CReqBase::CReqBase;
    // Releases a previous decoding, then: "result" not true -1; an element that cannot be
    // allocated QB_ERROR_CREATE_FAILED with the records so far kept; else 0.
    int32_t DecodeResult(const Json::Value& root) override;
    const std::vector<std::unique_ptr<Record>>& Records() const { return m_records; }

protected:
    // The answer's array.
    virtual const Json::Value& List(const Json::Value& root) const = 0;
    // False for an element that is skipped.
    virtual bool Decode(const Json::Value& element, Record& record) const = 0;

private:
    std::vector<std::unique_ptr<Record>> m_records;
};

class CReqUserManagerGetAuthorityList : public CReqUserManagerList<UserAuthorityEntry> {
public:
    CReqUserManagerGetAuthorityList() : CReqUserManagerList("userManager.getAuthorityList") {}

protected:
    const Json::Value& List(const Json::Value& root) const override;
    bool Decode(const Json::Value& element, UserAuthorityEntry& record) const override;
};

class CReqUserManagerGetGroupInfoAll : public CReqUserManagerList<UserGroupRecord> {
public:
    CReqUserManagerGetGroupInfoAll() : CReqUserManagerList("userManager.getGroupInfoAll") {}

protected:
    const Json::Value& List(const Json::Value& root) const override;
    bool Decode(const Json::Value& element, UserGroupRecord& record) const override;
};

class CReqUserManagerGetUserInfoAll : public CReqUserManagerList<UserInfoRecord> {
public:
    CReqUserManagerGetUserInfoAll() : CReqUserManagerList("userManager.getUserInfoAll") {}

protected:
    const Json::Value& List(const Json::Value& root) const override;
    bool Decode(const Json::Value& element, UserInfoRecord& record) const override;
};

class CReqUserManagerGetActiveUserInfoAll : public CReqUserManagerList<ActiveUserRecord> {
public:
    CReqUserManagerGetActiveUserInfoAll() : CReqUserManagerList("userManager.getActiveUserInfoAll") {}

protected:
    const Json::Value& List(const Json::Value& root) const override;
    bool Decode(const Json::Value& element, ActiveUserRecord& record) const override;
};
