// "netApp.getRemoteDeviceStatus": whether each remote device the device takes streams from is
// online, and its error number.
#pragma once

#include <vector>

#include "DeviceInfoRecords.h"
#include "core/ReqBase.h"

class CReqNetAppGetRemoteDeviceStatus : public CReqBase {
public:
    CReqNetAppGetRemoteDeviceStatus() : CReqBase("netApp.getRemoteDeviceStatus") {}
    // Refuses (-1) an answer whose "result" is not true. The list of an earlier answer is
    // dropped; a "status" that is no array gives an empty list.
    int32_t DecodeResult(const Json::Value& root) override;
    const std::vector<RemoteDeviceStatusItem>& Devices() const { return m_devices; }

private:
    std::vector<RemoteDeviceStatusItem> m_devices;
};
