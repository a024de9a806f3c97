// The three identifiers a caller gives a request before it is sent.
#pragma once

#include <cstdint>

struct CReqEnvelope {
    uint32_t sessionId;  // the device session's id
    uint32_t requestId;  // a fresh id from CManager::NextRequestId; answers are matched by it
    uint32_t objectId;   // a service instance from an earlier factory request; 0 for none
};

static_assert(sizeof(CReqEnvelope) == 12);
