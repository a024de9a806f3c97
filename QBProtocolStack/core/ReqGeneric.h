// A request whose method name and parameters are given at run time as JSON.
#pragma once

#include <string>

#include "core/ReqBase.h"

class CReqGeneric : public CReqBase {
public:
    explicit CReqGeneric(const std::string& method);

    void SetParams(Json::Value params) { m_params = std::move(params); }
    // The answer's "params" as it came, null when it had none; valid while the request lives.
    const Json::Value& GetResult() const { return m_result; }

    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override;

private:
    Json::Value m_params;
    Json::Value m_result;
};
