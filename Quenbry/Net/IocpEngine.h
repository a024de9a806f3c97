// The process-wide asynchronous socket engine: one completion port, completion workers that
// take finished receives and sends off it, and polling threads that give every registered
// socket its turn to process what it received.
#pragma once

#include <cstdint>

#include "iocp/CompletionPort.h"

class CIocpCompletionKey;

using IocpTickSource = uint32_t (*)();
using IocpProcessorCountSource = uint32_t (*)();

class CIocpEngine {
public:
    // 1 when the engine runs, 0 on failure. Thread count n below 1 means the processor count;
    // the engine then has n + 1 completion workers and n + 3 polling threads.
    static int32_t Start(int32_t threadCount);
    // 1, or -1 when the sockets layer could not be cleaned up (never here).
    static int32_t Stop();

    static bool IsRunning();
    static uint32_t WorkerCount();
    static uint32_t PollerCount();

    // The millisecond tick the sockets measure idleness, keep-alive and reconnection with:
    // the SDK's cached tick count unless a test sets its own. Null restores the default.
    static void SetTickSource(IocpTickSource source);
    static uint32_t Now();
    // Lets an idle polling thread run its next pass now (after new data arrived).
    static void WakePollers();
    // Where a thread count below 1 takes the processor count from. Null restores the default.
    static void SetProcessorCountSource(IocpProcessorCountSource source);

    // A key was marked (+1) or unmarked (-1) for polling on every pass (pollAgain).
    static void CountPollAgainKeys(int32_t change);
    // What the sockets use of the engine.
    static iocp::CompletionPort& Port();
    static void AddKey(CIocpCompletionKey* key);
    static void RemoveKey(CIocpCompletionKey* key);
    // Completes what is outstanding on the socket (as failed) and closes it.
    static void CloseSocket(int32_t socket);
};

// Ports for UDP sockets without a bind port: 10,000 to 19,999, wrapping.
uint32_t NextUdpPort();
// Session ids, the first one 1.
uint32_t NextConnectionId();
