/*
 * Builds "accessControl.setDoorWorkMode". SetParams keeps only the caller's record pointer, and
 * EncodeParams reads through it at encoding time.
 */
#include "accessControl/ReqAccessControlSetDoorWorkMode.h"

#include "accessControl/DoorWorkModeWords.h"

void CReqAccessControlSetDoorWorkMode::SetParams(const CReqEnvelope& envelope, const SetDoorWorkModeParam* param) {
    SetEnvelope(envelope);
    m_param = param;
}

int32_t CReqAccessControlSetDoorWorkMode::EncodeParams(Json::Value& root) {
    if (!m_param) return 1;
    const std::string word = EnumIndexToString(m_param->mode, kDoorWorkModeWords, true);
    // An empty word leaves root without "params" rather than sending an empty "mode".
    if (!word.empty()) root["params"]["mode"] = word;
    return 1;
}
