// The "VideoOutputComposite" table: spliced screens, each placed on a block of a monitor wall.
#pragma once

#include <vector>

#include "MatrixRecords.h"
#include "configManager/ReqConfigManagerConfig.h"

class CReqConfigVideoOutputComposite : public CReqConfigManagerConfig {
public:
    explicit CReqConfigVideoOutputComposite(bool get) : CReqConfigManagerConfig("VideoOutputComposite", get) {}

    void SetTable(const std::vector<VideoOutputCompositeRecord>& records) { m_records = records; }
    const std::vector<VideoOutputCompositeRecord>& Table() const { return m_records; }

    // The rect is the device's to decide: it is read, never sent.
    bool EncodeTable(Json::Value& table) override;
    bool DecodeTable(const Json::Value& table) override;

private:
    std::vector<VideoOutputCompositeRecord> m_records;
};
