/*
 * Reads the count of coded peripherals and pages through them. The list request sends a start
 * index and a wanted count. Its answer becomes heap-held device records, one per listed element,
 * up to the count wanted. The static DecodeListElement fills one record from one element.
 */
#include "LowRateWPAN/ReqLowRateWPANCodeID.h"

#include <new>

#include "JsonRead.h"
#include "JsonString.h"
#include "LowRateWPAN/LowRateWPANWords.h"
#include "core/ReqWordTable.h"

int32_t CReqLowRateWPANGetCodeIDNum::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    m_total = JsonReadInt32(JsonMember(JsonMember(root, "params"), "totalNum"));
    return 0;
}

void CReqLowRateWPANGetCodeIDList::SetParams(const CReqEnvelope& envelope, const LowRateWPANCodeIDListQuery& query) {
    SetEnvelope(envelope);
    m_startIndex = query.nStartIndex;
    m_wanted = query.nWanted;
}

int32_t CReqLowRateWPANGetCodeIDList::EncodeParams(Json::Value& root) {
    root["params"]["startIndex"] = Json::Int(m_startIndex);
    root["params"]["num"] = Json::Int(m_wanted);
    return 1;
}

void CReqLowRateWPANGetCodeIDList::DecodeListElement(const Json::Value& element, LowRateWPANDeviceInfo& info) {
    info.bEnable = JsonReadBool(JsonMember(element, "Enable")) ? 1 : 0;
    info.nType = StringToEnumIndexNoCase(JsonReadString(JsonMember(element, "Type")).c_str(), wpan_words::kDeviceTypes);
    const Json::Value& low = JsonMember(element, "ID");
    const Json::Value& high = JsonMember(element, "IDH");
    // The 64-bit id is set only when both halves are present; otherwise nID keeps its value. With
    // ID 2 and IDH 1 it becomes 0x100000002.
    if (!low.isNull() && !high.isNull())
        info.nID = (uint64_t{JsonReadUInt32(high)} << 32) | JsonReadUInt32(low);
    info.nMode = StringToEnumIndex(JsonReadString(JsonMember(element, "Mode")).c_str(), wpan_words::kModes);
    info.nSenseMethod =
        StringToEnumIndex(JsonReadString(JsonMember(element, "SenseMethod")).c_str(), wpan_words::kSenseMethods);
    info.nChannel = JsonReadInt32(JsonMember(element, "Channel"));
    GetJsonString(JsonMember(element, "User"), info.szUser, sizeof info.szUser, true);
    GetJsonString(JsonMember(element, "Name"), info.szName, sizeof info.szName, true);
    GetJsonString(JsonMember(element, "SN"), info.szSN, sizeof info.szSN, true);
}

int32_t CReqLowRateWPANGetCodeIDList::DecodeResult(const Json::Value& root) {
    // Cleared before the result check, so a failed or repeated decode never leaves records from an
    // earlier answer.
    m_records.clear();
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& list = JsonMember(JsonMember(root, "params"), "info");
    if (!list.isArray()) return 0;
    m_listed = static_cast<int32_t>(list.size());
    // Bounded by both counts: with 10 listed and 4 wanted, 4 records are kept while Listed()
    // reports 10.
    for (int32_t i = 0; i < m_listed && i < m_wanted; ++i) {
        std::unique_ptr<LowRateWPANDeviceInfo> info(new (std::nothrow) LowRateWPANDeviceInfo{});
        // A record that cannot be allocated is skipped, so Records() may hold fewer than the
        // bound.
        if (!info) continue;
        // Set here because DecodeListElement leaves dwSize untouched.
        info->dwSize = sizeof(LowRateWPANDeviceInfo);
        DecodeListElement(JsonElement(list, static_cast<uint32_t>(i)), *info);
        m_records.push_back(std::move(info));
    }
    return 0;
}
