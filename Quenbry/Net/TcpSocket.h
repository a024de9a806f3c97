// A device TCP connection: the engine's TCP connection with this object as its owner. What it
// receives is cut into packets by its packet receiver and handed to the callbacks its owner
// (the device session, or a module's data connection) registered.
#pragma once

#include <cstdint>

#include "Net/IocpTcpConnection.h"
#include "Net/IocpTcpSink.h"
#include "Net/TcpConnectParam.h"
#include "Net/TcpPacketReceiver.h"

class CTcpSocket : public CIocpTcpConnection {
public:
    explicit CTcpSocket(uint32_t connectionId);
    ~CTcpSocket() override;

    // 1, or -1 for size 0, a second call, or no memory.
    int32_t SetRecvBuffer(int32_t size);
    void SetCallbacks(TcpStateCallback disconnect, TcpStateCallback reconnect, TcpPacketCallback packet,
                      TcpPacketCallback byteCount, void* userValue);

    // 1 connected, -1 failed.
    int32_t Connect(const char* address, int32_t port, int32_t milliseconds);
    // The bytes are copied into a buffer of their own first: 1 sent or queued, -1 failure,
    // -2 not connected, -3 send queue full.
    int32_t Send(const void* data, int32_t length);

    uint32_t CopyPacket(uint8_t* destination, uint32_t capacity) { return m_receiver.CopyPacket(destination, capacity); }
    CTcpPacketReceiver& Receiver() { return m_receiver; }

private:
    // The connection's owner interface. A member of its own, not a second base: its OnPoll and
    // OnSent have the same signatures as the connection's own completion handlers, and one
    // override would replace both.
    class Sink : public CIocpTcpSink {
    public:
        explicit Sink(CTcpPacketReceiver& receiver) : m_receiver(receiver) {}
        int32_t OnData(uint32_t id, uint32_t context, const char* data, uint32_t length) override;
        int32_t OnPoll(uint32_t id, uint32_t context, char* buffer, uint32_t size) override;
        int32_t OnSent(uint32_t id, uint32_t context, uint32_t userValue, int32_t ok) override;
        int32_t OnSessionAccept(uint32_t listenerId, uint32_t sessionId, const char* address,
                                uint16_t port) override;
        int32_t OnSessionClosed(uint32_t listenerId, uint32_t sessionId) override;
        int32_t OnDisconnect(uint32_t id, uint32_t context) override;
        int32_t OnReconnect(uint32_t id, uint32_t context) override;

    private:
        CTcpPacketReceiver& m_receiver;
    };

    CTcpPacketReceiver m_receiver;
    Sink m_sink{m_receiver};
};

// A connected socket with its reassembly buffer, after up to the block's number of attempts;
// null when none succeeded.
CTcpSocket* CreateTcpConnection(const TcpConnectParam* block);

// The engine's start and stop, for the device module.
int32_t StartSocketEngine(int32_t threadCount);
int32_t StopSocketEngine();
