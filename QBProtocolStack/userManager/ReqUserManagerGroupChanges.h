// A group added, or changed under its current name. The record is copied whole.
#pragma once

#include <string>

#include "UserRecords.h"
#include "core/ReqBase.h"

// Sends a new group; the device's "result" alone decides success.
class CReqUserManagerAddGroup : public CReqBase {
public:
    // Starts from EmptyUserGroupRecord, so encoding before SetParams sends an empty group.
    CReqUserManagerAddGroup() : CReqBase("userManager.addGroup"), m_group(EmptyUserGroupRecord()) {}
    void SetParams(const CReqEnvelope& envelope, const UserGroupRecord& group) {
        SetEnvelope(envelope);
        m_group = group;
    }
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    UserGroupRecord m_group;
};

// Changes the group currently called m_name. The record, including its own "Name", goes out as
// params.group.
class CReqUserManagerModifyGroup : public CReqBase {
public:
    CReqUserManagerModifyGroup() : CReqBase("userManager.modifyGroup"), m_group(EmptyUserGroupRecord()) {}
    // A null name is the empty name.
    void SetParams(const CReqEnvelope& envelope, const char* name, const UserGroupRecord& group) {
        SetEnvelope(envelope);
        // Copied, so the caller's text need not outlive this call.
        m_name = name ? name : "";
        m_group = group;
    }
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    std::string m_name;
    UserGroupRecord m_group;
};
