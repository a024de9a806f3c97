// The records of an event subscription: the list of event codes, the host's subscription
// parameters, the detach block the alarm module fills from its subscription, and the event
// manager's capabilities. None holds a pointer, so each keeps its documented 32-bit size.
#pragma once

#include <cstddef>
#include <cstdint>

struct EventCodeList {
    uint32_t dwSize;  // 1028
    // The codes joined by "&&" ("AlarmLocal&&VideoMotion"), or "All".
    char codes[1024];
};

// The host's record of a subscription.
struct EventSubscribeParam {
    uint32_t dwSize;  // 1040
    EventCodeList codeList;
    uint32_t proc;    // echoed by the device; sent only when not 0
    uint32_t object;  // sent together with proc
};

// What "eventManager.attach" sends: the host's record behind its dwSize.
struct EventAttachParam {
    EventCodeList codeList;
    uint32_t proc;
    uint32_t object;
};

struct EventDetachParam {
    EventCodeList codeList;  // the subscription's list
    uint32_t sid;
    uint32_t proc;
    uint32_t paramsObject;  // kept with the subscription, not sent on detach
    uint32_t objectId;      // the event-manager instance
    uint32_t requestId;     // the envelope's request id replaces it
};

// dwSize and sixteen words; "eventManager.getCaps" fills six of them with 1 or 0.
struct EventManagerCaps {
    uint32_t dwSize;  // 68
    uint32_t reserved1;
    uint32_t reserved2;
    uint32_t alarmOutEnable;
    uint32_t reserved4;
    uint32_t reserved5;
    uint32_t reserved6;
    uint32_t beepEnable;
    uint32_t reserved8;
    uint32_t reserved9;
    uint32_t reserved10;
    uint32_t mmsEnable;
    uint32_t supportAlarmBell;
    uint32_t supportAccessControl;
    uint32_t supportAlarmServer;
    uint32_t reserved15;
    uint32_t reserved16;
};

static_assert(sizeof(EventCodeList) == 1028);
static_assert(sizeof(EventSubscribeParam) == 1040);
static_assert(offsetof(EventSubscribeParam, proc) == 1032);
static_assert(sizeof(EventAttachParam) == 1036);
static_assert(sizeof(EventDetachParam) == 1048);
static_assert(offsetof(EventDetachParam, requestId) == 1044);
static_assert(sizeof(EventManagerCaps) == 68);
static_assert(offsetof(EventManagerCaps, alarmOutEnable) == 12);
static_assert(offsetof(EventManagerCaps, beepEnable) == 28);
static_assert(offsetof(EventManagerCaps, mmsEnable) == 44);
static_assert(offsetof(EventManagerCaps, supportAlarmServer) == 56);
