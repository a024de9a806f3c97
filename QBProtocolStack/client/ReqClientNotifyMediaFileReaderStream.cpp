/*
 * Reads one reader-stream packet's progress, Type and Position under params.process, and ignores
 * the binary file bytes that follow it.
 */
#include "client/ReqClientNotifyMediaFileReaderStream.h"

#include "JsonRead.h"

int32_t CReqClientNotifyMediaFileReaderStream::DecodeNotification(const Json::Value& root, const char*, uint32_t) {
    const Json::Value& process = JsonMember(JsonMember(root, "params"), "process");
    m_type = JsonReadInt32(JsonMember(process, "Type"));
    m_position = JsonReadUInt32(JsonMember(process, "Position"));
    // The result is 0 whatever the members hold.
    return 0;
}
