// One send waiting behind the one in flight.
#pragma once

#include <cstdint>

#include "ByteBuffer.h"

struct CIocpSendItem {
    uint32_t userValue = 0;
    int32_t socket = -1;  // the socket it was queued for
    CByteBufferRef buffer;
};

// The user value of keep-alive messages: they jump the queue and are not reported as sent.
constexpr uint32_t kKeepAliveUserValue = 0xFFFFFFFFu;
