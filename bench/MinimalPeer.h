// A minimal device peer for benchmarks: accepts every login and answers every request at once
// with a fixed answer, one thread per connection. It exists to show the SDK's own cost where
// the emulator would be the bottleneck; it is not the emulator and checks nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

class MinimalPeer {
public:
    MinimalPeer();
    ~MinimalPeer();
    uint16_t Port() const { return m_port; }

private:
    void Accept();
    static void Serve(int socket);

    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptor;
    std::vector<std::thread> m_connections;
};
