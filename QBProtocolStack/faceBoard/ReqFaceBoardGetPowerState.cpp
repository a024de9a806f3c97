/*
 * Turns the face board's power answer into two lists of fixed-size records, one for power supplies
 * and one for batteries. State words become 1-based numbers through WordNumber, and a word that
 * matches none becomes 0. Both lists are emptied before anything is checked, so a failed or
 * partial answer never mixes with an earlier one.
 */
#include "faceBoard/ReqFaceBoardGetPowerState.h"

#include <strings.h>

#include "JsonRead.h"
#include "JsonString.h"

namespace {

// The word read as the device's text of at most 31 bytes, looked up without regard to case.
int32_t WordNumber(const Json::Value& value, const char* const* words, int32_t count) {
    // Returns the matching position plus one: "normal" against kCurrentStates matches "Normal" and
    // gives 2, while "OverCurrent" without its trailing blank gives 0.
    char text[32];
    GetJsonString(value, text, sizeof text, true);
    for (int32_t i = 0; i < count; ++i)
        if (strcasecmp(text, words[i]) == 0) return i + 1;
    return 0;
}

// The device sends the over-current word with one trailing blank; the word without it is unknown.
const char* const kCurrentStates[] = {"OverCurrent ", "Normal", "UnderCurrent"};
const char* const kBatteryExist[] = {"Exist", "Missing"};
const char* const kBatteryStates[] = {"Normal", "Low"};

}  // namespace

int32_t CReqFaceBoardGetPowerState::DecodeResult(const Json::Value& root) {
    m_powers.clear();
    m_batteries.clear();
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& state = JsonMember(JsonMember(root, "params"), "state");
    // A "state" that is not an object is a success with both lists empty.
    if (!state.isObject()) return 0;
    const Json::Value& powers = JsonMember(state, "Power");
    if (powers.isArray()) {
        for (const Json::Value& p : powers) {
            PowerItem item{sizeof(PowerItem), 0, 0};
            // Unlike the words read below, the switch is compared with its case: only exactly "On"
            // counts, so "on" reads as off.
            item.bSwitchOn = JsonReadString(JsonMember(p, "Switch")) == "On" ? 1 : 0;
            item.nCurrentState = WordNumber(JsonMember(p, "CurrentState"), kCurrentStates, 3);
            m_powers.push_back(item);
        }
    }
    const Json::Value& batteries = JsonMember(state, "Battery");
    // A missing "Battery" array ends the decode as a success and keeps the supplies already read.
    if (!batteries.isArray()) return 0;
    for (const Json::Value& b : batteries) {
        BatteryItem item{sizeof(BatteryItem), 0, 0, 0, 0};
        item.nPercent = JsonReadInt32(JsonMember(b, "Percent"));
        item.bCharging = JsonReadBool(JsonMember(b, "Charging")) ? 1 : 0;
        item.nExist = WordNumber(JsonMember(b, "BatExist"), kBatteryExist, 2);
        item.nState = WordNumber(JsonMember(b, "State"), kBatteryStates, 2);
        m_batteries.push_back(item);
    }
    return 0;
}
