// The "RemoteChannel" table: for each input channel above the device's own, which channel of
// which remote device feeds it; one array element per channel.
#pragma once

#include <vector>

#include "MatrixRecords.h"
#include "configManager/ReqConfigManagerConfig.h"

class CReqConfigRemoteChannel : public CReqConfigManagerConfig {
public:
    explicit CReqConfigRemoteChannel(bool get) : CReqConfigManagerConfig("RemoteChannel", get) {}

    void SetTable(const std::vector<RemoteChannelRecord>& records) { m_records = records; }
    const std::vector<RemoteChannelRecord>& Table() const { return m_records; }

    // An empty list leaves "table" null.
    bool EncodeTable(Json::Value& table) override;
    // Only a get's array is read; a null element stays an all-zero record.
    bool DecodeTable(const Json::Value& table) override;

private:
    std::vector<RemoteChannelRecord> m_records;
};
