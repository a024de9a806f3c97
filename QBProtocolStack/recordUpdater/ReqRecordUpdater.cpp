/*
 * Turns an operation code and the host's record into the body of one RecordUpdater method, and
 * reads the inserted record number back. SetParams stores the code and its method name;
 * EncodeParams and DecodeResult both branch on that code. EncodeParams casts the untyped record
 * pointer by record type: insert writes the whole record, update writes recno and the record for
 * types 1 to 4, remove writes the number the pointer points at, and clear sends no params.
 * FingerprintAttachment picks the fingerprint bytes that travel as binary data with an Ex
 * operation.
 */
#include "recordUpdater/ReqRecordUpdater.h"

#include "JsonRead.h"
#include "records/RecordCodecs.h"

namespace {

// Unknown codes give null, which SetParams stores as an empty name and GetMethodName turns back
// into null.
const char* MethodOf(int32_t code) {
    switch (code) {
    case RECORD_OPERATION_INSERT: return "RecordUpdater.insert";
    case RECORD_OPERATION_UPDATE: return "RecordUpdater.update";
    case RECORD_OPERATION_REMOVE: return "RecordUpdater.remove";
    case RECORD_OPERATION_CLEAR: return "RecordUpdater.clear";
    case RECORD_OPERATION_INSERT_EX: return "RecordUpdater.insertEx";
    case RECORD_OPERATION_UPDATE_EX: return "RecordUpdater.updateEx";
    default: return nullptr;
    }
}

// The Ex forms build the same JSON body here as their plain forms; only the method name differs.
bool IsInsert(int32_t code) { return code == RECORD_OPERATION_INSERT || code == RECORD_OPERATION_INSERT_EX; }
bool IsUpdate(int32_t code) { return code == RECORD_OPERATION_UPDATE || code == RECORD_OPERATION_UPDATE_EX; }

}  // namespace

void CReqRecordUpdater::SetParams(const CReqEnvelope& envelope, const RecordOperationParam& operation, int32_t code) {
    SetEnvelope(envelope);
    m_operation = operation;
    m_code = code;
    const char* method = MethodOf(code);
    m_method = method ? method : "";
}

int32_t CReqRecordUpdater::EncodeParams(Json::Value& root) {
    const void* record = m_operation.Record;
    if (IsInsert(m_code)) {
        if (!record) return 0;
        switch (m_operation.RecordType) {
        case RECORD_TYPE_ACCESS_CONTROL_CARD:
            // false leaves RecNo out of an inserted card, since the device gives the number, while
            // the update branch passes true.
            EncodeAccessControlCardRecord(root["params"]["record"], static_cast<const RecordAccessControlCard*>(record),
                                          false);
            break;
        case RECORD_TYPE_ACCESS_CONTROL_CUSTOM_PASSWORD:
            EncodeAccessControlCustomPasswordRecord(root["params"]["record"],
                                                    static_cast<const RecordAccessControlCustomPassword*>(record));
            break;
        case RECORD_TYPE_ACCESS_CONTROL_CARD_REC:
            EncodeAccessControlCardRecRecord(root["params"]["record"],
                                             static_cast<const RecordAccessControlCardRec*>(record));
            break;
        case RECORD_TYPE_HOLIDAY:
            EncodeHolidayRecord(root["params"]["record"], static_cast<const RecordHoliday*>(record));
            break;
        case RECORD_TYPE_ANNOUNCEMENT:
            EncodeAnnouncementRecord(root["params"]["record"], static_cast<const RecordAnnouncement*>(record));
            break;
        default: break;  // sent without "params"
        }
        return 1;
    }
    if (IsUpdate(m_code)) {
        if (!record) return 0;
        const int32_t type = m_operation.RecordType;
        // Types outside 1 to 4 still return 1, so the update is sent with no params.
        if (type < RECORD_TYPE_ACCESS_CONTROL_CARD || type > RECORD_TYPE_HOLIDAY) return 1;
        // Every record of types 1 to 4 starts with dwSize and RecNo.
        const int32_t recNo = static_cast<const RecordHoliday*>(record)->RecNo;
        root["params"]["recno"] = Json::Value(Json::Int(recNo));
        Json::Value& out = root["params"]["record"];
        if (type == RECORD_TYPE_ACCESS_CONTROL_CARD)
            EncodeAccessControlCardRecord(out, static_cast<const RecordAccessControlCard*>(record), true);
        else if (type == RECORD_TYPE_ACCESS_CONTROL_CUSTOM_PASSWORD)
            EncodeAccessControlCustomPasswordRecord(out, static_cast<const RecordAccessControlCustomPassword*>(record));
        else if (type == RECORD_TYPE_ACCESS_CONTROL_CARD_REC)
            EncodeAccessControlCardRecRecord(out, static_cast<const RecordAccessControlCardRec*>(record));
        else
            EncodeHolidayRecord(out, static_cast<const RecordHoliday*>(record));
        return 1;
    }
    if (m_code == RECORD_OPERATION_REMOVE) {
        if (!record) return 0;
        // For remove, the pointer is the record number itself, read as one int32_t rather than as
        // a record struct.
        root["params"]["recno"] = Json::Value(Json::Int(*static_cast<const int32_t*>(record)));
        return 1;
    }
    // Clear needs no params; any other code, unknown ones included, returns 0 and nothing is sent.
    return m_code == RECORD_OPERATION_CLEAR ? 1 : 0;
}

int32_t CReqRecordUpdater::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    if (IsInsert(m_code)) {
        const Json::Value& recNo = JsonMember(JsonMember(root, "params"), "recno");
        // Only insert answers are searched for recno. When it is missing, the earlier value stays,
        // which is -1 on a fresh request.
        if (!recNo.isNull()) m_insertedRecNo = JsonReadInt32(recNo);
    }
    return 0;
}

// length is reset first so that it reads 0 on every null return. FingerprintExtended picks the
// buffer, and FingerprintDataLength gives Length times Count, e.g. 810 and 3 give 2430 bytes; a
// product of zero or below means no attachment.
const uint8_t* CReqRecordUpdater::FingerprintAttachment(const RecordAccessControlCard& card, uint32_t& length) {
    length = 0;
    const void* data = card.FingerprintExtended ? card.Extended.data : card.Fingerprint.data;
    const int32_t bytes = card.FingerprintExtended ? FingerprintDataLength(card.Extended.Length, card.Extended.Count)
                                                   : FingerprintDataLength(card.Fingerprint.Length, card.Fingerprint.Count);
    if (!data || bytes <= 0) return nullptr;
    length = static_cast<uint32_t>(bytes);
    return static_cast<const uint8_t*>(data);
}
