/*
 * Keeps one process-wide view that maps each Direct3D adapter to a virtual GPU and each adapter
 * vendor to a virtual platform, all backed by one real OpenCL platform and device. Refresh
 * rebuilds the current platform list and each platform's device list from the adapter list, with
 * the lock held. The objects live in maps keyed by vendor and by adapter index and are reused, so
 * their addresses, which are handed out as OpenCL ids, stay the same across refreshes. AsPlatform
 * and AsDevice turn ids back into objects; the remaining functions set or read test switches and
 * counters.
 */
#include "VirtualTopology.h"

#include <cstring>

#include "SoftControl.h"

namespace ocldx9 {

namespace {

std::string PlatformName(uint32_t vendorId) {
    switch (vendorId) {
    case 0x8086: return "Intel";
    case 0x1002: return "AMD";
    default: return "Other vendor";
    }
}

// realLooked is set before searching, so a search that finds nothing is not tried again. The first
// real platform that has any device wins, and only its first device is used.
void FindRealDevice(Topology& topology) {
    topology.realLooked = true;
    cl_uint count = 0;
    if (::clGetPlatformIDs(0, nullptr, &count) != CL_SUCCESS || count == 0) return;
    std::vector<cl_platform_id> ids(count);
    if (::clGetPlatformIDs(count, ids.data(), nullptr) != CL_SUCCESS) return;
    for (cl_platform_id id : ids) {
        cl_device_id device = nullptr;
        if (::clGetDeviceIDs(id, CL_DEVICE_TYPE_ALL, 1, &device, nullptr) == CL_SUCCESS && device) {
            topology.realPlatform = id;
            topology.realDevice = device;
            return;
        }
    }
}

}  // namespace

Topology& TheTopology() {
    static Topology* topology = new Topology;  // ids handed out stay valid until the process ends
    return *topology;
}

void Refresh(Topology& topology) {
    if (!topology.realLooked) FindRealDevice(topology);
    topology.platforms.clear();
    for (auto& [vendor, platform] : topology.platformsByVendor) platform->devices.clear();
    // With no real device the view stays empty, so platform discovery reports no platform.
    if (!topology.realDevice) return;
    std::vector<d3d9soft::AdapterDesc> adapters = d3d9soft::Topology();
    for (size_t i = 0; i < adapters.size(); ++i) {
        uint32_t vendor = adapters[i].vendorId;
        auto& platform = topology.platformsByVendor[vendor];
        if (!platform) platform = std::make_unique<VirtualPlatform>(VirtualPlatform{vendor, PlatformName(vendor), {}});
        // The device lists were emptied above, so a platform is appended only when the first of
        // its adapters is seen in this pass. Adapters of vendors A, B, A give platforms [A, B],
        // and A holds adapters 0 and 2.
        if (platform->devices.empty()) topology.platforms.push_back(platform.get());
        auto& device = topology.devicesByAdapter[int(i)];
        // An existing device object is overwritten in place, so its address, and with it its id,
        // survives the refresh.
        if (!device) device = std::make_unique<VirtualDevice>();
        *device = VirtualDevice{int(i), vendor, adapters[i].clSharing, platform.get()};
        platform->devices.push_back(device.get());
    }
}

// Only platforms in the current list count, so a vendor whose adapters are gone is rejected even
// though its object still exists.
VirtualPlatform* AsPlatform(Topology& topology, cl_platform_id id) {
    for (VirtualPlatform* platform : topology.platforms)
        if (reinterpret_cast<cl_platform_id>(platform) == id) return platform;
    return nullptr;
}

VirtualDevice* AsDevice(Topology& topology, cl_device_id id) {
    for (auto& [adapter, device] : topology.devicesByAdapter)
        if (reinterpret_cast<cl_device_id>(device.get()) == id && device->platform) return device.get();
    return nullptr;
}

VirtualDevice* DeviceForAdapter(Topology& topology, int adapter) {
    auto found = topology.devicesByAdapter.find(adapter);
    return found == topology.devicesByAdapter.end() ? nullptr : found->second.get();
}

void SetEntryPointsMissing(bool missing) {
    std::lock_guard guard(TheTopology().lock);
    TheTopology().entryPointsMissing = missing;
}

void SetContextCreationFails(bool fails) {
    std::lock_guard guard(TheTopology().lock);
    TheTopology().contextCreationFails = fails;
}

void FailAcquireAt(int position) {
    std::lock_guard guard(TheTopology().lock);
    TheTopology().failAcquireAt = position;
}

// Both counters are atomics and are read without the lock.
int EntryPointFetches() { return TheTopology().entryPointFetches; }
int AcquiredImages() { return TheTopology().acquiredImages; }

// The acquired-image count is left alone: it follows the real acquire and release calls.
void ResetAll() {
    std::lock_guard guard(TheTopology().lock);
    TheTopology().entryPointsMissing = false;
    TheTopology().contextCreationFails = false;
    TheTopology().failAcquireAt = -1;
    TheTopology().entryPointFetches = 0;
}

}  // namespace ocldx9
