/*
 * Encodes and decodes the alarm host state queries declared alongside, sharing a few list readers.
 * Each class keeps the caller's record from SetParams, encodes its condition into "params", and on
 * decode writes the answer back into that same record, which GetResult then returns. Channel and
 * extension lists go through caller-owned pointers, bounded by the capacities in the record, while
 * subsystem, fault and defence states land in members of the record itself. Limited bounds every
 * read, so a long device list never passes a capacity or limit. The records are members that
 * persist between decodes, so a field an answer leaves out keeps its earlier value.
 */
#include "alarm/ReqAlarmStates.h"

#include <algorithm>
#include <cstring>

#include "JsonRead.h"
#include "JsonString.h"
#include "alarm/AlarmWords.h"
#include "core/ReqWordTable.h"

namespace {

// Gives how many list elements a reader may touch: 0 for a non-array or a limit of zero or less,
// else the smaller of size and limit. E.g. 10 elements with limit 8 gives 8, and a negative
// capacity gives 0 instead of wrapping in the unsigned result.
uint32_t Limited(const Json::Value& list, int64_t limit) {
    if (!list.isArray() || limit <= 0) return 0;
    return static_cast<uint32_t>(std::min<int64_t>(list.size(), limit));
}

// The word of a list element (at most size - 1 bytes, converted), as the tables compare it.
template <size_t N>
int32_t WordIndexNoCase(const Json::Value& element, const char* const (&table)[N], int32_t size) {
    // Zero-filled so the lookup sees an empty word when the element is no text; the size passed in
    // (32 or 64 at the call sites) stays within this 64-byte buffer.
    char word[64] = {};
    GetJsonString(element, word, size, true);
    return StringToEnumIndexNoCase(word, table);
}

void ReadStates(const Json::Value& list, int32_t capacity, int32_t& count, int32_t* states) {
    if (!list.isArray()) return;
    // The count is the device's full list length and is set before the null check, so a caller
    // with no buffer still learns how many states exist; only the first capacity of them are
    // written.
    count = static_cast<int32_t>(list.size());
    if (!states) return;
    const uint32_t n = Limited(list, capacity);
    for (uint32_t i = 0; i < n; ++i) states[i] = JsonReadBool(JsonElement(list, i)) ? 1 : 0;
}

// Extension lists may hold nulls: each null is dropped from the count and the remaining states are
// packed densely, with indexes giving each state's position in the device list. E.g. [true, null,
// false] with capacity 1 gives count 2, states[0] = 1 and indexes[0] = 0; the false at position 2
// is counted but not stored.
void ReadIndexedStates(const Json::Value& list, int32_t capacity, int32_t& count, int32_t* states, uint32_t* indexes) {
    if (!list.isArray()) return;
    count = static_cast<int32_t>(list.size());
    int32_t stored = 0;
    for (uint32_t i = 0; i < list.size(); ++i) {
        const Json::Value& element = JsonElement(list, i);
        if (element.isNull()) {
            --count;
            continue;
        }
        // Once the buffers are full, or when they are missing, the loop keeps walking so later
        // nulls still lower the count.
        if (stored >= capacity || !states || !indexes) continue;
        states[stored] = JsonReadBool(element) ? 1 : 0;
        indexes[stored] = i;
        ++stored;
    }
}

}  // namespace

void CReqAlarmGetChannelsState::SetParams(const CReqEnvelope& envelope, const AlarmChannelsState& state) {
    SetEnvelope(envelope);
    m_state = state;
}

int32_t CReqAlarmGetChannelsState::EncodeParams(Json::Value& root) {
    // Returning 0 without touching root refuses the packet; the check also keeps the index among
    // the six words of kAlarmChannelTypeWords that it can reach.
    if (m_state.nType < 0 || m_state.nType > 5) return 0;
    root["params"]["condition"]["Type"] = kAlarmChannelTypeWords[m_state.nType];
    return 1;
}

int32_t CReqAlarmGetChannelsState::DecodeResult(const Json::Value& root) {
    // A false or missing "result" ends the decode with 0 and the caller's buffers untouched.
    if (!JsonReadBool(JsonMember(root, "result"))) return 0;
    const Json::Value& states = JsonMember(JsonMember(root, "params"), "states");
    // Without a states object the answer is a decoder failure; a single missing list inside it is
    // skipped by its reader, so that list's count stays as it was.
    if (states.isNull()) return kReqOwnDecoderFailure;
    AlarmChannelsState& s = m_state;
    ReadStates(JsonMember(states, "In"), s.nInCapacity, s.nInCount, s.pInStates);
    ReadStates(JsonMember(states, "Out"), s.nOutCapacity, s.nOutCount, s.pOutStates);
    ReadStates(JsonMember(states, "Bell"), s.nBellCapacity, s.nBellCount, s.pBellStates);
    ReadIndexedStates(JsonMember(states, "ExIn"), s.nExInCapacity, s.nExInCount, s.pExInStates, s.pExInIndexes);
    ReadIndexedStates(JsonMember(states, "ExOut"), s.nExOutCapacity, s.nExOutCount, s.pExOutStates, s.pExOutIndexes);
    return 0;
}

void CReqAlarmGetExAlarmChannels::SetParams(const CReqEnvelope& envelope, const ExAlarmChannelsQuery& query) {
    SetEnvelope(envelope);
    m_query = query;
}

int32_t CReqAlarmGetExAlarmChannels::EncodeParams(Json::Value& root) {
    root["params"]["inCount"] = 0;
    root["params"]["outCount"] = 0;
    return 1;
}

namespace {

void ReadChannels(const Json::Value& list, int32_t capacity, int32_t& count, ExAlarmChannelEntry* entries) {
    // A null list is read as empty (count 0); anything else that is not a list leaves both count
    // and entries unchanged.
    if (!list.isArray() && !list.isNull()) return;
    count = list.isArray() ? static_cast<int32_t>(list.size()) : 0;
    if (!entries) return;
    const uint32_t n = Limited(list, capacity);
    for (uint32_t i = 0; i < n; ++i) {
        const Json::Value& element = JsonElement(list, i);
        // Entries lie 140 bytes apart, whatever their first word says.
        ExAlarmChannelEntry& entry = entries[i];
        // A null entry is marked with box and channel -1 and the name "NULL"; the zero fill before
        // the copy ends the four letters.
        if (element.isNull()) {
            entry.nAlarmBox = -1;
            entry.nChannel = -1;
            std::memset(entry.szName, 0, sizeof entry.szName);
            std::memcpy(entry.szName, "NULL", 4);
            continue;
        }
        entry.nAlarmBox = JsonReadInt32(JsonMember(element, "ExAlarmBox"));
        entry.nChannel = JsonReadInt32(JsonMember(element, "Channel"));
        GetJsonString(JsonMember(element, "Name"), entry.szName, sizeof entry.szName, true);
    }
}

}  // namespace

int32_t CReqAlarmGetExAlarmChannels::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& params = JsonMember(root, "params");
    const Json::Value& in = JsonMember(params, "in");
    const Json::Value& out = JsonMember(params, "out");
    // Only when both lists are missing is the answer refused; one missing list just reports count
    // 0 for its side.
    if (in.isNull() && out.isNull()) return kReqOwnDecoderFailure;
    ReadChannels(in, m_query.nInCapacity, m_query.nInCount, m_query.pIn);
    ReadChannels(out, m_query.nOutCapacity, m_query.nOutCount, m_query.pOut);
    return 0;
}

int32_t CReqAlarmGetSubSystem::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& states = JsonMember(JsonMember(root, "params"), "State");
    // A missing State list is accepted and gives count 0; a State that is present but not a list
    // is refused.
    if (!states.isNull() && !states.isArray()) return kReqOwnDecoderFailure;
    // At most 8 states are read, each word matched without regard to letter case against
    // kSubSystemStateWords.
    m_list.nCount = static_cast<int32_t>(Limited(states, 8));
    for (int32_t i = 0; i < m_list.nCount; ++i)
        m_list.nStates[i] = WordIndexNoCase(JsonElement(states, static_cast<uint32_t>(i)), kSubSystemStateWords, 32);
    return 0;
}

// The record is value-initialised on the heap, so every fault starts at 0 (nothing came) and then
// keeps its last decoded value across later decodes.
CReqAlarmGetFaultState::CReqAlarmGetFaultState() : CReqBase("alarm.getFaultState"), m_info(new FaultStateInfo{}) {
    m_info->dwSize = sizeof(FaultStateInfo);
}

void CReqAlarmGetFaultState::SetParams(const CReqEnvelope& envelope, int32_t type) {
    SetEnvelope(envelope);
    m_type = type;
}

int32_t CReqAlarmGetFaultState::EncodeParams(Json::Value& root) {
    Json::Value type(Json::arrayValue);
    // The type always goes as a one-element list; outside 0 to 6 that element is null, and the
    // packet is still sent (1).
    type.append(m_type >= 0 && m_type <= 6 ? Json::Value(kFaultTypeWords[m_type]) : Json::Value());
    root["params"]["type"] = type;
    return 1;
}

namespace {

int32_t FaultValue(const Json::Value& value) { return JsonReadBool(value) ? 1 : 2; }

void ReadFaults(const Json::Value& list, uint32_t limit, int32_t& count, int32_t* states) {
    // Lists longer than limit are cut; a missing list sets the count to 0.
    count = static_cast<int32_t>(Limited(list, limit));
    for (int32_t i = 0; i < count; ++i) {
        const Json::Value& element = JsonElement(list, static_cast<uint32_t>(i));
        // A null element keeps the slot's previous value, 0 on the first decode.
        if (!element.isNull()) states[i] = FaultValue(element);
    }
}

}  // namespace

int32_t CReqAlarmGetFaultState::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& faults = JsonMember(JsonMember(root, "params"), "faultState");
    // No faultState at all is still success, leaving every field as it was.
    if (faults.isNull()) return 0;
    FaultStateInfo& info = *m_info;
    const Json::Value& connect = JsonMember(faults, "ConnectFault");
    // ConnectFault is a single value, not a list, and is written only when present.
    if (!connect.isNull()) info.nConnectFault = FaultValue(connect);
    ReadFaults(JsonMember(faults, "BellFault"), 4, info.nBellFaultCount, info.nBellFaults);
    ReadFaults(JsonMember(faults, "KbFault"), 256, info.nKeyboardFaultCount, info.nKeyboardFaults);
    ReadFaults(JsonMember(faults, "KbTamper"), 256, info.nKeyboardTamperCount, info.nKeyboardTampers);
    ReadFaults(JsonMember(faults, "SensorShortOut"), 256, info.nSensorShortOutCount, info.nSensorShortOuts);
    ReadFaults(JsonMember(faults, "SensorTamper"), 256, info.nSensorTamperCount, info.nSensorTampers);
    return 0;
}

void CReqAlarmGetDefenceState::SetParams(const CReqEnvelope& envelope, const DefenceStateQuery& query) {
    SetEnvelope(envelope);
    m_query = query;
}

int32_t CReqAlarmGetDefenceState::EncodeParams(Json::Value& root) {
    // -1 is the only count sent as itself; any other negative count sends no channel member at
    // all, since the loop below then runs zero times.
    if (m_query.nCount == -1) {
        root["params"]["channel"].append(-1);
        return 1;
    }
    // E.g. a count of 300 sends only the first 256 channels.
    const int32_t n = std::min(m_query.nCount, 256);
    for (int32_t i = 0; i < n; ++i) root["params"]["channel"].append(Json::Int(m_query.nChannels[i]));
    return 1;
}

int32_t CReqAlarmGetDefenceState::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& states = JsonMember(JsonMember(root, "params"), "state");
    // Unlike getSubSystem, a missing state list is refused here.
    if (!states.isArray()) return kReqOwnDecoderFailure;
    // At most 256 words are read, matched without regard to letter case against kDefenceStateWords
    // through a 64-byte buffer.
    m_info.nCount = static_cast<int32_t>(Limited(states, 256));
    for (int32_t i = 0; i < m_info.nCount; ++i)
        m_info.nStates[i] = WordIndexNoCase(JsonElement(states, static_cast<uint32_t>(i)), kDefenceStateWords, 64);
    return 0;
}
