/*
 * Reads the door's state word from "params"."Info"."status" after the common result check and
 * stores it as its index in kDoorStatusWords.
 */
#include "accessControl/ReqAccessControlGetDoorStatus.h"

#include "JsonRead.h"
#include "core/ReqWordTable.h"

namespace {

const char* const kDoorStatusWords[] = {"", "Open", "Close", "Break"};

}  // namespace

CReqAccessControlGetDoorStatus::CReqAccessControlGetDoorStatus() : CReqBase("accessControl.getDoorStatus") {
    m_info.dwSize = sizeof(m_info);
}

int32_t CReqAccessControlGetDoorStatus::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& status = JsonMember(JsonMember(JsonMember(root, "params"), "Info"), "status");
    if (status.isNull()) return 0;
    // For "Close" the status becomes 2; an absent member leaves it unchanged.
    m_info.status = StringToEnumIndex(JsonReadString(status).c_str(), kDoorStatusWords);
    return 0;
}
