/*
 * Accepts TCP sessions on a dedicated thread and runs each on the engine with this listener as
 * handler, the key's id being the listener id and its context value the session id. Sessions live
 * in m_sessions under m_mapLock. FindSession hands out an added reference that each caller
 * releases, and RemoveSession takes the map's reference out and closes the session. Receives,
 * refused bytes, paced polling and queued sends follow the outgoing connection's scheme, but per
 * session. Stop wakes the accept thread through an eventfd, closes every session and waits until
 * OnClose calls under way have finished.
 */
#include "Net/IocpTcpListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "AddressText.h"
#include "Net/IocpCompletionKey.h"
#include "Net/IocpEngine.h"
#include "Net/IocpIoContext.h"
#include "Net/IocpTcpSession.h"
#include "Net/IocpTcpSink.h"
#include "OsWrappers.h"
#include "SdkLog.h"

namespace {

constexpr uint32_t kLogBadArgument = 0x90000001;
constexpr uint32_t kLogRefused = 0x90000004;
constexpr int32_t kBacklog = 5;
// Each session owns a receive buffer of this size.
constexpr uint32_t kSessionRecvSize = 65536;
constexpr uint32_t kPollPacingMs = 10;

}  // namespace

CIocpTcpListener::CIocpTcpListener(uint32_t id, CIocpTcpSink* owner) {
    m_id = id;
    m_owner = owner;
}

CIocpTcpListener::~CIocpTcpListener() { Stop(); }

// Setting -1 after closing makes a second call do nothing.
void CIocpTcpListener::CloseStopEvent() {
    if (m_stopEvent >= 0) close(m_stopEvent);
    m_stopEvent = -1;
}

// The text forms of the address and port are kept for logging. Steps run socket, listen, stop
// event, thread, and each failure undoes only what exists so far.
int32_t CIocpTcpListener::Listen(const char* address, uint16_t port) {
    in_addr numeric{};
    m_bindAddress = address && inet_pton(AF_INET, address, &numeric) == 1 ? numeric.s_addr : 0;
    m_bindPort = htons(port);
    std::memset(m_addressText, 0, sizeof m_addressText);
    std::memset(m_portText, 0, sizeof m_portText);
    if (address) std::snprintf(m_addressText, sizeof m_addressText, "%s", address);
    std::snprintf(m_portText, sizeof m_portText, "%d", static_cast<int>(port));

    if (CreateSocket(kSocketTcp) != 1) return -1;
    if (listen(m_socket, kBacklog) != 0) {
        CloseOwnSocket();
        return -1;
    }
    // The stop event must exist before the thread starts, since AcceptLoop polls it.
    m_stopEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_stopEvent < 0) {
        CloseOwnSocket();
        return -1;
    }
    // std::thread throws std::system_error when no thread can be started.
    try {
        m_acceptThread = std::thread([this] { AcceptLoop(); });
    } catch (const std::exception&) {
        CloseStopEvent();
        CloseOwnSocket();
        return -1;
    }
    return 1;
}

int32_t CIocpTcpListener::AcceptLoop() {
    if (m_socket == -1) {
        SDK_LOG(kLogError, kLogBadArgument, "Accept loop started without its listener");
        return -1;
    }
    // Waiting on the socket and the stop event together: an incoming connection is taken and a
    // stop is seen at once, without polling the socket in a tight loop.
    pollfd entries[2] = {{m_socket, POLLIN, 0}, {m_stopEvent, POLLIN, 0}};
    for (;;) {
        entries[0].revents = entries[1].revents = 0;
        // A timeout of -1 waits without limit; EINTR restarts the wait.
        const int ready = poll(entries, 2, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        // A stop wins over a connection pending in the same wake-up.
        if (entries[1].revents) return 1;
        // Error or invalid on the listening socket ends the loop; other events without POLLIN are
        // ignored.
        if (!(entries[0].revents & POLLIN)) {
            if (entries[0].revents & (POLLERR | POLLNVAL)) return -1;
            continue;
        }
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int fd = accept4(m_socket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
        // A failed accept is skipped and the loop waits again.
        if (fd < 0) continue;
        const uint32_t sessionId = NextConnectionId();
        char text[16] = {};
        const uint32_t textSize = sizeof text;
        // 16 bytes hold the longest dotted IPv4 address plus its terminator.
        IpToString(reinterpret_cast<const uint8_t*>(&peer.sin_addr.s_addr), text, &textSize);
        // The listener's buffer sizes are applied to each accepted socket.
        if (m_recvBufferSize > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &m_recvBufferSize, sizeof m_recvBufferSize);
        if (m_sendBufferSize > 0) setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &m_sendBufferSize, sizeof m_sendBufferSize);
        // OnAccept runs on this thread, so an owner slow to decide holds up further accepts and
        // Stop's join.
        OnAccept(m_id, fd, sessionId, text, ntohs(peer.sin_port));
    }
}

// The owner accepts by returning 0; anything else closes the socket and no session is made. After
// the owner has accepted, every failure below reports OnSessionClosed.
int32_t CIocpTcpListener::OnAccept(uint32_t listenerId, int32_t socket, uint32_t sessionId, const char* address,
                                   uint16_t port) {
    if (!m_owner || m_owner->OnSessionAccept(listenerId, sessionId, address, port) != 0) {
        close(socket);
        return 1;
    }
    auto* session = new (std::nothrow) CIocpTcpSession;
    if (!session) {
        close(socket);
        m_owner->OnSessionClosed(listenerId, sessionId);
        return 1;
    }
    session->socket = socket;
    if (CreateSessionIoContext(session) != 1) {
        close(socket);
        session->socket = -1;
        CIocpTcpSession::Release(session);
        m_owner->OnSessionClosed(listenerId, sessionId);
        return 1;
    }
    // The key routes callbacks here: id is the listener id and context the session id, which the
    // callbacks look up in m_sessions.
    session->key->socket = socket;
    session->key->id = listenerId;
    session->key->context = sessionId;
    session->key->handler = this;
    session->sessionId = sessionId;
    in_addr numeric{};
    session->peerAddress = inet_pton(AF_INET, address, &numeric) == 1 ? numeric.s_addr : 0;
    session->peerPort = htons(port);

    // If either fails, CloseSession undoes the key and socket and the creation reference is
    // dropped.
    if (AttachToEngine(socket, session->key) != 1 || !PostSessionRecv(session)) {
        CloseSession(session);
        CIocpTcpSession::Release(session);
        m_owner->OnSessionClosed(listenerId, sessionId);
        return 1;
    }
    session->connected = 1;
    session->lastRecvTick = CIocpEngine::Now();
    CReadWriteLockGuard guard(&m_mapLock, true, true, true);
    // The map keeps the reference the session was created with.
    m_sessions[sessionId] = session;
    return 1;
}

// The malloc'd storage is freed here only when no buffer object was made from it.
int32_t CIocpTcpListener::CreateSessionIoContext(CIocpTcpSession* session) {
    if (!session) return -1;
    void* storage = std::malloc(kSessionRecvSize);
    CByteBufferRef buffer = storage ? CByteBuffer::Create(kSessionRecvSize, storage, false) : CByteBufferRef();
    auto* context = new (std::nothrow) CIocpIoContext;
    auto* key = new (std::nothrow) CIocpCompletionKey;
    if (!buffer || !context || !key) {
        if (!buffer) std::free(storage);
        delete context;
        delete key;
        return -1;
    }
    context->data = reinterpret_cast<char*>(buffer->GetData());
    context->length = buffer->GetLength();
    context->type = kIoRecv;
    context->mode = kModeTcp;
    // The context keeps the buffer, so the receive memory goes with the context.
    context->buffer = buffer;
    session->recvContext = context;
    session->key = key;
    return 1;
}

// Same teardown order as a connection: remove the key, clear its handler under its lock, close the
// socket, then drop the key.
int32_t CIocpTcpListener::CloseSession(CIocpTcpSession* session) {
    if (!session) return -1;
    if (session->key) {
        CIocpEngine::RemoveKey(session->key);
        {
            CReadWriteLockGuard guard(&session->key->handlerLock, true, true, true);
            session->key->handler = nullptr;
        }
        CIocpEngine::CloseSocket(session->socket);
        session->socket = -1;
        CIocpCompletionKey::Release(session->key);
        session->key = nullptr;
    }
    {
        // Refused bytes live in the receive buffer that goes with the context.
        std::lock_guard<std::mutex> guard(session->refusedLock);
        session->hasRefused = false;
        session->refusedData = nullptr;
        session->refusedLength = 0;
    }
    if (session->recvContext) {
        // Type and mode are reset before the release, as the context may still be held by a post.
        session->recvContext->type = kIoNone;
        session->recvContext->mode = 0;
        CIocpIoContext::Release(session->recvContext);
        session->recvContext = nullptr;
    }
    return 1;
}

// The reference is added under the read lock, so RemoveSession, which erases under the write lock,
// cannot drop the last reference in between; the caller must Release it.
CIocpTcpSession* CIocpTcpListener::FindSession(uint32_t sessionId) {
    CReadWriteLockGuard guard(&m_mapLock, false, true, false);
    auto found = m_sessions.find(sessionId);
    if (found == m_sessions.end()) return nullptr;
    found->second->AddRef();
    return found->second;
}

size_t CIocpTcpListener::SessionCount() {
    CReadWriteLockGuard guard(&m_mapLock, false, true, false);
    return m_sessions.size();
}

// As on a connection: key and context each gain a reference for the post, and both are dropped
// again if it fails.
bool CIocpTcpListener::PostSessionRecv(CIocpTcpSession* session) {
    CIocpCompletionKey* key = session->key;
    CIocpIoContext* context = session->recvContext;
    if (!key || !context) return false;
    key->AddRef();
    context->AddRef();
    if (PostRecv(key->socket, context) == 1) return true;
    CIocpIoContext::Release(context);
    CIocpCompletionKey::Release(key);
    return false;
}

// Erasing under the write lock first means only one caller gets the map's reference and closes the
// session; a second call finds nothing and still returns 1.
int32_t CIocpTcpListener::RemoveSession(uint32_t sessionId) {
    CIocpTcpSession* session = nullptr;
    {
        CReadWriteLockGuard guard(&m_mapLock, true, true, true);
        auto found = m_sessions.find(sessionId);
        if (found != m_sessions.end()) {
            session = found->second;
            m_sessions.erase(found);
        }
    }
    if (session) {
        session->connected = 0;
        CloseSession(session);
        CIocpTcpSession::Release(session);
    }
    return 1;
}

// lastRecvTick moves even for a failed receive here.
int32_t CIocpTcpListener::OnRecv(uint32_t listenerId, uint32_t sessionId, char* data, uint32_t length, int32_t ok) {
    CIocpTcpSession* session = FindSession(sessionId);
    if (!session) return 1;
    session->lastRecvTick = CIocpEngine::Now();
    bool taken = true;
    if (m_owner && ok == 1 && m_owner->OnData(listenerId, sessionId, data, length) < 0) {
        // As on a connection: the bytes wait for a polling thread to offer them again, and the
        // session receives nothing more until the owner takes them.
        std::lock_guard<std::mutex> guard(session->refusedLock);
        // No copy is made: data points into this session's own receive buffer, which stays unused
        // until the next receive is posted.
        session->refusedData = data;
        session->refusedLength = length;
        session->hasRefused = true;
        if (session->key) session->key->pollAgain = true;
        taken = false;
        SDK_LOG(kLogDebug, kLogRefused, "The owner refused %u bytes of session %u", length, sessionId);
    }
    if (taken && ok == 1) {
        // Polled now rather than after the pacing (the engine queues the session once this returns).
        CReadWriteLockGuard guard(&session->pollLock, true, true, true);
        session->pollNow = true;
    }
    // A failed receive (ok 0) is still reposted while connected.
    if (taken && session->connected) PostSessionRecv(session);
    CIocpTcpSession::Release(session);
    return 1;
}

int32_t CIocpTcpListener::RetryRefusedData(CIocpTcpSession* session, uint32_t listenerId, uint32_t sessionId) {
    // try_to_lock keeps a second poller from waiting; it reports 1, nothing done. The lock stays
    // held while the owner is offered the bytes.
    std::unique_lock<std::mutex> guard(session->refusedLock, std::try_to_lock);
    if (!guard.owns_lock() || !session->hasRefused) return 1;
    if (m_owner && m_owner->OnData(listenerId, sessionId, session->refusedData, session->refusedLength) < 0) return 1;
    session->hasRefused = false;
    session->refusedData = nullptr;
    session->refusedLength = 0;
    if (session->key) session->key->pollAgain = false;
    guard.unlock();
    // Once the owner has the bytes, the buffer is free again and the next receive can be posted.
    if (session->connected) PostSessionRecv(session);
    return 0;
}

int32_t CIocpTcpListener::OnPoll(uint32_t listenerId, uint32_t sessionId, char* buffer, uint32_t size) {
    CIocpTcpSession* session = FindSession(sessionId);
    if (!session) return 1;
    const int32_t retried = session->hasRefused ? RetryRefusedData(session, listenerId, sessionId) : 1;
    int32_t result = 1;
    bool run = false;
    {
        CReadWriteLockGuard guard(&session->pollLock, true, true, true);
        // Example: lastPollTick 1000; at 1010 the difference 10 reaches kPollPacingMs and the
        // owner is polled, at 1009 it is not.
        if (session->pollBusy < 1 && (session->pollNow || OsGetTickCount() - session->lastPollTick >= kPollPacingMs)) {
            ++session->pollBusy;
            session->pollNow = false;
            run = true;
        }
    }
    if (run) {
        result = m_owner ? m_owner->OnPoll(listenerId, sessionId, buffer, size) : 1;
        CReadWriteLockGuard guard(&session->pollLock, true, true, true);
        session->lastPollTick = OsGetTickCount();
        // Data that arrived during this poll keeps its request: the next turn is not paced away.
        session->pollNow = session->pollNow || result == 0;
        --session->pollBusy;
    }
    CIocpTcpSession::Release(session);
    return result == 0 ? 0 : retried;
}

int32_t CIocpTcpListener::OnClose(uint32_t listenerId, uint32_t sessionId) {
    // Raised first so Stop, which waits for this count to return to 0, cannot finish while this
    // call still uses the listener.
    m_closingCalls.fetch_add(1);
    CIocpTcpSession* session = FindSession(sessionId);
    if (session) {
        {
            CReadWriteLockGuard guard(&session->stateLock, true, true, true);
            session->connected = 0;
        }
        // The lookup reference is dropped before RemoveSession drops the map's.
        CIocpTcpSession::Release(session);
        RemoveSession(sessionId);
        // A session no longer in the map is not reported from here.
        if (m_owner) m_owner->OnSessionClosed(listenerId, sessionId);
    }
    // The last touch of the listener: Stop may destroy it as soon as the count is back to 0.
    m_closingCalls.fetch_sub(1);
    return 1;
}

// No finishedNow is passed, so each posted send's completion comes through OnSent; the key gains a
// reference for the post, and both are released on failure.
bool CIocpTcpListener::PostSessionSend(CIocpTcpSession* session, int32_t socket, uint32_t userValue,
                                       const CByteBufferRef& buffer) {
    auto* context = new (std::nothrow) CIocpIoContext;
    if (!context) return false;
    context->type = kIoSend;
    context->mode = kModeTcp;
    context->data = buffer ? reinterpret_cast<char*>(buffer->GetData()) : nullptr;
    context->length = buffer ? buffer->GetLength() : 0;
    context->total = context->length;
    context->userValue = userValue;
    context->buffer = buffer;
    CIocpCompletionKey* key = session->key;
    key->AddRef();
    if (PostSend(socket, context) == 1) return true;
    CIocpIoContext::Release(context);
    CIocpCompletionKey::Release(key);
    return false;
}

// Returns -1 alike for an unknown session, a disconnected one, a full queue or a failed post;
// keep-alive values get no priority here and count against the limit.
int32_t CIocpTcpListener::Send(uint32_t sessionId, uint32_t userValue, CByteBufferRef buffer) {
    int32_t result = -1;
    CIocpTcpSession* session = FindSession(sessionId);
    if (!session) return -1;
    {
        CReadWriteLockGuard state(&session->stateLock, false, true, false);
        if (session->connected && session->key) {
            CReadWriteLockGuard queue(&session->queueLock, true, true, true);
            // The limit counts the buffers waiting behind the one in flight, exactly.
            if (session->sendQueue.size() >= static_cast<size_t>(m_sendQueueLimit)) {
                result = -1;
            } else if (session->sendIdle && session->sendQueue.empty()) {
                if (PostSessionSend(session, session->socket, userValue, buffer)) {
                    session->sendIdle = 0;
                    result = 1;
                }
            } else {
                session->sendQueue.push_back(CIocpSendItem{userValue, session->socket, std::move(buffer)});
                result = 1;
                // A queue left by a failed post resumes from its front first.
                if (session->sendIdle) {
                    CIocpSendItem& front = session->sendQueue.front();
                    if (PostSessionSend(session, front.socket, front.userValue, front.buffer)) {
                        session->sendQueue.pop_front();
                        session->sendIdle = 0;
                    }
                }
            }
        }
    }
    CIocpTcpSession::Release(session);
    return result;
}

// Same hand-off as a connection: mark idle and post the next queued buffer; the owner is told
// after the locks are released.
int32_t CIocpTcpListener::OnSent(uint32_t listenerId, uint32_t sessionId, uint32_t userValue, int32_t ok) {
    CIocpTcpSession* session = FindSession(sessionId);
    if (!session) return 1;
    {
        CReadWriteLockGuard state(&session->stateLock, false, true, false);
        CReadWriteLockGuard queue(&session->queueLock, true, true, true);
        session->sendIdle = 1;
        if (session->connected && session->key && !session->sendQueue.empty()) {
            CIocpSendItem& front = session->sendQueue.front();
            if (PostSessionSend(session, front.socket, front.userValue, front.buffer)) {
                session->sendQueue.pop_front();
                session->sendIdle = 0;
            }
        }
    }
    CIocpTcpSession::Release(session);
    if (m_owner && userValue != kKeepAliveUserValue) m_owner->OnSent(listenerId, sessionId, userValue, ok == 1 ? 1 : 0);
    return 1;
}

// At most one idle session is closed per call, and a lastRecvTick of 0 is skipped. Example: 60 s
// time-out, last receive at 100000, now 160001: 60001 > 60000, so it is closed.
int32_t CIocpTcpListener::CheckIdleSessions() {
    const uint32_t now = CIocpEngine::Now();
    uint32_t idleId = 0;
    bool found = false;
    {
        CReadWriteLockGuard guard(&m_mapLock, false, true, false);
        for (auto& [id, session] : m_sessions) {
            const uint32_t last = session->lastRecvTick.load();
            if (last != 0 && now - last > static_cast<uint32_t>(m_idleTimeout) * 1000u) {
                session->connected = 0;
                idleId = id;
                found = true;
                break;
            }
        }
    }
    // Removed outside the read lock, since RemoveSession takes the write lock.
    if (found) {
        RemoveSession(idleId);
        if (m_owner) m_owner->OnSessionClosed(m_id, idleId);
    }
    return 1;
}

int32_t CIocpTcpListener::Stop() {
    if (m_stopEvent >= 0 && m_acceptThread.joinable()) {
        const uint64_t one = 1;
        // Writing 1 to the eventfd wakes the accept thread's poll; EINTR retries the write.
        while (write(m_stopEvent, &one, sizeof one) < 0 && errno == EINTR) {
        }
        // The accept thread sees the event at once; only an owner still deciding on a session
        // keeps it, and it must not outlive the listener it works on.
        m_acceptThread.join();
    }
    CloseStopEvent();
    if (m_socket != -1) CloseOwnSocket();
    // Sessions are taken out under the lock and closed outside it; each map reference is released
    // here.
    std::vector<CIocpTcpSession*> sessions;
    {
        CReadWriteLockGuard guard(&m_mapLock, true, true, true);
        for (auto& entry : m_sessions) sessions.push_back(entry.second);
        m_sessions.clear();
    }
    for (CIocpTcpSession* session : sessions) {
        {
            CReadWriteLockGuard guard(&session->stateLock, true, true, true);
            session->connected = 0;
        }
        CloseSession(session);
        CIocpTcpSession::Release(session);
    }
    while (m_closingCalls.load() != 0) std::this_thread::yield();
    return 1;
}
