// The list of logged-in devices behind the login handles, each with the host's disconnect
// callback. The list holds a reference on every device it lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/CriticalSectionLock.h"
#include "device/DeviceRef.h"

class CDevice;

// A login handle: pointer-sized, but not the device's address. Every device the list holds
// gets a number that is never handed out again (core/HandleIds.h), so a handle kept after its
// logout never names a later device, even one that was given the same memory.
using LoginHandle = void*;

// The host's disconnect callback: (login handle, state 0 lost / 1 logged in again, address,
// port, user value). Its result is not used.
using HostDisconnectCallback = int32_t (*)(LoginHandle handle, int32_t state, const char* address, int32_t port,
                                           void* userValue);

class CDeviceRegistry {
public:
    // The clock of the logout's wait (milliseconds).
    using TickSource = uint32_t (*)();

    CDeviceRegistry() = default;
    CDeviceRegistry(const CDeviceRegistry&) = delete;
    CDeviceRegistry& operator=(const CDeviceRegistry&) = delete;

    // A handle for a device about to be logged in (the asynchronous login hands it out before
    // the device is listed).
    LoginHandle NewLoginHandle();
    // Publishes a logged-in device; the list takes a reference of its own. The disconnect
    // callback and its user value belong to this device alone.
    void AddDevice(CDevice* device, LoginHandle handle, HostDisconnectCallback callback, void* userValue);
    // 0 when the handle names a listed device, -1 otherwise (null and stale handles included).
    // With addReference 1 the device gains a reference, given back with ReleaseDevice; the
    // device itself is stored in *device when asked for.
    int32_t CheckDevice(LoginHandle handle, int32_t addReference, CDevice** device = nullptr);
    void ReleaseDevice(CDevice* device);
    // The listed device behind the handle with a reference of its own; empty when the handle
    // names no listed device.
    DeviceRef Acquire(LoginHandle handle);
    // The handle the device is listed under; null when it is not listed.
    LoginHandle HandleOf(CDevice* device);
    bool IsListed(CDevice* device) { return HandleOf(device) != nullptr; }
    size_t DeviceCount();
    // The handle of the first listed device; null when the list is empty.
    LoginHandle FirstHandle();

    // Takes the device out of the list once no one else holds it, or once waitMs have passed
    // on the clock: the device, still holding the list's reference, or null when the handle
    // names no listed device.
    CDevice* Unlist(LoginHandle handle, TickSource now, uint32_t waitMs);
    // The disconnect callback of the device while it is listed under the handle; false when
    // the handle names no device or another one.
    bool DisconnectCallbackOf(LoginHandle handle, CDevice* device, HostDisconnectCallback& callback, void*& userValue);

    // Runs fn(device) for every listed device, the list locked throughout.
    template <class Fn>
    void ForEach(Fn&& fn) {
        CCriticalSectionLockGuard guard(&m_lock);
        for (const DeviceEntry& entry : m_devices) fn(entry.device);
    }

    // What a device's liveness turn found: whether it may be left alone for a while (and until
    // which tick), and whether it waits for the reconnection login.
    struct LivenessTurn {
        bool quiet = false;
        uint32_t quietUntil = 0;
        bool reloginPending = false;
    };
    // The liveness pass, the list locked throughout: turn(device) runs for every device whose
    // turn has come at `now` (every device when `all`). The periodic passes look at these
    // entries, not at thousands of devices, so an idle process touches little memory.
    template <class Turn>
    void ForEachLivenessDue(uint32_t now, bool all, Turn&& turn) {
        CCriticalSectionLockGuard guard(&m_lock);
        for (DeviceEntry& entry : m_devices) {
            if (!all && entry.liveness.quiet && static_cast<int32_t>(entry.liveness.quietUntil - now) > 0) continue;
            entry.liveness = turn(entry.device);
        }
    }
    // Gives the device its liveness turn on the next pass (its connection was lost).
    void MarkLivenessDue(CDevice* device);
    // fn(device) for every device whose last liveness turn found it waiting for the reconnection
    // login (every device when `all`); fn answers whether it still waits.
    template <class Fn>
    void ForEachReloginPending(bool all, Fn&& fn) {
        CCriticalSectionLockGuard guard(&m_lock);
        for (DeviceEntry& entry : m_devices)
            if (all || entry.liveness.reloginPending) entry.liveness.reloginPending = fn(entry.device);
    }

private:
    struct DeviceEntry {
        LoginHandle handle;
        CDevice* device;
        HostDisconnectCallback callback;
        void* userValue;
        LivenessTurn liveness;
    };

    std::vector<DeviceEntry> m_devices;
    CCriticalSectionLock m_lock;
};
