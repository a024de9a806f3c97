// A pending operation of a device: registered before its request is sent, fed the packets that
// belong to it by the router, ended by its owner's Stop. Reference counted: the router holds a
// reference while it hands over one packet.
#pragma once

#include <atomic>
#include <cstdint>

#include "ReadWriteLock.h"

class CDevice;

class CDeviceOperation {
public:
    explicit CDeviceOperation(CDevice* device) : m_device(device) {}
    virtual ~CDeviceOperation() = default;
    CDeviceOperation(const CDeviceOperation&) = delete;
    CDeviceOperation& operator=(const CDeviceOperation&) = delete;

    // Unregisters the operation and drops its owner's reference.
    virtual int32_t Stop() = 0;
    // Answered with 0 by the request operations; the media streams implement it.
    virtual int32_t Control(int32_t type, void* parameters);
    // The base counts the bytes while counting is on: 1, or -1 for a negative length.
    virtual int32_t OnPacket(const uint8_t* packet, int32_t length);

    void AddRef() { m_references.fetch_add(1); }
    // Deletes the operation when the count reaches 0 or below.
    void Release();

    void StartCountBytes();
    void CountBytes(uint32_t n);
    uint32_t StopCountBytes();

    CDevice* Device() const { return m_device; }

protected:
    CDevice* m_device;  // not a counted reference
    std::atomic<uint32_t> m_byteCount{0};
    std::atomic<uint32_t> m_counting{0};
    CReadWriteLock m_lock;  // the subclasses' state

private:
    std::atomic<int32_t> m_references{1};
};
