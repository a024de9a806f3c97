/*
 * Implements the outgoing connection's life cycle. Connect creates the socket and then the key and
 * receive-context pair. It waits for the connect, attaches to the engine and posts the first
 * receive. OnRecv, OnPoll, OnClose and OnSent are the engine's callbacks. Bytes the owner refuses
 * are copied and held, and no receive is reposted until a later OnPoll gets them accepted, so the
 * stream is slowed but never reordered. Sends share one deque under m_queueLock, with m_sendIdle
 * saying whether a send is in flight, and each OnSent posts the next queued item. Heartbeat,
 * called repeatedly, drives keep-alives, the idle time-out and reconnection.
 */
#include "Net/IocpTcpConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "Net/IocpCompletionKey.h"
#include "Net/IocpEngine.h"
#include "Net/IocpIoContext.h"
#include "Net/IocpTcpSink.h"
#include "SdkLog.h"

namespace {

constexpr uint32_t kLogBadArgument = 0x90000001;
constexpr uint32_t kLogNoMemory = 0x90000002;
constexpr uint32_t kLogRefused = 0x90000004;
constexpr uint32_t kLogReconnectSocket = 0x90002003;
constexpr uint32_t kLogRecvRepost = 0x90002007;
constexpr uint32_t kLogSendQueue = 0x90002008;
constexpr uint32_t kLogNoDelay = 0x90002019;
constexpr uint32_t kLogNotConnected = 0x90010007;
constexpr uint32_t kLogConnectSetup = 0x9001000D;
constexpr uint32_t kLogIdle = 0x90010017;
constexpr uint32_t kPollPacingMs = 10;
constexpr uint32_t kReconnectRetryMs = 2000;
constexpr int32_t kDefaultConnectMs = 1500;

}  // namespace

// m_lastRecvTick starts at construction so the idle check in Heartbeat and HeartbeatIdleFor has a
// baseline before any data arrives.
CIocpTcpConnection::CIocpTcpConnection(uint32_t id, uint32_t /*unused*/, CIocpTcpSink* owner) {
    m_id = id;
    m_owner = owner;
    m_lastRecvTick = CIocpEngine::Now();
}

// Destruction goes through Close, which clears auto-reconnect and releases the key, the receive
// context and the socket.
CIocpTcpConnection::~CIocpTcpConnection() { Close(); }

int32_t CIocpTcpConnection::Connect(const char* localAddress, uint16_t localPort, const char* address, uint16_t port,
                                    int32_t /*unused*/) {
    in_addr numeric{};
    // A null address or one that is not dotted IPv4 leaves the bind address at 0 (any); a local
    // port of 0 leaves m_bindPort at 0.
    m_bindAddress = localAddress && inet_pton(AF_INET, localAddress, &numeric) == 1 ? numeric.s_addr : 0;
    m_bindPort = htons(localPort);
    // The fifth argument is ignored; the wait is always kDefaultConnectMs.
    return Connect(address, port, kDefaultConnectMs);
}

// The socket must exist before CreateIoContext, because the key copies m_socket as both its socket
// and its context value.
int32_t CIocpTcpConnection::Connect(const char* address, uint16_t port, int32_t milliseconds) {
    SetAddress(address, port);
    if (CreateSocket(kSocketTcp) != 1) {
        SDK_LOG(kLogError, kLogConnectSetup, "Connect could not create its socket");
        return -1;
    }
    if (CreateIoContext() != 1) {
        SDK_LOG(kLogError, kLogConnectSetup, "Connect could not create its I/O records");
        // Only the socket exists at this point, so it is handed to DetachFromEngine with no key
        // and m_socket is cleared by hand.
        DetachFromEngine(m_socket, nullptr);
        m_socket = -1;
        return -1;
    }
    m_connected = 0;
    // Negative waits become zero, and the milliseconds are split for WaitConnected: 2500 ms
    // becomes 2 s and 500000 µs.
    if (milliseconds < 0) milliseconds = 0;
    if (StartConnect() == 0 && WaitConnected(milliseconds / 1000, (milliseconds % 1000) * 1000)) {
        m_connected = 1;
        m_lastRecvTick = CIocpEngine::Now();
        // Attaching waits until the connect is confirmed; a failed attach or first receive post
        // falls through to the common failure path below.
        if (AttachToEngine(m_socket, m_key) != 1) {
            m_connected = 0;
        } else if (!RepostRecv()) {
            SDK_LOG(kLogError, kLogRecvRepost, "The first receive could not be posted");
            m_connected = 0;
        }
    }
    if (!m_connected) {
        SDK_LOG(kLogError, kLogNotConnected, "Connect to %s failed", m_addressText);
        // ReleaseIoContext closes the socket and drops the key and context, so a failed Connect
        // keeps none of them.
        ReleaseIoContext();
        return -1;
    }
    return 1;
}

int32_t CIocpTcpConnection::CreateIoContext() {
    const int32_t size = GetRecvBufferSize();
    // GetRecvBufferSize is virtual; a subclass returning 0 or less makes Connect fail here.
    if (size <= 0) {
        SDK_LOG(kLogError, kLogBadArgument, "Receive size %d not above 0", size);
        return -1;
    }
    if (m_key || m_recvContext) ReleaseIoContext();
    auto* context = new (std::nothrow) CIocpIoContext;
    auto* key = new (std::nothrow) CIocpCompletionKey;
    // Both allocations use nothrow; if either fails both are deleted (deleting null does nothing)
    // and neither member is set.
    if (!context || !key) {
        delete context;
        delete key;
        SDK_LOG(kLogError, kLogNoMemory, "No memory for the I/O context or the completion key");
        return -1;
    }
    // No buffer of its own: a receive reads into the completion worker's buffer when data is
    // there, so an idle connection holds no receive memory.
    context->data = nullptr;
    context->length = static_cast<uint32_t>(size);
    context->type = kIoRecv;
    context->mode = kModeTcp;
    key->socket = m_socket;
    // The key's context value is the socket descriptor, which comes back as the `context` argument
    // of each callback.
    key->context = static_cast<uint32_t>(m_socket);
    key->id = m_id;
    key->handler = this;
    m_recvContext = context;
    m_key = key;
    return 1;
}

// The key is removed from the engine and its handler cleared under handlerLock before the socket
// is closed and the reference dropped, so a key that outstanding posts still hold no longer names
// this object.
int32_t CIocpTcpConnection::ReleaseIoContext() {
    if (m_key) {
        CIocpEngine::RemoveKey(m_key);
        {
            CReadWriteLockGuard guard(&m_key->handlerLock, true, true, true);
            m_key->handler = nullptr;
        }
        CloseOwnSocket();
        CIocpCompletionKey::Release(m_key);
        m_key = nullptr;
    } else if (m_socket != -1) {
        CloseOwnSocket();
    }
    // Refused bytes are dropped because no receive can follow them once the context is gone.
    DropRefusedData();
    if (m_recvContext) {
        // Type and mode are reset before the release because the context can outlive this call
        // while a post still holds a reference.
        m_recvContext->type = kIoNone;
        m_recvContext->mode = 0;
        CIocpIoContext::Release(m_recvContext);
        m_recvContext = nullptr;
    }
    return 1;
}

// One reference each on key and context goes with the post, as PostRecv requires; on failure both
// are dropped here, so callers only see true or false.
bool CIocpTcpConnection::RepostRecv() {
    CIocpCompletionKey* key = m_key;
    CIocpIoContext* context = m_recvContext;
    if (!key || !context) return false;
    key->AddRef();
    context->AddRef();
    if (PostRecv(key->socket, context) == 1) return true;
    CIocpIoContext::Release(context);
    CIocpCompletionKey::Release(key);
    return false;
}

// A negative OnData return means refused, zero or more means taken. m_refusedOffers restarts at 1
// for each fresh refusal, and SetPollAgain(true) flags the key for another poll, where OnPoll
// retries the bytes.
bool CIocpTcpConnection::OfferData(uint32_t id, uint32_t context, const char* data, uint32_t length) {
    if (m_owner->OnData(id, context, data, length) >= 0) return true;
    // The bytes lie in the worker's buffer, which its next receive reuses: keep a copy.
    std::unique_ptr<char[]> copy(new (std::nothrow) char[length]);
    // If the copy cannot be made, the bytes are lost and true is returned, so the caller reposts
    // the receive.
    if (!copy) {
        SDK_LOG(kLogError, kLogNoMemory, "No memory to keep %u refused bytes", length);
        return true;  // dropped: the stream goes on rather than stopping for good
    }
    std::memcpy(copy.get(), data, length);
    std::lock_guard<std::mutex> guard(m_refusedLock);
    m_refusedCopy = std::move(copy);
    m_refusedData = m_refusedCopy.get();
    m_refusedLength = length;
    m_refusedOffers = 1;
    m_hasRefused = true;
    if (m_key) m_key->SetPollAgain(true);
    SDK_LOG(kLogDebug, kLogRefused, "The owner refused %u bytes (offer %u)", length, m_refusedOffers);
    return false;
}

int32_t CIocpTcpConnection::RetryRefusedData(uint32_t id, uint32_t context) {
    // The owner is offered the bytes without the lock held: its OnData takes the owner's own
    // locks, and a close that runs under those locks takes this one. The copy is the offer's
    // own meanwhile, and no second poller offers the same bytes.
    std::unique_ptr<char[]> copy;
    const char* data = nullptr;
    uint32_t length = 0;
    {
        std::lock_guard<std::mutex> guard(m_refusedLock);
        // m_offering keeps a second poller out while the first offers without the lock; the second
        // reports 1, nothing taken.
        if (!m_hasRefused || m_offering) return 1;
        m_offering = true;
        // The copy moves into this call. On refusal it is moved back below. If a close dropped the
        // data meanwhile, it is freed when `copy` leaves scope.
        copy = std::move(m_refusedCopy);
        data = m_refusedData;
        length = m_refusedLength;
    }
    // With no owner the bytes count as taken and are discarded.
    const bool taken = !m_owner || m_owner->OnData(id, context, data, length) >= 0;
    bool resume = false;
    {
        std::lock_guard<std::mutex> guard(m_refusedLock);
        m_offering = false;
        // Bytes dropped by a close meanwhile are neither kept nor followed by a receive.
        if (m_hasRefused && m_refusedData == data) {
            // The old copy is still alive in `copy`, so a newer refusal's buffer cannot share its
            // address: equal pointers mean these very bytes.
            if (taken) {
                m_hasRefused = false;
                m_refusedData = nullptr;
                m_refusedLength = 0;
                if (m_key) m_key->SetPollAgain(false);
                resume = true;
            } else {
                m_refusedCopy = std::move(copy);
                ++m_refusedOffers;
                SDK_LOG(kLogDebug, kLogRefused, "The owner refused %u bytes (offer %u)", length, m_refusedOffers);
            }
        }
    }
    if (!resume) return 1;
    // The bytes are taken: receiving goes on.
    if (!m_connected) return 0;
    if (!RepostRecv()) {
        SDK_LOG(kLogError, kLogRecvRepost, "The next receive could not be posted");
        // A receive that cannot be reposted is handled like a peer close, so the owner hears of
        // the disconnect.
        OnClose(id, context);
    }
    return 0;
}

// Used on teardown and socket reset. pollAgain is cleared so the key is not polled for bytes that
// are gone. A retry in progress then sees m_hasRefused false and discards its copy.
void CIocpTcpConnection::DropRefusedData() {
    std::lock_guard<std::mutex> guard(m_refusedLock);
    m_hasRefused = false;
    m_refusedData = nullptr;
    m_refusedLength = 0;
    m_refusedCopy.reset();
    if (m_key) m_key->SetPollAgain(false);
}

// A failed receive (ok 0) skips the owner and does not move m_lastRecvTick, so it cannot hold off
// the idle time-out, but it is still reposted while connected.
int32_t CIocpTcpConnection::OnRecv(uint32_t id, uint32_t context, char* data, uint32_t length, int32_t ok) {
    if (m_owner && ok == 1) {
        m_lastRecvTick = CIocpEngine::Now();
        // Refused bytes wait for a polling thread to offer them again; until the owner takes
        // them no further receive is posted, so the stream is neither cut nor reordered.
        if (!OfferData(id, context, data, length)) return 1;
        // The owner cuts packets when it is polled: poll it now rather than after the pacing
        // (the engine queues the socket for a polling thread once this returns).
        {
            CReadWriteLockGuard guard(&m_pollLock, true, true, true);
            m_pollNow = true;
        }
    }
    // A receive completing after a close or idle time-out posts nothing more, which ends the
    // receive chain.
    if (!m_connected) {
        SDK_LOG(kLogError, kLogNotConnected, "Receive while not connected: %s", m_addressText);
        return 1;
    }
    if (!RepostRecv()) {
        SDK_LOG(kLogError, kLogRecvRepost, "The next receive could not be posted");
        OnClose(id, context);
    }
    return 1;
}

// Refused bytes are retried first. The owner's poll then runs for one thread at a time
// (m_pollBusy) and at most every kPollPacingMs unless m_pollNow asks for a turn at once. Example:
// last poll at tick 1000, now 1004, no request: 4 < 10, so the owner is skipped and the retry
// result returned.
int32_t CIocpTcpConnection::OnPoll(uint32_t id, uint32_t context, char* buffer, uint32_t size) {
    const int32_t retried = m_hasRefused ? RetryRefusedData(id, context) : 1;
    {
        CReadWriteLockGuard guard(&m_pollLock, true, true, true);
        if (m_pollBusy >= 1) return retried;
        if (!m_pollNow && CIocpEngine::Now() - m_lastPollTick < kPollPacingMs) return retried;
        ++m_pollBusy;
        m_pollNow = false;
    }
    const int32_t result = m_owner ? m_owner->OnPoll(id, context, buffer, size) : 1;
    CReadWriteLockGuard guard(&m_pollLock, true, true, true);
    m_lastPollTick = CIocpEngine::Now();
    // Data that arrived during this poll keeps its request: the next turn is not paced away.
    m_pollNow = m_pollNow || result == 0;
    --m_pollBusy;
    // 0 means work was done, either by the owner's poll or by handing over refused bytes.
    return result == 0 ? 0 : retried;
}

// The exchange on m_notify lets only the first of OnClose and Heartbeat's idle time-out report a
// disconnect; a successful reconnect sets it back to 1.
int32_t CIocpTcpConnection::OnClose(uint32_t id, uint32_t context) {
    {
        CReadWriteLockGuard guard(&m_stateLock, true, true, true);
        // Written under the state lock, which Send holds for reading while it checks and posts.
        m_connected = 0;
    }
    if (m_owner && m_notify.exchange(0)) {
        SDK_LOG(kLogInfo, kLogNotConnected, "Connection to %s:%s closed by the peer", m_addressText, m_portText);
        m_owner->OnDisconnect(id, context);
    }
    return 1;
}

// A null buffer yields a zero-length send; the buffer is stored in the context next to its data
// pointer and total length.
CIocpIoContext* CIocpTcpConnection::MakeSendContext(uint32_t userValue, const CByteBufferRef& buffer) {
    auto* context = new (std::nothrow) CIocpIoContext;
    if (!context) return nullptr;
    context->type = kIoSend;
    context->mode = kModeTcp;
    context->data = buffer ? reinterpret_cast<char*>(buffer->GetData()) : nullptr;
    context->length = buffer ? buffer->GetLength() : 0;
    context->total = context->length;
    context->userValue = userValue;
    context->buffer = buffer;
    return context;
}

// The key gets an extra reference for the post, but the fresh context gets none; both are released
// once here when no completion will follow, on failure or when the write finished at once.
bool CIocpTcpConnection::PostSendLocked(int32_t socket, uint32_t userValue, const CByteBufferRef& buffer,
                                        bool* finishedNow) {
    CIocpIoContext* context = MakeSendContext(userValue, buffer);
    if (!context) {
        SDK_LOG(kLogError, kLogNoMemory, "No memory for a send context");
        return false;
    }
    CIocpCompletionKey* key = m_key;
    key->AddRef();
    if (PostSend(socket, context, finishedNow) == 1) {
        // Only SendLocked's direct path passes finishedNow; queued sends posted from SendLocked or
        // OnSent pass none and rely on OnSent.
        if (finishedNow && *finishedNow) {
            CIocpIoContext::Release(context);
            CIocpCompletionKey::Release(key);
        }
        return true;
    }
    SDK_LOG(kLogError, kLogSendQueue, "Send could not be posted on socket %d, context %p", socket,
            static_cast<void*>(context));
    CIocpIoContext::Release(context);
    CIocpCompletionKey::Release(key);
    return false;
}

int32_t CIocpTcpConnection::Send(uint32_t userValue, CByteBufferRef buffer) {
    // The id and context to report are copied from the key inside SendLocked, while the locks
    // still hold the key in place.
    FinishedSend finished;
    const int32_t result = SendLocked(userValue, std::move(buffer), &finished);
    // A send the socket took whole at once is reported here, on the sender's thread and without
    // the connection's locks, instead of waking a completion worker just to say so.
    if (finished.now && m_owner && userValue != kKeepAliveUserValue)
        m_owner->OnSent(finished.id, finished.context, userValue, 1);
    return result;
}

// Takes the state lock for reading, then the queue lock for writing, in the same order as OnSent.
// A send goes straight to the socket only when nothing is in flight and nothing waits; otherwise
// it is queued. Keep-alive buffers skip the limit and go to the front, so liveness traffic is not
// stuck behind data.
int32_t CIocpTcpConnection::SendLocked(uint32_t userValue, CByteBufferRef buffer, FinishedSend* finished) {
    int32_t result = -1;
    CReadWriteLockGuard state(&m_stateLock, false, true, false);
    if (!m_connected || !m_key) {
        SDK_LOG(kLogError, kLogNotConnected, "Send while not connected: %s", m_addressText);
        return -2;
    }
    CReadWriteLockGuard queue(&m_queueLock, true, true, true);
    const bool keepAlive = userValue == kKeepAliveUserValue;
    // The limit counts the buffers waiting behind the one in flight, exactly.
    if (!keepAlive && m_sendQueue.size() >= static_cast<size_t>(m_sendQueueLimit)) {
        // With the default limit of 10000 and 10000 buffers already waiting, the next
        // non-keep-alive send is refused with -3.
        SDK_LOG(kLogError, kLogSendQueue, "Send queue full at %d", m_sendQueueLimit);
        return -3;
    }
    if (m_sendIdle && m_sendQueue.empty()) {
        finished->id = m_key->id;
        finished->context = m_key->context;
        if (PostSendLocked(m_key->socket, userValue, buffer, &finished->now)) {
            // A send written at once leaves m_sendIdle at 1, so the next Send can also go straight
            // out.
            if (!finished->now) m_sendIdle = 0;
            result = 1;
        }
        return result;
    }
    // Each queued item keeps the socket it was queued for.
    CIocpSendItem item{userValue, m_key->socket, std::move(buffer)};
    if (keepAlive)
        m_sendQueue.push_front(std::move(item));
    else
        m_sendQueue.push_back(std::move(item));
    result = 1;
    // A queue left behind by a failed post goes on in order, ahead of this one.
    if (m_sendIdle) {
        CIocpSendItem& front = m_sendQueue.front();
        if (PostSendLocked(front.socket, front.userValue, front.buffer)) {
            m_sendQueue.pop_front();
            m_sendIdle = 0;
        }
    }
    return result;
}

// m_sendIdle goes back to 1 first. If posting the next item fails, the queue is left as it is and
// the next Send restarts it through its m_sendIdle branch.
int32_t CIocpTcpConnection::OnSent(uint32_t id, uint32_t context, uint32_t userValue, int32_t ok) {
    {
        CReadWriteLockGuard state(&m_stateLock, false, true, false);
        CReadWriteLockGuard queue(&m_queueLock, true, true, true);
        m_sendIdle = 1;
        // After a disconnect, queued items stay until ResetSocket or Close clears them.
        if (m_connected && !m_sendQueue.empty()) {
            CIocpSendItem& front = m_sendQueue.front();
            if (PostSendLocked(front.socket, front.userValue, front.buffer)) {
                m_sendQueue.pop_front();
                m_sendIdle = 0;
            }
        }
    }
    // A failed send is reported as failed, not as sent.
    if (m_owner && userValue != kKeepAliveUserValue) m_owner->OnSent(id, context, userValue, ok == 1 ? 1 : 0);
    return 1;
}

size_t CIocpTcpConnection::QueuedSends() {
    CReadWriteLockGuard queue(&m_queueLock, true, true, true);
    return m_sendQueue.size();
}

// Interval and idle time-out are stored even when the data is rejected, so a call without data
// still changes the idle time-out but enables no keep-alives.
int32_t CIocpTcpConnection::SetKeepAlive(const void* data, int32_t length, int32_t intervalSeconds,
                                         int32_t idleTimeoutSeconds) {
    m_idleTimeout = idleTimeoutSeconds;
    m_keepAliveInterval = intervalSeconds;
    if (!data || length <= 0) {
        SDK_LOG(kLogError, kLogBadArgument, "Keep-alive data missing: %p, %d", data, length);
        return -1;
    }
    CByteBufferRef copy = CByteBuffer::CreateCopy(length, data);
    if (!copy) {
        SDK_LOG(kLogError, kLogNoMemory, "No memory for the keep-alive data");
        return -1;
    }
    // The data is copied, so the caller's buffer is not needed afterwards; m_keepAliveLength above
    // 0 is what makes Heartbeat send it.
    m_keepAlive = copy;
    m_keepAliveLength = length;
    return 1;
}

// Mirrors Heartbeat's tests to say how long a scheduler may wait. Example: keep-alive every 10 s,
// last sent at tick 5000, now 12000: passed 7000, span 10000, so quiet is 3001 ms, and Heartbeat
// acts at tick 15001, when passed exceeds 10000.
bool CIocpTcpConnection::HeartbeatIdleFor(uint32_t now, uint32_t* milliseconds) const {
    constexpr uint32_t kNothingDueMs = 10000;  // the longest quiet: nothing armed is looked at again then
    if (!m_connected.load()) return false;
    uint32_t quiet = kNothingDueMs;
    // Heartbeat acts once more than `span` has passed since `from`.
    auto until = [&](uint32_t from, int32_t seconds) {
        const uint32_t span = static_cast<uint32_t>(seconds > 0 ? seconds : 0) * 1000u;
        const uint32_t passed = now - from;
        // The +1 matches Heartbeat's strict greater-than; 0 means work is due now.
        quiet = std::min(quiet, passed > span ? 0u : span - passed + 1);
    };
    if (now < m_lastKeepAliveTick) return false;  // the clock went back: Heartbeat sends at once
    if (m_keepAliveLength > 0) until(m_lastKeepAliveTick, m_keepAliveInterval);
    if (m_idleCheck) until(m_lastRecvTick.load(), m_idleTimeout);
    *milliseconds = quiet;
    return true;
}

int32_t CIocpTcpConnection::Heartbeat() {
    const uint32_t now = CIocpEngine::Now();
    if (m_connected) {
        // Unsigned subtraction keeps the span right across a wrap of the tick counter. Example:
        // idle time-out 60 s, last receive at 100000, now 160001: 60001 > 60000, so the connection
        // is given up.
        if (m_idleCheck && now - m_lastRecvTick.load() > static_cast<uint32_t>(m_idleTimeout) * 1000u) {
            SDK_LOG(kLogError, kLogIdle, "Nothing received for %d s", m_idleTimeout);
            {
                CReadWriteLockGuard guard(&m_stateLock, true, true, true);
                // The socket is not closed here; with auto-reconnect, a later call replaces it
                // through the not-connected branch.
                m_connected = 0;
            }
            if (m_owner && m_notify.exchange(0)) m_owner->OnDisconnect(m_id, static_cast<uint32_t>(m_socket));
            m_lastRecvTick = now;
            return 1;
        }
        // A clock that went backwards sends a keep-alive at once and restarts the interval.
        if (now - m_lastKeepAliveTick > static_cast<uint32_t>(m_keepAliveInterval) * 1000u || now < m_lastKeepAliveTick) {
            // Send reports nothing to the owner for kKeepAliveUserValue.
            if (m_keepAliveLength > 0) Send(kKeepAliveUserValue, m_keepAlive);
            m_lastKeepAliveTick = now;
        }
        return 1;
    }
    if (!m_autoReconnect || !m_key) return 1;

    // m_newSocket is 1 until a fresh socket is opened for this reconnect round, and is set back to
    // 1 when a reconnect succeeds, so each round starts on a new socket.
    if (m_newSocket && !OpenReconnectSocket(now)) return 0;
    // CheckConnected waits at most the configured connect wait, 0 s by default.
    if (CheckConnected() == 1) {
        m_newSocket = 1;
        // A failed attach leaves m_connected 0 with m_newSocket 1, so the next call opens another
        // socket.
        if (AttachToEngine(m_socket, m_key) != 1) return 1;
        // The idle time counts from the new connection, not from the last data of the old one.
        m_lastRecvTick = now;
        if (!RepostRecv()) {
            SDK_LOG(kLogError, kLogRecvRepost, "The first receive after a reconnect could not be posted");
            m_connected = 0;
            return 1;
        }
        // m_connected is set only after the receive is posted; the owner is told next, and only
        // then is a disconnect owed again through m_notify.
        m_connected = 1;
        if (m_owner) m_owner->OnReconnect(m_id, static_cast<uint32_t>(m_socket));
        m_notify = 1;
        return 1;
    }
    // Example: connect started at tick 10000; at 12001 the address is resolved again and the
    // connect restarted.
    if (now - m_connectStartTick > kReconnectRetryMs || now < m_connectStartTick) {
        ResolveAddress();
        // Here a socket whose connect failed cannot connect again: it is replaced.
        if (StartConnect() != 0 && !OpenReconnectSocket(now)) return 0;
        m_connectStartTick = now;
    }
    return 1;
}

// ResetSocket clears the handler and closes the old socket; the same key is then pointed at the
// new descriptor under its lock, so callbacks carry the new descriptor as context. The key is
// attached only once Heartbeat sees the connect complete.
bool CIocpTcpConnection::OpenReconnectSocket(uint32_t now) {
    ResetSocket();
    if (CreateSocket(kSocketTcp) != 1) {
        SDK_LOG(kLogError, kLogReconnectSocket, "A reconnect could not create its socket");
        return false;
    }
    {
        CReadWriteLockGuard guard(&m_key->handlerLock, true, true, true);
        m_key->socket = m_socket;
        m_key->context = static_cast<uint32_t>(m_socket);
        m_key->handler = this;
    }
    m_newSocket = 0;
    ResolveAddress();
    // The result is ignored here; Heartbeat checks for completion and restarts the connect every
    // kReconnectRetryMs.
    StartConnect();
    m_connectStartTick = now;
    return true;
}

int32_t CIocpTcpConnection::CheckConnected() {
    return WaitConnected(m_connectWaitSeconds, m_connectWaitMicroseconds) ? 1 : 0;
}

// Unlike ReleaseIoContext, this keeps the key and receive context for a reconnect; queued sends
// are discarded and m_sendIdle reset, so the new socket starts with nothing in flight.
int32_t CIocpTcpConnection::ResetSocket() {
    if (m_key) {
        CIocpEngine::RemoveKey(m_key);
        CReadWriteLockGuard guard(&m_key->handlerLock, true, true, true);
        m_key->handler = nullptr;
    }
    CloseOwnSocket();
    DropRefusedData();
    CReadWriteLockGuard queue(&m_queueLock, true, true, true);
    m_sendQueue.clear();
    m_sendIdle = 1;
    return 1;
}

// Marks disconnected first so Send refuses new data, then resets the socket; m_autoReconnect is
// left as it is, so Heartbeat may reconnect.
void CIocpTcpConnection::Disconnect() {
    {
        CReadWriteLockGuard guard(&m_stateLock, true, true, true);
        m_connected = 0;
    }
    ResetSocket();
}

// Clearing m_autoReconnect under the state lock stops Heartbeat from reviving the connection; the
// key and context are then released outright.
int32_t CIocpTcpConnection::Close() {
    {
        CReadWriteLockGuard guard(&m_stateLock, true, true, true);
        m_connected = 0;
        m_autoReconnect = 0;
    }
    ReleaseIoContext();
    CReadWriteLockGuard queue(&m_queueLock, true, true, true);
    m_sendQueue.clear();
    return 1;
}

// 0 on success, -1 when there is no socket or setsockopt fails.
int32_t CIocpTcpConnection::SetNoDelay(int32_t flag) {
    const int value = flag != 0;
    if (m_socket == -1 || setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &value, sizeof value) != 0) {
        SDK_LOG(kLogError, kLogNoDelay, "The no-delay option could not be set");
        return -1;
    }
    return 0;
}
