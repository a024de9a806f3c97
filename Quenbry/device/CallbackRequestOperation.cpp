/*
 * Collects the packets of a streamed request into whole messages and passes each one to the
 * context's callback. OnPacket and Stop both take the same lock for writing. Once Stop has cleared
 * the callback, any later complete message is dropped with -1, and the operation then leaves the
 * device's callback table.
 */
#include "device/CallbackRequestOperation.h"

#include "device/Device.h"
#include "SdkLog.h"
#include "quenbry/quenbry.h"

CCallbackRequestOperation::CCallbackRequestOperation(CDevice* device, const RequestSendContext& context)
    : CDeviceOperation(device), m_context(context) {
    if (!m_context.connection && device) m_context.connection = device->MainConnection();
}

int32_t CCallbackRequestOperation::OnPacket(const uint8_t* packet, int32_t length) {
    // When the base operation refuses the packet, nothing reaches the assembler.
    if (CDeviceOperation::OnPacket(packet, length) < 0) return -1;
    CReadWriteLockGuard guard(&m_lock, true, true, true);
    using Status = CTnipAnswerAssembler::Status;
    switch (m_assembler.Add(packet, static_cast<uint32_t>(length))) {
    case Status::Inconsistent:
        return QB_ERROR_INVALID_ANSWER;
    case Status::TooLarge:
        SDK_LOG(kLogError, 0, "SDK: message for callback %u refused: %u JSON and %u binary bytes announced\n",
                m_context.key, m_assembler.JsonLength(), m_assembler.BinaryLength());
        return QB_ERROR_CREATE_FAILED;
    case Status::NoMemory:
        return QB_ERROR_CREATE_FAILED;
    case Status::NoAnswer:
    case Status::Incomplete:
        return -1;
    case Status::Complete:
        break;
    }
    // The assembler is readied for the next message's first packet before the callback runs. This
    // also happens when the callback is gone, so a stopped operation still finishes each message
    // it started.
    m_assembler.ExpectFirstPacket();
    if (!m_context.callback) return -1;
    return m_context.callback(this, m_assembler.Answer(), m_assembler.AnswerLength(), &m_context,
                              m_context.userValue);
}

int32_t CCallbackRequestOperation::Stop() {
    {
        CReadWriteLockGuard guard(&m_lock, true, true, true);
        // OnPacket calls the callback under this same lock. After this block ends, no new callback
        // call can start.
        m_context.callback = nullptr;
    }
    if (m_device) m_device->RemoveOperation(m_context.key, kCallbackOperation, this);
    Release();
    return 1;
}

uint32_t CCallbackRequestOperation::JsonLength() {
    CReadWriteLockGuard guard(&m_lock, false, true, true);
    return m_assembler.JsonLength();
}
