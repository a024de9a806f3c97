// "system.getAPIVersion": the protocol version a device speaks, as "major.minor.revision".
#pragma once

#include <string>

#include "core/ReqBase.h"

class CReqSystemGetAPIVersion : public CReqBase {
public:
    CReqSystemGetAPIVersion() : CReqBase("system.getAPIVersion") {}
    // Refuses (-1) an answer whose "result" is not true. The device lists the three numbers as
    // [revision, major, minor]; an answer without three of them gives "1.0.0".
    int32_t DecodeResult(const Json::Value& root) override;
    const std::string& Version() const { return m_version; }

private:
    std::string m_version;
};
