// A request answered by a stream of messages: each complete one goes to the callback.
#pragma once

#include "device/DeviceOperation.h"
#include "device/RequestSendContext.h"
#include "wire/TnipAnswerAssembler.h"

class CCallbackRequestOperation : public CDeviceOperation {
public:
    CCallbackRequestOperation(CDevice* device, const RequestSendContext& context);

    int32_t Stop() override;
    // The callback's result for a complete message; -1 while incomplete or without a callback;
    // QB_ERROR_INVALID_ANSWER for inconsistent packets, QB_ERROR_CREATE_FAILED when the message cannot be held.
    int32_t OnPacket(const uint8_t* packet, int32_t length) override;

    const RequestSendContext& Context() const { return m_context; }
    // Total JSON length of the latest packet.
    uint32_t JsonLength();

private:
    RequestSendContext m_context;
    CTnipAnswerAssembler m_assembler{0};
};
