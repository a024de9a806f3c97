// One reference to a device, given back when the DeviceRef goes out of scope. The device list
// hands these out for a login handle, so that a logout meanwhile cannot free the device under
// a caller, and no path of the caller can forget to give it back.
#pragma once

#include <utility>

#include "device/Device.h"

class DeviceRef {
public:
    DeviceRef() = default;
    // Takes over a reference the caller already holds.
    static DeviceRef Adopt(CDevice* device) { return DeviceRef(device); }

    DeviceRef(DeviceRef&& other) noexcept : m_device(std::exchange(other.m_device, nullptr)) {}
    DeviceRef& operator=(DeviceRef&& other) noexcept {
        if (this != &other) {
            Reset();
            m_device = std::exchange(other.m_device, nullptr);
        }
        return *this;
    }
    DeviceRef(const DeviceRef&) = delete;
    DeviceRef& operator=(const DeviceRef&) = delete;
    ~DeviceRef() { Reset(); }

    CDevice* get() const { return m_device; }
    CDevice* operator->() const { return m_device; }
    explicit operator bool() const { return m_device != nullptr; }

    void Reset() {
        if (m_device) std::exchange(m_device, nullptr)->Release();
    }

private:
    explicit DeviceRef(CDevice* device) : m_device(device) {}

    CDevice* m_device = nullptr;
};
