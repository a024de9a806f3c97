// What the socket engine's tests share: an injected clock, a recording owner and plain
// blocking loopback sockets as peers.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ByteBuffer.h"
#include "Net/IocpEngine.h"
#include "Net/IocpTcpSink.h"

namespace nettest {

// The engine's clock in tests: moved by hand, so 60 s rules run in no time.
inline std::atomic<uint32_t> g_now{1000000};
inline uint32_t FakeNow() { return g_now.load(); }
inline void Advance(uint32_t ms) { g_now += ms; }

// Starts the engine with a given thread count and the fake clock for one test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        CIocpEngine::SetTickSource(&FakeNow);
        ASSERT_EQ(CIocpEngine::Start(1), 1);
    }
    void TearDown() override {
        CIocpEngine::Stop();
        CIocpEngine::SetTickSource(nullptr);
    }
};

inline CByteBufferRef Bytes(const std::string& text) {
    return CByteBuffer::CreateCopy(static_cast<int32_t>(text.size()), text.data());
}

// Records every event of the engine's owner interface and lets a test wait for a condition.
class Recorder : public CIocpTcpSink {
public:
    struct Sent {
        uint32_t userValue;
        int32_t ok;
        bool operator==(const Sent&) const = default;
    };

    // Decides OnData's answer; the default takes everything.
    std::function<int32_t(uint32_t id, uint32_t context)> accept;

    int32_t OnData(uint32_t id, uint32_t context, const char* data, uint32_t length) override {
        if (accept && accept(id, context) < 0) {
            std::lock_guard<std::mutex> guard(lock);
            ++refusals;
            changed.notify_all();
            return -1;
        }
        std::lock_guard<std::mutex> guard(lock);
        data_[context].append(data, length);
        all.append(data, length);
        changed.notify_all();
        return static_cast<int32_t>(length);
    }
    int32_t OnPoll(uint32_t, uint32_t, char*, uint32_t) override { return 1; }
    int32_t OnSent(uint32_t, uint32_t, uint32_t userValue, int32_t ok) override {
        std::lock_guard<std::mutex> guard(lock);
        sent.push_back({userValue, ok});
        changed.notify_all();
        return 1;
    }
    int32_t OnSessionAccept(uint32_t listenerId, uint32_t sessionId, const char*, uint16_t) override {
        std::lock_guard<std::mutex> guard(lock);
        accepted.push_back({listenerId, sessionId});
        changed.notify_all();
        return refuseSessions ? 1 : 0;
    }
    int32_t OnSessionClosed(uint32_t, uint32_t sessionId) override {
        std::lock_guard<std::mutex> guard(lock);
        closed.push_back(sessionId);
        changed.notify_all();
        return 1;
    }
    int32_t OnDisconnect(uint32_t, uint32_t) override {
        std::lock_guard<std::mutex> guard(lock);
        ++disconnects;
        changed.notify_all();
        return 1;
    }
    int32_t OnReconnect(uint32_t, uint32_t) override {
        std::lock_guard<std::mutex> guard(lock);
        ++reconnects;
        changed.notify_all();
        return 1;
    }

    // True when `predicate` (run under the lock) became true within the time.
    bool WaitFor(const std::function<bool()>& predicate, int ms = 5000) {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::milliseconds(ms), predicate);
    }
    void Notify() {
        std::lock_guard<std::mutex> guard(lock);
        changed.notify_all();
    }

    std::mutex lock;
    std::condition_variable changed;
    std::map<uint32_t, std::string> data_;  // by context (session id for a listener)
    std::string all;
    std::vector<Sent> sent;
    std::vector<std::pair<uint32_t, uint32_t>> accepted;
    std::vector<uint32_t> closed;
    int refusals = 0;
    int disconnects = 0;
    int reconnects = 0;
    bool refuseSessions = false;
};

// For states no event announces (a session entered in the listener's map after the owner was
// asked): checks every millisecond, for at most 5 s.
inline bool WaitUntil(const std::function<bool()>& predicate) {
    for (int i = 0; i < 5000; ++i) {
        if (predicate()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return predicate();
}

// A plain blocking listener on 127.0.0.1 with a port of the system's choosing.
class PlainListener {
public:
    explicit PlainListener(int backlog = 16) {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        if (backlog >= 0) {
            EXPECT_EQ(listen(fd, backlog), 0);
        }
    }
    ~PlainListener() {
        if (fd >= 0) close(fd);
    }
    // An accepted blocking socket, or -1 when none came within the time.
    int Accept(int ms = 5000) {
        pollfd entry{fd, POLLIN, 0};
        if (poll(&entry, 1, ms) <= 0) return -1;
        return accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    }
    void Close() {
        close(fd);
        fd = -1;
    }
    int fd = -1;
    uint16_t port = 0;
};

// A plain blocking client socket connected to 127.0.0.1:port.
inline int ConnectPlain(uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return fd;
}

// Reads exactly `length` bytes (or fewer when the stream ends or nothing comes for 5 s).
inline std::string ReadExactly(int fd, size_t length) {
    std::string out;
    char chunk[65536];
    while (out.size() < length) {
        pollfd entry{fd, POLLIN, 0};
        if (poll(&entry, 1, 5000) <= 0) break;
        const ssize_t n = recv(fd, chunk, std::min(sizeof chunk, length - out.size()), 0);
        if (n <= 0) break;
        out.append(chunk, static_cast<size_t>(n));
    }
    return out;
}

inline void WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
}

inline void ResetAndClose(int fd) {
    linger option{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &option, sizeof option);
    close(fd);
}

inline std::string Pattern(size_t length, uint32_t seed) {
    std::string out(length, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < length; ++i) {
        x = x * 1103515245u + 12345u;
        out[i] = static_cast<char>(x >> 16);
    }
    return out;
}

}  // namespace nettest
