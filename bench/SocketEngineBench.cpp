// The socket engine against plain blocking sockets on loopback: round-trip latency of a small
// message and throughput of 64 KB messages.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchClients.h"
#include "ByteBuffer.h"
#include "Net/IocpEngine.h"
#include "Net/IocpTcpConnection.h"
#include "Net/IocpTcpSink.h"
#include "OsWrappers.h"

namespace {

// Bytes per round-trip message; the engine and blocking round trips both send exactly this many
// and wait until the same count has come back.
constexpr size_t kSmall = 200;
// Bytes per throughput message: 64 * 1024 = 65,536. The engine side copies it into a fresh buffer
// for each send, and the blocking side may need several send calls for it.
constexpr size_t kLarge = 64 * 1024;

// Turns off Nagle's algorithm, so a 200-byte send goes out at once instead of being held back
// until earlier data is acknowledged.
void NoDelay(int fd) {
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// A loopback peer on its own thread: echoes what it reads, or only reads.
class Peer {
public:
    // Binding to port 0 lets the kernel pick a free loopback port, and getsockname reads it back
    // into port. listen runs before the thread starts, so a client that connects right after
    // construction is queued even if accept4 has not been reached yet.
    explicit Peer(bool echo) : m_echo(echo) {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        listen(m_listener, 4);
        // The thread serves a single connection: Run accepts once and returns when that connection
        // ends.
        m_thread = std::thread([this] { Run(); });
    }
    // On Linux, shutting down the listener wakes an accept4 that never got a client, so join does
    // not hang. An accepted connection must first be closed by the client, which every benchmark
    // here does because it declares the Peer before its client.
    ~Peer() {
        shutdown(m_listener, SHUT_RDWR);
        close(m_listener);
        m_thread.join();
    }
    // Kernel-chosen loopback port, valid once the constructor returns.
    uint16_t port = 0;

private:
    void Run() {
        // A negative result means the destructor shut the listener down before any client came;
        // the thread then just ends.
        const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        NoDelay(fd);
        // 256 KiB per recv, four times kLarge, so one call can drain a whole 64 KiB message once
        // it has arrived.
        std::vector<char> buffer(256 * 1024);
        for (;;) {
            const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
            if (n <= 0) break;
            // Echo mode returns exactly what was read. MSG_NOSIGNAL turns a write to a closed
            // client into an error return instead of SIGPIPE, and a short or failed send ends the
            // loop.
            if (m_echo && send(fd, buffer.data(), static_cast<size_t>(n), MSG_NOSIGNAL) != n) break;
        }
        close(fd);
    }
    bool m_echo;
    int m_listener = -1;
    std::thread m_thread;
};

// The owner side as the device layer uses it: data arrives on a completion worker, the caller
// waits for it on an event the way a request waits for its answer (looking for it for a short
// while before it sleeps).
class WaitingOwner : public CIocpTcpSink {
public:
    // The event lives as long as the owner. OnData sets it after each arrival so that a waiting
    // WaitReceived wakes up.
    WaitingOwner() { OsCreateEvent(&arrived, 0, 0); }
    ~WaitingOwner() override { OsCloseEvent(&arrived); }
    // Runs on an engine completion worker. The byte count changes under the mutex so the benchmark
    // thread reads a consistent total, and the event is set after the lock is released.
    int32_t OnData(uint32_t, uint32_t, const char*, uint32_t length) override {
        {
            std::lock_guard<std::mutex> guard(lock);
            received += length;
            changed.notify_one();
        }
        OsSetEvent(&arrived);
        return static_cast<int32_t>(length);
    }
    // Waits until the running byte total reaches expected, which callers raise by 200 per
    // iteration: 200, 400, 600 and so on. The count is rechecked after each wait, whatever woke
    // it, so a wake without enough data just waits again.
    void WaitReceived(size_t expected) {
        constexpr int32_t kSpinMicros = 250;  // as the device layer waits for a fast device
        for (;;) {
            {
                std::lock_guard<std::mutex> guard(lock);
                if (received >= expected) return;
            }
            OsWaitEventSpinning(&arrived, 1000, kSpinMicros);
        }
    }
    // Counts completed sends. It notifies only when waitForSent is set, and that notify wakes the
    // throughput run's final wait for sent to reach posted.
    int32_t OnSent(uint32_t, uint32_t, uint32_t, int32_t) override {
        std::lock_guard<std::mutex> guard(lock);
        ++sent;
        if (waitForSent) changed.notify_one();
        return 1;
    }
    int32_t OnPoll(uint32_t, uint32_t, char*, uint32_t) override { return 1; }
    int32_t OnSessionAccept(uint32_t, uint32_t, const char*, uint16_t) override { return 1; }
    int32_t OnSessionClosed(uint32_t, uint32_t) override { return 1; }
    int32_t OnDisconnect(uint32_t, uint32_t) override { return 1; }
    int32_t OnReconnect(uint32_t, uint32_t) override { return 1; }

    // Guards received and sent between the completion workers and the benchmark thread; changed is
    // the condition variable used with it.
    std::mutex lock;
    std::condition_variable changed;
    COsEvent arrived;
    // Total bytes delivered over the connection's life. It is never reset, so callers compare it
    // with a running total rather than a per-iteration count.
    size_t received = 0;
    size_t sent = 0;
    bool waitForSent = false;  // only the throughput run waits for sends
};

// The engine with the benchmark's thread count (0: the processor count).
struct EngineRun {
    // Every benchmark declares this first, so the engine starts before any connection exists and
    // stops after the last one is destroyed.
    explicit EngineRun(int32_t threads) { CIocpEngine::Start(threads); }
    ~EngineRun() { CIocpEngine::Stop(); }
};

void BM_RoundTrip200_Engine(benchmark::State& state) {
    // state.range(0) is the worker count given by Arg: 1, or 0 for the processor count.
    EngineRun engine(static_cast<int32_t>(state.range(0)));
    Peer peer(true);
    WaitingOwner owner;
    {
        CIocpTcpConnection connection(1, 0, &owner);
        if (connection.Connect("127.0.0.1", peer.port, 2000) != 1) {
            state.SkipWithError("connect failed");
            return;
        }
        connection.SetNoDelay(1);
        const std::string message(kSmall, 'm');
        size_t expected = 0;
        for (auto _ : state) {
            // Each iteration copies the message into a new buffer passed to Send. It then blocks
            // until the echo has raised the total by another 200 bytes, so the time covers the
            // copy and the full round trip.
            connection.Send(0, CByteBuffer::CreateCopy(kSmall, message.data()));
            expected += kSmall;
            owner.WaitReceived(expected);
        }
        connection.Close();
    }
}
// Each worker setting is repeated five times. Real time is measured because the work happens on
// engine and peer threads.
BENCHMARK(BM_RoundTrip200_Engine)->Arg(1)->Arg(0)->UseRealTime()->Repetitions(5);

void BM_RoundTrip200_BlockingSockets(benchmark::State& state) {
    Peer peer(true);
    const int fd = ConnectLoopback(peer.port);
    char message[kSmall];
    std::memset(message, 'm', sizeof message);
    char answer[kSmall];
    for (auto _ : state) {
        // One 200-byte send, then reads until all 200 echoed bytes are back, since TCP may deliver
        // them in pieces. A close or an error stops the inner loop early.
        send(fd, message, sizeof message, MSG_NOSIGNAL);
        size_t got = 0;
        while (got < kSmall) {
            const ssize_t n = recv(fd, answer + got, kSmall - got, 0);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
    }
    close(fd);
}
BENCHMARK(BM_RoundTrip200_BlockingSockets)->UseRealTime()->Repetitions(5);

// One engine round trip and one blocking-socket round trip per iteration, each against its own
// echo peer: ratio = engine time / blocking time (goal at most 1.2), at one worker and at the
// processor count.
void BM_RoundTrip200_EngineVsBlocking(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    EngineRun engine(static_cast<int32_t>(state.range(0)));
    // Separate peers, so the engine's echo and the blocking echo never share a connection or a
    // thread.
    Peer enginePeer(true);
    Peer blockingPeer(true);
    WaitingOwner owner;
    CIocpTcpConnection connection(1, 0, &owner);
    if (connection.Connect("127.0.0.1", enginePeer.port, 2000) != 1) {
        state.SkipWithError("connect failed");
        return;
    }
    connection.SetNoDelay(1);
    const int fd = ConnectLoopback(blockingPeer.port);
    const std::string message(kSmall, 'm');
    char answer[kSmall];
    size_t expected = 0;
    Clock::duration engineTime{}, blockingTime{};
    for (auto _ : state) {
        // Both round trips run back to back, with middle marking the switch, so both see the same
        // machine state. The two sums build up across iterations and are averaged after the loop.
        const auto start = Clock::now();
        connection.Send(0, CByteBuffer::CreateCopy(kSmall, message.data()));
        expected += kSmall;
        owner.WaitReceived(expected);
        const auto middle = Clock::now();
        send(fd, message.data(), kSmall, MSG_NOSIGNAL);
        for (size_t got = 0; got < kSmall;) {
            const ssize_t n = recv(fd, answer + got, kSmall - got, 0);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        engineTime += middle - start;
        blockingTime += Clock::now() - middle;
    }
    close(fd);
    connection.Close();
    // Per-iteration means in microseconds. ratio divides the two sums: 30 µs for the engine
    // against 25 µs blocking gives 1.2, exactly goal_max.
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = std::chrono::duration<double, std::micro>(engineTime).count() / n;
    state.counters["blocking_us"] = std::chrono::duration<double, std::micro>(blockingTime).count() / n;
    state.counters["ratio"] = std::chrono::duration<double>(engineTime) / std::chrono::duration<double>(blockingTime);
    state.counters["goal_max"] = 1.2;
}
// MinTime(2.0) runs each worker setting for at least two seconds instead of a fixed number of
// repetitions.
BENCHMARK(BM_RoundTrip200_EngineVsBlocking)->ArgName("workers")->Arg(1)->Arg(0)->UseRealTime()->MinTime(2.0);

void BM_Throughput64K_Engine(benchmark::State& state) {
    EngineRun engine(static_cast<int32_t>(state.range(0)));
    // A read-only peer drains the data and sends nothing back, so OnSent is the only callback this
    // run waits on.
    Peer peer(false);
    WaitingOwner owner;
    {
        CIocpTcpConnection connection(1, 0, &owner);
        if (connection.Connect("127.0.0.1", peer.port, 2000) != 1) {
            state.SkipWithError("connect failed");
            return;
        }
        const std::vector<char> message(kLarge, 't');
        // Set before the first send, so every OnSent notifies.
        owner.waitForSent = true;
        size_t posted = 0;
        for (auto _ : state) {
            // Like the device layer: every message is copied into its own buffer, then queued.
            while (connection.Send(0, CByteBuffer::CreateCopy(kLarge, message.data())) == -3) std::this_thread::yield();
            ++posted;
        }
        // This wait comes after the timed loop. It keeps the connection open until OnSent has
        // fired once per posted message, and the predicate is checked under the lock, so
        // notifications sent before the wait are not missed.
        std::unique_lock<std::mutex> guard(owner.lock);
        owner.changed.wait(guard, [&] { return owner.sent >= posted; });
        guard.unlock();
        // For example, 1,000 posted messages count as 65,536,000 bytes.
        state.SetBytesProcessed(static_cast<int64_t>(posted * kLarge));
        connection.Close();
    }
}
BENCHMARK(BM_Throughput64K_Engine)->Arg(1)->Arg(0)->UseRealTime()->Repetitions(3);

void BM_Throughput64K_BlockingSocket(benchmark::State& state) {
    Peer peer(false);
    const int fd = ConnectLoopback(peer.port);
    const std::vector<char> message(kLarge, 't');
    for (auto _ : state) {
        size_t done = 0;
        while (done < kLarge) {
            // send may accept only part of the 64 KiB when the socket buffer is full, so the rest
            // is resent from done onward. An error or a zero return abandons that message.
            const ssize_t n = send(fd, message.data() + done, kLarge - done, MSG_NOSIGNAL);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLarge));
    close(fd);
}
BENCHMARK(BM_Throughput64K_BlockingSocket)->UseRealTime()->Repetitions(3);

void BM_Throughput64K_Memcpy(benchmark::State& state) {
    const std::vector<char> message(kLarge, 't');
    std::vector<char> target(kLarge);
    for (auto _ : state) {
        // DoNotOptimize and ClobberMemory keep the compiler from dropping a copy whose result is
        // never read.
        std::memcpy(target.data(), message.data(), kLarge);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLarge));
}
BENCHMARK(BM_Throughput64K_Memcpy)->Repetitions(3);

}  // namespace
