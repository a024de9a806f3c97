/*
 * Joins the engine's TCP connection to a packet receiver. The engine calls the Sink member, which
 * forwards received bytes, polls, and connection loss or restoration to the receiver; the other
 * owner events are acknowledged with 1 and dropped. The public calls check their arguments before
 * they reach the connection. CreateTcpConnection builds, sizes and connects a socket in that
 * order, and hands it to the caller only once it is connected.
 */
#include "Net/TcpSocket.h"

#include <memory>

#include "ByteBuffer.h"
#include "Net/IocpEngine.h"

// The sink is built after the connection part, which does not call its owner before a connect.
CTcpSocket::CTcpSocket(uint32_t connectionId) : CIocpTcpConnection(connectionId, 0, &m_sink) {}

CTcpSocket::~CTcpSocket() {
    // The receiver is destroyed before the connection part: nothing may reach it any more.
    m_receiver.SetCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
    Close();
}

int32_t CTcpSocket::SetRecvBuffer(int32_t size) {
    if (size <= 0) return -1;
    return m_receiver.SetRecvBuffer(static_cast<uint32_t>(size));
}

void CTcpSocket::SetCallbacks(TcpStateCallback disconnect, TcpStateCallback reconnect, TcpPacketCallback packet,
                              TcpPacketCallback byteCount, void* userValue) {
    m_receiver.SetCallbacks(disconnect, reconnect, packet, byteCount, userValue);
}

int32_t CTcpSocket::Connect(const char* address, int32_t port, int32_t milliseconds) {
    if (port < 0 || port > 65535) return -1;
    return CIocpTcpConnection::Connect(address, static_cast<uint16_t>(port), milliseconds);
}

int32_t CTcpSocket::Send(const void* data, int32_t length) {
    CByteBufferRef buffer = CByteBuffer::CreateCopy(length, data);
    if (!buffer) return -1;
    // Context 0 is passed with every send; OnSent ignores it and returns 1.
    return CIocpTcpConnection::Send(0, buffer);
}

int32_t CTcpSocket::Sink::OnData(uint32_t, uint32_t, const char* data, uint32_t length) {
    // Lengths above INT32_MAX would turn negative in the receiver's signed parameter, so they are
    // refused with -1.
    if (length > 0x7FFFFFFFu) return -1;
    return m_receiver.OnData(reinterpret_cast<const uint8_t*>(data), static_cast<int32_t>(length));
}

int32_t CTcpSocket::Sink::OnPoll(uint32_t, uint32_t, char* buffer, uint32_t size) {
    return m_receiver.OnPoll(reinterpret_cast<uint8_t*>(buffer), size);
}

int32_t CTcpSocket::Sink::OnSent(uint32_t, uint32_t, uint32_t, int32_t) { return 1; }

// A device connection never takes sessions of a listener.
int32_t CTcpSocket::Sink::OnSessionAccept(uint32_t, uint32_t, const char*, uint16_t) { return 1; }

int32_t CTcpSocket::Sink::OnSessionClosed(uint32_t, uint32_t) { return 1; }

int32_t CTcpSocket::Sink::OnDisconnect(uint32_t, uint32_t) {
    m_receiver.OnConnectionLost();
    return 1;
}

int32_t CTcpSocket::Sink::OnReconnect(uint32_t, uint32_t) {
    m_receiver.OnConnectionRestored();
    return 1;
}

CTcpSocket* CreateTcpConnection(const TcpConnectParam* block) {
    if (!block) return nullptr;
    // The unique_ptr destroys the socket on every failing path below; only a successful connect
    // releases it to the caller.
    auto socket = std::make_unique<CTcpSocket>(block->connectionId);
    if (socket->SetRecvBuffer(block->recvBufferSize) != 1) return nullptr;
    // A connectAttempts of 0 or less makes no attempt and returns null.
    for (int32_t attempt = 0; attempt < block->connectAttempts; ++attempt) {
        if (socket->Connect(block->address, block->port, block->connectTimeout) == 1) return socket.release();
    }
    return nullptr;
}

int32_t StartSocketEngine(int32_t threadCount) { return CIocpEngine::Start(threadCount); }

int32_t StopSocketEngine() { return CIocpEngine::Stop(); }
