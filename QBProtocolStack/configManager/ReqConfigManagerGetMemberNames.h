// "configManager.getMemberNames": the configuration names a device knows; every request by
// configuration name is checked against this list first.
#pragma once

#include <string>
#include <vector>

#include "core/ReqBase.h"

class CReqConfigManagerGetMemberNames : public CReqBase {
public:
    CReqConfigManagerGetMemberNames() : CReqBase("configManager.getMemberNames") {}
    // The name is kept by reference until the send returns; null asks without a name.
    void SetParams(const CReqEnvelope& envelope, const char* name);
    int32_t EncodeParams(Json::Value& root) override;
    // Refuses (-1) an answer whose "result" is not true and keeps the list; otherwise the list
    // becomes the answer's names, in their order.
    int32_t DecodeResult(const Json::Value& root) override;

    const std::vector<std::string>& MemberNames() const { return m_names; }

private:
    const char* m_name = nullptr;
    std::vector<std::string> m_names;
};
