// Send-and-wait: a request object goes to its device as a pending operation, the calling thread
// waits for the answer, and the request parses it. Every request of every module comes here;
// the secure methods travel in the "system.multiSec" envelope when the device offers it.
#pragma once

#include <cstdint>
#include <vector>

#include "device/RequestSendContext.h"

class CDevice;
class CDeviceOperation;
class CMethodSupport;
class CNetworkValues;
class CReqBase;
class CSecureEnvelope;
class CTcpSocket;

class CRequestDispatch {
public:
    CRequestDispatch(const CNetworkValues& network, CMethodSupport& methods, CSecureEnvelope& secure)
        : m_network(network), m_methods(methods), m_secure(secure) {}
    CRequestDispatch(const CRequestDispatch&) = delete;
    CRequestDispatch& operator=(const CRequestDispatch&) = delete;

    // The device has been checked by the caller. A time-out below 1 means the answer wait time.
    // 0, an SDK error code or -1; the parsed answer is in the request.
    int32_t SendRequestAndWait(CDevice* device, CReqBase* request, int32_t timeoutMs, const uint8_t* binary = nullptr,
                               uint32_t binaryLength = 0);
    // Never enveloped; the request parses the answer with its binary part.
    int32_t SendRequestAndWaitEx(CDevice* device, CReqBase* request, int32_t timeoutMs,
                                 const uint8_t* binary = nullptr, uint32_t binaryLength = 0);
    // The raw answer, not parsed, into the caller's buffer: at most size - 1 bytes and always a
    // terminating zero byte. -1 for no buffer.
    int32_t SendRequestAndCopyReply(CDevice* device, CReqBase* request, char* buffer, int32_t size,
                                    int32_t timeoutMs, const uint8_t* binary = nullptr, uint32_t binaryLength = 0);
    // SendRequestAndTakeBinary, then the binary part copied (cut to the capacity) and its length stored.
    int32_t SendRequestAndCopyBinary(CDevice* device, CReqBase* request, uint8_t* buffer, int32_t capacity,
                                     int32_t* usedLength, int32_t timeoutMs, const uint8_t* binary = nullptr,
                                     uint32_t binaryLength = 0);
    // The JSON part parsed and the whole binary part, however long, taken into `data`.
    int32_t SendRequestAndTakeBinary(CDevice* device, CReqBase* request, std::vector<uint8_t>& data,
                                     int32_t timeoutMs, const uint8_t* binary = nullptr, uint32_t binaryLength = 0);
    // A callback operation registered on the device (on the given connection, or the device's
    // own), not waited for; the caller stops it. Null when nothing could be made.
    CDeviceOperation* SendRequestWithCallback(CDevice* device, CReqBase* request, const uint8_t* binary,
                                              uint32_t binaryLength, OperationCompletion callback,
                                              void* userValue, CTcpSocket* connection);
    CDeviceOperation* SendRequestWithCallbackEx(CDevice* device, CReqBase* request, const uint8_t* binary,
                                                uint32_t binaryLength, OperationCompletion callback,
                                                void* userValue);

private:
    // Registers the text as a request operation, waits and hands the finished operation to
    // `onAnswer` (status 0 and an answer there); the operation is stopped afterwards.
    template <typename OnAnswer>
    int32_t Exchange(CDevice* device, uint32_t requestId, const char* text, uint32_t length, const uint8_t* binary,
                     uint32_t binaryLength, int32_t timeoutMs, OnAnswer&& onAnswer);
    int32_t WaitTime(int32_t timeoutMs) const;

    const CNetworkValues& m_network;
    CMethodSupport& m_methods;
    CSecureEnvelope& m_secure;
};

// The completion callback of every waiting send: wakes the waiter. 0, or -1 without a context.
int32_t OnRequestComplete(CDeviceOperation* operation, const uint8_t* answer, uint32_t length,
                          const RequestSendContext* context, void* userValue);
