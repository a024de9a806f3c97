// The parameters of one device connection made by CreateTcpConnection.
#pragma once

#include <cstdint>

struct TcpConnectParam {
    char address[128] = {};
    int32_t port = 0;
    uint32_t reserved1[2] = {};  // filled by the media modules; not read here
    int32_t recvBufferSize = 0;  // bytes of the reassembly buffer
    int32_t connectTimeout = 0;  // milliseconds per attempt
    int32_t connectAttempts = 0;
    int32_t mode = 0;            // only 0, plain TCP
    uint32_t reserved2[2] = {};
    uint32_t connectionId = 0;   // handed to the engine objects
    void* callbackUserValue = nullptr;  // a data connection's record (its second word the device)
};
