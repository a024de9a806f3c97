/*
 * Decodes the event manager's capability answer into one record. A fixed table of JSON keys paired
 * with member pointers lets one loop map each boolean key onto its 32-bit word, so a new
 * capability needs only a row here and a member in the record.
 */
#include "eventManager/ReqEventManagerGetCaps.h"

#include "JsonRead.h"

CReqEventManagerGetCaps::CReqEventManagerGetCaps() : CReqBase("eventManager.getCaps") {
    // The member initializer has already zeroed the record, so the size has to be set here, after
    // that zeroing.
    m_caps.dwSize = sizeof(m_caps);
}

int32_t CReqEventManagerGetCaps::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    struct Member {
        const char* key;
        uint32_t EventManagerCaps::*word;
    };
    static constexpr Member kMembers[] = {
        {"AlarmOutEnable", &EventManagerCaps::alarmOutEnable},
        {"BeepEnable", &EventManagerCaps::beepEnable},
        {"MMSEnable", &EventManagerCaps::mmsEnable},
        {"SupportAlarmBell", &EventManagerCaps::supportAlarmBell},
        {"SupportAccessControl", &EventManagerCaps::supportAccessControl},
        {"SupportAlarmServer", &EventManagerCaps::supportAlarmServer},
    };
    const Json::Value& caps = JsonMember(JsonMember(root, "params"), "caps");
    for (const Member& member : kMembers) {
        const Json::Value& value = JsonMember(caps, member.key);
        // A missing key leaves its word as it stood, which after an earlier decode on this object
        // is that decode's value; a true reading becomes 1, anything else 0.
        if (!value.isNull()) m_caps.*member.word = JsonReadBool(value) ? 1 : 0;
    }
    return 0;
}
