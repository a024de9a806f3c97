/*
 * Splits the "&&"-joined names text into the "names" array of a configManager.restore request.
 */
#include "configManager/ReqConfigManagerRestore.h"

#include "StringTokenizer.h"

void CReqConfigManagerRestore::SetParams(const CReqEnvelope& envelope, const char* names) {
    SetEnvelope(envelope);
    m_names = names;
}

int32_t CReqConfigManagerRestore::EncodeParams(Json::Value& root) {
    // Returning 0 makes Encode give no body.
    if (!m_names) return 0;
    CStringTokenizer tokens;
    tokens.SetDelimiter("&&");
    if (!tokens.SetString(m_names)) return 0;
    Json::Value& names = root["params"]["names"];
    names = Json::Value(Json::arrayValue);
    // For example, "General&&Network" is sent as ["General","Network"].
    for (uint32_t i = 0; i < tokens.GetCount(); ++i) names.append(tokens.GetToken(static_cast<int32_t>(i)));
    return 1;
}
