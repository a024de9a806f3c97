// "netApp.getNetInterfaces": the device's network interfaces, without their addresses (those
// come from "netApp.getDialInfo", one interface at a time).
#pragma once

#include <vector>

#include "DeviceInfoRecords.h"
#include "core/ReqBase.h"

class CReqNetAppGetNetInterfaces : public CReqBase {
public:
    CReqNetAppGetNetInterfaces() : CReqBase("netApp.getNetInterfaces") {}
    // Refuses (-1) an answer whose "result" is not true. The list of an earlier answer is
    // dropped; a "netInterface" that is no array gives an empty list.
    int32_t DecodeResult(const Json::Value& root) override;
    std::vector<NetInterfaceInfo>& Interfaces() { return m_interfaces; }

private:
    std::vector<NetInterfaceInfo> m_interfaces;
};
