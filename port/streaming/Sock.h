// Socket addresses and sockets of the network framework (IPv4 and IPv6, numeric addresses).
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <string>

namespace Tornil::Wirelace {

class CSockAddrStorage {
public:
    CSockAddrStorage() = default;
    // A numeric address text ("0.0.0.0", "127.0.0.1", "::1") and a port; Valid() is false when
    // the text is no such address.
    CSockAddrStorage(const char* address, uint16_t port);

    bool Valid() const { return m_length != 0; }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&m_storage); }
    socklen_t Length() const { return m_length; }
    int32_t Family() const { return m_storage.ss_family; }

private:
    sockaddr_storage m_storage{};
    socklen_t m_length = 0;
};

class CSock {
public:
    CSock() = default;
    virtual ~CSock();
    CSock(const CSock&) = delete;
    CSock& operator=(const CSock&) = delete;

    int32_t GetHandle() const { return m_fd; }
    // Gives the descriptor up: the socket no longer closes it.
    int32_t Detach();
    void Close();

protected:
    int32_t m_fd = -1;
};

class CSockDgram : public CSock {
public:
    // A UDP socket bound to the address; negative on failure.
    int32_t Open(const CSockAddrStorage& local);
};

}  // namespace Tornil::Wirelace
