#include "Net/IocpEngine.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstring>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

#include "Net/IocpCompletionKey.h"
#include "Net/IocpIoContext.h"
#include "NeverDestroyed.h"
#include "OsWrappers.h"
#include "SdkLog.h"

namespace {

constexpr uint32_t kLogBadArgument = 0x90000001;
constexpr uint32_t kLogThreadStart = 0x9000001B;
constexpr uint32_t kLogZeroBytes = 0x90002007;
constexpr uint32_t kLogBadMode = 0x9000200A;
constexpr uint32_t kLogPortCreate = 0x9000200C;
constexpr uint32_t kLogSendPost = 0x90002010;
constexpr uint32_t kPollBufferSize = 51200;
constexpr int64_t kSweepMs = 10;
constexpr int64_t kFullPassMs = 30000;

int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

uint32_t DefaultProcessorCount() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<uint32_t>(count) : 1u;
}

// Where a key stands with the polling threads.
enum IocpPollState : int32_t { kPollIdle = 0, kPollQueued = 1, kPollRunning = 2, kPollRunningAgain = 3 };

struct EngineState {
    iocp::CompletionPort port;
    bool started = false;
    std::vector<std::thread> workers;
    std::vector<std::thread> pollers;
    std::atomic<bool> stopping{false};
    // Keys with received data wait here for a polling thread: a poller wakes for a socket
    // that has work instead of walking every socket.
    std::mutex readyLock;
    std::condition_variable readyChanged;
    std::deque<CIocpCompletionKey*> ready;
    // The pass over all sockets every kSweepMs (sockets holding refused bytes) and, every
    // kFullPassMs, each socket's turn whatever it reported; one poller runs it.
    std::atomic<int64_t> lastSweepMs{0};
    std::atomic<int64_t> lastFullPassMs{0};
    CReadWriteLock listLock;
    std::vector<CIocpCompletionKey*> sockets;
    std::atomic<int32_t> listBusy{0};
    // Keys marked pollAgain: while there are none, the frequent pass has nothing to look for
    // and leaves the socket list alone (with thousands of idle sockets, walking it every
    // kSweepMs was most of an idle process's CPU).
    std::atomic<int32_t> pollAgainKeys{0};
    // Completion workers waiting on the port: a worker cuts what it received itself only while
    // another one is left to take the next completion.
    std::atomic<int32_t> waitingWorkers{0};
    std::atomic<int32_t> udpPort{10000};
    std::atomic<int32_t> connectionId{0};
    std::atomic<IocpTickSource> tickSource{&GetCachedTickCount};
    std::atomic<IocpProcessorCountSource> processorCount{&DefaultProcessorCount};
};

// Never destroyed: the manager stops the engine from its own exit-time destructor, which may
// run after this state's would have, and the threads must not meet a destroyed thread list.
EngineState& State() {
    static CNeverDestroyed<EngineState> state;
    return state.Get();
}

void Release(CIocpIoContext* context, CIocpCompletionKey* key) {
    CIocpIoContext::Release(context);
    CIocpCompletionKey::Release(key);
}

// A send that finished only part of its bytes goes on with the rest on the same context; true
// when the continuation is pending (its completion carries the references on).
bool ContinueSend(CIocpCompletionKey* key, CIocpIoContext* context, uint32_t bytes) {
    context->ResetOverlapped();
    context->data += bytes;
    context->length -= bytes;
    int error = 0;
    const int32_t mode = context->mode.load();
    if (mode == kModeTcp) {
        error = State().port.PostSend(key->socket, &context->overlapped, context->data, context->length);
    } else if (mode == kModeUdp) {
        error = State().port.PostSendTo(key->socket, &context->overlapped, context->data, context->length,
                                        reinterpret_cast<const sockaddr*>(&context->peer), sizeof(sockaddr_in));
    } else {
        SDK_LOG(kLogError, kLogBadMode, "Unknown socket mode %d", mode);
        return false;
    }
    if (error == 0) return true;
    SDK_LOG(kLogError, kLogSendPost, "Send could not be continued: %d, error %d", -1, error);
    return false;
}

// What a completion worker holds while it handles a completion: its poll buffer, and the keys
// whose bytes it received while more ready sockets were kept for it. It takes those keys' turns
// itself once it has read the kept sockets, rather than waking a polling thread for each.
struct WorkerScratch {
    static constexpr size_t kDeferredKeys = 8;
    std::vector<char> buffer = std::vector<char>(kPollBufferSize, 0);
    std::vector<CIocpCompletionKey*> deferred;
};

void QueueForPoll(CIocpCompletionKey* key);
void PollOnWorker(CIocpCompletionKey* key, WorkerScratch* worker);

// `worker` is the completion worker's scratch; null where no worker handles the completion.
void HandleCompletion(const iocp::Completion& completion, WorkerScratch* worker = nullptr) {
    auto* key = reinterpret_cast<CIocpCompletionKey*>(completion.key);
    CIocpIoContext* context = CIocpIoContext::FromOverlapped(completion.overlapped);
    const int32_t type = context->type.load();

    // Every branch leaves its handler lock before the references go: the last one may delete
    // the key, and the lock with it.
    if (!completion.ok) {
        context->failureCount.fetch_add(1);
        if (type == kIoRecv || type == kIoSend) {
            CReadWriteLockGuard guard(&key->handlerLock, false, true, false);
            if (key->handler) {
                if (type == kIoRecv)
                    key->handler->OnRecv(key->id, key->context, context->data, completion.bytes, 0);
                else
                    key->handler->OnSent(key->id, key->context, context->userValue, 0);
            }
        }
        Release(context, key);
        return;
    }

    if (completion.bytes == 0 && (type == kIoRecv || type == kIoSend)) {
        {
            CReadWriteLockGuard guard(&key->handlerLock, true, true, true);
            if (key->handler) {
                SDK_LOG(kLogInfo, kLogZeroBytes, "Socket %d closed by the peer", key->socket);
                key->handler->OnClose(key->id, key->context);
            }
        }
        Release(context, key);
        return;
    }

    switch (type) {
    case kIoRecv: {
        // A receive posted without a buffer of its own read into this worker's buffer.
        char* data = context->data ? context->data : completion.overlapped->buffer;
        {
            CReadWriteLockGuard guard(&key->handlerLock, false, true, false);
            if (key->handler) key->handler->OnRecv(key->id, key->context, data, completion.bytes, 1);
        }
        // What was received is cut into packets at once: the answer a caller waits for is routed
        // by the thread that read it rather than after one more wake-up.
        if (key->listed.load()) PollOnWorker(key, worker);
        break;
    }
    case kIoSend: {
        CReadWriteLockGuard guard(&key->handlerLock, false, true, false);
        context->sent += completion.bytes;
        int32_t ok = 1;
        if (context->sent < context->total) {
            if (ContinueSend(key, context, completion.bytes)) return;
            ok = 0;
        }
        if (key->handler) key->handler->OnSent(key->id, key->context, context->userValue, ok);
        break;
    }
    case kIoNone:
        break;
    default:
        return;  // not ours to release
    }
    Release(context, key);
}

void RunDeferredTurns(WorkerScratch& worker, bool onWorker);

void WorkerLoop() {
    EngineState& state = State();
    WorkerScratch worker;
    iocp::Completion completion;
    for (;;) {
        if (!worker.deferred.empty() && !state.port.HasQueued()) RunDeferredTurns(worker, true);
        state.waitingWorkers.fetch_add(1);
        // With turns still to take, only what is there already is looked at.
        const int result = state.port.Wait(&completion, worker.deferred.empty() ? -1 : 0);
        state.waitingWorkers.fetch_sub(1);
        const bool quit = result < 0 || (result > 0 && !completion.overlapped && completion.key == 0);
        if (quit) {
            RunDeferredTurns(worker, false);
            return;
        }
        if (result == 0) continue;
        if (!completion.overlapped || completion.key == 0) continue;
        HandleCompletion(completion, &worker);
    }
}

// A key queued (its queue reference held) goes to the polling threads.
void HandToPollers(CIocpCompletionKey* key) {
    EngineState& state = State();
    {
        std::lock_guard<std::mutex> guard(state.readyLock);
        state.ready.push_back(key);
    }
    state.readyChanged.notify_one();
}

// Puts the key in the ready queue, or, while a poller runs it, has that poller run it again.
void QueueForPoll(CIocpCompletionKey* key) {
    int32_t current = key->pollState.load();
    for (;;) {
        if (current == kPollIdle) {
            if (!key->pollState.compare_exchange_weak(current, kPollQueued)) continue;
            key->AddRef();  // the queue's
            HandToPollers(key);
            return;
        }
        if (current == kPollRunning) {
            if (!key->pollState.compare_exchange_weak(current, kPollRunningAgain)) continue;
            return;
        }
        return;  // queued already, or run again already
    }
}

// One turn of a key that is queued (its queue reference held). False when the key went idle
// (the reference given back); true when it wants another turn, because it reported work done
// (0) or got new data meanwhile: it is then marked queued again and its reference kept.
bool PollTurn(CIocpCompletionKey* key, char* scratch) {
    EngineState& state = State();
    key->pollingThread = OsGetCurrentThreadId();
    key->pollState.store(kPollRunning);
    int32_t result = 1;
    // RemoveKey clears `listed` before it waits for a running poll: either it sees this poll
    // running and waits, or this poll sees the key gone and leaves the handler alone.
    if (key->listed.load()) {
        CIocpSocketHandler* handler = key->handler;
        if (handler) result = handler->OnPoll(key->id, key->context, scratch, kPollBufferSize);
    }
    key->pollingThread = 0;
    int32_t running = kPollRunning;
    const bool again = result == 0 && key->listed.load() && !state.stopping.load();
    if (!again && key->pollState.compare_exchange_strong(running, kPollIdle)) {
        CIocpCompletionKey::Release(key);  // the queue's
        return false;
    }
    key->pollState.store(kPollQueued);
    return true;
}

// A key taken from the ready queue goes back to its end while it wants more turns, so one
// socket's burst does not hold the poller.
void PollKey(CIocpCompletionKey* key, char* scratch) {
    EngineState& state = State();
    if (!PollTurn(key, scratch)) return;
    std::lock_guard<std::mutex> guard(state.readyLock);
    state.ready.push_back(key);
}

// The worker takes up to kWorkerTurns turns of a queued key; a key that wants more goes to the
// polling threads.
void RunWorkerTurns(CIocpCompletionKey* key, char* scratch) {
    constexpr int kWorkerTurns = 16;
    for (int turn = 0; turn < kWorkerTurns; ++turn)
        if (!PollTurn(key, scratch)) return;
    HandToPollers(key);
}

// The worker's deferred keys get their turns on the worker while another worker is left on the
// port, else on the polling threads.
void RunDeferredTurns(WorkerScratch& worker, bool onWorker) {
    onWorker = onWorker && State().waitingWorkers.load() >= 1;
    for (CIocpCompletionKey* key : worker.deferred) {
        if (onWorker)
            RunWorkerTurns(key, worker.buffer.data());
        else
            HandToPollers(key);
    }
    worker.deferred.clear();
}

// The worker that received the bytes takes the socket's turns itself when the socket waits for
// none and another worker is left on the port; a burst longer than a few packets, or a socket
// already queued or polled, goes to the polling threads. While ready sockets are kept for the
// worker, it reads them first, since the owner's callbacks may take long, and takes the turns
// after: a burst of answers then costs no polling thread a wake-up. The deferred keys are few,
// so a worker that keeps finding more ready sockets hands them on rather than hold them.
void PollOnWorker(CIocpCompletionKey* key, WorkerScratch* worker) {
    EngineState& state = State();
    int32_t idle = kPollIdle;
    if (!worker || state.waitingWorkers.load() < 1 || !key->pollState.compare_exchange_strong(idle, kPollQueued)) {
        QueueForPoll(key);
        return;
    }
    key->AddRef();  // the turn's, given back by the turn that leaves the key idle
    if (!state.port.HasQueued()) {
        RunWorkerTurns(key, worker->buffer.data());
        return;
    }
    worker->deferred.push_back(key);
    if (worker->deferred.size() >= WorkerScratch::kDeferredKeys) RunDeferredTurns(*worker, false);
}

// Every kSweepMs one poller queues the sockets that hold refused bytes; every kFullPassMs it
// gives every socket a turn, as a safety net for any socket whose work did not come with a
// receive.
void SweepIfDue(char* scratch) {
    EngineState& state = State();
    const int64_t now = SteadyMs();
    int64_t last = state.lastSweepMs.load();
    if (now - last < kSweepMs || !state.lastSweepMs.compare_exchange_strong(last, now)) return;
    int64_t lastFull = state.lastFullPassMs.load();
    const bool full = now - lastFull >= kFullPassMs && state.lastFullPassMs.compare_exchange_strong(lastFull, now);
    if (!full && state.pollAgainKeys.load() <= 0) return;
    std::vector<CIocpCompletionKey*> due;
    {
        CReadWriteLockGuard guard(&state.listLock, false, true, false);
        for (CIocpCompletionKey* key : state.sockets) {
            if (state.listBusy.load() != 0) break;  // a writer waits: the next sweep goes on
            if (!key || !(full || key->pollAgain.load())) continue;
            int32_t idle = kPollIdle;
            // Only keys that wait for nothing yet: one queued or running is seen to anyway.
            if (!key->pollState.compare_exchange_strong(idle, kPollQueued)) continue;
            key->AddRef();  // the queue's
            due.push_back(key);
        }
    }
    if (due.empty()) return;
    if (full) {
        // The full pass takes the turns itself, one after the other: waking every polling
        // thread for thousands of idle sockets cost far more than the turns. A socket that
        // wants more goes to the ready queue.
        for (CIocpCompletionKey* key : due)
            if (PollTurn(key, scratch)) HandToPollers(key);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(state.readyLock);
        state.ready.insert(state.ready.end(), due.begin(), due.end());
    }
    state.readyChanged.notify_all();
}

// The first poller wakes for the sweeps too: every kSweepMs while some socket holds refused
// bytes, else only for the next full pass. The others wake only for work, so idle sockets
// cost no wake-ups.
void PollerLoop(bool sweeper) {
    EngineState& state = State();
    std::vector<char> scratch(kPollBufferSize, 0);
    while (!state.stopping.load()) {
        CIocpCompletionKey* key = nullptr;
        {
            std::unique_lock<std::mutex> guard(state.readyLock);
            auto woken = [&] { return !state.ready.empty() || state.stopping.load(); };
            if (!sweeper) {
                state.readyChanged.wait(guard, woken);
            } else if (state.ready.empty()) {
                const bool refusedBytes = state.pollAgainKeys.load() > 0;
                const int64_t untilFullPass = state.lastFullPassMs.load() + kFullPassMs - SteadyMs();
                const int64_t waitMs = refusedBytes ? kSweepMs : std::clamp<int64_t>(untilFullPass, kSweepMs, kFullPassMs);
                // A socket that starts holding refused bytes cuts a long wait short.
                state.readyChanged.wait_for(guard, std::chrono::milliseconds(waitMs), [&] {
                    return woken() || (!refusedBytes && state.pollAgainKeys.load() > 0);
                });
            }
            if (!state.ready.empty() && !state.stopping.load()) {
                key = state.ready.front();
                state.ready.pop_front();
            }
        }
        if (key) PollKey(key, scratch.data());
        SweepIfDue(scratch.data());
    }
}

}  // namespace

int32_t CIocpEngine::Start(int32_t threadCount) {
    EngineState& state = State();
    if (state.started) return 1;
    const int error = state.port.Create();
    if (error != 0) {
        SDK_LOG(kLogError, kLogPortCreate, "The completion port could not be created: %d", error);
        return 0;
    }
    state.started = true;
    uint32_t n = threadCount >= 1 ? static_cast<uint32_t>(threadCount) : state.processorCount.load()();
    if (n < 1) n = 1;

    try {
        for (uint32_t i = 0; i < n + 1; ++i) state.workers.emplace_back(&WorkerLoop);
    } catch (const std::exception&) {
        SDK_LOG(kLogError, kLogThreadStart, "A completion worker could not be started: %d", errno);
        return 0;
    }
    try {
        for (uint32_t i = 0; i < n + 3; ++i) state.pollers.emplace_back(&PollerLoop, i == 0);
    } catch (const std::exception&) {
        SDK_LOG(kLogError, kLogThreadStart, "A polling thread could not be started: %d", errno);
        return 0;
    }
    return 1;
}

int32_t CIocpEngine::Stop() {
    EngineState& state = State();
    if (!state.started) return 1;
    // A stop after a failed start ends whatever threads did start.
    for (size_t i = 0; i < state.workers.size(); ++i) state.port.PostQuit();
    for (auto& worker : state.workers) worker.join();
    state.workers.clear();
    state.port.Close();
    state.started = false;

    {
        std::lock_guard<std::mutex> guard(state.readyLock);
        state.stopping = true;
    }
    state.readyChanged.notify_all();
    for (auto& poller : state.pollers) poller.join();
    state.pollers.clear();
    // Keys still queued give the queue's reference back.
    std::deque<CIocpCompletionKey*> left;
    {
        std::lock_guard<std::mutex> guard(state.readyLock);
        left.swap(state.ready);
        state.stopping = false;
    }
    for (CIocpCompletionKey* key : left) {
        key->pollState = kPollIdle;
        CIocpCompletionKey::Release(key);
    }
    return 1;
}

bool CIocpEngine::IsRunning() { return State().started; }
uint32_t CIocpEngine::WorkerCount() { return static_cast<uint32_t>(State().workers.size()); }
uint32_t CIocpEngine::PollerCount() { return static_cast<uint32_t>(State().pollers.size()); }

void CIocpEngine::SetTickSource(IocpTickSource source) { State().tickSource.store(source ? source : &GetCachedTickCount); }
uint32_t CIocpEngine::Now() { return State().tickSource.load()(); }
void CIocpEngine::CountPollAgainKeys(int32_t change) {
    EngineState& state = State();
    if (state.pollAgainKeys.fetch_add(change) != 0 || change <= 0) return;
    // The first such socket: the sweeping poller may be in a long wait.
    std::lock_guard<std::mutex> guard(state.readyLock);
    state.readyChanged.notify_all();
}

void CIocpEngine::WakePollers() { State().readyChanged.notify_one(); }
void CIocpEngine::SetProcessorCountSource(IocpProcessorCountSource source) {
    State().processorCount.store(source ? source : &DefaultProcessorCount);
}

iocp::CompletionPort& CIocpEngine::Port() { return State().port; }

void CIocpEngine::AddKey(CIocpCompletionKey* key) {
    EngineState& state = State();
    // Raised before waiting for the lock so the polling threads cut their passes short and let
    // the writer in: the lock itself prefers readers.
    OsInterlockedIncrement(&state.listBusy);
    state.listLock.WriteLock(true);
    state.sockets.push_back(key);
    key->listed = true;
    state.listLock.WriteUnlock();
    OsInterlockedDecrement(&state.listBusy);
}

void CIocpEngine::RemoveKey(CIocpCompletionKey* key) {
    EngineState& state = State();
    OsInterlockedIncrement(&state.listBusy);
    state.listLock.WriteLock(true);
    state.sockets.erase(std::remove(state.sockets.begin(), state.sockets.end(), key), state.sockets.end());
    key->listed = false;
    state.listLock.WriteUnlock();
    OsInterlockedDecrement(&state.listBusy);
    // A poll of this key already under way ends before the caller may let the handler go
    // (unless it is that poll itself removing its key).
    if (key->pollingThread.load() == OsGetCurrentThreadId()) return;
    for (int spins = 0;; ++spins) {
        const int32_t s = key->pollState.load();
        if (s != kPollRunning && s != kPollRunningAgain) break;
        // A poll is short; one held up in its owner's callback is waited for without spinning.
        if (spins < 100)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void CIocpEngine::CloseSocket(int32_t socket) {
    if (socket < 0) return;
    // What was outstanding is finished here, before the caller can post on the same records
    // again (a reconnect reuses the receive context and the key).
    std::deque<iocp::Completion> aborted;
    State().port.Abort(socket, &aborted);
    close(socket);
    for (const auto& completion : aborted) HandleCompletion(completion);
}

uint32_t NextUdpPort() {
    std::atomic<int32_t>& counter = State().udpPort;
    int32_t value = counter.fetch_add(1) + 1;
    if (value >= 20000) {
        counter.store(10000);
        value = 10000;
    }
    return static_cast<uint32_t>(value);
}

uint32_t NextConnectionId() { return static_cast<uint32_t>(State().connectionId.fetch_add(1) + 1); }
