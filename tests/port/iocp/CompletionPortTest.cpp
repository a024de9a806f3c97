/*
 * Tests the completion port against real loopback TCP sockets. Each test creates the port in
 * SetUp, associates a non-blocking socket with a key, posts receives or sends that each carry an
 * Overlapped, and collects results with Wait. Wait returns 1 with a Completion naming the key, the
 * Overlapped, the byte count and ok, or 0 when it times out. The test drives the peer end with
 * plain blocking socket calls, so it decides when data arrives and when the connection ends or is
 * reset. Short waits that must return 0 check that nothing was reported twice or left queued.
 */
#include "iocp/CompletionPort.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A connected loopback TCP pair: `local` is non-blocking and belongs to the port, `peer` is a
// plain blocking socket played by the test.
struct TcpPair {
    // The port's end, made non-blocking once connected; -1 after nothing or never opened.
    int local = -1;
    // The test's end, accepted from the listener; ResetPeer sets it to -1.
    int peer = -1;
    TcpPair() {
        int listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // sin_port is still zero from the value-initialisation, so the kernel picks a free port,
        // and getsockname below writes it back into address for connect.
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener, 1);
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        local = socket(AF_INET, SOCK_STREAM, 0);
        // The connect succeeds without accept having run yet, because the listener already has a
        // backlog of 1.
        EXPECT_EQ(connect(local, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        peer = accept(listener, nullptr, nullptr);
        // Only one connection is needed, so the listener is closed as soon as it has handed over
        // the peer.
        close(listener);
        // Non-blocking is set only after connect, so the connect above finishes synchronously and
        // can be checked for 0.
        fcntl(local, F_SETFL, fcntl(local, F_GETFL) | O_NONBLOCK);
    }
    ~TcpPair() {
        if (local >= 0) close(local);
        if (peer >= 0) close(peer);
    }
    void ResetPeer() {
        // Linger on with a zero timeout makes close send a reset instead of an orderly end, so the
        // local side sees a hard error.
        linger option{1, 0};
        setsockopt(peer, SOL_SOCKET, SO_LINGER, &option, sizeof option);
        close(peer);
        // Cleared so that the destructor does not close the descriptor a second time.
        peer = -1;
    }
};

class CompletionPortTest : public ::testing::Test {
protected:
    // Every test starts from a freshly created port, and it stops here if creation fails.
    void SetUp() override { ASSERT_EQ(port.Create(), 0); }
    // The 5 s default only bounds completions that are expected to come. EXPECT rather than ASSERT
    // means a timeout still returns whatever Wait left in completion, and the checks that follow
    // then fail.
    iocp::Completion WaitOne(int32_t ms = 5000) {
        iocp::Completion completion;
        EXPECT_EQ(port.Wait(&completion, ms), 1);
        return completion;
    }
    iocp::CompletionPort port;
};

TEST_F(CompletionPortTest, ReceiveDeliversBytesAndZeroBytesOnClose) {
    TcpPair pair;
    ASSERT_EQ(port.Associate(pair.local, 7), 0);
    char buffer[64];
    iocp::Overlapped op;
    ASSERT_EQ(port.PostRecv(pair.local, &op, buffer, sizeof buffer), 0);
    iocp::Overlapped second;
    // Only one receive may be outstanding per socket, so a second one is refused with EALREADY
    // while op is still pending.
    EXPECT_EQ(port.PostRecv(pair.local, &second, buffer, sizeof buffer), EALREADY);

    ASSERT_EQ(send(pair.peer, "hello", 5, 0), 5);
    auto completion = WaitOne();
    EXPECT_TRUE(completion.ok);
    EXPECT_EQ(completion.key, 7u);
    EXPECT_EQ(completion.overlapped, &op);
    EXPECT_EQ(std::string(buffer, completion.bytes), "hello");

    // A receive completes once, so it has to be posted again before more data can be reported.
    ASSERT_EQ(port.PostRecv(pair.local, &op, buffer, sizeof buffer), 0);
    // Half-closing the peer sends FIN; the pending receive then completes ok with 0 bytes, as recv
    // returning 0 would.
    shutdown(pair.peer, SHUT_WR);
    completion = WaitOne();
    EXPECT_TRUE(completion.ok);
    EXPECT_EQ(completion.bytes, 0u);
    EXPECT_EQ(completion.overlapped, &op);
    // Nothing is posted now: the closed socket must not report again.
    EXPECT_EQ(port.Wait(&completion, 50), 0);
}

TEST_F(CompletionPortTest, ReceiveWithoutBufferReadsIntoTheWaitersBufferOnlyWhenDataIsThere) {
    TcpPair pair;
    ASSERT_EQ(port.Associate(pair.local, 9), 0);
    iocp::Overlapped op;
    // A null buffer with a size of 64 asks the port to supply up to 64 bytes of room only when
    // data is ready.
    ASSERT_EQ(port.PostRecv(pair.local, &op, nullptr, 64), 0);
    EXPECT_EQ(op.buffer, nullptr);  // nothing is held while the socket is idle

    ASSERT_EQ(send(pair.peer, "first", 5, 0), 5);
    auto completion = WaitOne();
    ASSERT_TRUE(completion.ok);
    ASSERT_NE(completion.overlapped->buffer, nullptr);
    EXPECT_EQ(std::string(completion.overlapped->buffer, completion.bytes), "first");

    // Longer than the room given: the rest comes with the next receive, in order.
    const std::string longer(100, 'x');
    ASSERT_EQ(send(pair.peer, longer.data(), longer.size(), 0), static_cast<ssize_t>(longer.size()));
    std::string got;
    while (got.size() < longer.size()) {
        // Each pass posts a new receive; 100 bytes with 64 bytes of room take at least two passes,
        // for example 64 and then 36.
        ASSERT_EQ(port.PostRecv(pair.local, &op, nullptr, 64), 0);
        completion = WaitOne();
        ASSERT_TRUE(completion.ok);
        // A completion never reports more than the room asked for.
        ASSERT_LE(completion.bytes, 64u);
        got.append(completion.overlapped->buffer, completion.bytes);
    }
    EXPECT_EQ(got, longer);

    ASSERT_EQ(port.PostRecv(pair.local, &op, nullptr, 64), 0);
    shutdown(pair.peer, SHUT_WR);
    completion = WaitOne();
    EXPECT_TRUE(completion.ok);
    EXPECT_EQ(completion.bytes, 0u);
}

// Bytes that arrived before the receive was posted are read by the wait that hands the receive
// over, into its own buffer: a send posted in between, from a thread that then ends, leaves
// them alone.
TEST_F(CompletionPortTest, BytesThatArrivedBeforeTheReceiveAreReadByTheWaiterNotByALaterSend) {
    TcpPair pair;
    ASSERT_EQ(port.Associate(pair.local, 5), 0);
    ASSERT_EQ(send(pair.peer, "early", 5, 0), 5);
    iocp::Completion none;
    EXPECT_EQ(port.Wait(&none, 100), 0);  // seen, but no receive is posted to take it

    iocp::Overlapped receive, sent;
    bool finishedNow = false;
    std::thread poster([&] {
        // The receive and the send are both posted from a thread that has ended before the first
        // Wait runs.
        EXPECT_EQ(port.PostRecv(pair.local, &receive, nullptr, 64), 0);
        // The send buffer is empty, so the one byte is written at once: finishedNow becomes true
        // and no completion is queued for sent.
        EXPECT_EQ(port.PostSend(pair.local, &sent, "x", 1, &finishedNow), 0);
    });
    poster.join();
    EXPECT_TRUE(finishedNow);
    const auto completion = WaitOne();
    ASSERT_TRUE(completion.ok);
    ASSERT_EQ(completion.overlapped, &receive);
    EXPECT_EQ(std::string(completion.overlapped->buffer, completion.bytes), "early");
    // No send completion follows, because the send was finished when it was posted.
    EXPECT_EQ(port.Wait(&none, 20), 0);
}

// Sockets found ready together by one wait come out of the next waits one by one, each read
// into the buffer of the wait that hands it over (so a waiter's buffer is never overwritten
// before it was handed out), and each exactly once; nothing is left over for later.
TEST_F(CompletionPortTest, SocketsReadyTogetherAreHandedOutOneByOneEachIntoItsWaitersBuffer) {
    constexpr int kSockets = 6;
    std::vector<std::unique_ptr<TcpPair>> pairs;
    iocp::Overlapped ops[kSockets];
    for (int i = 0; i < kSockets; ++i) {
        pairs.push_back(std::make_unique<TcpPair>());
        // Keys run from 1 to kSockets, so key - 1 is the index into pairs and got.
        ASSERT_EQ(port.Associate(pairs[i]->local, static_cast<uintptr_t>(i + 1)), 0);
        ASSERT_EQ(port.PostRecv(pairs[i]->local, &ops[i], nullptr, 64), 0);
    }
    for (int i = 0; i < kSockets; ++i) {
        const std::string text = "socket " + std::to_string(i);
        ASSERT_EQ(send(pairs[i]->peer, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // all ready before the first wait

    std::vector<std::string> got(kSockets);
    // Exactly kSockets waits: each has to hand out a different socket.
    for (int n = 0; n < kSockets; ++n) {
        const auto completion = WaitOne();
        ASSERT_TRUE(completion.ok);
        ASSERT_GE(completion.key, 1u);
        ASSERT_LE(completion.key, static_cast<uintptr_t>(kSockets));
        const size_t index = completion.key - 1;
        EXPECT_TRUE(got[index].empty()) << "socket " << index << " handed out twice";
        got[index].assign(completion.overlapped->buffer, completion.bytes);
    }
    for (int i = 0; i < kSockets; ++i) EXPECT_EQ(got[i], "socket " + std::to_string(i));
    // The ready set found by one wait has been drained completely by the waits that followed.
    EXPECT_FALSE(port.HasQueued());
    iocp::Completion none;
    EXPECT_EQ(port.Wait(&none, 20), 0);
}

TEST_F(CompletionPortTest, LargeSendCompletesOnceAfterAllBytesInOrder) {
    TcpPair pair;
    int small = 4096;
    // A small send buffer keeps 1 MiB from being written in one go, so the send has to wait for
    // the reader.
    setsockopt(pair.local, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    ASSERT_EQ(port.Associate(pair.local, 1), 0);

    std::vector<char> data(1024 * 1024);
    // The bytes depend on their position, so a lost, repeated or reordered chunk makes received
    // differ from data.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 251);
    iocp::Overlapped op;
    ASSERT_EQ(port.PostSend(pair.local, &op, data.data(), static_cast<uint32_t>(data.size())), 0);
    // The peer has not read yet, so the send cannot have finished.
    iocp::Completion completion;
    EXPECT_EQ(port.Wait(&completion, 20), 0);

    std::vector<char> received;
    // The reader drains the peer so that room frees up and the port can keep writing the rest.
    std::thread reader([&] {
        char chunk[3000];
        while (received.size() < data.size()) {
            ssize_t n = recv(pair.peer, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            received.insert(received.end(), chunk, chunk + n);
        }
    });
    completion = WaitOne();
    reader.join();
    EXPECT_TRUE(completion.ok);
    // The single completion carries the whole length, not the size of the last partial write.
    EXPECT_EQ(completion.bytes, data.size());
    EXPECT_EQ(completion.overlapped, &op);
    EXPECT_TRUE(received == data);
    EXPECT_EQ(port.Wait(&completion, 20), 0);
}

// A send the socket takes whole is handed back to the caller and queues nothing; one that has
// to wait for room completes through the port as before, even when the caller asked.
TEST_F(CompletionPortTest, SendWrittenAtOnceIsFinishedByTheCallerWithoutACompletion) {
    TcpPair pair;
    int small = 4096;
    setsockopt(pair.local, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    ASSERT_EQ(port.Associate(pair.local, 3), 0);

    iocp::Overlapped op;
    bool finishedNow = false;
    // Four bytes fit into the empty send buffer at once, so finishedNow is set and nothing is
    // queued.
    ASSERT_EQ(port.PostSend(pair.local, &op, "ping", 4, &finishedNow), 0);
    EXPECT_TRUE(finishedNow);
    iocp::Completion completion;
    EXPECT_EQ(port.Wait(&completion, 20), 0);
    char got[4];
    // MSG_WAITALL makes recv block until all 4 bytes are there.
    ASSERT_EQ(recv(pair.peer, got, sizeof got, MSG_WAITALL), 4);
    EXPECT_EQ(std::string(got, 4), "ping");

    std::vector<char> data(1024 * 1024, 'x');
    iocp::Overlapped large;
    // finishedNow is still true from the first send; the port sets it to false because 1 MiB
    // cannot be written at once.
    ASSERT_EQ(port.PostSend(pair.local, &large, data.data(), static_cast<uint32_t>(data.size()), &finishedNow), 0);
    EXPECT_FALSE(finishedNow);
    std::thread reader([&] {
        std::vector<char> chunk(65536);
        size_t total = 0;
        while (total < data.size()) {
            const ssize_t n = recv(pair.peer, chunk.data(), chunk.size(), 0);
            if (n <= 0) break;
            total += static_cast<size_t>(n);
        }
    });
    completion = WaitOne();
    reader.join();
    EXPECT_TRUE(completion.ok);
    EXPECT_EQ(completion.overlapped, &large);
    EXPECT_EQ(completion.bytes, data.size());
}

TEST_F(CompletionPortTest, HardErrorFailsEveryOutstandingOperationOnceAndStopsPolling) {
    TcpPair pair;
    int small = 4096;
    setsockopt(pair.local, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    ASSERT_EQ(port.Associate(pair.local, 3), 0);
    char buffer[64];
    iocp::Overlapped recvOp, sendOp;
    // 4 MiB is far more than the small send buffer takes, so the send is still outstanding when
    // the peer is reset.
    std::vector<char> data(4 * 1024 * 1024, 'x');
    ASSERT_EQ(port.PostRecv(pair.local, &recvOp, buffer, sizeof buffer), 0);
    ASSERT_EQ(port.PostSend(pair.local, &sendOp, data.data(), static_cast<uint32_t>(data.size())), 0);

    pair.ResetPeer();
    int recvCount = 0, sendCount = 0;
    // Both operations fail on the reset. They may complete in either order, so each one is counted
    // rather than expected at a fixed position.
    for (int i = 0; i < 2; ++i) {
        auto completion = WaitOne();
        EXPECT_FALSE(completion.ok);
        recvCount += completion.overlapped == &recvOp;
        sendCount += completion.overlapped == &sendOp;
    }
    EXPECT_EQ(recvCount, 1);
    EXPECT_EQ(sendCount, 1);
    iocp::Completion completion;
    EXPECT_EQ(port.Wait(&completion, 50), 0);
    // After the hard error, new receives and sends on the socket are refused; only a non-zero
    // result is checked.
    EXPECT_NE(port.PostRecv(pair.local, &recvOp, buffer, sizeof buffer), 0);
    EXPECT_NE(port.PostSend(pair.local, &sendOp, "a", 1), 0);
}

TEST_F(CompletionPortTest, AbortCompletesOutstandingOperationsOnce) {
    TcpPair pair;
    ASSERT_EQ(port.Associate(pair.local, 9), 0);
    char buffer[16];
    iocp::Overlapped op;
    ASSERT_EQ(port.PostRecv(pair.local, &op, buffer, sizeof buffer), 0);
    // Abort completes the pending receive as failed, with its key, through the normal wait.
    port.Abort(pair.local);
    auto completion = WaitOne();
    EXPECT_FALSE(completion.ok);
    EXPECT_EQ(completion.overlapped, &op);
    EXPECT_EQ(completion.key, 9u);
    EXPECT_EQ(port.Wait(&completion, 20), 0);
    // The aborted socket is treated as not connected for later posts.
    EXPECT_EQ(port.PostRecv(pair.local, &op, buffer, sizeof buffer), ENOTCONN);
}

TEST_F(CompletionPortTest, QuitWakesExactlyOneWaiterPerPost) {
    constexpr int kWaiters = 3;
    std::atomic<int> quits{0}, received{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < kWaiters; ++i)
        waiters.emplace_back([&] {
            iocp::Completion completion;
            // A timeout of -1 waits without limit; a waiter leaves the loop on a quit or when Wait
            // returns anything but 1.
            while (port.Wait(&completion, -1) == 1) {
                // A quit comes out as a completion with no Overlapped.
                if (!completion.overlapped) {
                    ++quits;
                    return;
                }
                ++received;
            }
        });
    // One quit must end exactly one waiter, which leaves two waiters for the two receives.
    ASSERT_EQ(port.PostQuit(), 0);
    // Had the quit woken more than one waiter, nobody would be left for the receives below.
    TcpPair first, second;
    char buffers[2][8];
    iocp::Overlapped ops[2];
    ASSERT_EQ(port.Associate(first.local, 1), 0);
    ASSERT_EQ(port.Associate(second.local, 2), 0);
    ASSERT_EQ(port.PostRecv(first.local, &ops[0], buffers[0], 8), 0);
    ASSERT_EQ(port.PostRecv(second.local, &ops[1], buffers[1], 8), 0);
    send(first.peer, "a", 1, 0);
    send(second.peer, "b", 1, 0);
    // Polls for up to about 5 s until both receives have been counted.
    for (int spins = 0; received.load() < 2 && spins < 5000; ++spins) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(received.load(), 2);
    EXPECT_EQ(quits.load(), 1);
    // Two more quits release the remaining two waiters; if a quit were lost, join would block.
    port.PostQuit();
    port.PostQuit();
    for (auto& waiter : waiters) waiter.join();
    EXPECT_EQ(quits.load(), kWaiters);
}

}  // namespace
