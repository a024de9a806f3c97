/*
 * Converts the VideoOutputComposite table between a JSON array and records that place a spliced
 * screen on a block of a named monitor wall.
 */
#include "configManager/ReqConfigVideoOutputComposite.h"

#include "JsonRead.h"
#include "JsonString.h"
#include "core/RecordText.h"

bool CReqConfigVideoOutputComposite::EncodeTable(Json::Value& table) {
    for (Json::ArrayIndex i = 0; i < m_records.size(); ++i) {
        const VideoOutputCompositeRecord& r = m_records[i];
        Json::Value& entry = table[i];
        // Only the name, the wall name and the block index are sent; stuRect stays out.
        SetJsonString(entry["Name"], FixedText(r.szName).c_str(), true);
        SetJsonString(entry["MonitorWallName"], FixedText(r.szMonitorWallName).c_str(), true);
        entry["BlockIndex"] = Json::Int(r.nBlockIndex);
    }
    return true;
}

bool CReqConfigVideoOutputComposite::DecodeTable(const Json::Value& table) {
    // The list is not cleared: a get appends to what it held, and an empty or non-array table
    // leaves it unchanged.
    if (!table.isArray() || table.empty()) return true;
    for (const Json::Value& entry : table) {
        // Null elements are skipped, so they add no record.
        if (entry.isNull()) continue;
        VideoOutputCompositeRecord r{};
        r.dwSize = sizeof(VideoOutputCompositeRecord);
        // The rect's dwSize is set even when "Rect" is absent or not four values long, unlike
        // ReadRect in the MonitorWall table, where such a rect stays all zero.
        r.stuRect.dwSize = sizeof(MonitorWallRect);
        r.nBlockIndex = JsonReadInt32(JsonMember(entry, "BlockIndex"));
        const Json::Value& rect = JsonMember(entry, "Rect");
        if (rect.isArray() && rect.size() == 4) {
            r.stuRect.nLeft = JsonReadInt32(rect[0]);
            r.stuRect.nTop = JsonReadInt32(rect[1]);
            r.stuRect.nRight = JsonReadInt32(rect[2]);
            r.stuRect.nBottom = JsonReadInt32(rect[3]);
        }
        GetJsonString(JsonMember(entry, "Name"), r.szName, sizeof r.szName, true);
        GetJsonString(JsonMember(entry, "MonitorWallName"), r.szMonitorWallName, sizeof r.szMonitorWallName, true);
        m_records.push_back(r);
    }
    return true;
}
