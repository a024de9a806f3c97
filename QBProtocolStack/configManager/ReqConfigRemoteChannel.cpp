/*
 * Maps the RemoteChannel table to and from a list of records, one array element per record, in
 * order.
 */
#include "configManager/ReqConfigRemoteChannel.h"

#include "JsonRead.h"
#include "JsonString.h"
#include "core/RecordText.h"

bool CReqConfigRemoteChannel::EncodeTable(Json::Value& table) {
    for (Json::ArrayIndex i = 0; i < m_records.size(); ++i) {
        const RemoteChannelRecord& r = m_records[i];
        Json::Value& entry = table[i];
        // Enable is sent as a JSON bool, and any nonzero value is true.
        entry["Enable"] = r.enable != 0;
        entry["Device"] = FixedText(r.device);
        entry["Channel"] = Json::Int(r.channel);
    }
    return true;
}

bool CReqConfigRemoteChannel::DecodeTable(const Json::Value& table) {
    // A set's answer never touches the list. The list is not cleared either, so a get appends to
    // whatever SetTable or an earlier get left.
    if (!m_get || !table.isArray()) return true;
    for (const Json::Value& entry : table) {
        RemoteChannelRecord r{};
        if (!entry.isNull()) {
            r.enable = JsonReadInt32(JsonMember(entry, "Enable"));
            r.channel = JsonReadInt32(JsonMember(entry, "Channel"));
            GetJsonString(JsonMember(entry, "Device"), r.device, sizeof r.device, true);
        }
        m_records.push_back(r);
    }
    return true;
}
