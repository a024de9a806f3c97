/*
 * Joins the packets of one request's answer and hands the finished answer to the waiting thread.
 * Each packet passes the base handler and then the assembler under the operation's lock; the
 * outcome lands in m_result, which starts at -1 while waiting, becomes 0 on a complete answer, or
 * a negative SDK code on failure. The waiter is woken either through the completion callback or by
 * Fail setting the context's event. The waiter reads Result, ConnectionLost and the answer after
 * its wake-up and before Stop, because Stop clears the callback and event, unregisters the
 * operation and drops the reference.
 */
#include "device/RequestOperation.h"

#include "device/Device.h"
#include "OsWrappers.h"
#include "SdkLog.h"
#include "quenbry/quenbry.h"

CRequestOperation::CRequestOperation(CDevice* device, const RequestSendContext& context)
    : CDeviceOperation(device), m_context(context) {}

void CRequestOperation::Fail(int32_t code) {
    m_result = code;
    // After Stop the event is null, so a failure then wakes no one and only the stored code
    // changes.
    if (m_context.waitEvent) OsSetEvent(m_context.waitEvent);
}

int32_t CRequestOperation::OnPacket(const uint8_t* packet, int32_t length) {
    if (CDeviceOperation::OnPacket(packet, length) < 0) return -1;
    // Readers of the state pass false as the second argument; the methods that change state pass
    // true.
    CReadWriteLockGuard guard(&m_lock, true, true, true);
    // One request, one answer: once it was handed over, later packets must not touch what
    // the waiter is reading.
    if (m_result == 0) return -1;
    using Status = CTnipAnswerAssembler::Status;
    switch (m_assembler.Add(packet, static_cast<uint32_t>(length))) {
    case Status::Inconsistent:
        Fail(QB_ERROR_INVALID_ANSWER);
        return -1;
    // An answer larger than the assembler allows reports the same code as an allocation failure,
    // so the waiter cannot tell the two apart; only the log gives the announced sizes.
    case Status::TooLarge:
        SDK_LOG(kLogError, 0, "SDK: answer to request %u refused: %u JSON and %u binary bytes announced\n",
                m_context.requestId, m_assembler.JsonLength(), m_assembler.BinaryLength());
        Fail(QB_ERROR_CREATE_FAILED);
        return -1;
    case Status::NoMemory:
        Fail(QB_ERROR_CREATE_FAILED);
        return -1;
    // The answer is not finished: the waiter keeps sleeping and nothing is stored.
    case Status::NoAnswer:
    case Status::Incomplete:
        return -1;
    case Status::Complete:
        break;
    }
    if (!m_context.callback) return -1;
    // Set before the callback, and the callback runs under the lock, so a waiter woken by it
    // blocks in Result until this handler is done and then reads 0.
    m_result = 0;
    return m_context.callback(this, m_assembler.Answer(), m_assembler.AnswerLength(), &m_context,
                              m_context.userValue);
}

void CRequestOperation::OnConnectionLost() {
    CReadWriteLockGuard guard(&m_lock, true, true, true);
    // A loss that comes after the answer or after a failure keeps the earlier outcome, so the
    // waiter still gets its answer or code.
    if (m_result != -1) return;  // already answered or failed
    m_connectionLost = true;
    Fail(QB_ERROR_TIMEOUT);
}

bool CRequestOperation::ConnectionLost() {
    CReadWriteLockGuard guard(&m_lock, false, true, true);
    return m_connectionLost;
}

int32_t CRequestOperation::Stop() {
    {
        CReadWriteLockGuard guard(&m_lock, true, true, true);
        m_context.callback = nullptr;
        // The waiter's event goes with the waiter: a packet or a loss after this wakes no one.
        m_context.waitEvent = nullptr;
    }
    // Unregistration and Release come after the lock is left; nothing touches the members after
    // Release, since that may drop the last reference.
    if (m_device) m_device->RemoveOperation(m_context.requestId, kRequestOperation, this);
    Release();
    return 1;
}

int32_t CRequestOperation::Result() {
    CReadWriteLockGuard guard(&m_lock, false, true, true);
    return m_result;
}

const uint8_t* CRequestOperation::Answer() {
    CReadWriteLockGuard guard(&m_lock, false, true, true);
    return m_assembler.Answer();
}

uint32_t CRequestOperation::AnswerLength() {
    CReadWriteLockGuard guard(&m_lock, false, true, true);
    return m_assembler.AnswerLength();
}

uint32_t CRequestOperation::JsonLength() {
    CReadWriteLockGuard guard(&m_lock, false, true, true);
    return m_assembler.JsonLength();
}

uint32_t CRequestOperation::BinaryLength() {
    CReadWriteLockGuard guard(&m_lock, false, true, true);
    return m_assembler.BinaryLength();
}
