/*
 * Decodes the protocol capabilities answer into one PtzProtocolCaps record. A table pairs each
 * JSON member of "caps" with a record field and says whether that member is a flag or a number.
 * DecodeResult walks the table once, then reads the name and the list of auxiliary names, which
 * the table cannot express.
 */
#include "ptz/ReqPtzGetCurrentProtocolCaps.h"

#include "JsonRead.h"
#include "JsonString.h"

namespace {

using C = PtzProtocolCaps;

// One table row: the JSON member, the int32 field it fills through a pointer to member, and
// whether it is read as a boolean (stored as 1 or 0) or as a signed integer.
struct CapsField {
    const char* member;
    int32_t C::*field;
    bool flag;
};

// The members are the device's spelling, "Tile" for tilt included.
constexpr CapsField kFields[] = {
    {"Pan", &C::bPan, true},
    {"Tile", &C::bTilt, true},
    {"Zoom", &C::bZoom, true},
    {"Focus", &C::bFocus, true},
    {"Iris", &C::bIris, true},
    {"CamAddrMin", &C::nCamAddrMin, false},
    {"CamAddrMax", &C::nCamAddrMax, false},
    {"MonAddrMin", &C::nMonAddrMin, false},
    {"MonAddrMax", &C::nMonAddrMax, false},
    {"Preset", &C::bPreset, true},
    {"PresetMin", &C::nPresetMin, false},
    {"PresetMax", &C::nPresetMax, false},
    {"RemovePreset", &C::bRemovePreset, true},
    {"Tour", &C::bTour, true},
    {"TourMin", &C::nTourMin, false},
    {"TourMax", &C::nTourMax, false},
    {"RemoveTour", &C::bRemoveTour, true},
    {"Pattern", &C::bPattern, true},
    {"PatternMin", &C::nPatternMin, false},
    {"PatternMax", &C::nPatternMax, false},
    {"TileSpeedMin", &C::nTiltSpeedMin, false},
    {"TileSpeedMax", &C::nTiltSpeedMax, false},
    {"PanSpeedMin", &C::nPanSpeedMin, false},
    {"PanSpeedMax", &C::nPanSpeedMax, false},
    {"AutoPan", &C::bAutoPan, true},
    {"AutoScan", &C::bAutoScan, true},
    {"Aux", &C::bAux, true},
    {"AuxMin", &C::nAuxMin, false},
    {"AuxMax", &C::nAuxMax, false},
    {"Interval", &C::nInterval, false},
    {"Type", &C::nType, false},
    {"Alarm", &C::bAlarm, true},
    {"AlarmLen", &C::nAlarmLen, false},
    {"Light", &C::bLight, true},
    {"Wiper", &C::bWiper, true},
    {"Flip", &C::bFlip, true},
    {"Menu", &C::bMenu, true},
    {"MoveRelatively", &C::bMoveRelatively, true},
    {"MoveAbsolutely", &C::bMoveAbsolutely, true},
    {"SetLimit", &C::bSetLimit, true},
    {"Reset", &C::bReset, true},
    {"GetStatus", &C::bGetStatus, true},
};

}  // namespace

int32_t CReqPtzGetCurrentProtocolCaps::DecodeResult(const Json::Value& root) {
    m_answer = JsonReadBool(JsonMember(root, "result"));
    if (!m_answer) return kReqInvalidAnswer;
    // The reset also wipes dwSize, which is why the size is stamped again right after it.
    m_caps = PtzProtocolCaps{};
    m_caps.dwSize = sizeof(PtzProtocolCaps);
    const Json::Value& caps = JsonMember(JsonMember(root, "params"), "caps");
    // A missing or non-object "caps" leaves the zeroed, size-stamped record and still counts as
    // success.
    if (!caps.isObject()) return 0;
    for (const CapsField& f : kFields) {
        const Json::Value& value = JsonMember(caps, f.member);
        m_caps.*f.field = f.flag ? (JsonReadBool(value) ? 1 : 0) : JsonReadInt32(value);
    }
    GetJsonString(JsonMember(caps, "Name"), m_caps.szName, sizeof m_caps.szName, true);
    const Json::Value& auxs = JsonMember(caps, "Auxs");
    // The count is the member's size when "Auxs" is an array or an object. An object therefore
    // reports a count but fills no names: {"a":1,"b":2} gives nAuxCount 2 with every szAuxs entry
    // empty.
    const uint32_t count = auxs.isArray() || auxs.isObject() ? auxs.size() : 0;
    m_caps.nAuxCount = static_cast<int32_t>(count);
    if (auxs.isArray()) {
        // At most 256 names are read even when nAuxCount is larger: 300 elements give nAuxCount
        // 300 and 256 names.
        for (uint32_t i = 0; i < count && i < 256; ++i)
            GetJsonString(auxs[i], m_caps.szAuxs[i], sizeof m_caps.szAuxs[i], true);
    }
    return 0;
}
