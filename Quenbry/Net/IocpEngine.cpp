#include "Net/IocpEngine.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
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
constexpr uint32_t kLogStopEvent = 0x9000001C;
constexpr uint32_t kLogZeroBytes = 0x90002007;
constexpr uint32_t kLogBadMode = 0x9000200A;
constexpr uint32_t kLogPortCreate = 0x9000200C;
constexpr uint32_t kLogSendPost = 0x90002010;
constexpr uint32_t kPollBufferSize = 51200;
constexpr int32_t kIdlePassSleepMs = 10;

uint32_t DefaultProcessorCount() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<uint32_t>(count) : 1u;
}

struct EngineState {
    iocp::CompletionPort port;
    bool started = false;
    std::vector<std::thread> workers;
    std::vector<std::thread> pollers;
    COsEvent stopEvent;
    // Received data wakes one idle poller at once instead of at its next idle pass.
    COsEvent pollWakeEvent;
    std::atomic<bool> stopping{false};  // read on every pass; the event serves the idle pause
    CReadWriteLock listLock;
    std::vector<CIocpCompletionKey*> sockets;
    std::atomic<int32_t> listBusy{0};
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

void HandleCompletion(const iocp::Completion& completion) {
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
        CReadWriteLockGuard guard(&key->handlerLock, false, true, false);
        if (key->handler) key->handler->OnRecv(key->id, key->context, context->data, completion.bytes, 1);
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

void WorkerLoop() {
    iocp::Completion completion;
    for (;;) {
        const int result = State().port.Wait(&completion, -1);
        if (result < 0) return;  // the port is gone
        if (result == 0) continue;
        if (!completion.overlapped && completion.key == 0) return;  // quit
        if (!completion.overlapped || completion.key == 0) continue;
        HandleCompletion(completion);
    }
}

void PollerLoop() {
    EngineState& state = State();
    std::vector<char> scratch(kPollBufferSize, 0);
    size_t position = 0;
    while (!state.stopping.load()) {
        bool idle = true;
        {
            CReadWriteLockGuard guard(&state.listLock, false, true, false);
            if (position >= state.sockets.size()) position = 0;
            while (position < state.sockets.size() && state.listBusy.load() == 0) {
                CIocpCompletionKey* key = state.sockets[position];
                if (key && key->handler &&
                    key->handler->OnPoll(key->id, key->context, scratch.data(), kPollBufferSize) == 0)
                    idle = false;
                ++position;
            }
        }
        // The stop and wake events end the idle pause, so a stop or new data is seen at once.
        if (idle) {
            COsEvent* events[2] = {&state.stopEvent, &state.pollWakeEvent};
            OsWaitAnyEvent(events, 2, kIdlePassSleepMs);
        }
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
    if (OsCreateEvent(&state.stopEvent, 1, 0) != 0 || OsCreateEvent(&state.pollWakeEvent, 0, 0) != 0) {
        SDK_LOG(kLogError, kLogStopEvent, "The engine's stop event could not be created: %d", errno);
        return 0;
    }
    try {
        for (uint32_t i = 0; i < n + 3; ++i) state.pollers.emplace_back(&PollerLoop);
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

    state.stopping = true;
    OsSetEvent(&state.stopEvent);
    for (auto& poller : state.pollers) poller.join();
    state.stopping = false;
    state.pollers.clear();
    OsCloseEvent(&state.stopEvent);
    OsCloseEvent(&state.pollWakeEvent);
    return 1;
}

bool CIocpEngine::IsRunning() { return State().started; }
uint32_t CIocpEngine::WorkerCount() { return static_cast<uint32_t>(State().workers.size()); }
uint32_t CIocpEngine::PollerCount() { return static_cast<uint32_t>(State().pollers.size()); }

void CIocpEngine::SetTickSource(IocpTickSource source) { State().tickSource.store(source ? source : &GetCachedTickCount); }
uint32_t CIocpEngine::Now() { return State().tickSource.load()(); }
void CIocpEngine::WakePollers() { OsSetEvent(&State().pollWakeEvent); }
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
    state.listLock.WriteUnlock();
    OsInterlockedDecrement(&state.listBusy);
}

void CIocpEngine::RemoveKey(CIocpCompletionKey* key) {
    EngineState& state = State();
    OsInterlockedIncrement(&state.listBusy);
    state.listLock.WriteLock(true);
    state.sockets.erase(std::remove(state.sockets.begin(), state.sockets.end(), key), state.sockets.end());
    state.listLock.WriteUnlock();
    OsInterlockedDecrement(&state.listBusy);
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
