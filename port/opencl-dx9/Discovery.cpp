// Discovery and creation calls in terms of the adapter topology.
#include <cstring>
#include <string>

#include "SoftControl.h"
#include "VirtualTopology.h"

using namespace ocldx9;

namespace {

// The full size always goes to `returned`, even when `value` is null or too small. With `value`
// given and `size` too small, CL_INVALID_VALUE comes back and nothing is copied: a cl_uint asked
// with size 2 gives returned = 4 and an error.
cl_int ReturnInfo(const void* data, size_t dataSize, size_t size, void* value, size_t* returned) {
    if (returned) *returned = dataSize;
    if (value) {
        if (size < dataSize) return CL_INVALID_VALUE;
        std::memcpy(value, data, dataSize);
    }
    return CL_SUCCESS;
}

// The terminating NUL is counted, so "AMD" reports 4 bytes.
cl_int ReturnText(const std::string& text, size_t size, void* value, size_t* returned) {
    return ReturnInfo(text.c_str(), text.size() + 1, size, value, returned);
}

}  // namespace

namespace cldx9 {

cl_int clGetPlatformIDs(cl_uint entries, cl_platform_id* platforms, cl_uint* count) {
    // A non-null array with zero entries is rejected, and so is a call that asks for neither ids
    // nor a count.
    if ((entries == 0 && platforms) || (!platforms && !count)) return CL_INVALID_VALUE;
    Topology& topology = TheTopology();
    std::lock_guard guard(topology.lock);
    // Every enumeration rebuilds the view from the current adapter topology, so a change in
    // adapters shows up here.
    Refresh(topology);
    if (topology.platforms.empty()) return -1001;  // no platform, as the loader reports it
    if (count) *count = cl_uint(topology.platforms.size());
    // At most min(entries, platforms) ids are written while the count reports all of them. Entries
    // 1 with 2 platforms gives count 2 and one id.
    for (cl_uint i = 0; platforms && i < entries && i < topology.platforms.size(); ++i)
        platforms[i] = reinterpret_cast<cl_platform_id>(topology.platforms[i]);
    return CL_SUCCESS;
}

cl_int clGetPlatformInfo(cl_platform_id platform, cl_platform_info name, size_t size, void* value, size_t* returned) {
    Topology& topology = TheTopology();
    std::lock_guard guard(topology.lock);
    VirtualPlatform* found = AsPlatform(topology, platform);
    if (!found) return CL_INVALID_PLATFORM;
    // Name and vendor both answer with the vendor-derived name, and the extension list holds only
    // the sharing extension. Every other query goes to the real platform.
    if (name == CL_PLATFORM_NAME || name == CL_PLATFORM_VENDOR) return ReturnText(found->name, size, value, returned);
    if (name == CL_PLATFORM_EXTENSIONS) return ReturnText("cl_khr_dx9_media_sharing", size, value, returned);
    return ::clGetPlatformInfo(topology.realPlatform, name, size, value, returned);
}

cl_int clGetDeviceIDs(cl_platform_id platform, cl_device_type type, cl_uint entries, cl_device_id* devices, cl_uint* count) {
    if ((entries == 0 && devices) || (!devices && !count)) return CL_INVALID_VALUE;
    Topology& topology = TheTopology();
    std::lock_guard guard(topology.lock);
    VirtualPlatform* found = AsPlatform(topology, platform);
    if (!found) return CL_INVALID_PLATFORM;
    // Only the GPU and DEFAULT bits match; CL_DEVICE_TYPE_ALL contains the GPU bit, so it matches
    // as well. A CPU-only request gets CL_DEVICE_NOT_FOUND.
    if (!(type & (CL_DEVICE_TYPE_GPU | CL_DEVICE_TYPE_DEFAULT)) || found->devices.empty()) return CL_DEVICE_NOT_FOUND;
    if (count) *count = cl_uint(found->devices.size());
    for (cl_uint i = 0; devices && i < entries && i < found->devices.size(); ++i)
        devices[i] = reinterpret_cast<cl_device_id>(found->devices[i]);
    return CL_SUCCESS;
}

cl_int clGetDeviceInfo(cl_device_id device, cl_device_info name, size_t size, void* value, size_t* returned) {
    Topology& topology = TheTopology();
    std::lock_guard guard(topology.lock);
    VirtualDevice* found = AsDevice(topology, device);
    if (!found) return CL_INVALID_DEVICE;
    // Vendor, type and platform come from the virtual device, and the type is GPU whatever the
    // real device is. Every other query goes to the one real device.
    switch (name) {
    case CL_DEVICE_VENDOR_ID: {
        cl_uint vendor = found->vendorId;
        return ReturnInfo(&vendor, sizeof vendor, size, value, returned);
    }
    case CL_DEVICE_TYPE: {
        cl_device_type type = CL_DEVICE_TYPE_GPU;
        return ReturnInfo(&type, sizeof type, size, value, returned);
    }
    case CL_DEVICE_PLATFORM: {
        auto platform = reinterpret_cast<cl_platform_id>(found->platform);
        return ReturnInfo(&platform, sizeof platform, size, value, returned);
    }
    case CL_DEVICE_EXTENSIONS: {
        // The real list is read in two calls, size first and then text. The strlen trim drops the
        // NUL before the sharing extension is appended: "a b" plus NUL (4 bytes) becomes "a b
        // cl_khr_dx9_media_sharing".
        size_t realSize = 0;
        if (cl_int error = ::clGetDeviceInfo(topology.realDevice, name, 0, nullptr, &realSize)) return error;
        std::string text(realSize, '\0');
        if (cl_int error = ::clGetDeviceInfo(topology.realDevice, name, realSize, text.data(), nullptr)) return error;
        text.resize(std::strlen(text.c_str()));
        if (found->sharing) text += " cl_khr_dx9_media_sharing";
        return ReturnText(text, size, value, returned);
    }
    default:
        return ::clGetDeviceInfo(topology.realDevice, name, size, value, returned);
    }
}

// Virtual devices live for the process, so release only checks the id.
cl_int clReleaseDevice(cl_device_id device) {
    Topology& topology = TheTopology();
    std::lock_guard guard(topology.lock);
    return AsDevice(topology, device) ? CL_SUCCESS : CL_INVALID_DEVICE;
}

void* clGetExtensionFunctionAddressForPlatform(cl_platform_id platform, const char* name) {
    Topology& topology = TheTopology();
    std::lock_guard guard(topology.lock);
    // A null name, an unknown platform, or the test switch gives null. The fetch counter counts
    // every lookup past those checks, including names it does not know.
    if (!name || !AsPlatform(topology, platform) || topology.entryPointsMissing) return nullptr;
    ++topology.entryPointFetches;
    std::string wanted = name;
    if (wanted == "clGetDeviceIDsFromDX9MediaAdapterKHR") return reinterpret_cast<void*>(&GetDeviceIDsFromDX9MediaAdapter);
    if (wanted == "clCreateFromDX9MediaSurfaceKHR") return reinterpret_cast<void*>(&CreateFromDX9MediaSurface);
    if (wanted == "clEnqueueAcquireDX9MediaSurfacesKHR") return reinterpret_cast<void*>(&EnqueueAcquireDX9MediaSurfaces);
    if (wanted == "clEnqueueReleaseDX9MediaSurfacesKHR") return reinterpret_cast<void*>(&EnqueueReleaseDX9MediaSurfaces);
    return nullptr;
}

cl_context clCreateContext(const cl_context_properties* properties, cl_uint count, const cl_device_id* devices,
                           void(CL_CALLBACK* notify)(const char*, const void*, size_t, void*), void* user, cl_int* error) {
    // Pointing a null `error` at a local lets every path below write it unconditionally.
    cl_int ignored;
    if (!error) error = &ignored;
    Topology& topology = TheTopology();
    std::lock_guard guard(topology.lock);
    if (topology.contextCreationFails) {
        *error = CL_OUT_OF_RESOURCES;
        return nullptr;
    }
    // Exactly one device, and it must be a virtual one.
    if (count != 1 || !devices || !AsDevice(topology, devices[0])) {
        *error = CL_INVALID_DEVICE;
        return nullptr;
    }
    // The platform must be a topology platform; the Direct3D device and the synchronisation
    // choice are the sharing layer's, not the real platform's.
    for (const cl_context_properties* p = properties; p && p[0]; p += 2) {
        // Properties are key/value pairs ending at a zero key. Only the platform and D3D9Ex
        // adapter keys are checked, and all others are ignored.
        if (p[0] == CL_CONTEXT_PLATFORM && !AsPlatform(topology, reinterpret_cast<cl_platform_id>(p[1]))) {
            *error = CL_INVALID_PLATFORM;
            return nullptr;
        }
        if (p[0] == CL_CONTEXT_ADAPTER_D3D9EX_KHR &&
            d3d9soft::AdapterOfDevice(reinterpret_cast<IDirect3DDevice9Ex*>(p[1])) < 0) {
            *error = CL_INVALID_DX9_MEDIA_ADAPTER_KHR;
            return nullptr;
        }
    }
    // The real context gets only the real platform and device, whichever virtual device was
    // chosen, so every virtual device shares one real device.
    cl_context_properties real[] = {CL_CONTEXT_PLATFORM, reinterpret_cast<cl_context_properties>(topology.realPlatform), 0};
    cl_device_id device = topology.realDevice;
    // Contexts are made one at a time: the platform sets its device up on the first one.
    return ::clCreateContext(real, 1, &device, notify, user, error);
}

cl_command_queue clCreateCommandQueue(cl_context context, cl_device_id device, cl_command_queue_properties properties,
                                      cl_int* error) {
    Topology& topology = TheTopology();
    // A unique_lock lets the topology lock be dropped before the real queue is made. The context
    // is passed on unchanged, and the device is swapped for the real one.
    std::unique_lock guard(topology.lock);
    if (!AsDevice(topology, device)) {
        if (error) *error = CL_INVALID_DEVICE;
        return nullptr;
    }
    cl_device_id real = topology.realDevice;
    guard.unlock();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return ::clCreateCommandQueue(context, real, properties, error);
#pragma GCC diagnostic pop
}

}  // namespace cldx9
