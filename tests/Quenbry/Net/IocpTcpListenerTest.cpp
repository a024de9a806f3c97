/*
 * Drives a CIocpTcpListener with plain blocking loopback clients, while the Recorder owner
 * captures every callback and the fake clock stands in for elapsed time. EngineTest starts a
 * one-thread engine for each test, and StartListener binds the listener to a port the system just
 * handed out. Each test then connects and waits, by polling the session count or the Recorder's
 * events, for the state it checks.
 */
#include <algorithm>
#include <memory>
#include <thread>

#include "Net/IocpTcpListener.h"
#include "Quenbry/Net/NetTestSupport.h"

namespace {

using namespace nettest;

class IocpTcpListenerTest : public EngineTest {
protected:
    // Listens on 127.0.0.1 at a port the system picked a moment ago.
    std::unique_ptr<CIocpTcpListener> StartListener(uint16_t* port, uint32_t id = 77) {
        // A negative backlog makes PlainListener bind without listening, which only reserves a
        // port number.
        PlainListener probe(-1);
        *port = probe.port;
        // The probe must release the port before the listener can bind it.
        probe.Close();
        auto listener = std::make_unique<CIocpTcpListener>(id, &owner);
        // Listen answers 1 on success and -1 on failure, as the last test shows.
        EXPECT_EQ(listener->Listen("127.0.0.1", *port), 1);
        return listener;
    }
    Recorder owner;
};

TEST_F(IocpTcpListenerTest, SessionsGetConsecutiveIdsAndTheirOwnDataAndSends) {
    uint16_t port;
    auto listener = StartListener(&port);
    const int first = ConnectPlain(port);
    // Polling is needed here because no event announces that the session has entered the
    // listener's map.
    ASSERT_TRUE(WaitUntil([&] { return listener->SessionCount() == 1; }));
    const int second = ConnectPlain(port);
    ASSERT_TRUE(WaitUntil([&] { return listener->SessionCount() == 2; }));
    // Each accepted entry pairs the listener id with the session id, so .first is the 77 given by
    // StartListener.
    const uint32_t firstId = owner.accepted[0].second;
    const uint32_t secondId = owner.accepted[1].second;
    EXPECT_EQ(secondId, firstId + 1);
    EXPECT_EQ(owner.accepted[0].first, 77u);

    WriteAll(first, "one");
    WriteAll(second, "two");
    ASSERT_TRUE(owner.WaitFor([&] { return owner.data_[firstId] == "one" && owner.data_[secondId] == "two"; }));

    // A send behind one in flight queues and follows it on the same session.
    const std::string big = Pattern(4 * 1024 * 1024, 3);
    // Four MiB is far more than one write can finish at once, so this send is still in flight when
    // the next one arrives.
    ASSERT_EQ(listener->Send(secondId, 1, Bytes(big)), 1);
    ASSERT_EQ(listener->Send(secondId, 2, Bytes("after")), 1);
    EXPECT_TRUE(ReadExactly(second, big.size() + 5) == big + "after");
    ASSERT_TRUE(owner.WaitFor([&] { return owner.sent.size() == 2; }));
    std::vector<Recorder::Sent> got = owner.sent;
    // The test sorts by userValue and so checks only that both sends completed, not the order of
    // their reports.
    std::sort(got.begin(), got.end(), [](auto& a, auto& b) { return a.userValue < b.userValue; });
    EXPECT_EQ(got, (std::vector<Recorder::Sent>{{1, 1}, {2, 1}}));
    // A session id that no session has makes Send answer -1.
    EXPECT_EQ(listener->Send(12345, 3, Bytes("nobody")), -1);

    // A client closing its side ends its session once.
    close(first);
    ASSERT_TRUE(owner.WaitFor([&] { return owner.closed.size() == 1; }));
    EXPECT_EQ(owner.closed[0], firstId);
    EXPECT_EQ(listener->SessionCount(), 1u);
    // A stop closes the rest without telling the owner.
    EXPECT_EQ(listener->Stop(), 1);
    EXPECT_EQ(listener->SessionCount(), 0u);
    EXPECT_EQ(owner.closed.size(), 1u);
    close(second);
}

TEST_F(IocpTcpListenerTest, IdleSessionsCloseOneAtATimeInIdOrder) {
    uint16_t port;
    auto listener = StartListener(&port);
    // The time-out counts in seconds: 60 here matches the 60000 ms advanced below.
    listener->SetIdleTimeout(60);
    const int first = ConnectPlain(port);
    ASSERT_TRUE(WaitUntil([&] { return listener->SessionCount() == 1; }));
    const int second = ConnectPlain(port);
    ASSERT_TRUE(WaitUntil([&] { return listener->SessionCount() == 2; }));
    const uint32_t firstId = owner.accepted[0].second;
    const uint32_t secondId = owner.accepted[1].second;

    Advance(60000);
    listener->CheckIdleSessions();
    // At exactly 60000 ms idle a session is not yet idle; one more millisecond makes both idle.
    EXPECT_EQ(listener->SessionCount(), 2u) << "exactly the time-out is not idle yet";
    Advance(1);
    // One check closes only one session, the lowest id first, so two checks are needed for two
    // sessions.
    listener->CheckIdleSessions();
    EXPECT_EQ(owner.closed, std::vector<uint32_t>{firstId});
    listener->CheckIdleSessions();
    EXPECT_EQ(owner.closed, (std::vector<uint32_t>{firstId, secondId}));
    EXPECT_EQ(listener->SessionCount(), 0u);
    // The closed session's client sees the end of the stream.
    EXPECT_EQ(ReadExactly(first, 1), "");
    close(first);
    close(second);
}

TEST_F(IocpTcpListenerTest, DataTheOwnerRefusesWaitsAndArrivesWhole) {
    uint16_t port;
    auto listener = StartListener(&port);
    std::atomic<bool> open{false};
    // Until open turns true every OnData answers -1, and the Recorder counts each refusal.
    owner.accept = [&](uint32_t, uint32_t) { return open ? 0 : -1; };
    const int client = ConnectPlain(port);
    ASSERT_TRUE(WaitUntil([&] { return listener->SessionCount() == 1; }));
    const std::string stream = Pattern(400000, 5);
    // The writer runs on its own thread because 400000 bytes can fill the socket buffers while the
    // owner refuses, which would block a blocking send.
    std::thread writer([&] { WriteAll(client, stream); });
    // Three refusals show the listener offers the same waiting data again.
    ASSERT_TRUE(owner.WaitFor([&] { return owner.refusals >= 3; }));
    open = true;
    writer.join();
    EXPECT_TRUE(owner.WaitFor([&] { return owner.all.size() >= stream.size(); }));
    // The lock is taken because the engine thread appends to all.
    std::lock_guard<std::mutex> guard(owner.lock);
    EXPECT_TRUE(owner.all == stream);
    close(client);
}

TEST_F(IocpTcpListenerTest, RefusedSessionsGetNoFurtherEvents) {
    uint16_t port;
    auto listener = StartListener(&port);
    // OnSessionAccept then answers 1, which refuses the session.
    owner.refuseSessions = true;
    const int client = ConnectPlain(port);
    ASSERT_TRUE(owner.WaitFor([&] { return owner.accepted.size() == 1; }));
    EXPECT_EQ(ReadExactly(client, 1), "") << "the refused connection is closed at once";
    EXPECT_EQ(listener->SessionCount(), 0u);
    EXPECT_TRUE(owner.closed.empty());
    close(client);
}

TEST_F(IocpTcpListenerTest, ListenOnAPortInUseFailsAndLeavesNothing) {
    PlainListener taken;
    CIocpTcpListener listener(1, &owner);
    // Address reuse lets a bind share the port, but a second listen on it fails.
    EXPECT_EQ(listener.Listen("127.0.0.1", taken.port), -1);
    // Stop still answers 1 after a failed Listen.
    EXPECT_EQ(listener.Stop(), 1);
}

}  // namespace
