/*
 * Encodes "alarm.setBypassMode" and defines WriteBypassChannels, which this request and
 * getBypassMode both use to list local and extended zones under "channels".
 */
#include "alarm/ReqAlarmSetBypassMode.h"

#include "alarm/AlarmWords.h"

void WriteBypassChannels(Json::Value& params, int32_t localCount, const int32_t* local, int32_t extendedCount,
                         const int32_t* extended) {
    const auto write = [&](const char* key, int32_t count, const int32_t* list) {
        // A non-positive count or a null list writes neither its key nor, on its own, the
        // "channels" member.
        if (count <= 0 || !list) return;
        Json::Value& array = params["channels"][key];
        for (int32_t i = 0; i < count; ++i) array.append(Json::Int(list[i]));
    };
    write("Local", localCount, local);
    write("Extended", extendedCount, extended);
}

void CReqAlarmSetBypassMode::SetParams(const CReqEnvelope& envelope, const AlarmBypassModeInput& param,
                                       const LoginDigestContext& context, const char* userName) {
    SetEnvelope(envelope);
    m_param = param;
    SetCredentials(context, userName);
}

int32_t CReqAlarmSetBypassMode::EncodeParams(Json::Value& root) {
    if (!WritePassword(root, m_param.szPassword)) return 0;
    // Checked after the password is written: mode 1 is "Bypass", 2 "Normal" and 3 "Isolated", so
    // the mode indexes the table directly, while 0 or 4 stop the request.
    if (m_param.nMode < 1 || m_param.nMode > 3) return 0;
    Json::Value& params = root["params"];
    params["mode"] = kBypassModeWords[m_param.nMode];
    WriteBypassChannels(params, m_param.nLocalCount, m_param.pLocalChannels, m_param.nExtendedCount,
                        m_param.pExtendedChannels);
    return 1;
}
