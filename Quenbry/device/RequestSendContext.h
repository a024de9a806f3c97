// What a caller gives the device to start an operation, and the subscription record of an
// event subscriber. The words that were 32 bits wide and held pointers are pointers here.
#pragma once

#include <cstdint>

class CDeviceOperation;
class CTcpSocket;
class COsEvent;
struct RequestSendContext;

// Called when an answer is complete: (operation, answer, length, the operation's copy of the
// context, user value). Its result is what the operation's packet handler returns.
using OperationCompletion = int32_t (*)(CDeviceOperation* operation, const uint8_t* answer, uint32_t length,
                                        const RequestSendContext* context, void* userValue);

struct RequestSendContext {
    OperationCompletion callback = nullptr;
    void* userValue = nullptr;
    uintptr_t reserved = 0;
    uint32_t requestId = 0;
    const char* jsonText = nullptr;
    const uint8_t* binaryData = nullptr;
    uint32_t jsonLength = 0;
    uint32_t binaryLength = 0;
    COsEvent* waitEvent = nullptr;
    // Callback operations: the connection they stream on; the device's main one when null.
    CTcpSocket* connection = nullptr;
    // Callback operations: the key they are registered under (the "callback" member of the
    // packets that belong to them). Once it shared the JSON text's word; a pointer no longer fits.
    uint32_t key = 0;
};

// A notification for a subscription calls callback(module, packet, length, reserved, record).
using SubscriptionCallback = int32_t (*)(void* module, const uint8_t* packet, uint32_t length, uintptr_t reserved,
                                         void* record);

struct SubscriptionCallbackRecord {
    SubscriptionCallback callback = nullptr;
    void* record = nullptr;  // the module's own record (a subscription or an attachment)
    void* module = nullptr;
    uintptr_t reserved = 0;
};
