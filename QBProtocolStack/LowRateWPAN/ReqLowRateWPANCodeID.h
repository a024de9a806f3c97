// The coded peripherals of an alarm host: "LowRateWPAN.getCodeIDNum" (how many) and
// "LowRateWPAN.getCodeIDList" (a page of them).
#pragma once

#include <memory>
#include <vector>

#include "ControlRecords.h"
#include "core/ReqBase.h"

class CReqLowRateWPANGetCodeIDNum : public CReqBase {
public:
    CReqLowRateWPANGetCodeIDNum() : CReqBase("LowRateWPAN.getCodeIDNum") {}
    int32_t DecodeResult(const Json::Value& root) override;
    int32_t Total() const { return m_total; }

private:
    int32_t m_total = 0;
};

class CReqLowRateWPANGetCodeIDList : public CReqBase {
public:
    CReqLowRateWPANGetCodeIDList() : CReqBase("LowRateWPAN.getCodeIDList") {}
    void SetParams(const CReqEnvelope& envelope, const LowRateWPANCodeIDListQuery& query);
    int32_t EncodeParams(Json::Value& root) override;
    // At most the number wanted are decoded; the number the device listed is kept apart.
    int32_t DecodeResult(const Json::Value& root) override;

    const std::vector<std::unique_ptr<LowRateWPANDeviceInfo>>& Records() const { return m_records; }
    int32_t Listed() const { return m_listed; }

    // One element of a list answer into the record (whose dwSize is kept).
    static void DecodeListElement(const Json::Value& element, LowRateWPANDeviceInfo& info);

private:
    int32_t m_startIndex = 0;
    int32_t m_wanted = 0;
    int32_t m_listed = 0;
    std::vector<std::unique_ptr<LowRateWPANDeviceInfo>> m_records;
};
