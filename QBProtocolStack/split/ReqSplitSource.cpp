/*
 * Encodes and decodes the JSON params of the split-window source requests. The getter sends only
 * the window number. Once "result" is true, it turns params.source into a SplitSource block and
 * maps the "Device" word to a device kind, keeping any other word as the device name. The setter
 * turns a RemoteChannelInfo into params.source with a nested "DeviceInfo" object, or sends a null
 * source. SetParams runs before EncodeParams; DecodeResult runs on the answer.
 */
#include "split/ReqSplitSource.h"

#include <cstring>

#include "JsonRead.h"
#include "JsonString.h"
#include "core/RecordText.h"
#include "vocab/ProtocolConverters.h"

int32_t CReqSplitGetSource::EncodeParams(Json::Value& root) {
    root["params"]["window"] = Json::Int(m_window);
    return 1;
}

int32_t CReqSplitGetSource::DecodeResult(const Json::Value& root) {
    // Cleared before the result check, so a refused or empty answer never leaves a previous
    // answer's fields behind.
    m_source = SplitSource{};
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& source = JsonMember(JsonMember(root, "params"), "source");
    const Json::Value& device = JsonMember(source, "Device");
    // Both members must be present; otherwise the call succeeds with valid still 0 and every other
    // field zero.
    if (source.isNull() || device.isNull()) return 0;
    m_source.valid = 1;
    m_source.enable = JsonReadBool(JsonMember(source, "Enable")) ? 1 : 0;
    m_source.mapChannel = JsonReadInt32(JsonMember(source, "MapChannel"));
    m_source.videoChannel = JsonReadInt32(JsonMember(source, "VideoChannel"));
    m_source.audioChannel = JsonReadInt32(JsonMember(source, "AudioChannel"));
    m_source.remoteChannel = JsonReadInt32(JsonMember(source, "RemoteChannel"));
    m_source.videoStream = StringToStreamType(JsonReadString(JsonMember(source, "VideoStream")));
    m_source.audioStream = StringToStreamType(JsonReadString(JsonMember(source, "AudioStream")));
    const std::string word = JsonReadString(device);
    // Empty or "Local" gives kind 0 and "Remote" gives kind 1 with no name. Any other word also
    // gives kind 1 and is copied into the device field.
    if (word.empty() || word == "Local") {
        m_source.deviceKind = 0;
    } else if (word == "Remote") {
        m_source.deviceKind = 1;
    } else {
        m_source.deviceKind = 1;
        GetJsonString(device, m_source.device, sizeof m_source.device, true);
    }
    return 0;
}

int32_t CReqSplitSetSource::EncodeParams(Json::Value& root) {
    Json::Value& params = root["params"];
    params["window"] = Json::Int(m_window);
    const std::string address = FixedText(m_source.szAddress);
    Json::Value& source = params["source"];
    // An address and a positive port are both required; otherwise "source" becomes JSON null. The
    // return value is still 1, so the clearing request is sent.
    if (address.empty() || m_source.nPort <= 0) {
        source = Json::Value();
        return 1;
    }
    source["Enable"] = m_source.bEnable != 0;
    // The remote channel number travels as "VideoChannel".
    source["VideoChannel"] = Json::Int(m_source.nRemoteChannel);
    source["VideoStream"] = StreamTypeToString(m_source.nStreamType);
    Json::Value& info = source["DeviceInfo"];
    // A zero or negative definition leaves the member out.
    if (m_source.nDefinition > 0) info["Definition"] = DefinitionToString(m_source.nDefinition);
    info["ProtocolType"] = ProtocolTypeToString(static_cast<uint32_t>(m_source.nProtocolType));
    info["Address"] = address;
    info["Port"] = Json::Int(m_source.nPort);
    info["UserName"] = FixedText(m_source.szUserName);
    info["Password"] = FixedText(m_source.szPassword);
    const std::string name = FixedText(m_source.szName);
    // The address is known to be non-empty here, so "Name" is never sent empty.
    info["Name"] = name.empty() ? address : name;
    info["VideoInputChannels"] = Json::Int(m_source.nVideoInputChannels);
    info["AudioInputChannels"] = Json::Int(m_source.nAudioInputChannels);
    info["Enable"] = true;
    return 1;
}
