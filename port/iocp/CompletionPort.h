// A completion port over epoll: sockets are associated with a key, receives and sends are
// posted with an operation record, and completions (bytes, key, record, ok) are taken by
// any number of waiting threads.
//
// Guarantees the socket engine builds on:
// - at most one receive is outstanding per socket; a receive completes with the bytes read,
//   and with 0 bytes when the peer closed its side;
// - a send completes once, when all its bytes are written (a partial write goes on when the
//   socket is writable again); sends of one socket complete in posting order;
// - a hard error completes the failing operation and every other outstanding one of that socket
//   once with ok = false; the socket is not polled again and later posts on it fail at once;
// - Abort completes what is outstanding with ok = false, so every posted record comes back once;
// - PostQuit wakes exactly one waiter per post;
// - a receive posted without a buffer reads, when data is there, into a buffer of the waiting
//   thread that takes its completion (the record's `buffer` then points there); the bytes stay
//   valid until that thread waits on the port again. An idle socket so holds no receive memory.
#pragma once

#include <sys/socket.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace iocp {

// One posted receive or send. The caller keeps it alive until its completion has been taken;
// the port fills the fields when the operation is posted.
struct Overlapped {
    enum class Kind : int32_t { None, Recv, RecvFrom, Send, SendTo };
    Kind kind = Kind::None;
    char* buffer = nullptr;
    uint32_t length = 0;
    uint32_t done = 0;
    sockaddr* from = nullptr;         // receive-from: where the sender's address goes
    socklen_t* fromLength = nullptr;  // in: room at `from`; out: its length
    sockaddr_storage to{};            // send-to: the destination
    socklen_t toLength = 0;
    bool waiterBuffer = false;  // a receive posted without a buffer (see above)
    void* user = nullptr;  // the caller's own; the port never touches it

    void Reset() { *this = Overlapped{}; }
};

struct Completion {
    uint32_t bytes = 0;
    uintptr_t key = 0;
    Overlapped* overlapped = nullptr;  // null for a quit
    bool ok = false;
    int error = 0;  // errno of a failed operation
};

class CompletionPort {
public:
    CompletionPort() = default;
    ~CompletionPort();
    CompletionPort(const CompletionPort&) = delete;
    CompletionPort& operator=(const CompletionPort&) = delete;

    // 0, or the errno of the failure.
    int Create();
    bool IsOpen() const { return m_epoll >= 0; }
    void Close();

    // Associates a non-blocking socket with a key; 0 or an errno.
    int Associate(int fd, uintptr_t key);
    // Completes the socket's outstanding operations with ok = false and forgets it. Call before
    // closing the descriptor. With `completions` the failed completions are handed back there
    // instead of being queued, so the caller can finish them before the records are reused.
    void Abort(int fd, std::deque<Completion>* completions = nullptr);

    // 0 when the operation is pending (its completion will come), or an errno:
    // EALREADY for a second receive, ENOTCONN for a socket that failed or is not associated.
    int PostRecv(int fd, Overlapped* op, char* buffer, uint32_t length);
    int PostRecvFrom(int fd, Overlapped* op, char* buffer, uint32_t length, sockaddr* from, socklen_t* fromLength);
    // With `finishedNow`, a send written wholly at once queues no completion: the port sets
    // *finishedNow and the caller finishes the operation itself (no waiter is woken for it).
    int PostSend(int fd, Overlapped* op, const char* buffer, uint32_t length, bool* finishedNow = nullptr);
    int PostSendTo(int fd, Overlapped* op, const char* buffer, uint32_t length, const sockaddr* to,
                   socklen_t toLength);

    // Queues one quit: the waiter that takes it gets a completion with a null record and key 0.
    int PostQuit();

    // 1 with a completion, 0 on time-out (milliseconds; -1 waits without limit), -1 when the port
    // is not open. One wait may find up to kReadyBatch sockets ready: the first is handled, the
    // others are kept in the order found, without waking anyone, for the next waits to handle
    // (each wait looks at what is kept before it waits for more).
    int Wait(Completion* out, int32_t timeoutMs);
    // True while completions or ready sockets are kept for the next waits: a waiter with such
    // work left should come back soon rather than start anything long.
    bool HasQueued() const { return m_kept.load(std::memory_order_relaxed) > 0; }

    static constexpr int kReadyBatch = 32;

private:
    struct Socket;

    // A socket found ready, kept for a later wait: its tag (descriptor and generation) and the
    // readiness epoll reported.
    struct Ready {
        uint64_t tag;
        uint32_t events;
    };

    void Push(const Completion& completion);
    bool PopReady(Ready* out);
    // Handles a ready socket: true with its first completion in `out` (the others are queued).
    bool HandleReady(const Ready& ready, Completion* out);
    void CountKept();  // with m_queueLock held
    void Wake();
    bool PopQueued(Completion* out);
    std::shared_ptr<Socket> Find(int fd, uint32_t generation);
    std::shared_ptr<Socket> Find(int fd);
    int PostRecvCommon(int fd, Overlapped* op);
    int PostSendCommon(int fd, Overlapped* op, bool* finishedNow);
    // With the socket's lock held: advance its operations after readiness `events`.
    void Drive(Socket& socket, uint32_t events, std::deque<Completion>& done);
    void Fail(Socket& socket, int error, std::deque<Completion>& done);
    void Rearm(Socket& socket);

    int m_epoll = -1;
    int m_wake = -1;  // eventfd, edge-triggered in epoll: written once per queued completion
    std::mutex m_queueLock;
    std::deque<Completion> m_queue;
    std::deque<Ready> m_ready;
    std::atomic<size_t> m_kept{0};
    // Looked up on every post and every readiness, changed only by Associate, Abort and Close.
    std::shared_mutex m_socketsLock;
    std::unordered_map<int, std::shared_ptr<Socket>> m_sockets;
    uint32_t m_generation = 0;
};

}  // namespace iocp
