// A minimal device-protocol client for tests, written from the wire layout: one blocking
// connection to 127.0.0.1, whole packets, a time-out on every read. It lets a test speak to the
// device emulator before (or without) the SDK's own connection code.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

struct TnipPacket {
    uint32_t session = 0, requestId = 0, index = 0, jsonTotal = 0, binaryTotal = 0;
    std::string body;  // empty when no whole packet came in time
};

class TnipTestClient {
public:
    explicit TnipTestClient(uint16_t port);
    ~TnipTestClient();
    TnipTestClient(const TnipTestClient&) = delete;
    TnipTestClient& operator=(const TnipTestClient&) = delete;

    bool Connected() const { return connected_; }

    // False when not every byte could be written.
    bool SendRaw(const std::string& data);
    // One packet holding the whole JSON text.
    bool Send(const std::string& json, uint32_t session, uint32_t requestId);
    // Up to n bytes; fewer when the peer closes or 5 s pass without data.
    std::string Read(size_t n);
    TnipPacket ReadPacket();
    // Packets until the message (JSON and binary totals) is whole; its JSON text.
    std::string ReadMessage();

private:
    int fd_ = -1;
    bool connected_ = false;
};

}  // namespace testsupport
