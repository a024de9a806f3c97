/*
 * Keeps the logged-in devices in a vector guarded by one critical section, each entry holding its
 * handle, device, disconnect callback, user value and liveness state. AddDevice takes a reference
 * that the list holds until Unlist hands it on to its caller. Lookups by handle can add a
 * reference for the caller, and Acquire wraps that reference in a DeviceRef so it is given back on
 * scope exit. Unlist polls until the list's reference is the only one left or its time bound
 * passes.
 */
#include "device/DeviceRegistry.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "SdkLog.h"
#include "core/HandleIds.h"
#include "device/Device.h"

namespace {

constexpr int32_t kLogoutPollMs = 10;
constexpr uint32_t kLogCodeLogoutWait = 0x90010015;

}  // namespace

LoginHandle CDeviceRegistry::NewLoginHandle() { return NewHandleId(); }

void CDeviceRegistry::AddDevice(CDevice* device, LoginHandle handle, HostDisconnectCallback callback,
                                void* userValue) {
    // A null device or handle is never listed, so a listed entry always has a non-null handle,
    // which the null answers of HandleOf and FirstHandle rely on.
    if (!device || !handle) return;
    CCriticalSectionLockGuard guard(&m_lock);
    device->AddRef();
    m_devices.push_back(DeviceEntry{handle, device, callback, userValue, LivenessTurn{}});
}

void CDeviceRegistry::MarkLivenessDue(CDevice* device) {
    CCriticalSectionLockGuard guard(&m_lock);
    for (DeviceEntry& entry : m_devices)
        if (entry.device == device) entry.liveness.quiet = false;
}

int32_t CDeviceRegistry::CheckDevice(LoginHandle handle, int32_t addReference, CDevice** device) {
    if (device) *device = nullptr;
    if (!handle) return -1;
    CCriticalSectionLockGuard guard(&m_lock);
    for (const DeviceEntry& entry : m_devices) {
        if (entry.handle != handle) continue;
        // Only an addReference of exactly 1 adds a reference; any other value just looks the
        // device up.
        if (addReference == 1) entry.device->AddRef();
        if (device) *device = entry.device;
        return 0;
    }
    return -1;
}

DeviceRef CDeviceRegistry::Acquire(LoginHandle handle) {
    CDevice* device = nullptr;
    if (CheckDevice(handle, 1, &device) != 0) return DeviceRef();
    return DeviceRef::Adopt(device);
}

void CDeviceRegistry::ReleaseDevice(CDevice* device) {
    if (device) device->Release();
}

LoginHandle CDeviceRegistry::HandleOf(CDevice* device) {
    if (!device) return nullptr;
    CCriticalSectionLockGuard guard(&m_lock);
    for (const DeviceEntry& entry : m_devices)
        if (entry.device == device) return entry.handle;
    return nullptr;
}

size_t CDeviceRegistry::DeviceCount() {
    CCriticalSectionLockGuard guard(&m_lock);
    return m_devices.size();
}

LoginHandle CDeviceRegistry::FirstHandle() {
    CCriticalSectionLockGuard guard(&m_lock);
    return m_devices.empty() ? nullptr : m_devices.front().handle;
}

CDevice* CDeviceRegistry::Unlist(LoginHandle handle, TickSource now, uint32_t waitMs) {
    const uint32_t start = now();
    for (;;) {
        CCriticalSectionLockGuard guard(&m_lock);
        auto it = std::find_if(m_devices.begin(), m_devices.end(),
                               [handle](const DeviceEntry& entry) { return handle && entry.handle == handle; });
        if (it == m_devices.end()) return nullptr;
        // Another thread is using the device: let it finish first, but not for ever. After the
        // bound the device leaves the list anyway; the other user's reference keeps the object
        // alive until it is given back, and its calls then fail on a closed device.
        const int32_t references = it->device->References();
        // Elapsed time is an unsigned difference, so a tick that wraps still measures right: a
        // start of 4294967290 and a now of 10 give 16 ms.
        if (references != 1 && now() - start < waitMs) {
            // The lock is dropped while sleeping so that other threads can still look up devices
            // and run their passes over the list meanwhile.
            guard.Unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(kLogoutPollMs));
            continue;
        }
        if (references != 1)
            SDK_LOG(kLogWarning, kLogCodeLogoutWait, "Logout goes on while the device is still in use (%d)", references);
        // The entry is erased but the list's reference is not released here; the caller must give
        // it back.
        CDevice* device = it->device;
        m_devices.erase(it);
        return device;
    }
}

bool CDeviceRegistry::DisconnectCallbackOf(LoginHandle handle, CDevice* device, HostDisconnectCallback& callback,
                                           void*& userValue) {
    CCriticalSectionLockGuard guard(&m_lock);
    for (const DeviceEntry& entry : m_devices) {
        // Both must match: the device the caller holds must still be the one listed under that
        // handle.
        if (entry.handle == handle && entry.device == device) {
            callback = entry.callback;
            userValue = entry.userValue;
            return true;
        }
    }
    return false;
}
