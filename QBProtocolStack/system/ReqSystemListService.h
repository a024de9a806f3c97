// "system.listService" and "system.listMethod": the names of the services, and of the
// methods, a device offers ("params"."service" / "params"."method"), in answer order.
#pragma once

#include <string>
#include <vector>

#include "core/ReqBase.h"

class CReqSystemNameList : public CReqBase {
public:
    CReqSystemNameList(const char* method, const char* member) : CReqBase(method), m_member(member) {}
    // Refuses (-1) an answer whose "result" is not true; a list that is missing or no array
    // gives no names.
    int32_t DecodeResult(const Json::Value& root) override;
    const std::vector<std::string>& Names() const { return m_names; }

private:
    const char* m_member;
    std::vector<std::string> m_names;
};

class CReqSystemListService : public CReqSystemNameList {
public:
    CReqSystemListService() : CReqSystemNameList("system.listService", "service") {}
};

class CReqSystemListMethod : public CReqSystemNameList {
public:
    CReqSystemListMethod() : CReqSystemNameList("system.listMethod", "method") {}
};
