#include "CompletionPort.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>

namespace iocp {

namespace {

constexpr uint64_t kWakeTag = ~uint64_t{0};

uint64_t Tag(int fd, uint32_t generation) {
    return (uint64_t{generation} << 32) | static_cast<uint32_t>(fd);
}

bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// The receive buffer of the thread that waits on the port, for receives posted without one.
char* WaiterBuffer(uint32_t length) {
    thread_local std::unique_ptr<char[]> buffer;
    thread_local uint32_t capacity = 0;
    if (capacity < length) {
        buffer.reset(new (std::nothrow) char[length]);
        capacity = buffer ? length : 0;
    }
    return buffer.get();
}

}  // namespace

// What the port knows of one associated socket. Its lock orders the operations of the socket:
// readiness handling, posts and the abort never run at the same time on it.
struct CompletionPort::Socket {
    int fd = -1;
    uintptr_t key = 0;
    uint32_t generation = 0;
    std::mutex lock;
    Overlapped* recv = nullptr;
    std::deque<Overlapped*> sends;  // the front one is being written
    bool dead = false;
    int error = 0;
    uint32_t armed = 0;  // interest given to epoll since it last reported (one-shot)
};

CompletionPort::~CompletionPort() { Close(); }

int CompletionPort::Create() {
    if (m_epoll >= 0) return EEXIST;
    m_epoll = epoll_create1(EPOLL_CLOEXEC);
    if (m_epoll < 0) return errno;
    m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake < 0) {
        const int error = errno;
        Close();
        return error;
    }
    // Edge-triggered: one write wakes one waiter, which passes the wake on while completions
    // remain queued, so a queued completion never wakes the whole pool.
    epoll_event event{};
    event.events = EPOLLIN | EPOLLET;
    event.data.u64 = kWakeTag;
    if (epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &event) != 0) {
        const int error = errno;
        Close();
        return error;
    }
    return 0;
}

void CompletionPort::Close() {
    if (m_wake >= 0) close(m_wake);
    if (m_epoll >= 0) close(m_epoll);
    m_wake = m_epoll = -1;
    {
        std::lock_guard<std::shared_mutex> guard(m_socketsLock);
        m_sockets.clear();
    }
    std::lock_guard<std::mutex> guard(m_queueLock);
    m_queue.clear();
    m_ready.clear();
    CountKept();
}

int CompletionPort::Associate(int fd, uintptr_t key) {
    if (m_epoll < 0 || fd < 0) return EBADF;
    auto socket = std::make_shared<Socket>();
    socket->fd = fd;
    socket->key = key;
    std::shared_ptr<Socket> stale;
    {
        std::lock_guard<std::shared_mutex> guard(m_socketsLock);
        socket->generation = ++m_generation;
        auto found = m_sockets.find(fd);
        if (found != m_sockets.end()) stale = found->second;
        m_sockets[fd] = socket;
    }
    if (stale) {
        // The descriptor was closed without an abort and its number came back: finish what
        // the old socket left outstanding.
        std::deque<Completion> done;
        std::lock_guard<std::mutex> guard(stale->lock);
        Fail(*stale, ECANCELED, done);
        for (auto& completion : done) Push(completion);
    }
    epoll_event event{};
    event.events = EPOLLONESHOT;  // registered, nothing armed until an operation is posted
    event.data.u64 = Tag(fd, socket->generation);
    if (epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event) != 0 &&
        (errno != EEXIST || epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &event) != 0)) {
        const int error = errno;
        std::lock_guard<std::shared_mutex> guard(m_socketsLock);
        m_sockets.erase(fd);
        return error;
    }
    return 0;
}

void CompletionPort::Abort(int fd, std::deque<Completion>* completions) {
    std::shared_ptr<Socket> socket;
    {
        std::lock_guard<std::shared_mutex> guard(m_socketsLock);
        auto found = m_sockets.find(fd);
        if (found == m_sockets.end()) return;
        socket = found->second;
        m_sockets.erase(found);
    }
    std::deque<Completion> done;
    {
        std::lock_guard<std::mutex> guard(socket->lock);
        Fail(*socket, ECANCELED, done);
    }
    if (completions) {
        completions->insert(completions->end(), done.begin(), done.end());
        return;
    }
    for (auto& completion : done) Push(completion);
}

std::shared_ptr<CompletionPort::Socket> CompletionPort::Find(int fd, uint32_t generation) {
    std::shared_lock<std::shared_mutex> guard(m_socketsLock);
    auto found = m_sockets.find(fd);
    if (found == m_sockets.end() || found->second->generation != generation) return nullptr;
    return found->second;
}

std::shared_ptr<CompletionPort::Socket> CompletionPort::Find(int fd) {
    std::shared_lock<std::shared_mutex> guard(m_socketsLock);
    auto found = m_sockets.find(fd);
    return found == m_sockets.end() ? nullptr : found->second;
}

int CompletionPort::PostRecv(int fd, Overlapped* op, char* buffer, uint32_t length) {
    if (!op) return EINVAL;
    op->kind = Overlapped::Kind::Recv;
    op->buffer = buffer;
    op->waiterBuffer = buffer == nullptr;
    op->length = length;
    op->done = 0;
    return PostRecvCommon(fd, op);
}

int CompletionPort::PostRecvFrom(int fd, Overlapped* op, char* buffer, uint32_t length, sockaddr* from,
                                 socklen_t* fromLength) {
    if (!op || !from || !fromLength) return EINVAL;
    op->kind = Overlapped::Kind::RecvFrom;
    op->buffer = buffer;
    op->waiterBuffer = false;
    op->length = length;
    op->done = 0;
    op->from = from;
    op->fromLength = fromLength;
    return PostRecvCommon(fd, op);
}

int CompletionPort::PostRecvCommon(int fd, Overlapped* op) {
    auto socket = Find(fd);
    if (!socket) return ENOTCONN;
    std::lock_guard<std::mutex> guard(socket->lock);
    if (socket->dead) return socket->error ? socket->error : ENOTCONN;
    if (socket->recv) return EALREADY;
    socket->recv = op;
    Rearm(*socket);
    return 0;
}

int CompletionPort::PostSend(int fd, Overlapped* op, const char* buffer, uint32_t length, bool* finishedNow) {
    if (!op) return EINVAL;
    op->kind = Overlapped::Kind::Send;
    op->buffer = const_cast<char*>(buffer);
    op->length = length;
    op->done = 0;
    return PostSendCommon(fd, op, finishedNow);
}

int CompletionPort::PostSendTo(int fd, Overlapped* op, const char* buffer, uint32_t length, const sockaddr* to,
                               socklen_t toLength) {
    if (!op || !to || toLength > sizeof op->to) return EINVAL;
    op->kind = Overlapped::Kind::SendTo;
    op->buffer = const_cast<char*>(buffer);
    op->length = length;
    op->done = 0;
    std::memcpy(&op->to, to, toLength);
    op->toLength = toLength;
    return PostSendCommon(fd, op, nullptr);
}

int CompletionPort::PostSendCommon(int fd, Overlapped* op, bool* finishedNow) {
    if (finishedNow) *finishedNow = false;
    auto socket = Find(fd);
    if (!socket) return ENOTCONN;
    std::deque<Completion> done;
    {
        std::lock_guard<std::mutex> guard(socket->lock);
        if (socket->dead) return socket->error ? socket->error : ENOTCONN;
        socket->sends.push_back(op);
        // Write at once when nothing is ahead of it: most sends finish here without a trip
        // through epoll, and their completion is queued like any other unless the caller
        // takes it over.
        if (socket->sends.size() == 1) Drive(*socket, EPOLLOUT, done);
        if (!socket->dead) Rearm(*socket);
    }
    if (finishedNow && done.size() == 1 && done.front().overlapped == op && done.front().ok) {
        *finishedNow = true;
        return 0;
    }
    for (auto& completion : done) Push(completion);
    return 0;
}

void CompletionPort::Drive(Socket& socket, uint32_t events, std::deque<Completion>& done) {
    if (socket.dead) return;
    if (socket.recv && (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR))) {
        Overlapped* op = socket.recv;
        // Only a waiter drives a receive (posts drive sends only), and the receive's completion
        // is the first of `done`, the one that waiter takes itself.
        if (op->waiterBuffer) op->buffer = WaiterBuffer(op->length);
        if (!op->buffer) {
            Fail(socket, ENOMEM, done);
            return;
        }
        ssize_t n;
        do {
            n = op->kind == Overlapped::Kind::RecvFrom
                    ? recvfrom(socket.fd, op->buffer, op->length, MSG_DONTWAIT, op->from, op->fromLength)
                    : recv(socket.fd, op->buffer, op->length, MSG_DONTWAIT);
        } while (n < 0 && errno == EINTR);
        if (n >= 0) {
            socket.recv = nullptr;
            op->done = static_cast<uint32_t>(n);
            done.push_back({static_cast<uint32_t>(n), socket.key, op, true, 0});
        } else if (!WouldBlock(errno)) {
            Fail(socket, errno, done);
            return;
        }
    }
    if (socket.sends.empty() || !(events & (EPOLLOUT | EPOLLHUP | EPOLLERR))) return;
    while (!socket.sends.empty()) {
        Overlapped* op = socket.sends.front();
        if (op->done < op->length) {
            ssize_t n;
            do {
                n = op->kind == Overlapped::Kind::SendTo
                        ? sendto(socket.fd, op->buffer + op->done, op->length - op->done, MSG_NOSIGNAL | MSG_DONTWAIT,
                                 reinterpret_cast<const sockaddr*>(&op->to), op->toLength)
                        : send(socket.fd, op->buffer + op->done, op->length - op->done, MSG_NOSIGNAL | MSG_DONTWAIT);
            } while (n < 0 && errno == EINTR);
            if (n < 0) {
                if (WouldBlock(errno)) return;
                Fail(socket, errno, done);
                return;
            }
            op->done += static_cast<uint32_t>(n);
            if (op->done < op->length) continue;
        }
        socket.sends.pop_front();
        done.push_back({op->done, socket.key, op, true, 0});
    }
}

void CompletionPort::Fail(Socket& socket, int error, std::deque<Completion>& done) {
    if (socket.dead) return;
    socket.dead = true;
    socket.error = error;
    if (socket.recv) done.push_back({0, socket.key, socket.recv, false, error});
    socket.recv = nullptr;
    for (Overlapped* op : socket.sends) done.push_back({op->done, socket.key, op, false, error});
    socket.sends.clear();
    // Never polled again: a dead socket must not keep a worker spinning on its error.
    if (m_epoll >= 0) epoll_ctl(m_epoll, EPOLL_CTL_DEL, socket.fd, nullptr);
    socket.armed = 0;
}

void CompletionPort::Rearm(Socket& socket) {
    uint32_t want = 0;
    if (socket.recv) want |= EPOLLIN | EPOLLRDHUP;
    if (!socket.sends.empty()) want |= EPOLLOUT;
    if (want == 0 || (socket.armed & want) == want) return;
    epoll_event event{};
    event.events = want | EPOLLONESHOT;
    event.data.u64 = Tag(socket.fd, socket.generation);
    if (epoll_ctl(m_epoll, EPOLL_CTL_MOD, socket.fd, &event) == 0) socket.armed = want;
}

void CompletionPort::CountKept() { m_kept.store(m_queue.size() + m_ready.size(), std::memory_order_relaxed); }

void CompletionPort::Push(const Completion& completion) {
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        m_queue.push_back(completion);
        CountKept();
    }
    Wake();
}

bool CompletionPort::PopReady(Ready* out) {
    std::lock_guard<std::mutex> guard(m_queueLock);
    if (m_ready.empty()) return false;
    *out = m_ready.front();
    m_ready.pop_front();
    CountKept();
    return true;
}

bool CompletionPort::HandleReady(const Ready& ready, Completion* out) {
    auto socket = Find(static_cast<int>(ready.tag & 0xffffffffu), static_cast<uint32_t>(ready.tag >> 32));
    if (!socket) return false;
    std::deque<Completion> done;
    {
        std::lock_guard<std::mutex> guard(socket->lock);
        socket->armed = 0;
        Drive(*socket, ready.events, done);
        if (!socket->dead) Rearm(*socket);
    }
    if (done.empty()) return false;
    *out = done.front();
    done.pop_front();
    for (auto& completion : done) Push(completion);
    return true;
}

void CompletionPort::Wake() {
    const uint64_t one = 1;
    while (write(m_wake, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

bool CompletionPort::PopQueued(Completion* out) {
    bool more;
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        if (m_queue.empty()) return false;
        *out = m_queue.front();
        m_queue.pop_front();
        more = !m_queue.empty();
        CountKept();
    }
    // Several completions may have been queued under one wake: hand the rest to another waiter.
    if (more) Wake();
    return true;
}

int CompletionPort::PostQuit() {
    if (m_epoll < 0) return EBADF;
    Push(Completion{0, 0, nullptr, true, 0});
    return 0;
}

int CompletionPort::Wait(Completion* out, int32_t timeoutMs) {
    if (m_epoll < 0 || !out) return -1;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        if (PopQueued(out)) return 1;
        Ready kept;
        if (PopReady(&kept)) {
            if (HandleReady(kept, out)) return 1;
            continue;
        }
        int wait = -1;
        if (timeoutMs >= 0) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            wait = left > 0 ? static_cast<int>(left) : 0;
        }
        epoll_event events[kReadyBatch];
        const int n = epoll_wait(m_epoll, events, kReadyBatch, wait);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) return PopQueued(out) ? 1 : 0;
        // Each socket is armed once, so no other waiter holds the sockets found here. The first
        // is handled now; the others are kept for the next waits, so a burst of answers costs
        // one wake-up rather than one per socket (and a receive into this thread's buffer is
        // taken by the wait that hands it over, as always).
        Ready first{0, 0};
        {
            std::lock_guard<std::mutex> guard(m_queueLock);
            for (int i = 0; i < n; ++i) {
                if (events[i].data.u64 == kWakeTag) continue;
                const Ready ready{events[i].data.u64, events[i].events};
                if (first.tag == 0)
                    first = ready;
                else
                    m_ready.push_back(ready);
            }
            CountKept();
        }
        for (int i = 0; i < n; ++i) {
            if (events[i].data.u64 != kWakeTag) continue;
            // Clear the count; the edge of the next write wakes the next waiter.
            uint64_t value;
            while (read(m_wake, &value, sizeof value) < 0 && errno == EINTR) {
            }
        }
        if (first.tag != 0 && HandleReady(first, out)) return 1;
    }
}

}  // namespace iocp
