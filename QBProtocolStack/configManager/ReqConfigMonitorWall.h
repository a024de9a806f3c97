// The "MonitorWall" table: the layout of each video wall, its blocks of screens and the video
// outputs that drive each block.
#pragma once

#include <vector>

#include "MatrixRecords.h"
#include "configManager/ReqConfigManagerConfig.h"

class CReqConfigMonitorWall : public CReqConfigManagerConfig {
public:
    explicit CReqConfigMonitorWall(bool get) : CReqConfigManagerConfig("MonitorWall", get) {}

    // The request takes the walls over, with their arrays.
    void SetTable(std::vector<OwnedMonitorWall> walls) { m_walls = std::move(walls); }
    const std::vector<OwnedMonitorWall>& Table() const { return m_walls; }

    // Blocks and outputs are sent up to each array's capacity.
    bool EncodeTable(Json::Value& table) override;
    // Drops the walls of an earlier decode first.
    bool DecodeTable(const Json::Value& table) override;

private:
    std::vector<OwnedMonitorWall> m_walls;
};
