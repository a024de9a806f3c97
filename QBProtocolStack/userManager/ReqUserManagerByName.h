// The changes that name a group or a user only: deletions. The name goes out as the host gave it.
#pragma once

#include <string>

#include "core/ReqBase.h"

class CReqUserManagerByName : public CReqBase {
public:
    // A null name is the empty name; the text is copied.
    void SetParams(const CReqEnvelope& envelope, const char* name) {
        SetEnvelope(envelope);
        m_name = name ? name : "";
    }
    int32_t EncodeParams(Json::Value& root) override {
        root["params"]["name"] = m_name;
        return 1;
    }
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

protected:
    using CReqBase::CReqBase;

private:
    std::string m_name;
};

class CReqUserManagerDeleteGroup : public CReqUserManagerByName {
public:
    CReqUserManagerDeleteGroup() : CReqUserManagerByName("userManager.deleteGroup") {}
};

class CReqUserManagerDeleteUser : public CReqUserManagerByName {
public:
    CReqUserManagerDeleteUser() : CReqUserManagerByName("userManager.deleteUser") {}
};
