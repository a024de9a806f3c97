// "workDirectory.getInfo": one work directory's path, group, state and space, on its instance.
#pragma once

#include "DeviceInfoRecords.h"
#include "core/ReqBase.h"

class CReqWorkDirectoryGetInfo : public CReqBase {
public:
    CReqWorkDirectoryGetInfo() : CReqBase("workDirectory.getInfo"), m_info{} {}
    // Refuses (-1) an answer whose "result" is not true; a null "params"."info" leaves the
    // block zero.
    int32_t DecodeResult(const Json::Value& root) override;
    const WorkDirectoryInfo& Result() const { return m_info; }

private:
    WorkDirectoryInfo m_info;
};
