// What the socket benchmarks share: a loopback connect, an SDK login to a loopback peer, and
// the blocking-socket client that anchors the SDK's round trips.
#pragma once

#include <cstdint>
#include <string>

#include "quenbry/quenbry.h"

// A blocking TCP connection to 127.0.0.1:port with Nagle off; -1 when it cannot be made.
int ConnectLoopback(uint16_t port);

QB_HANDLE LoginTo(uint16_t port);

// One blocking TCP connection to a peer that sends the same request bytes as the SDK and reads
// the whole answer: header, then the body length the header gives.
class BlockingClient {
public:
    explicit BlockingClient(uint16_t port);
    ~BlockingClient();
    BlockingClient(const BlockingClient&) = delete;
    BlockingClient& operator=(const BlockingClient&) = delete;
    bool RoundTrip(const std::string& request);

private:
    int m_fd = -1;
    std::string m_answer;
};

// The bytes the SDK sends for "magicBox.getDeviceType" with this request id, as one packet.
std::string DeviceTypeRequestBytes(uint32_t requestId);
