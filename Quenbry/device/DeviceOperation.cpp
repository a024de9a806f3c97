/*
 * Base defaults of a device operation: OnPacket adds to a byte total between StartCountBytes and
 * StopCountBytes, and the last Release deletes the object.
 */
#include "device/DeviceOperation.h"

int32_t CDeviceOperation::Control(int32_t, void*) { return 0; }

int32_t CDeviceOperation::OnPacket(const uint8_t*, int32_t length) {
    if (length < 0) return -1;
    CountBytes(static_cast<uint32_t>(length));
    return 1;
}

void CDeviceOperation::Release() {
    if (m_references.fetch_sub(1) - 1 <= 0) delete this;
}

void CDeviceOperation::StartCountBytes() {
    m_byteCount = 0;
    m_counting = 1;
}

void CDeviceOperation::CountBytes(uint32_t n) {
    if (m_counting) m_byteCount += n;
}

uint32_t CDeviceOperation::StopCountBytes() {
    // Reads and zeroes the total in one atomic step.
    const uint32_t count = m_byteCount.exchange(0);
    m_counting = 0;
    return count;
}
