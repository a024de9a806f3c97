// Internal: the platforms and GPUs that stand for the Direct3D adapters, and the real OpenCL
// platform and device behind them.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "opencl_dx9.h"

namespace ocldx9 {

struct VirtualDevice {
    int adapter = -1;
    uint32_t vendorId = 0;
    bool sharing = true;
    struct VirtualPlatform* platform = nullptr;
};

struct VirtualPlatform {
    uint32_t vendorId = 0;
    std::string name;
    std::vector<VirtualDevice*> devices;
};

struct Topology {
    std::mutex lock;
    cl_platform_id realPlatform = nullptr;
    cl_device_id realDevice = nullptr;
    bool realLooked = false;
    // Handles stay valid for the process: they are handed out as OpenCL ids.
    std::map<uint32_t, std::unique_ptr<VirtualPlatform>> platformsByVendor;
    std::map<int, std::unique_ptr<VirtualDevice>> devicesByAdapter;
    std::vector<VirtualPlatform*> platforms;  // in the order the current topology gives
    bool entryPointsMissing = false;
    bool contextCreationFails = false;
    int failAcquireAt = -1;
    std::atomic<int> entryPointFetches{0};
    std::atomic<int> acquiredImages{0};
};

Topology& TheTopology();
// Rebuilds the view from the Direct3D topology; call with the lock held.
void Refresh(Topology& topology);
VirtualPlatform* AsPlatform(Topology& topology, cl_platform_id id);
VirtualDevice* AsDevice(Topology& topology, cl_device_id id);
VirtualDevice* DeviceForAdapter(Topology& topology, int adapter);

// The four sharing entry points.
cl_int GetDeviceIDsFromDX9MediaAdapter(cl_platform_id, cl_uint, cl_dx9_media_adapter_type_khr*, void*,
                                       cl_dx9_media_adapter_set_khr, cl_uint, cl_device_id*, cl_uint*);
cl_mem CreateFromDX9MediaSurface(cl_context, cl_mem_flags, cl_dx9_media_adapter_type_khr, void*, cl_uint, cl_int*);
cl_int EnqueueAcquireDX9MediaSurfaces(cl_command_queue, cl_uint, const cl_mem*, cl_uint, const cl_event*, cl_event*);
cl_int EnqueueReleaseDX9MediaSurfaces(cl_command_queue, cl_uint, const cl_mem*, cl_uint, const cl_event*, cl_event*);

}  // namespace ocldx9
