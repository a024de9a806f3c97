/*
 * Builds and reads the shared part of a named configuration get or set. The table itself is
 * written and read through the subclass's virtual EncodeTable and DecodeTable, and the get flag
 * chosen at construction decides which of the two runs.
 */
#include "configManager/ReqConfigManagerConfig.h"

#include "JsonRead.h"
#include "vocab/ProtocolConverters.h"

CReqConfigManagerConfig::CReqConfigManagerConfig(const char* configName, bool get)
    : CReqBase(get ? "configManager.getConfig" : "configManager.setConfig"), m_get(get),
      m_configName(configName ? configName : "") {}

void CReqConfigManagerConfig::SetParams(const CReqEnvelope& envelope, int32_t channel) {
    SetEnvelope(envelope);
    m_channel = channel;
}

int32_t CReqConfigManagerConfig::EncodeParams(Json::Value& root) {
    Json::Value& params = root["params"];
    // The default of -1 leaves "channel" out, while channel 0 is sent.
    if (m_channel >= 0) params["channel"] = Json::Value(Json::Int(m_channel));
    params["name"] = m_configName;
    if (m_get) return 1;
    Json::Value& table = params["table"];
    // Starts from null: a subclass that writes no element leaves "table" null.
    table = Json::Value();
    if (!EncodeTable(table)) return 0;
    // Each set bit appends one word, so both flags give ["DelaySave","WithoutLog"] and no flag
    // leaves "options" out.
    if (m_options & kOptionDelaySave) params["options"].append("DelaySave");
    if (m_options & kOptionWithoutLog) params["options"].append("WithoutLog");
    return 1;
}

int32_t CReqConfigManagerConfig::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& params = JsonMember(root, "params");
    if (m_get) {
        // DecodeTable's result is dropped, so a table it cannot read still answers 0.
        DecodeTable(JsonMember(params, "table"));
        return 0;
    }
    m_applyResult = ParseApplyResult(JsonMember(params, "options"));
    return 0;
}
