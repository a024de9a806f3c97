// The "RemoteDevice" table: the devices a decoder or matrix pulls streams from, one member of
// the table per device, keyed by the device's id.
#pragma once

#include <vector>

#include "MatrixRecords.h"
#include "configManager/ReqConfigManagerConfig.h"

class CReqConfigRemoteDevice : public CReqConfigManagerConfig {
public:
    explicit CReqConfigRemoteDevice(bool get) : CReqConfigManagerConfig("RemoteDevice", get) {}

    // The records a set writes, in order; replaces the request's list.
    void SetTable(const std::vector<RemoteDeviceRecord>& records) { m_records = records; }
    // After a get: the decoded records in the order of their ids' bytes.
    const std::vector<RemoteDeviceRecord>& Table() const { return m_records; }

    // An empty list leaves "table" null.
    bool EncodeTable(Json::Value& table) override;
    bool DecodeTable(const Json::Value& table) override;

private:
    std::vector<RemoteDeviceRecord> m_records;
};
