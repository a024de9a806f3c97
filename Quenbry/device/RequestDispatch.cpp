#include "device/RequestDispatch.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "AESEncryptDecrypt.h"
#include "OsWrappers.h"
#include "device/Device.h"
#include "device/MethodSupport.h"
#include "device/NetworkValues.h"
#include "device/SecureEnvelope.h"
#include "core/ReqBase.h"
#include "device/RequestOperation.h"
#include "SdkLog.h"

namespace {

constexpr uint32_t kLogConnectionLost = 0x90010007;
// A device whose latest answer came within this many microseconds is waited for without
// sleeping for up to as long: on a fast link the sleep and the wake-up cost as much again as
// the exchange itself. A slower device is slept for at once.
constexpr int32_t kSpinAnswerMicros = 250;

uint32_t MicrosSince(std::chrono::steady_clock::time_point start) {
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    return micros > UINT32_MAX - 1 ? UINT32_MAX - 1 : static_cast<uint32_t>(micros);
}

// Frees an event however the send ends.
struct WaitEvent {
    COsEvent event;
    bool created = OsCreateEvent(&event, 1, 0) == 0;
    ~WaitEvent() { OsCloseEvent(&event); }
};

// Stops an operation (no more callbacks, out of the device's table, our reference dropped)
// however the send ends.
struct OperationStopper {
    CRequestOperation* operation;
    ~OperationStopper() {
        if (operation) operation->Stop();
    }
};

}  // namespace

int32_t OnRequestComplete(CDeviceOperation* /*operation*/, const uint8_t* /*answer*/, uint32_t /*length*/,
                          const RequestSendContext* context, void* /*userValue*/) {
    if (!context || !context->waitEvent) return -1;
    OsSetEvent(context->waitEvent);
    return 0;
}

template <typename OnAnswer>
int32_t CRequestDispatch::Exchange(CDevice* device, uint32_t requestId, const char* text, uint32_t length,
                                const uint8_t* binary, uint32_t binaryLength, int32_t timeoutMs,
                                OnAnswer&& onAnswer) {
    WaitEvent wait;
    if (!wait.created) return QB_ERROR_CREATE_FAILED;

    RequestSendContext context;
    context.callback = OnRequestComplete;
    context.requestId = requestId;
    context.jsonText = text;
    context.jsonLength = length;
    context.binaryData = binary;
    context.binaryLength = binary ? binaryLength : 0;
    context.waitEvent = &wait.event;

    const auto sentAt = std::chrono::steady_clock::now();
    OperationStopper stopper{static_cast<CRequestOperation*>(device->CreateOperation(&context, kRequestOperation))};
    if (!stopper.operation) return QB_ERROR_SEND_FAILED;

    const int32_t spin = device->RecentAnswerMicros() <= static_cast<uint32_t>(kSpinAnswerMicros) ? kSpinAnswerMicros : 0;
    const int32_t waited = OsWaitEventSpinning(&wait.event, WaitTime(timeoutMs), spin);
    OsResetEvent(&wait.event);
    if (waited != kWaitObject0) return QB_ERROR_TIMEOUT;
    // Callers know a missing answer by the time-out code; the log says why it is missing.
    if (stopper.operation->ConnectionLost()) {
        SDK_LOG(kLogError, kLogConnectionLost, "SDK: connection to %s:%d lost while request %u waited for its answer",
                device->Address().c_str(), device->Port(), requestId);
        return QB_ERROR_TIMEOUT;
    }
    device->SetRecentAnswerMicros(MicrosSince(sentAt));
    return onAnswer(*stopper.operation);
}

int32_t CRequestDispatch::WaitTime(int32_t timeoutMs) const {
    return timeoutMs < 1 ? m_network.AnswerWaitMs() : timeoutMs;
}

namespace {

bool HasAnswer(CRequestOperation& operation) { return operation.Answer() && operation.AnswerLength() > 0; }

const char* AnswerText(CRequestOperation& operation) { return reinterpret_cast<const char*>(operation.Answer()); }

// The operation's own failure: its status when negative, -1 when positive; 0 when it has none.
int32_t StatusResult(CRequestOperation& operation) {
    const int32_t status = operation.Result();
    if (status == 0) return 0;
    return status < 0 ? status : -1;
}

// Why a finished operation's answer cannot be read (its own failure, or no answer); 0 when it can.
int32_t AnswerFailure(CRequestOperation& operation) {
    if (const int32_t failed = StatusResult(operation)) return failed;
    return HasAnswer(operation) ? 0 : QB_ERROR_INVALID_ANSWER;
}

// The text of a request to send under its request id; null without a device, a request, its request id
// or a text.
std::unique_ptr<char[]> EncodeToSend(CDevice* device, CReqBase* request, uint32_t& length) {
    length = 0;
    if (!device || !request || request->RequestId() == 0) return nullptr;
    std::unique_ptr<char[]> text = request->Encode(length);
    if (!text || length == 0) return nullptr;
    return text;
}

}  // namespace

int32_t CRequestDispatch::SendRequestAndWait(CDevice* device, CReqBase* request, int32_t timeoutMs,
                                          const uint8_t* binary, uint32_t binaryLength) {
    uint32_t length = 0;
    std::unique_ptr<char[]> text = EncodeToSend(device, request, length);
    if (!text) return -1;

    // The secure envelope, when the method needs it and the device offers it. A device whose
    // list of "system" methods could not be had in time has not told us: such a request is not
    // sent in plain text on a guess.
    std::unique_ptr<CAESEncryptDecrypt> encryptor;
    std::unique_ptr<char[]> wrapped;
    if (IsSecureMethod(request->MethodName())) {
        int32_t failure = 0;
        switch (m_methods.Lookup(device, "system.multiSec", timeoutMs, &failure)) {
        case CMethodSupport::Support::Unknown:
            return failure;
        case CMethodSupport::Support::No:
            break;
        case CMethodSupport::Support::Yes:
            encryptor = std::make_unique<CAESEncryptDecrypt>();
            if (m_secure.WrapMultiSec(device, text.get(), length, *encryptor, wrapped) != 0)
                return QB_ERROR_ENCRYPT_FAILED;
            break;
        }
    }
    const char* sent = wrapped ? wrapped.get() : text.get();

    return Exchange(device, request->RequestId(), sent, length, binary, binaryLength, timeoutMs,
                    [&](CRequestOperation& operation) {
                        if (const int32_t failed = AnswerFailure(operation)) return failed;
                        if (encryptor)
                            return m_secure.UnwrapMultiSec(AnswerText(operation), operation.AnswerLength(), request,
                                                           *encryptor);
                        return request->Parse(AnswerText(operation), operation.AnswerLength());
                    });
}

int32_t CRequestDispatch::SendRequestAndWaitEx(CDevice* device, CReqBase* request, int32_t timeoutMs,
                                            const uint8_t* binary, uint32_t binaryLength) {
    uint32_t length = 0;
    std::unique_ptr<char[]> text = EncodeToSend(device, request, length);
    if (!text) return -1;
    return Exchange(device, request->RequestId(), text.get(), length, binary, binaryLength, timeoutMs,
                    [&](CRequestOperation& operation) {
                        if (const int32_t failed = AnswerFailure(operation)) return failed;
                        return request->ParseEx(AnswerText(operation), operation.JsonLength(),
                                                operation.BinaryLength());
                    });
}

int32_t CRequestDispatch::SendRequestAndCopyReply(CDevice* device, CReqBase* request, char* buffer, int32_t size,
                                               int32_t timeoutMs, const uint8_t* binary, uint32_t binaryLength) {
    if (!buffer || size <= 0) return -1;
    uint32_t length = 0;
    std::unique_ptr<char[]> text = EncodeToSend(device, request, length);
    if (!text) return -1;
    return Exchange(device, request->RequestId(), text.get(), length, binary, binaryLength, timeoutMs,
                    [&](CRequestOperation& operation) {
                        if (const int32_t failed = AnswerFailure(operation)) return failed;
                        // The caller reads a text: it always ends within the buffer.
                        std::memset(buffer, 0, static_cast<size_t>(size));
                        const uint32_t n = std::min<uint32_t>(operation.AnswerLength(), static_cast<uint32_t>(size) - 1);
                        std::memcpy(buffer, operation.Answer(), n);
                        return 0;
                    });
}

int32_t CRequestDispatch::SendRequestAndCopyBinary(CDevice* device, CReqBase* request, uint8_t* buffer, int32_t capacity,
                                                int32_t* usedLength, int32_t timeoutMs, const uint8_t* binary,
                                                uint32_t binaryLength) {
    std::vector<uint8_t> data;
    const int32_t result = SendRequestAndTakeBinary(device, request, data, timeoutMs, binary, binaryLength);
    if (result != 0) return result;
    uint32_t n = 0;
    if (buffer && capacity > 0) {
        std::memset(buffer, 0, static_cast<size_t>(capacity));
        n = static_cast<uint32_t>(std::min<size_t>(data.size(), static_cast<size_t>(capacity)));
        std::memcpy(buffer, data.data(), n);
    }
    if (usedLength) *usedLength = static_cast<int32_t>(n);
    return 0;
}

int32_t CRequestDispatch::SendRequestAndTakeBinary(CDevice* device, CReqBase* request, std::vector<uint8_t>& data,
                                                int32_t timeoutMs, const uint8_t* binary, uint32_t binaryLength) {
    data.clear();
    uint32_t length = 0;
    std::unique_ptr<char[]> text = EncodeToSend(device, request, length);
    if (!text) return -1;
    return Exchange(device, request->RequestId(), text.get(), length, binary, binaryLength, timeoutMs,
                    [&](CRequestOperation& operation) {
                        // The JSON part is parsed first; its failure wins.
                        int32_t parsed = QB_ERROR_INVALID_ANSWER;
                        if (HasAnswer(operation)) {
                            parsed = request->Parse(AnswerText(operation), operation.JsonLength());
                            if (parsed < 0) return parsed;
                        }
                        if (const int32_t status = operation.Result(); status != 0) return status < 0 ? status : parsed;
                        if (!HasAnswer(operation)) return QB_ERROR_INVALID_ANSWER;
                        const uint8_t* answerBinary = operation.Answer() + operation.JsonLength();
                        data.assign(answerBinary, answerBinary + (operation.AnswerLength() - operation.JsonLength()));
                        return 0;
                    });
}

CDeviceOperation* CRequestDispatch::SendRequestWithCallback(CDevice* device, CReqBase* request, const uint8_t* binary,
                                                         uint32_t binaryLength, OperationCompletion callback,
                                                         void* userValue, CTcpSocket* connection) {
    if (!device || !request) return nullptr;
    uint32_t length = 0;
    std::unique_ptr<char[]> text = request->Encode(length);
    if (!text || length == 0) return nullptr;
    RequestSendContext context;
    context.callback = callback;
    context.userValue = userValue;
    context.requestId = request->RequestId();
    context.key = 0;
    // The operation keeps a copy of the context past this call, and the text is freed here:
    // the copy must not point at it. A callback operation sends nothing itself.
    context.jsonText = nullptr;
    context.jsonLength = length;
    context.binaryData = binary;
    context.binaryLength = binary ? binaryLength : 0;
    context.connection = connection;
    return device->CreateOperation(&context, kCallbackOperation);
}

CDeviceOperation* CRequestDispatch::SendRequestWithCallbackEx(CDevice* device, CReqBase* request, const uint8_t* binary,
                                                           uint32_t binaryLength, OperationCompletion callback,
                                                           void* userValue) {
    uint32_t length = 0;
    std::unique_ptr<char[]> text = EncodeToSend(device, request, length);
    if (!text) return nullptr;
    RequestSendContext context;
    context.callback = callback;
    context.userValue = userValue;
    context.requestId = request->RequestId();
    context.jsonText = text.get();
    context.jsonLength = length;
    context.binaryData = binary;
    context.binaryLength = binary ? binaryLength : 0;
    // The message is sent within CreateOperation; the operation does not read the text again.
    return device->CreateOperation(&context, kRequestOperation);
}
