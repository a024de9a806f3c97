/*
 * Converts the RemoteDevice table, a JSON object keyed by device id, to and from
 * RemoteDeviceRecord values. Enum fields pass through the string converters in both directions,
 * and texts are taken from the fixed arrays with FixedText. Decoding rebuilds m_records from the
 * object's members.
 */
#include "configManager/ReqConfigRemoteDevice.h"

#include <cstring>

#include "JsonRead.h"
#include "JsonString.h"
#include "TextConvert.h"
#include "core/RecordText.h"
#include "vocab/ProtocolConverters.h"

bool CReqConfigRemoteDevice::EncodeTable(Json::Value& table) {
    for (const RemoteDeviceRecord& r : m_records) {
        // Each record becomes the member named by its id. Two records with the same id write one
        // member: the later one's values win, and the earlier Definition stays if the later one's
        // is negative.
        Json::Value& entry = table[FixedText(r.id)];
        entry["Name"] = FixedText(r.name);
        entry["Enable"] = r.enable != 0;
        entry["DeviceClass"] = DeviceClassToString(static_cast<uint32_t>(r.deviceClass));
        // A negative definition leaves "Definition" out.
        if (r.definition >= 0) entry["Definition"] = DefinitionToString(r.definition);
        entry["ProtocolType"] = ProtocolTypeToString(static_cast<uint32_t>(r.protocolType));
        entry["VideoInputChannels"] = Json::Int(r.videoInputChannels);
        entry["AudioInputChannels"] = Json::Int(r.audioInputChannels);
        entry["Address"] = FixedText(r.address);
        entry["Port"] = Json::Int(r.port);
        entry["UserName"] = FixedText(r.userName);
        entry["Password"] = FixedText(r.password);
    }
    return true;
}

bool CReqConfigRemoteDevice::DecodeTable(const Json::Value& table) {
    // A null table keeps the list as it was, for example the records from SetTable; any other
    // non-object table empties it.
    if (table.isNull()) return true;
    m_records.clear();
    if (!table.isObject()) return true;
    // The library's member names come sorted by their bytes: that is the records' order.
    for (const std::string& name : table.getMemberNames()) {
        const Json::Value& entry = table[name];
        // Null members are skipped, so they add no record.
        if (entry.isNull()) continue;
        RemoteDeviceRecord r{};
        r.dwSize = sizeof(RemoteDeviceRecord);
        // The id comes from the member name and goes through ConvertUtf8ToAnsi, not GetJsonString
        // like the other texts.
        ConvertUtf8ToAnsi(name.c_str(), r.id, sizeof r.id);
        r.enable = JsonReadInt32(JsonMember(entry, "Enable"));
        GetJsonString(JsonMember(entry, "Name"), r.name, sizeof r.name, true);
        r.deviceClass = StringToDeviceClass(JsonReadString(JsonMember(entry, "DeviceClass")).c_str());
        r.definition = StringToDefinition(JsonReadString(JsonMember(entry, "Definition")));
        r.protocolType = StringToProtocolType(JsonReadString(JsonMember(entry, "ProtocolType")).c_str());
        r.videoInputChannels = JsonReadInt32(JsonMember(entry, "VideoInputChannels"));
        r.audioInputChannels = JsonReadInt32(JsonMember(entry, "AudioInputChannels"));
        r.port = JsonReadInt32(JsonMember(entry, "Port"));
        GetJsonString(JsonMember(entry, "Address"), r.address, sizeof r.address, true);
        GetJsonString(JsonMember(entry, "UserName"), r.userName, sizeof r.userName, true);
        GetJsonString(JsonMember(entry, "Password"), r.password, sizeof r.password, true);
        m_records.push_back(r);
    }
    return true;
}
