#include "Net/TcpPacketReceiver.h"

#include <cstring>

#include <json/reader.h>

#include <exception>
#include <memory>
#include <vector>

#include "JsonRead.h"
#include "SdkLog.h"
#include "wire/TNIPHeader.h"

namespace {

// A notification names its method; an answer does not.
bool IsNotification(const uint8_t* body, uint32_t length) {
    Json::Value root;
    if (JsonParseAnswer(reinterpret_cast<const char*>(body), length, root) != JsonParseResult::Parsed) return false;
    return !JsonMember(root, "method").isNull();
}

}  // namespace

CTcpPacketReceiver::CTcpPacketReceiver() { OsCreateEvent(&m_loginEvent, 1, 0); }

CTcpPacketReceiver::~CTcpPacketReceiver() { OsCloseEvent(&m_loginEvent); }

int32_t CTcpPacketReceiver::SetRecvBuffer(uint32_t size) {
    CReadWriteLockGuard guard(&m_bufferLock, true, true, true);
    return m_buffer.SetCapacity(size) ? 1 : -1;
}

void CTcpPacketReceiver::SetCallbacks(TcpStateCallback disconnect, TcpStateCallback reconnect,
                                      TcpPacketCallback packet, TcpPacketCallback byteCount, void* userValue) {
    CReadWriteLockGuard guard(&m_callbackLock, true, true, true);
    m_onDisconnect = disconnect;
    m_onReconnect = reconnect;
    m_onPacket = packet;
    m_onByteCount = byteCount;
    m_userValue = userValue;
}

int32_t CTcpPacketReceiver::OnData(const uint8_t* data, int32_t length) {
    CReadWriteLockGuard guard(&m_bufferLock, true, true, true);
    if (!m_buffer.HasCapacity() || length <= 0) return 1;
    return m_buffer.Append(data, length) == 1 ? 1 : -1;
}

uint32_t CTcpPacketReceiver::CopyPacket(uint8_t* destination, uint32_t capacity) {
    CReadWriteLockGuard guard(&m_bufferLock, true, true, true);
    TnipCut cut;
    const uint32_t n = m_buffer.CopyPacket(destination, capacity, &cut);
    if (cut.refused) SDK_LOG(kLogError, 0, "SDK: TCP received error packets!!!\n");
    return n;
}

int32_t CTcpPacketReceiver::OnPoll(uint8_t* scratch, uint32_t size) {
    // Cutting and handing over happen under the callback lock together, so packets reach the
    // owner in the order they were cut even if two polling threads come at once.
    CReadWriteLockGuard callbacks(&m_callbackLock, true, true, true);
    return CutAndHandOver(scratch, size);
}

int32_t CTcpPacketReceiver::CutAndHandOver(uint8_t* scratch, uint32_t size) {
    uint32_t n = 0;
    bool dropped = false;
    {
        CReadWriteLockGuard guard(&m_bufferLock, true, true, true);
        if (!m_buffer.HasCapacity()) return 1;
        TnipCut cut;
        n = m_buffer.CopyPacket(scratch, size, &cut);
        dropped = cut.skip != 0;
        if (cut.refused) SDK_LOG(kLogError, 0, "SDK: TCP received error packets!!!\n");
        // Everything received is cut: an idle connection holds no reassembly memory.
        if (n == 0 && !dropped) m_buffer.ReleaseIfEmpty();
    }
    // Bytes were thrown away while hunting for the next header: look again at once.
    if (n == 0) return dropped ? 0 : 1;
    if (m_onByteCount) m_onByteCount(scratch, n, m_userValue);
    CaptureLoginAnswer(scratch, n);
    if (m_onPacket) m_onPacket(scratch, n, m_userValue);
    return 0;
}

void CTcpPacketReceiver::HandOverWholePackets() {
    CReadWriteLockGuard callbacks(&m_callbackLock, true, true, true);
    {
        CReadWriteLockGuard guard(&m_bufferLock, true, true, true);
        if (m_buffer.Unread() == 0) return;
    }
    std::vector<uint8_t> scratch(kPollBufferSize);
    while (CutAndHandOver(scratch.data(), kPollBufferSize) == 0) {
    }
}

void CTcpPacketReceiver::CaptureLoginAnswer(const uint8_t* packet, uint32_t length) {
    // Most packets arrive while no login step waits: no lock for them.
    if (!packet || length < kTnipHeaderLength || !m_loginAnswerExpected) return;
    CReadWriteLockGuard guard(&m_bufferLock, true, true, true);
    if (!m_loginAnswerExpected) return;
    if (HasTnipMagic(packet)) {
        const TNIPHeader header = LoadTnipHeader(packet);
        if (header.requestId != m_loginRequestId || header.headerLength > length) return;
        const uint32_t body = length - header.headerLength;
        if (body >= static_cast<uint32_t>(kLoginAnswerCapacity)) return;
        if (IsNotification(packet + header.headerLength, body)) return;
        std::memcpy(m_loginAnswer, packet + header.headerLength, body);
        m_loginAnswer[body] = 0;
        m_loginAnswerLength = static_cast<int32_t>(body);
    } else if (packet[0] == kLegacyPacketMark && length <= static_cast<uint32_t>(kLoginAnswerCapacity)) {
        std::memcpy(m_loginAnswer, packet, length);
        m_loginAnswerLength = static_cast<int32_t>(length);
    } else {
        return;
    }
    m_loginAnswerExpected = false;
    OsSetEvent(&m_loginEvent);
}

void CTcpPacketReceiver::ExpectLoginAnswer(uint32_t requestId) {
    CReadWriteLockGuard guard(&m_bufferLock, true, true, true);
    std::memset(m_loginAnswer, 0, sizeof(m_loginAnswer));
    m_loginAnswerLength = 0;
    m_loginAnswerExpected = true;
    m_loginRequestId = requestId;
    OsResetEvent(&m_loginEvent);
}

int32_t CTcpPacketReceiver::CopyLoginAnswer(uint8_t* destination, int32_t capacity) {
    CReadWriteLockGuard guard(&m_bufferLock, false, true, true);
    if (!destination || capacity <= 0 || m_loginAnswerLength <= 0) return -1;
    const int32_t n = m_loginAnswerLength < capacity ? m_loginAnswerLength : capacity;
    std::memcpy(destination, m_loginAnswer, static_cast<size_t>(n));
    if (n < capacity) destination[n] = 0;
    return n;
}

void CTcpPacketReceiver::EmptyBuffer() {
    {
        CReadWriteLockGuard guard(&m_bufferLock, true, true, true);
        m_buffer.Clear();
    }
    OsResetEvent(&m_loginEvent);
}

void CTcpPacketReceiver::OnConnectionLost() {
    // What the device sent whole before it closed still reaches the owner: a device that answers
    // and then closes (a reboot) must not have its answer thrown away with the connection. Only
    // an unfinished packet goes.
    const bool loginStepWaited = m_loginAnswerExpected;
    HandOverWholePackets();
    EmptyBuffer();
    // A login answer among them stays for its step, which the emptying must not leave asleep.
    if (loginStepWaited && !m_loginAnswerExpected) OsSetEvent(&m_loginEvent);
    {
        // A login step waiting for its answer wakes now and finds none: no answer can come on a
        // lost connection, and the step ends as a time-out would.
        CReadWriteLockGuard guard(&m_bufferLock, true, true, true);
        if (m_loginAnswerExpected.exchange(false)) {
            m_loginAnswerLength = 0;
            SDK_LOG(kLogError, 0, "SDK: connection lost while a login step waited for its answer\n");
            OsSetEvent(&m_loginEvent);
        }
    }
    CReadWriteLockGuard guard(&m_callbackLock, true, true, true);
    if (m_onDisconnect) m_onDisconnect(m_userValue);
}

void CTcpPacketReceiver::OnConnectionRestored() {
    EmptyBuffer();
    CReadWriteLockGuard guard(&m_callbackLock, true, true, true);
    if (m_onReconnect) m_onReconnect(m_userValue);
}

size_t CTcpPacketReceiver::BufferedBytesAllocated() {
    CReadWriteLockGuard guard(&m_bufferLock, false, true, true);
    return m_buffer.AllocatedBytes();
}
