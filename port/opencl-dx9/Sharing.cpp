// The four DX9 media-sharing entry points. An image made from a surface plane is a real OpenCL
// image over the surface's own memory, as sharing with a graphics card is: the device reads what
// the decoder wrote without a copy, and acquiring and releasing only mark who may use it.
#include <map>

#include "SoftControl.h"
#include "VirtualTopology.h"

namespace ocldx9 {

namespace {

struct SharedImage {
    IDirect3DSurface9* surface = nullptr;
    bool acquired = false;
};

std::mutex g_imagesLock;
std::map<cl_mem, SharedImage>& Images() {
    static auto* images = new std::map<cl_mem, SharedImage>;
    return *images;
}

void CL_CALLBACK ForgetImage(cl_mem image, void*) {
    IDirect3DSurface9* surface = nullptr;
    {
        std::lock_guard guard(g_imagesLock);
        auto found = Images().find(image);
        if (found == Images().end()) return;
        surface = found->second.surface;
        if (found->second.acquired) --TheTopology().acquiredImages;
        Images().erase(found);
    }
    surface->Release();
}

cl_int CheckEvents(cl_uint waitCount, const cl_event* waitList) {
    if ((waitCount > 0) != (waitList != nullptr)) return CL_INVALID_EVENT_WAIT_LIST;
    return waitCount ? clWaitForEvents(waitCount, waitList) : CL_SUCCESS;
}

}  // namespace

cl_int GetDeviceIDsFromDX9MediaAdapter(cl_platform_id platform, cl_uint adapterCount,
                                       cl_dx9_media_adapter_type_khr* types, void* adapters,
                                       cl_dx9_media_adapter_set_khr set, cl_uint entries, cl_device_id* devices,
                                       cl_uint* count) {
    if (adapterCount != 1 || !types || !adapters || (entries == 0 && devices) || (!devices && !count))
        return CL_INVALID_VALUE;
    if (types[0] != CL_ADAPTER_D3D9EX_KHR) return CL_INVALID_DX9_MEDIA_ADAPTER_KHR;
    if (set != CL_PREFERRED_DEVICES_FOR_DX9_MEDIA_ADAPTER_KHR && set != CL_ALL_DEVICES_FOR_DX9_MEDIA_ADAPTER_KHR) return CL_INVALID_VALUE;
    int adapter = d3d9soft::AdapterOfDevice(static_cast<IDirect3DDevice9Ex**>(adapters)[0]);
    if (adapter < 0) return CL_INVALID_DX9_MEDIA_ADAPTER_KHR;
    Topology& topology = TheTopology();
    std::lock_guard guard(topology.lock);
    VirtualPlatform* owner = AsPlatform(topology, platform);
    if (!owner) return CL_INVALID_PLATFORM;
    VirtualDevice* device = DeviceForAdapter(topology, adapter);
    if (!device || device->platform != owner || !device->sharing) return CL_DEVICE_NOT_FOUND;
    if (count) *count = 1;
    if (devices) devices[0] = reinterpret_cast<cl_device_id>(device);
    return CL_SUCCESS;
}

cl_mem CreateFromDX9MediaSurface(cl_context context, cl_mem_flags flags, cl_dx9_media_adapter_type_khr type,
                                 void* surfaceInfo, cl_uint plane, cl_int* error) {
    cl_int ignored;
    if (!error) error = &ignored;
    auto* info = static_cast<cl_dx9_surface_info_khr*>(surfaceInfo);
    // Only the access flags: where the image's memory lies is the surface's business.
    if (flags & ~cl_mem_flags(CL_MEM_READ_ONLY | CL_MEM_WRITE_ONLY | CL_MEM_READ_WRITE)) {
        *error = CL_INVALID_VALUE;
        return nullptr;
    }
    D3DSURFACE_DESC desc;
    D3DLOCKED_RECT locked;
    if (type != CL_ADAPTER_D3D9EX_KHR || !info || !info->resource || plane > 1 || FAILED(info->resource->GetDesc(&desc)) ||
        desc.Format != D3DFMT_NV12 || FAILED(info->resource->LockRect(&locked, nullptr, 0))) {
        *error = CL_INVALID_DX9_MEDIA_SURFACE_KHR;
        return nullptr;
    }
    // The surface's memory stays where it is for the surface's life, and the image holds a
    // reference to the surface until it is gone.
    auto* bits = static_cast<uint8_t*>(locked.pBits);
    info->resource->UnlockRect();
    if (plane == 1) bits += size_t(locked.Pitch) * desc.Height;
    // Luma one byte a sample; chroma one 16-bit U,V pair a sample, at half size both ways; the
    // rows are the surface's, a pitch apart.
    cl_image_format format = plane == 0 ? cl_image_format{CL_R, CL_UNORM_INT8} : cl_image_format{CL_R, CL_UNSIGNED_INT16};
    cl_image_desc imageDesc{};
    imageDesc.image_type = CL_MEM_OBJECT_IMAGE2D;
    imageDesc.image_width = plane == 0 ? desc.Width : desc.Width / 2;
    imageDesc.image_height = plane == 0 ? desc.Height : desc.Height / 2;
    imageDesc.image_row_pitch = size_t(locked.Pitch);
    cl_mem image = clCreateImage(context, flags | CL_MEM_USE_HOST_PTR, &format, &imageDesc, bits, error);
    if (!image) return nullptr;
    info->resource->AddRef();
    {
        std::lock_guard guard(g_imagesLock);
        Images()[image] = SharedImage{info->resource, false};
    }
    clSetMemObjectDestructorCallback(image, ForgetImage, nullptr);
    return image;
}

cl_int EnqueueAcquireDX9MediaSurfaces(cl_command_queue queue, cl_uint count, const cl_mem* objects, cl_uint waitCount,
                                      const cl_event* waitList, cl_event* event) {
    if (!queue) return CL_INVALID_COMMAND_QUEUE;
    if (count == 0 || !objects) return CL_INVALID_VALUE;
    if (cl_int error = CheckEvents(waitCount, waitList)) return error;
    int failAt;
    {
        std::lock_guard guard(TheTopology().lock);
        failAt = TheTopology().failAcquireAt;
    }
    for (cl_uint i = 0; i < count; ++i) {
        std::lock_guard guard(g_imagesLock);
        auto found = Images().find(objects[i]);
        if (found == Images().end()) return CL_INVALID_MEM_OBJECT;
        if (found->second.acquired) return CL_DX9_MEDIA_SURFACE_ALREADY_ACQUIRED_KHR;
        if (int(i) == failAt) return CL_OUT_OF_RESOURCES;
        found->second.acquired = true;
        ++TheTopology().acquiredImages;
    }
    if (event) return clEnqueueMarkerWithWaitList(queue, 0, nullptr, event);
    return CL_SUCCESS;
}

cl_int EnqueueReleaseDX9MediaSurfaces(cl_command_queue queue, cl_uint count, const cl_mem* objects, cl_uint waitCount,
                                      const cl_event* waitList, cl_event* event) {
    if (!queue) return CL_INVALID_COMMAND_QUEUE;
    if (count == 0 || !objects) return CL_INVALID_VALUE;
    if (cl_int error = CheckEvents(waitCount, waitList)) return error;
    // Reads still queued on the images finish before the decoder may write the surface again.
    if (cl_int error = clFinish(queue)) return error;
    cl_int result = CL_SUCCESS;
    std::lock_guard guard(g_imagesLock);
    for (cl_uint i = 0; i < count; ++i) {
        auto found = Images().find(objects[i]);
        if (found == Images().end()) {
            result = CL_INVALID_MEM_OBJECT;
        } else if (!found->second.acquired) {
            result = CL_DX9_MEDIA_SURFACE_NOT_ACQUIRED_KHR;
        } else {
            found->second.acquired = false;
            --TheTopology().acquiredImages;
        }
    }
    if (result == CL_SUCCESS && event) return clEnqueueMarkerWithWaitList(queue, 0, nullptr, event);
    return result;
}

}  // namespace ocldx9
