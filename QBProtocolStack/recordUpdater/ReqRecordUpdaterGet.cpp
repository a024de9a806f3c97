/*
 * Sends the RecNo of the host's record and decodes the answer's record back into that same struct
 * through the record-type table. The getEx form also copies binary fingerprint templates into the
 * card's extended buffer. DecodeResultEx runs DecodeResult first, so the binary part is checked
 * against Extended.dataLength as the decoded record leaves it.
 */
#include "recordUpdater/ReqRecordUpdaterGet.h"

#include <cstring>

#include "JsonRead.h"
#include "records/RecordTypeTable.h"
#include "quenbry/errors.h"

namespace {
constexpr int32_t kBadParameter = QB_ERROR_INVALID_PARAM;
constexpr int32_t kBufferTooSmall = QB_ERROR_RESULT_TOO_LARGE;
}  // namespace

int32_t CReqRecordUpdaterGet::EncodeParams(Json::Value& root) {
    if (!m_operation.Record) return 0;
    const int32_t type = m_operation.RecordType;
    // Every record of types 1 to 5 starts with dwSize and RecNo.
    if (type >= RECORD_TYPE_ACCESS_CONTROL_CARD && type <= RECORD_TYPE_VIDEO_TALK_CONTACT)
        m_recNo = static_cast<const RecordHoliday*>(m_operation.Record)->RecNo;
    // For record types outside 1 to 5, m_recNo keeps -1 and -1 is sent.
    root["params"]["recno"] = Json::Value(Json::Int(m_recNo));
    return 1;
}

int32_t CReqRecordUpdaterGet::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& record = JsonMember(JsonMember(root, "params"), "record");
    // A missing record in the answer leaves the host's record untouched and still counts as
    // success.
    if (record.isNull() || !m_operation.Record) return 0;
    const int32_t type = m_operation.RecordType;
    if (type < RECORD_TYPE_ACCESS_CONTROL_CARD || type > RECORD_TYPE_VIDEO_TALK_CONTACT) return 0;
    FindRecordType(type)->decode(record, m_operation.Record);
    return 0;
}

int32_t CReqRecordUpdaterGet::DecodeResultEx(const Json::Value& root, const char* data, uint32_t length) {
    if (DecodeResult(root) != 0) return kReqOwnDecoderFailure;
    if (m_operation.RecordType != RECORD_TYPE_ACCESS_CONTROL_CARD || length == 0 || !data || !m_operation.Record)
        return 0;
    auto* card = static_cast<RecordAccessControlCard*>(m_operation.Record);
    // Binary data for a card without an extended buffer is a parameter error.
    if (card->FingerprintExtended == 0) return kBadParameter;
    const int32_t dataLength = card->Extended.dataLength;
    // A dataLength of 0 or below means the answer announced no templates, yet it carried binary
    // data.
    if (dataLength <= 0) return kReqInvalidAnswer;
    // A missing buffer is no larger than an empty one.
    if (!card->Extended.data || card->Extended.bufferSize < dataLength) return kBufferTooSmall;
    // Reached only when the buffer is large enough. A binary part whose length differs from
    // dataLength is refused before anything is copied.
    if (length != static_cast<uint32_t>(dataLength)) return kReqInvalidAnswer;
    std::memcpy(card->Extended.data, data, length);
    return 0;
}
