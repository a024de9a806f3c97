// The receiving half of a device connection, apart from the socket: received bytes are buffered
// (OnData, on a completion worker), cut into whole packets one at a time (OnPoll, on a polling
// thread) and handed to the owner's callbacks; short login answers are kept for the login steps.
#pragma once

#include <atomic>
#include <cstdint>

#include "OsWrappers.h"
#include "ReadWriteLock.h"
#include "Net/TcpReassemblyBuffer.h"

using TcpStateCallback = int32_t (*)(void* userValue);
using TcpPacketCallback = int32_t (*)(const uint8_t* packet, uint32_t length, void* userValue);

constexpr int32_t kLoginAnswerCapacity = 512;
// The engine's polling scratch buffer: packets this long or longer are refused.
constexpr uint32_t kPollBufferSize = 51200;

class CTcpPacketReceiver {
public:
    CTcpPacketReceiver();
    ~CTcpPacketReceiver();
    CTcpPacketReceiver(const CTcpPacketReceiver&) = delete;
    CTcpPacketReceiver& operator=(const CTcpPacketReceiver&) = delete;

    // 1, or -1 for size 0 or when a buffer is already set.
    int32_t SetRecvBuffer(uint32_t size);

    // Stores the owner's four callbacks and their user value; all null unhooks the owner. Once it
    // returns, no callback of the previous owner is running or will run.
    void SetCallbacks(TcpStateCallback disconnect, TcpStateCallback reconnect, TcpPacketCallback packet,
                      TcpPacketCallback byteCount, void* userValue);

    // 1 taken (or dropped without a buffer), -1 no room now: the connection offers them again.
    int32_t OnData(const uint8_t* data, int32_t length);
    // Cuts at most one packet into `scratch` and hands it on: 0 when something was done (poll
    // again at once), 1 when there was nothing to do.
    int32_t OnPoll(uint8_t* scratch, uint32_t size);
    // Length of the packet copied, or 0.
    uint32_t CopyPacket(uint8_t* destination, uint32_t capacity);

    // The connection went down or came back: the half-received bytes and the login answer go,
    // then the owner hears of it. A login step still waiting is woken on a loss, with no answer.
    // On a loss the whole packets still buffered are handed over first.
    void OnConnectionLost();
    void OnConnectionRestored();

    // Keeps a copy of the answer a login step waits for: the first legacy reply, or the first
    // TNIP answer with the step's request id that is no notification (has no "method"), after
    // ExpectLoginAnswer. Nothing else ever lands in the area, so a notification or another
    // request's answer is never read as a login answer.
    void CaptureLoginAnswer(const uint8_t* packet, uint32_t length);
    // A login step, before it sends: clears the area and the event and names the request id
    // whose answer it waits for. Then it waits on the event and copies the answer.
    void ExpectLoginAnswer(uint32_t requestId);
    COsEvent* LoginEvent() { return &m_loginEvent; }
    // Copies the captured answer (and a terminating zero when room is left): its length, or -1 when none.
    int32_t CopyLoginAnswer(uint8_t* destination, int32_t capacity);

    // Memory held for received bytes (grows with need up to the buffer size).
    size_t BufferedBytesAllocated();

private:
    void EmptyBuffer();
    // One packet cut and handed over, as OnPoll does, with the callback lock already held.
    int32_t CutAndHandOver(uint8_t* scratch, uint32_t size);
    void HandOverWholePackets();

    COsEvent m_loginEvent;
    uint8_t m_loginAnswer[kLoginAnswerCapacity] = {};
    int32_t m_loginAnswerLength = 0;
    std::atomic<bool> m_loginAnswerExpected{false};
    uint32_t m_loginRequestId = 0;

    TcpStateCallback m_onDisconnect = nullptr;
    TcpStateCallback m_onReconnect = nullptr;
    TcpPacketCallback m_onPacket = nullptr;
    TcpPacketCallback m_onByteCount = nullptr;
    void* m_userValue = nullptr;

    CTcpReassemblyBuffer m_buffer{kPollBufferSize};
    CReadWriteLock m_bufferLock;    // the buffer and the login answer
    CReadWriteLock m_callbackLock;  // the callbacks and their user value
};
