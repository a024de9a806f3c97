// A request waiting for its one answer: joins the answer's packets and wakes the waiter.
#pragma once

#include "device/DeviceOperation.h"
#include "device/RequestSendContext.h"
#include "wire/TnipAnswerAssembler.h"

class CRequestOperation : public CDeviceOperation {
public:
    CRequestOperation(CDevice* device, const RequestSendContext& context);

    // Clears the completion callback, unregisters this operation's own entry, drops the
    // owner's reference: 1.
    int32_t Stop() override;
    // The completion callback's result when the answer became complete, else -1.
    int32_t OnPacket(const uint8_t* packet, int32_t length) override;
    // The connection went down before the answer was complete: no answer can come on it, so
    // a waiter is woken now rather than at the end of its time-out.
    void OnConnectionLost();
    // True when the wait ended because the connection went down.
    bool ConnectionLost();

    // Read by the waiter after its wake-up.
    // -1 while waiting, 0 complete, QB_ERROR_CREATE_FAILED no memory (or an answer over the size cap),
    // QB_ERROR_INVALID_ANSWER inconsistent packets.
    int32_t Result();
    // The answer (JSON text, binary data, two zero bytes) and the totals; valid until Stop.
    const uint8_t* Answer();
    uint32_t AnswerLength();
    uint32_t JsonLength();
    uint32_t BinaryLength();
    const RequestSendContext& Context() const { return m_context; }

private:
    void Fail(int32_t code);

    RequestSendContext m_context;
    int32_t m_result = -1;
    bool m_connectionLost = false;
    CTnipAnswerAssembler m_assembler{2};
};
