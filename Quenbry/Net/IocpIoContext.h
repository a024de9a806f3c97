// One per outstanding receive or send: the completion port's operation record, the bytes and
// what the engine needs to finish the operation.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>

#include "ByteBuffer.h"
#include "iocp/CompletionPort.h"

enum IocpIoType : int32_t { kIoNone = 0, kIoRecv = 1, kIoSend = 2 };
enum IocpIoMode : int32_t { kModeTcp = 1, kModeUdp = 2 };

class CIocpIoContext {
public:
    CIocpIoContext() = default;
    // Releases the buffer reference with the context.
    virtual ~CIocpIoContext() = default;
    CIocpIoContext(const CIocpIoContext&) = delete;
    CIocpIoContext& operator=(const CIocpIoContext&) = delete;

    void AddRef() { refCount.fetch_add(1); }
    static void Release(CIocpIoContext* context) {
        if (context && context->refCount.fetch_sub(1) - 1 <= 0) delete context;
    }
    static CIocpIoContext* FromOverlapped(iocp::Overlapped* overlapped) {
        return overlapped ? static_cast<CIocpIoContext*>(overlapped->user) : nullptr;
    }
    // Zeroed before every post; the record points back at its context.
    void ResetOverlapped() {
        overlapped.Reset();
        overlapped.user = this;
    }

    iocp::Overlapped overlapped;
    uint32_t length = 0;   // buffer descriptor: what is left to receive into or send from
    char* data = nullptr;
    std::atomic<int32_t> type{kIoNone};
    std::atomic<int32_t> mode{kModeTcp};
    CByteBufferRef buffer;
    sockaddr_in peer{};
    socklen_t peerLength = sizeof(sockaddr_in);
    std::atomic<int32_t> refCount{1};
    uint32_t total = 0;
    uint32_t sent = 0;
    uint32_t userValue = 0;
    std::atomic<uint32_t> failureCount{0};
};
