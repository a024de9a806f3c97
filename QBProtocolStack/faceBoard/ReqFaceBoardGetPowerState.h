// "faceBoard.getPowerState": the power supplies and the batteries.
#pragma once

#include <vector>

#include "FaceBoardRecords.h"
#include "core/ReqBase.h"

class CReqFaceBoardGetPowerState : public CReqBase {
public:
    CReqFaceBoardGetPowerState() : CReqBase("faceBoard.getPowerState") {}
    // Drops the lists of an earlier decode; -1 unless "result" is true. An answer without
    // batteries keeps its power supplies.
    int32_t DecodeResult(const Json::Value& root) override;
    const std::vector<PowerItem>& Powers() const { return m_powers; }
    const std::vector<BatteryItem>& Batteries() const { return m_batteries; }

private:
    std::vector<PowerItem> m_powers;
    std::vector<BatteryItem> m_batteries;
};
