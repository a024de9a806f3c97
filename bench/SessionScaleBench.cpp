// Many logged-in sessions in one process, against minimal peers in child processes (so their
// descriptors, memory and CPU stay out of the figures): the heap an idle session holds, and
// 10,000 sessions at once (logins per second, resident memory per session, idle CPU, threads
// and descriptors before, during and after).
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BenchClients.h"
#include "MinimalPeer.h"
#include "ProcessFigures.h"
#include "quenbry/quenbry.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPeers = 4;
constexpr int kLoginThreads = 8;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct ScaleRun {
    ScaleRun() {
        benchfigures::RaiseOpenFileLimit();
        // The peers are forked before the SDK starts any thread.
        for (int i = 0; i < kPeers; ++i) peers.push_back(std::make_unique<MinimalPeer>(MinimalPeer::Where::ChildProcess));
        QB_Startup(0);
        // Whatever the first login sets up once is not a session's cost.
        QB_Logout(LoginTo(peers[0]->Port()));
        SettleAfterLogout();
    }
    ~ScaleRun() { QB_Cleanup(); }

    // Logs `count` sessions in on 8 threads: the handles (null for a failed login).
    std::vector<QB_HANDLE> LoginMany(int count) {
        std::vector<QB_HANDLE> handles(static_cast<size_t>(count));
        std::atomic<int> next{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kLoginThreads; ++t)
            threads.emplace_back([&] {
                for (int i; (i = next++) < count;) {
                    handles[static_cast<size_t>(i)] = LoginTo(peers[i % kPeers]->Port());
                    if (!handles[static_cast<size_t>(i)]) lastFailure = QB_GetLastError();
                }
            });
        for (auto& t : threads) t.join();
        return handles;
    }
    // A logout waits out a grace time of its own: many at once.
    static void LogoutAll(const std::vector<QB_HANDLE>& handles) {
        constexpr int kLogoutThreads = 100;
        std::atomic<size_t> next{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kLogoutThreads; ++t)
            threads.emplace_back([&] {
                for (size_t i; (i = next++) < handles.size();)
                    if (handles[i]) QB_Logout(handles[i]);
            });
        for (auto& t : threads) t.join();
    }
    // Logouts finish their connections after a grace time: wait for the descriptors to settle.
    static void SettleAfterLogout(int expected = -1) {
        const auto until = Clock::now() + std::chrono::seconds(15);
        int last = benchfigures::OpenDescriptors();
        while (Clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            const int now = benchfigures::OpenDescriptors();
            if (expected >= 0 ? now <= expected : now == last) break;
            last = now;
        }
    }
    uint64_t KeepAlives() const {
        uint64_t n = 0;
        for (auto& peer : peers) n += peer->KeepAlives();
        return n;
    }
    std::vector<std::unique_ptr<MinimalPeer>> peers;
    std::atomic<uint32_t> lastFailure{0};  // the error of the last failed login
};

ScaleRun& Run() {
    static ScaleRun run;
    return run;
}

// A plain blocking connect, then non-blocking: -1 on failure.
int ConnectTo(uint16_t port) {
    const int fd = ConnectLoopback(port);
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

int Failed(const std::vector<QB_HANDLE>& handles) {
    int failed = 0;
    for (QB_HANDLE handle : handles) failed += handle ? 0 : 1;
    return failed;
}

// The allocator's bytes in use per idle logged-in session, over 1,000 sessions (goal at most
// 16 KB).
void BM_IdleSessionHeap(benchmark::State& state) {
    constexpr int kSessions = 1000;
    ScaleRun& run = Run();
    for (auto _ : state) {
        const size_t before = benchfigures::HeapInUse();
        const std::vector<QB_HANDLE> handles = run.LoginMany(kSessions);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // idle
        const size_t after = benchfigures::HeapInUse();
        state.counters["failed_logins"] = Failed(handles);
        state.counters["heap_bytes/session"] =
            (static_cast<double>(after) - static_cast<double>(before)) / kSessions;
        state.counters["goal_max_bytes"] = 16 * 1024;
        ScaleRun::LogoutAll(handles);
        ScaleRun::SettleAfterLogout();
    }
}
BENCHMARK(BM_IdleSessionHeap)->Iterations(1)->Unit(benchmark::kMillisecond);

// 10,000 sessions in one process: every login succeeds, the threads do not grow with the
// sessions, idle CPU stays at most 2% of one core while keep-alives run, and descriptors and
// threads are back after logging all out.
void BM_TenThousandSessions(benchmark::State& state) {
    constexpr int kSessions = 10000;
    constexpr int kIdleSeconds = 12;  // longer than the keep-alive interval
    ScaleRun& run = Run();
    for (auto _ : state) {
        const int threadsBefore = benchfigures::ThreadCount();
        const int fdsBefore = benchfigures::OpenDescriptors();
        const size_t rssBefore = benchfigures::ResidentBytes();
        const auto start = Clock::now();
        const std::vector<QB_HANDLE> handles = run.LoginMany(kSessions);
        const double loginSeconds = Seconds(Clock::now() - start);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const int threadsDuring = benchfigures::ThreadCount();
        const size_t rssDuring = benchfigures::ResidentBytes();
        const uint64_t keepAlivesBefore = run.KeepAlives();
        const double cpuBefore = benchfigures::CpuSeconds();
        const auto idleStart = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
        const double idleCpu = (benchfigures::CpuSeconds() - cpuBefore) / Seconds(Clock::now() - idleStart);
        const uint64_t keepAlives = run.KeepAlives() - keepAlivesBefore;
        ScaleRun::LogoutAll(handles);
        ScaleRun::SettleAfterLogout(fdsBefore);
        state.counters["failed_logins"] = Failed(handles);
        // The low half of the error code: the counter prints rounded.
        state.counters["last_login_error_low16"] = run.lastFailure.load() & 0xFFFFu;
        state.counters["logins/s"] = kSessions / loginSeconds;
        state.counters["rss_bytes/session"] =
            (static_cast<double>(rssDuring) - static_cast<double>(rssBefore)) / kSessions;
        state.counters["idle_cpu_%core"] = idleCpu * 100;
        state.counters["goal_max_idle_cpu_%core"] = 2;
        state.counters["keepalives_in_idle"] = static_cast<double>(keepAlives);
        state.counters["threads_before"] = threadsBefore;
        state.counters["threads_during"] = threadsDuring;
        state.counters["threads_after"] = benchfigures::ThreadCount();
        state.counters["fds_before"] = fdsBefore;
        state.counters["fds_after"] = benchfigures::OpenDescriptors();
    }
}
BENCHMARK(BM_TenThousandSessions)->Iterations(1)->Unit(benchmark::kSecond);

// The anchor of the idle figure: the same keep-alive traffic from plain sockets, with none of
// the SDK. 10,000 connections to the same peers, each sending a keep-alive packet every 10 s
// (a walk every second sends those due, as the SDK's liveness walk does) and one epoll thread
// reading the answers. On loopback the kernel does the peer's receive work inside the
// sender's system call, so this is what the traffic itself costs the sending process. The
// figure is the CPU of the sending and the reading thread; the whole process's is given beside
// it, and holds the idle threads of the library started by the benchmarks before.
void BM_TenThousandPlainKeepAlives(benchmark::State& state) {
    constexpr int kSockets = 10000;
    constexpr int kIdleSeconds = 12;
    constexpr int64_t kIntervalMs = 10000;
    ScaleRun& run = Run();
    for (auto _ : state) {
        std::vector<int> fds;
        const int poller = epoll_create1(EPOLL_CLOEXEC);
        for (int i = 0; i < kSockets; ++i) {
            const int fd = ConnectTo(run.peers[static_cast<size_t>(i % kPeers)]->Port());
            if (fd < 0) break;
            epoll_event event{};
            event.events = EPOLLIN;
            event.data.fd = fd;
            epoll_ctl(poller, EPOLL_CTL_ADD, fd, &event);
            fds.push_back(fd);
        }
        std::atomic<bool> stop{false};
        double readerCpu = 0;
        std::thread reader([&] {
            const double cpuBefore = benchfigures::ThreadCpuSeconds();
            std::vector<char> buffer(65536);
            epoll_event events[64];
            while (!stop.load()) {
                const int n = epoll_wait(poller, events, 64, 100);
                for (int i = 0; i < n; ++i) recv(events[i].data.fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
            }
            readerCpu = benchfigures::ThreadCpuSeconds() - cpuBefore;
        });
        const std::string keepAlive = MakeTnipPacket(
            1, 7, R"({"method":"global.keepAlive","params":{"timeout":60,"active":true},"id":7,"session":1})");
        // The first keep-alives spread over one interval, as logins spread them.
        std::vector<int64_t> due(fds.size());
        for (size_t i = 0; i < due.size(); ++i) due[i] = static_cast<int64_t>(i) * kIntervalMs / kSockets;
        const uint64_t keepAlivesBefore = run.KeepAlives();
        const double cpuBefore = benchfigures::CpuSeconds();
        const double senderCpuBefore = benchfigures::ThreadCpuSeconds();
        const auto idleStart = Clock::now();
        while (Clock::now() - idleStart < std::chrono::seconds(kIdleSeconds)) {
            const auto nowMs =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - idleStart).count();
            for (size_t i = 0; i < fds.size(); ++i) {
                if (due[i] > nowMs) continue;
                send(fds[i], keepAlive.data(), keepAlive.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                due[i] += kIntervalMs;
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        const double idleSeconds = Seconds(Clock::now() - idleStart);
        const double processCpu = (benchfigures::CpuSeconds() - cpuBefore) / idleSeconds;
        const double senderCpu = benchfigures::ThreadCpuSeconds() - senderCpuBefore;
        const uint64_t keepAlives = run.KeepAlives() - keepAlivesBefore;
        stop = true;
        reader.join();
        for (int fd : fds) close(fd);
        close(poller);
        state.counters["connections"] = static_cast<double>(fds.size());
        state.counters["idle_cpu_%core"] = (senderCpu + readerCpu) / idleSeconds * 100;
        state.counters["process_cpu_%core"] = processCpu * 100;
        state.counters["keepalives_in_idle"] = static_cast<double>(keepAlives);
    }
}
BENCHMARK(BM_TenThousandPlainKeepAlives)->Iterations(1)->Unit(benchmark::kSecond);

// The other part of the idle floor: the library's clock thread refreshes the cached tick count
// every 5 ms, whatever the sessions do. Here alone, a thread waking every 5 ms on a timed
// condition wait, as that thread does, and the share of a core it takes. Where a wake-up costs
// a few microseconds this is a small fraction of a percent; on some virtual machines it costs
// tens of microseconds.
void BM_FiveMillisecondTickAlone(benchmark::State& state) {
    constexpr int kSeconds = 6;
    for (auto _ : state) {
        std::mutex lock;
        std::condition_variable never;
        int wakes = 0;
        double cpu = 0;
        const auto start = Clock::now();
        std::thread ticker([&] {
            const double cpuBefore = benchfigures::ThreadCpuSeconds();
            std::unique_lock<std::mutex> guard(lock);
            while (Clock::now() - start < std::chrono::seconds(kSeconds)) {
                never.wait_for(guard, std::chrono::milliseconds(5));
                ++wakes;
            }
            cpu = (benchfigures::ThreadCpuSeconds() - cpuBefore) / Seconds(Clock::now() - start);
        });
        ticker.join();
        state.counters["wakes/s"] = wakes / static_cast<double>(kSeconds);
        state.counters["cpu_%core"] = cpu * 100;
    }
}
BENCHMARK(BM_FiveMillisecondTickAlone)->Iterations(1)->Unit(benchmark::kSecond);

// What this machine charges for memory that waits seconds between uses, which is how a
// keep-alive finds each session's objects: 10,000 objects of a session's size, written once,
// then each read once every 10 s (1,000 a second) for 12 s. Where a read of such memory costs
// tens of microseconds (some virtual machines), this walk alone takes a share of a core that
// the idle figures above then cannot go below.
void BM_ColdMemoryReads(benchmark::State& state) {
    constexpr size_t kObjects = 10000;
    constexpr size_t kObjectBytes = 2048;
    constexpr size_t kPerSecond = 1000;
    constexpr int kSeconds = 12;
    for (auto _ : state) {
        std::vector<std::unique_ptr<char[]>> objects;
        for (size_t i = 0; i < kObjects; ++i) {
            objects.emplace_back(new char[kObjectBytes]);
            std::fill_n(objects.back().get(), kObjectBytes, static_cast<char>(i));
        }
        Clock::duration reading{};
        size_t at = 0;
        unsigned sum = 0;
        for (int second = 0; second < kSeconds; ++second) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const auto start = Clock::now();
            for (size_t n = 0; n < kPerSecond; ++n, at = (at + 1) % kObjects)
                sum += static_cast<unsigned char>(objects[at][kObjectBytes / 2]);
            reading += Clock::now() - start;
        }
        benchmark::DoNotOptimize(sum);
        const double reads = static_cast<double>(kPerSecond) * kSeconds;
        state.counters["us/read"] = Seconds(reading) * 1e6 / reads;
        state.counters["reads_cpu_%core"] = Seconds(reading) / kSeconds * 100;
    }
}
BENCHMARK(BM_ColdMemoryReads)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
