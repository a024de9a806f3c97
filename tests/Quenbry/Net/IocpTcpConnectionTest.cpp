#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "Net/IocpSendItem.h"
#include "Net/IocpTcpConnection.h"
#include "Quenbry/Net/NetTestSupport.h"

namespace {

using namespace nettest;
using Clock = std::chrono::steady_clock;

class IocpTcpConnectionTest : public EngineTest {
protected:
    // A connection to a fresh plain listener, with the accepted peer socket.
    std::unique_ptr<CIocpTcpConnection> ConnectToPeer(PlainListener& listener, int* peer, uint32_t id = 1) {
        auto connection = std::make_unique<CIocpTcpConnection>(id, 0, &owner);
        EXPECT_EQ(connection->Connect("127.0.0.1", listener.port, 2000), 1);
        *peer = listener.Accept();
        EXPECT_GE(*peer, 0);
        return connection;
    }
    Recorder owner;
};

TEST_F(IocpTcpConnectionTest, LargeSendIsReportedSentOnceAndArrivesInOrder) {
    PlainListener listener;
    int peer;
    auto connection = ConnectToPeer(listener, &peer);
    const std::string big = Pattern(100000, 7);
    ASSERT_EQ(connection->Send(42, Bytes(big)), 1);
    EXPECT_EQ(ReadExactly(peer, big.size()), big);
    ASSERT_TRUE(owner.WaitFor([&] { return owner.sent.size() >= 1; }));
    ASSERT_EQ(connection->Send(43, Bytes("tail")), 1);
    EXPECT_EQ(ReadExactly(peer, 4), "tail");
    ASSERT_TRUE(owner.WaitFor([&] { return owner.sent.size() >= 2; }));
    EXPECT_EQ(owner.sent, (std::vector<Recorder::Sent>{{42, 1}, {43, 1}}));
    connection->Close();
    close(peer);
}

TEST_F(IocpTcpConnectionTest, QueuedSendsLeaveInOrderWithKeepAliveFirstAndTheLimitIsExact) {
    PlainListener listener;
    int peer;
    auto connection = ConnectToPeer(listener, &peer);
    constexpr int32_t kLimit = 10;
    ASSERT_EQ(connection->SetSendQueueLimit(kLimit), 1);
    // The peer does not read yet, so this stays in flight and everything after it queues.
    const std::string big = Pattern(8 * 1024 * 1024, 1);
    ASSERT_EQ(connection->Send(1, Bytes(big)), 1);
    std::string expected = big + "<keep-alive>";
    for (int i = 0; i < kLimit; ++i) {
        std::string part = "[";
        part += std::to_string(i);
        part += "]";
        part += Pattern(1000 + i, 100 + i);
        ASSERT_EQ(connection->Send(2 + i, Bytes(part)), 1) << i;
        expected += part;
    }
    EXPECT_EQ(connection->Send(99, Bytes("over the limit")), -3);
    EXPECT_EQ(connection->Send(kKeepAliveUserValue, Bytes("<keep-alive>")), 1);
    EXPECT_EQ(connection->QueuedSends(), static_cast<size_t>(kLimit + 1));

    EXPECT_TRUE(ReadExactly(peer, expected.size()) == expected);
    ASSERT_TRUE(owner.WaitFor([&] { return owner.sent.size() >= kLimit + 1; }));
    // The wire keeps the queue's order; the reports come from whichever worker finished each
    // send, so only their set is fixed: each once, none for the keep-alive.
    std::vector<Recorder::Sent> reported;
    for (uint32_t i = 1; i <= kLimit + 1; ++i) reported.push_back({i, 1});
    std::vector<Recorder::Sent> got = owner.sent;
    std::sort(got.begin(), got.end(), [](auto& a, auto& b) { return a.userValue < b.userValue; });
    EXPECT_EQ(got, reported);
    connection->Close();
    close(peer);
}

TEST_F(IocpTcpConnectionTest, AFailedSendIsReportedAsFailed) {
    PlainListener listener;
    int peer;
    auto connection = ConnectToPeer(listener, &peer);
    // Too big to leave before the peer reads, which it never does: it resets instead.
    ASSERT_EQ(connection->Send(9, Bytes(Pattern(8 * 1024 * 1024, 9))), 1);
    ResetAndClose(peer);
    ASSERT_TRUE(owner.WaitFor([&] { return !owner.sent.empty() && owner.disconnects == 1; }));
    EXPECT_EQ(owner.sent, (std::vector<Recorder::Sent>{{9, 0}}));
    connection->Close();
}

TEST_F(IocpTcpConnectionTest, SendWhileNotConnectedQueuesNothing) {
    CIocpTcpConnection connection(1, 0, &owner);
    EXPECT_EQ(connection.Send(1, Bytes("x")), -2);
    EXPECT_EQ(connection.QueuedSends(), 0u);
}

TEST_F(IocpTcpConnectionTest, PeerCloseOrResetIsReportedOnceAndLeavesNoBusyLoop) {
    PlainListener listener;
    Recorder closedOwner, resetOwner;
    auto closedConnection = std::make_unique<CIocpTcpConnection>(1, 0, &closedOwner);
    auto resetConnection = std::make_unique<CIocpTcpConnection>(2, 0, &resetOwner);
    ASSERT_EQ(closedConnection->Connect("127.0.0.1", listener.port, 2000), 1);
    const int closedPeer = listener.Accept();
    ASSERT_EQ(resetConnection->Connect("127.0.0.1", listener.port, 2000), 1);
    const int resetPeer = listener.Accept();

    close(closedPeer);
    ResetAndClose(resetPeer);
    ASSERT_TRUE(closedOwner.WaitFor([&] { return closedOwner.disconnects >= 1; }));
    ASSERT_TRUE(resetOwner.WaitFor([&] { return resetOwner.disconnects >= 1; }));
    EXPECT_FALSE(closedConnection->IsConnected());
    EXPECT_FALSE(resetConnection->IsConnected());
    EXPECT_EQ(closedConnection->Send(1, Bytes("late")), -2);

    // A worker spinning on a dead socket would show as a second of CPU time here.
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    getrusage(RUSAGE_SELF, &after);
    auto seconds = [](const rusage& usage) {
        return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    EXPECT_LT(seconds(after) - seconds(before), 0.25);
    EXPECT_EQ(closedOwner.disconnects, 1);
    EXPECT_EQ(resetOwner.disconnects, 1);
}

TEST_F(IocpTcpConnectionTest, ConnectFailsWithinTheTimeOut) {
    // Refused at once: a bound port nobody listens on.
    PlainListener unbound(-1);
    CIocpTcpConnection refused(1, 0, &owner);
    EXPECT_EQ(refused.Connect("127.0.0.1", unbound.port, 1000), -1);
    EXPECT_FALSE(refused.IsConnected());

    // Unanswered: a listener whose accept queue is full drops further connection requests.
    PlainListener full(0);
    const int first = ConnectPlain(full.port);
    CIocpTcpConnection unanswered(2, 0, &owner);
    const auto start = Clock::now();
    EXPECT_EQ(unanswered.Connect("127.0.0.1", full.port, 300), -1);
    const auto elapsed = Clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(250));
    EXPECT_LT(elapsed, std::chrono::milliseconds(2000));
    close(first);
}

TEST_F(IocpTcpConnectionTest, ReconnectsToAPortThatOpensLaterAtTheRetryInterval) {
    auto listener = std::make_unique<PlainListener>();
    const uint16_t port = listener->port;
    int peer;
    auto connection = ConnectToPeer(*listener, &peer);
    connection->SetAutoReconnect(1);
    listener.reset();  // the port is closed now
    close(peer);
    ASSERT_TRUE(owner.WaitFor([&] { return owner.disconnects == 1; }));

    // First heartbeat: a fresh socket and a connect, refused.
    EXPECT_EQ(connection->Heartbeat(), 1);
    Advance(500);
    EXPECT_EQ(connection->Heartbeat(), 1);
    EXPECT_FALSE(connection->IsConnected());

    // The port opens; the refused attempt is not retried before 2 s have passed.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(fd, 4), 0);
    Advance(1500);  // 2,000 ms after the connect started: not more
    for (int i = 0; i < 5; ++i) EXPECT_EQ(connection->Heartbeat(), 1);
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_EQ(owner.reconnects, 0);

    Advance(1);
    EXPECT_EQ(connection->Heartbeat(), 1);  // restarts the connect
    for (int i = 0; i < 2000 && !connection->IsConnected(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        connection->Heartbeat();
    }
    EXPECT_TRUE(connection->IsConnected());
    EXPECT_EQ(owner.reconnects, 1);

    // The reconnected stream works both ways and a later loss is reported again.
    const int newPeer = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(newPeer, 0);
    ASSERT_EQ(connection->Send(5, Bytes("again")), 1);
    EXPECT_EQ(ReadExactly(newPeer, 5), "again");
    WriteAll(newPeer, "back");
    ASSERT_TRUE(owner.WaitFor([&] { return owner.all == "back"; }));
    close(newPeer);
    ASSERT_TRUE(owner.WaitFor([&] { return owner.disconnects == 2; }));
    connection->Close();
    EXPECT_EQ(connection->Heartbeat(), 1);
    EXPECT_FALSE(connection->IsConnected()) << "a close turns reconnection off";
    close(fd);
}

TEST_F(IocpTcpConnectionTest, KeepAliveIntervalAndIdleTimeOutFollowTheClock) {
    PlainListener listener;
    int peer;
    auto connection = ConnectToPeer(listener, &peer);
    const std::string keepAlive = "<ka>";
    ASSERT_EQ(connection->SetKeepAlive(keepAlive.data(), 4, 10, 60), 1);
    connection->SetIdleCheck(1);

    connection->Heartbeat();  // the first keep-alive goes at once
    // How long the liveness pass may leave the connection alone: never more than 10 s, and no
    // longer than until the next keep-alive or the idle time-out.
    uint32_t quiet = 0;
    ASSERT_TRUE(connection->HeartbeatIdleFor(FakeNow(), &quiet));
    EXPECT_EQ(quiet, 10000u);
    Advance(9000);
    ASSERT_TRUE(connection->HeartbeatIdleFor(FakeNow(), &quiet));
    EXPECT_EQ(quiet, 1001u);
    Advance(1000);
    connection->Heartbeat();  // exactly the interval: not yet
    Advance(1);
    connection->Heartbeat();  // past it: the second
    ASSERT_EQ(connection->Send(7, Bytes("|mark|")), 1);
    EXPECT_EQ(ReadExactly(peer, 14), "<ka><ka>|mark|");

    // Data from the peer restarts the idle time.
    Advance(30000);
    WriteAll(peer, "x");
    ASSERT_TRUE(owner.WaitFor([&] { return owner.all == "x"; }));
    Advance(60000);
    connection->Heartbeat();
    EXPECT_TRUE(connection->IsConnected());
    EXPECT_EQ(owner.disconnects, 0);
    ASSERT_TRUE(connection->HeartbeatIdleFor(FakeNow(), &quiet));
    EXPECT_EQ(quiet, 1u);  // the idle time-out is 1 ms away
    Advance(1);
    connection->Heartbeat();
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_FALSE(connection->HeartbeatIdleFor(FakeNow(), &quiet)) << "a lost connection is looked at on every pass";
    EXPECT_EQ(owner.disconnects, 1);
    // The peer closing afterwards reports nothing more.
    close(peer);
    Advance(100000);
    connection->Heartbeat();
    connection->Close();
    EXPECT_EQ(owner.disconnects, 1);
}

TEST_F(IocpTcpConnectionTest, RefusedDataWaitsWithoutBlockingWorkersAndIsNeverCut) {
    // Two refusing connections would hold both completion workers of a one-thread engine if
    // refusals were retried on the worker; the third connection's data must still arrive.
    PlainListener listener;
    std::atomic<bool> open{false};
    Recorder refusing, free;
    refusing.accept = [&](uint32_t, uint32_t) { return open ? 0 : -1; };
    std::vector<std::unique_ptr<CIocpTcpConnection>> connections;
    std::vector<int> peers;
    for (uint32_t i = 0; i < 3; ++i) {
        connections.push_back(std::make_unique<CIocpTcpConnection>(i, 0, i < 2 ? &refusing : &free));
        ASSERT_EQ(connections.back()->Connect("127.0.0.1", listener.port, 2000), 1);
        peers.push_back(listener.Accept());
    }
    const std::string streams[2] = {Pattern(300000, 1), Pattern(300000, 2)};
    std::thread writers[2] = {std::thread([&] { WriteAll(peers[0], streams[0]); }),
                              std::thread([&] { WriteAll(peers[1], streams[1]); })};
    ASSERT_TRUE(refusing.WaitFor([&] { return refusing.refusals >= 6; }));
    WriteAll(peers[2], "through");
    EXPECT_TRUE(free.WaitFor([&] { return free.all == "through"; }));

    open = true;
    refusing.Notify();
    for (auto& writer : writers) writer.join();
    ASSERT_TRUE(refusing.WaitFor([&] {
        return refusing.all.size() >= streams[0].size() + streams[1].size();
    }));
    std::lock_guard<std::mutex> guard(refusing.lock);
    EXPECT_EQ(refusing.all.size(), streams[0].size() + streams[1].size());
    for (auto& [context, stream] : refusing.data_)
        if (!stream.empty()) {
            EXPECT_TRUE(stream == streams[0] || stream == streams[1]) << "context " << context;
        }
    for (auto& connection : connections) connection->Close();
    for (int peer : peers) close(peer);
}

// Many connections echoing at once: every byte comes back once and in order.
TEST_F(IocpTcpConnectionTest, ConcurrentEchoLosesAndDuplicatesNothing) {
    constexpr int kConnections = 200;
    constexpr size_t kBytesEach = 192 * 1024;
    constexpr size_t kChunk = 1500;
    PlainListener listener(256);
    std::vector<std::unique_ptr<CIocpTcpConnection>> connections;
    std::vector<int> peers;
    for (int i = 0; i < kConnections; ++i) {
        connections.push_back(std::make_unique<CIocpTcpConnection>(i, 0, &owner));
        ASSERT_EQ(connections.back()->Connect("127.0.0.1", listener.port, 2000), 1) << i;
        peers.push_back(listener.Accept());
        ASSERT_GE(peers.back(), 0);
    }
    // The echo peer: plain sockets, poll and blocking writes.
    std::atomic<bool> stop{false};
    std::thread echo([&] {
        std::vector<pollfd> entries;
        for (int fd : peers) entries.push_back({fd, POLLIN, 0});
        char chunk[16384];
        while (!stop) {
            if (poll(entries.data(), entries.size(), 50) <= 0) continue;
            for (auto& entry : entries) {
                if (!(entry.revents & POLLIN)) continue;
                const ssize_t n = recv(entry.fd, chunk, sizeof chunk, 0);
                if (n > 0) WriteAll(entry.fd, std::string(chunk, static_cast<size_t>(n)));
            }
        }
    });
    std::vector<std::string> streams;
    for (int i = 0; i < kConnections; ++i) streams.push_back(Pattern(kBytesEach, 1000 + i));
    auto sendAll = [&](int from, int to) {
        for (size_t offset = 0; offset < kBytesEach; offset += kChunk)
            for (int i = from; i < to; ++i) {
                const std::string part = streams[i].substr(offset, kChunk);
                while (connections[i]->Send(1, Bytes(part)) == -3) std::this_thread::yield();
            }
    };
    std::thread senders[2] = {std::thread(sendAll, 0, kConnections / 2), std::thread(sendAll, kConnections / 2, kConnections)};
    for (auto& sender : senders) sender.join();
    const bool complete = owner.WaitFor(
        [&] { return owner.all.size() >= kConnections * kBytesEach; }, 20000);
    stop = true;
    echo.join();
    EXPECT_TRUE(complete);
    {
        std::lock_guard<std::mutex> guard(owner.lock);
        EXPECT_EQ(owner.all.size(), kConnections * kBytesEach);
        // A connection's context is its socket: each stream must be one of those sent, whole.
        size_t matched = 0;
        for (auto& [context, stream] : owner.data_) {
            bool found = false;
            for (const auto& expected : streams) found = found || stream == expected;
            EXPECT_TRUE(found) << "context " << context << " received " << stream.size() << " bytes";
            matched += found;
        }
        EXPECT_EQ(matched, static_cast<size_t>(kConnections));
    }
    for (auto& connection : connections) connection->Close();
    for (int peer : peers) close(peer);
}

}  // namespace
