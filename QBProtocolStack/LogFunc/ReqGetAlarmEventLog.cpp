/*
 * Asks the device for one stored event by its ID and copies the decoded entry record into the
 * caller's output buffer. SetParams keeps only the event ID. Encode writes the whole request body
 * itself. DecodeResultEx decodes "params.eventInfo" through DecodeEventLogInfo before copying the
 * bytes out.
 */
#include "LogFunc/ReqGetAlarmEventLog.h"

#include <cstring>

#include "JsonRead.h"
#include "LogFunc/EventLogEntry.h"
#include "SdkLog.h"
#include "core/ReqBodyWriter.h"

namespace {
constexpr uint32_t kLogCodeCopyFailed = 0x90000005;
}

void CReqGetAlarmEventLog::SetParams(const CReqEnvelope& envelope, const QB_EventLogQuery& query) {
    SetEnvelope(envelope);
    // Only the ID is taken from the query; its other members are not read.
    m_query.nEventId = query.nEventId;
}

std::unique_ptr<char[]> CReqGetAlarmEventLog::Encode(uint32_t& length) {
    Json::Value root;
    root["method"] = m_method;
    root["session"] = Json::UInt(m_sessionId);
    root["id"] = Json::UInt(m_requestId);
    root["object"] = Json::UInt(m_objectId);
    root["params"]["eventID"] = Json::UInt(m_query.nEventId);
    const std::string body = WriteReqBody(root);
    length = static_cast<uint32_t>(body.size());
    // Encode returns the body as a separately owned buffer and passes its size back through
    // length.
    return CopyBody(body);
}

int32_t CReqGetAlarmEventLog::DecodeResultEx(const Json::Value& root, const char*, uint32_t) {
    EventLogEntry entry;
    // A missing "Data" member, an event type with no record, or a failed allocation all end here,
    // before nEventType is written.
    if (!DecodeEventLogInfo(JsonMember(JsonMember(root, "params"), "eventInfo"), entry)) return kReqInvalidAnswer;
    m_output.nEventType = entry.eventType;
    // The record must fit whole. For example, a local-alarm record of 1040 bytes against a
    // 1024-byte buffer is logged with both sizes and refused, though nEventType has already been
    // set.
    if (entry.length == 0 || !m_output.pBuffer || m_output.nBufferSize < static_cast<int32_t>(entry.length)) {
        SDK_LOG(kLogError, kLogCodeCopyFailed,
                "Failed to copy alarm event data, user buffer len = %d and event data len = %d", m_output.nBufferSize,
                static_cast<int32_t>(entry.length));
        return kReqInvalidAnswer;
    }
    // Only the record's own length is written, so buffer bytes past it keep their contents.
    std::memcpy(m_output.pBuffer, entry.bytes.get(), entry.length);
    m_output.nReturnedLength = static_cast<int32_t>(entry.length);
    return 0;
}
