// A TCP connection to an RTSP server, made with plain sockets: the connection the session hands
// to GStreamer's RTSP library. Its own connect would go through GIO's socket client, whose first
// use loads GIO's proxy modules and their libraries, at tens of milliseconds of CPU per process
// for a connection that never goes through a proxy.
#pragma once

#include <cstdint>
#include <string>

namespace Tornil::Flumetsvr {

struct TcpConnection {
    int fd = -1;          // connected, non-blocking, close-on-exec; -1 on failure
    std::string address;  // the peer's numeric address
};

// Tries each address of `host` in turn within `timeoutMs` in all. A readable `wakeFd` (-1: none)
// gives up at once.
TcpConnection ConnectTcp(const char* host, uint16_t port, uint32_t timeoutMs, int wakeFd);

}  // namespace Tornil::Flumetsvr
