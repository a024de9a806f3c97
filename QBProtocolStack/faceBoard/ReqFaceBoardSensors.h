// The face board's temperature sensors ("faceBoard.getTemperature") and fans
// ("faceBoard.getFanSpeed"): one record per member of the answer's object, in the byte order
// of the members' names.
#pragma once

#include <vector>

#include "FaceBoardRecords.h"
#include "core/ReqBase.h"

class CReqFaceBoardGetTemperature : public CReqBase {
public:
    CReqFaceBoardGetTemperature() : CReqBase("faceBoard.getTemperature") {}
    // Drops the list of an earlier decode; -1 unless "result" is true.
    int32_t DecodeResult(const Json::Value& root) override;
    const std::vector<TemperatureItem>& Items() const { return m_items; }

private:
    std::vector<TemperatureItem> m_items;
};

class CReqFaceBoardGetFanSpeed : public CReqBase {
public:
    CReqFaceBoardGetFanSpeed() : CReqBase("faceBoard.getFanSpeed") {}
    int32_t DecodeResult(const Json::Value& root) override;
    const std::vector<FanSpeedItem>& Items() const { return m_items; }

private:
    std::vector<FanSpeedItem> m_items;
};
