/*
 * Fills one WorkDirectoryInfo block kept in the request: the base rule checks the answer, then
 * each field of "params"."info" is copied, text fields through GetJsonString bounded by the
 * field's size.
 */
#include "workDirectory/ReqWorkDirectoryGetInfo.h"

#include "JsonRead.h"
#include "JsonString.h"

int32_t CReqWorkDirectoryGetInfo::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& info = JsonMember(JsonMember(root, "params"), "info");
    if (info.isNull()) return 0;
    // Reset before filling, so a field absent from this answer reads as zero, not as an earlier
    // answer's value.
    m_info = WorkDirectoryInfo{};
    m_info.dwSize = sizeof(WorkDirectoryInfo);
    GetJsonString(JsonMember(info, "Path"), m_info.szPath, sizeof m_info.szPath, true);
    m_info.bCurrent = JsonReadBool(JsonMember(info, "IsCurrent")) ? 1 : 0;
    GetJsonString(JsonMember(info, "Group"), m_info.szGroup, sizeof m_info.szGroup, true);
    m_info.bError = JsonReadBool(JsonMember(info, "IsError")) ? 1 : 0;
    m_info.nTotalSpace = JsonReadUInt64(JsonMember(info, "TotalSpace"));
    m_info.nFreeSpace = JsonReadUInt64(JsonMember(info, "FreeSpace"));
    return 0;
}
