/*
 * Builds the "mediaFileFind.findFile" condition and records how the device answered. EncodeParams
 * sends channel, time span, file types and flags. DecodeResult returns 0 both for a started search
 * and for a span holding nothing, and sets m_state so the caller can tell the two apart.
 */
#include "mediaFileFind/ReqMediaFileFindFindFile.h"

#include "JsonRead.h"
#include "vocab/ProtocolConverters.h"

namespace {

// Only event types 1 to 4 have a word. Any other non-zero type still sends "Flags":"Event", but
// with no "Events" list.
const char* EventWord(int32_t type) {
    switch (type) {
    case 1: return "AlarmLocal";
    case 2: return "VideoMotion";
    case 3: return "VideoLoss";
    case 4: return "VideoBlind";
    default: return nullptr;
    }
}

// The device names its error in "error"."code"; some answers carry it at the top level.
uint32_t ErrorCode(const Json::Value& root) {
    const Json::Value& nested = JsonMember(JsonMember(root, "error"), "code");
    return nested.isNull() ? JsonReadUInt32(JsonMember(root, "code")) : JsonReadUInt32(nested);
}

}  // namespace

int32_t CReqMediaFileFindFindFile::EncodeParams(Json::Value& root) {
    Json::Value& condition = root["params"]["condition"];
    condition["Channel"] = Json::Value(Json::Int(m_condition.channel));
    condition["StartTime"] = TimeToString(&m_condition.startTime);
    condition["EndTime"] = TimeToString(&m_condition.endTime);
    Json::Value types(Json::arrayValue);
    // Pictures ask for "jpg" alone, while recordings ask for both "tnv" and "mp4", the two types
    // FillRecordFileInfo accepts.
    if (m_condition.picture) {
        types.append("jpg");
    } else {
        types.append("tnv");
        types.append("mp4");
    }
    condition["Types"] = types;
    // Picture searches ignore eventType: with picture set, "*" is sent even when eventType is 2.
    if (m_condition.picture || m_condition.eventType == 0) {
        condition["Flags"] = "*";
        return 1;
    }
    condition["Flags"] = "Event";
    if (const char* word = EventWord(m_condition.eventType)) {
        Json::Value events(Json::arrayValue);
        events.append(word);
        condition["Events"] = events;
    }
    return 1;
}

int32_t CReqMediaFileFindFindFile::DecodeResult(const Json::Value& root) {
    if (JsonReadBool(JsonMember(root, "result"))) {
        m_state = kAccepted;
        return 0;
    }
    // A false result carrying error kMediaFileFindNothing is not a failure; it yields
    // kNothingFound and 0. Any other error returns the failure code and leaves m_state as it was.
    if (ErrorCode(root) == kMediaFileFindNothing) {
        m_state = kNothingFound;
        return 0;
    }
    return kReqOwnDecoderFailure;
}
