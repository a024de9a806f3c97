// How the socket engine calls back into an engine socket. Each call carries the id and the
// context stored in the socket's completion key.
#pragma once

#include <cstdint>

class CIocpSocketHandler {
public:
    virtual ~CIocpSocketHandler() = default;
    // A receive completed: ok 1 normally, 0 when it failed; data points into the context's buffer.
    virtual int32_t OnRecv(uint32_t id, uint32_t context, char* data, uint32_t length, int32_t ok) = 0;
    // A polling thread's turn with a scratch buffer: 0 when it did some work, anything else when idle.
    virtual int32_t OnPoll(uint32_t id, uint32_t context, char* buffer, uint32_t size) = 0;
    // The peer closed the connection (a receive or send completed with 0 bytes).
    virtual int32_t OnClose(uint32_t id, uint32_t context) = 0;
    // A posted send left completely (ok 1) or failed (ok 0).
    virtual int32_t OnSent(uint32_t id, uint32_t context, uint32_t userValue, int32_t ok) = 0;
};
