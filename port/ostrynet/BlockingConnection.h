// One TCP connection to a device, used by one caller at a time: sends a request's packets and
// waits, up to a deadline, for the answer that carries the same request id. Packets of other
// messages (notifications, late answers) are read and dropped.
#pragma once

#include "TnipCodec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ostrynet {

struct Answer {
    std::string json;
    std::vector<uint8_t> binary;
};

class BlockingConnection {
public:
    BlockingConnection() = default;
    ~BlockingConnection();
    BlockingConnection(const BlockingConnection&) = delete;
    BlockingConnection& operator=(const BlockingConnection&) = delete;

    // 0, or ONET_ERROR_CONNECT_FAILED / ONET_ERROR_INVALID_PARAM.
    uint32_t Connect(const std::string& address, uint16_t port, int32_t timeoutMs);
    // 0, or ONET_ERROR_CONNECTION_LOST.
    uint32_t Send(const std::vector<uint8_t>& bytes);
    // 0 with the answer, ONET_ERROR_TIMEOUT, or ONET_ERROR_CONNECTION_LOST.
    uint32_t Receive(uint32_t requestId, int32_t timeoutMs, Answer& answer);
    // The address this end of the connection has, as dotted text.
    std::string LocalAddress() const;
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

private:
    // Reads exactly count bytes before the deadline (CLOCK_MONOTONIC ms).
    uint32_t ReadExactly(uint8_t* into, size_t count, int64_t deadline);

    int m_fd = -1;
};

int64_t NowMs();

}  // namespace ostrynet
