// A minimal device peer for benchmarks: accepts every login and answers every request at once
// with a fixed answer. One thread serves every connection through epoll, so it holds thousands
// of sessions; run in a child process it keeps its own descriptors, memory and CPU out of the
// figures of the process under measurement. It exists to show the SDK's own cost where the
// emulator would be the bottleneck; it is not the emulator and checks nothing.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

class MinimalPeer {
public:
    enum class Where { Thread, ChildProcess };
    explicit MinimalPeer(Where where = Where::Thread);
    ~MinimalPeer();
    MinimalPeer(const MinimalPeer&) = delete;
    MinimalPeer& operator=(const MinimalPeer&) = delete;

    uint16_t Port() const { return m_port; }
    // Keep-alive requests answered so far (also from a child process).
    uint64_t KeepAlives() const { return m_counters->keepAlives.load(); }
    uint64_t Requests() const { return m_counters->requests.load(); }

private:
    struct Counters {
        std::atomic<uint64_t> keepAlives{0};
        std::atomic<uint64_t> requests{0};
    };
    void Serve();

    int m_listener = -1;
    int m_stopFd = -1;  // eventfd in thread mode; the read end of a pipe in the child
    int m_stopWrite = -1;
    uint16_t m_port = 0;
    Counters* m_counters = nullptr;  // shared with the child process
    pid_t m_child = -1;
    std::thread m_thread;
};

// The bytes of one TNIP packet as the peer and the blocking clients send them.
std::string MakeTnipPacket(uint32_t session, uint32_t requestId, const std::string& body);
