/*
 * After the common result check, reads "params"."mode" and stores its index in kDoorWorkModeWords
 * as the work mode.
 */
#include "accessControl/ReqAccessControlGetDoorWorkMode.h"

#include "accessControl/DoorWorkModeWords.h"
#include "JsonRead.h"
#include "core/ReqWordTable.h"

CReqAccessControlGetDoorWorkMode::CReqAccessControlGetDoorWorkMode() : CReqBase("accessControl.getDoorWorkMode") {
    m_info.dwSize = sizeof(m_info);
}

int32_t CReqAccessControlGetDoorWorkMode::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& mode = JsonMember(JsonMember(root, "params"), "mode");
    // An absent member leaves the mode unchanged.
    if (mode.isNull()) return 0;
    // For "ShutLock" the mode becomes 2.
    m_info.mode = StringToEnumIndex(JsonReadString(mode).c_str(), kDoorWorkModeWords);
    return 0;
}
