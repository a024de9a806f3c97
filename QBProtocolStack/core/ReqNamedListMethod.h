// "<service>.listMethod": the methods a device service offers. The caller names the method.
#pragma once

#include <string>
#include <vector>

#include "core/ReqBase.h"

// Adds the answer's names to the list; refuses (-1) an answer without a method list.
class CReqNamedListMethod : public CReqBase {
public:
    explicit CReqNamedListMethod(const char* method) : CReqBase(method) {}
    int32_t DecodeResult(const Json::Value& root) override;
    const std::vector<std::string>& Methods() const { return m_methods; }

private:
    std::vector<std::string> m_methods;
};

// Replaces the list with the answer's names; an answer without a list gives an empty one.
class CReqNamedListMethod2 : public CReqBase {
public:
    explicit CReqNamedListMethod2(const char* method) : CReqBase(method) {}
    int32_t DecodeResult(const Json::Value& root) override;
    const std::vector<std::string>& Methods() const { return m_methods; }

private:
    std::vector<std::string> m_methods;
};
