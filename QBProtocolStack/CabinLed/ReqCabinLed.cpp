/*
 * Builds the "params" of two cabin LED sign requests from the record pointer the caller set with
 * SetParams. That pointer is read only here, so the record must stay alive until the request is
 * encoded. A null pointer still returns 1, and the request then goes out without "params".
 */
#include "CabinLed/ReqCabinLed.h"

#include "core/RecordText.h"

int32_t CReqCabinLedPlayControl::EncodeParams(Json::Value& root) {
    if (!m_param) return 1;
    Json::Value& params = root["params"];
    // The sign numbers its actions 0 to 7 and 255 for the host's 1 to 9.
    static constexpr int32_t kDeviceActions[] = {0, 1, 2, 3, 4, 5, 6, 7, 255};
    const int32_t action = m_param->nAction;
    // The host's action is shifted to a zero-based index into the table, so host 3 sends 2 and
    // host 9 sends 255. Values outside 1 to 9 write nothing, which leaves the "params" member just
    // created as null.
    if (action >= 1 && action <= 9) params["action"] = kDeviceActions[action - 1];
    return 1;
}

int32_t CReqCabinLedModifyContent::EncodeParams(Json::Value& root) {
    if (!m_content) return 1;
    Json::Value& content = root["params"]["content"];
    content["Cmd"] = m_content->nCmd;
    content["MsgId"] = m_content->nMsgId;
    content["Effect"] = m_content->nEffect;
    content["Speed"] = m_content->nSpeed;
    content["Duration"] = m_content->nDuration;
    // The text is taken from the record's fixed-size array through FixedText.
    content["Text"] = FixedText(m_content->szText);
    return 1;
}
