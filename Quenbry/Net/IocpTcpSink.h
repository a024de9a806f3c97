// What the owner of a TCP connection or listener implements: received data, polls, sent
// buffers, accepted and closed sessions, and the connection going down and up again.
#pragma once

#include <cstdint>

class CIocpTcpSink {
public:
    virtual ~CIocpTcpSink() = default;
    // Received bytes, valid only during the call. A negative answer means "no room now": the
    // same bytes are offered again later and nothing more is received until they are taken.
    virtual int32_t OnData(uint32_t id, uint32_t context, const char* data, uint32_t length) = 0;
    // Time on a polling thread: 0 when something was processed, anything else when idle.
    virtual int32_t OnPoll(uint32_t id, uint32_t context, char* buffer, uint32_t size) = 0;
    // A send of the owner left the queue: ok 1 when all its bytes were sent, 0 when it failed.
    virtual int32_t OnSent(uint32_t id, uint32_t context, uint32_t userValue, int32_t ok) = 0;
    // A listener asks whether to take an incoming session: 0 accepts.
    virtual int32_t OnSessionAccept(uint32_t listenerId, uint32_t sessionId, const char* address, uint16_t port) = 0;
    virtual int32_t OnSessionClosed(uint32_t listenerId, uint32_t sessionId) = 0;
    virtual int32_t OnDisconnect(uint32_t id, uint32_t context) = 0;
    virtual int32_t OnReconnect(uint32_t id, uint32_t context) = 0;
};
