/*
 * Shares a Direct3D 9Ex device's surfaces with OpenCL and reads decoded pictures back to the host.
 * Open finds the OpenCL device behind the Direct3D device, makes a context and an in-order queue
 * on it, and wraps planes 0 and 1 of each surface as read-only images. Transform acquires one
 * surface's pair, reads luma directly and chroma through m_staging, splits the chroma into U and V
 * and releases the pair. Close releases what Open made. The four extension entry points are looked
 * up once and kept in g_entry behind g_entryLock.
 */
#include "OpenclDX.h"

#include <cstdio>
#include <mutex>

#include "VidrakLog.h"

namespace vidrak {

namespace {

constexpr const char* kSource = "OpenclDX";

// Fetched for the platform of the first successful open and then shared by every decoder.
struct EntryPoints {
    clGetDeviceIDsFromDX9MediaAdapterKHR_fn getDevices = nullptr;
    clCreateFromDX9MediaSurfaceKHR_fn createFromSurface = nullptr;
    clEnqueueAcquireDX9MediaSurfacesKHR_fn acquire = nullptr;
    clEnqueueReleaseDX9MediaSurfacesKHR_fn release = nullptr;
    bool known = false;
};
std::mutex g_entryLock;
EntryPoints g_entry;

// Returns false without caching when any of the four lookups fails, so a later Open retries; once
// g_entry.known is set, the cached pointers are copied out whatever platform is passed.
bool FetchEntryPoints(cl_platform_id platform, EntryPoints& out) {
    std::lock_guard guard(g_entryLock);
    if (!g_entry.known) {
        auto fetch = [&](const char* name) { return cldx9::clGetExtensionFunctionAddressForPlatform(platform, name); };
        EntryPoints fetched;
        fetched.getDevices = reinterpret_cast<clGetDeviceIDsFromDX9MediaAdapterKHR_fn>(fetch("clGetDeviceIDsFromDX9MediaAdapterKHR"));
        fetched.createFromSurface = reinterpret_cast<clCreateFromDX9MediaSurfaceKHR_fn>(fetch("clCreateFromDX9MediaSurfaceKHR"));
        fetched.acquire = reinterpret_cast<clEnqueueAcquireDX9MediaSurfacesKHR_fn>(fetch("clEnqueueAcquireDX9MediaSurfacesKHR"));
        fetched.release = reinterpret_cast<clEnqueueReleaseDX9MediaSurfacesKHR_fn>(fetch("clEnqueueReleaseDX9MediaSurfacesKHR"));
        if (!fetched.getDevices || !fetched.createFromSurface || !fetched.acquire || !fetched.release) return false;
        fetched.known = true;
        g_entry = fetched;
    }
    out = g_entry;
    return true;
}

// Transform only gets past its index check after an Open filled m_images, which needs
// FetchEntryPoints to have succeeded, so the copy returned then holds all four pointers.
EntryPoints Known() {
    std::lock_guard guard(g_entryLock);
    return g_entry;
}

}  // namespace

COpenclDX::~COpenclDX() { Close(); }

// Returns result unchanged so callers can write return Fail(...); 8 is the result Transform
// passes, and it picks Transform's name for the log, any other result logs as Open.
int COpenclDX::Fail(const char* step, cl_int error, int result) {
    std::printf("%s, errcode=%d\n", step, error);
    VIDRAK_LOG(kLogError, kSource, result == 8 ? "COpenclDX::Transform" : "COpenclDX::Open", "%s, errcode=%d\n", step, error);
    return result;
}

int COpenclDX::Open(IDirect3DSurface9** surfaces, uint32_t count, cl_platform_id platform, IDirect3DDevice9Ex* device,
                    HANDLE* sharedHandles, int32_t width, int32_t height) {
    m_platform = platform;
    EntryPoints entry;
    if (!FetchEntryPoints(platform, entry)) {
        std::printf("no api clGetDeviceIDsFromDX9MediaAdapterKHR exist\n");
        return 4;
    }
    cl_dx9_media_adapter_type_khr type = CL_ADAPTER_D3D9EX_KHR;
    cl_uint devices = 0;
    // The first call asks only for the number of devices, with no list; the second call fills a
    // vector of that size, and the first device listed is used.
    cl_int error = entry.getDevices(platform, 1, &type, &device, CL_PREFERRED_DEVICES_FOR_DX9_MEDIA_ADAPTER_KHR, 0, nullptr, &devices);
    if (error != CL_SUCCESS || devices == 0) return Fail("clGetDeviceIDsFromDX9MediaAdapterKHR failed", error, 4);
    std::vector<cl_device_id> ids(devices);
    error = entry.getDevices(platform, 1, &type, &device, CL_PREFERRED_DEVICES_FOR_DX9_MEDIA_ADAPTER_KHR, devices, ids.data(), nullptr);
    if (error != CL_SUCCESS) return Fail("clGetDeviceIDsFromDX9MediaAdapterKHR failed", error, 4);
    m_device = ids[0];

    // CL_CONTEXT_INTEROP_USER_SYNC set to false leaves the synchronisation between Direct3D and
    // OpenCL to the implementation at acquire and release.
    cl_context_properties properties[] = {CL_CONTEXT_PLATFORM, reinterpret_cast<cl_context_properties>(platform),
                                          CL_CONTEXT_ADAPTER_D3D9EX_KHR, reinterpret_cast<cl_context_properties>(device),
                                          CL_CONTEXT_INTEROP_USER_SYNC, CL_FALSE, 0};
    m_context = cldx9::clCreateContext(properties, 1, &m_device, nullptr, nullptr, &error);
    if (!m_context) {
        cldx9::clReleaseDevice(m_device);
        m_device = nullptr;
        return -1;
    }
    // Created with no properties, so commands run in order, which Transform relies on. On failure
    // the context stays until Close releases it.
    m_queue = cldx9::clCreateCommandQueue(m_context, m_device, 0, &error);
    if (!m_queue) return Fail("clCreateCommandQueue failed", error, 4);

    // The NV12 chroma plane holds (w/2) x (h/2) interleaved U,V byte pairs, w*h/2 bytes: 1920 x
    // 1080 gives 1,036,800.
    m_staging.assign(size_t(width) * size_t(height) / 2, 0);
    m_images.assign(count, ImagePair{});
    for (uint32_t i = 0; i < count; ++i) {
        cl_dx9_surface_info_khr info{surfaces[i], sharedHandles ? sharedHandles[i] : nullptr};
        for (cl_uint plane = 0; plane < 2; ++plane) {
            m_images[i].plane[plane] = entry.createFromSurface(m_context, CL_MEM_READ_ONLY, CL_ADAPTER_D3D9EX_KHR, &info, plane, &error);
            if (!m_images[i].plane[plane]) return Fail("clCreateFromDX9MediaSurfaceKHR failed. (clShareBufIn)", error, 4);
        }
    }
    return 0;
}

int COpenclDX::Transform(uint8_t* y, uint8_t* u, uint8_t* v, uint32_t imageIndex, int32_t width, int32_t height) {
    if (imageIndex >= m_images.size() || width <= 0 || height <= 0) return 8;
    EntryPoints entry = Known();
    cl_mem* images = m_images[imageIndex].plane;
    cl_int error = entry.acquire(m_queue, 2, images, 0, nullptr, nullptr);
    // A failed acquire or read must not leave an image acquired: the next picture could never
    // acquire it again.
    auto releaseAfterFailure = [&](const char* step, cl_int failure) {
        // The luma read is non-blocking and may still be writing into y; clFinish waits for it
        // before the release.
        clFinish(m_queue);
        entry.release(m_queue, 2, images, 0, nullptr, nullptr);
        return Fail(step, failure, 8);
    };
    if (error != CL_SUCCESS) return releaseAfterFailure("clEnqueueAcquireDX9MediaSurfacesKHR failed", error);

    const size_t w = size_t(width), h = size_t(height);
    size_t origin[3] = {0, 0, 0};
    size_t lumaRegion[3] = {w, h, 1};
    // Non-blocking with row pitch 0, so y receives w tightly packed bytes per row. The chroma read
    // that follows blocks on the same in-order queue, so once it returns this read has finished
    // too.
    error = clEnqueueReadImage(m_queue, images[0], CL_FALSE, origin, lumaRegion, 0, 0, y, 0, nullptr, nullptr);
    if (error != CL_SUCCESS) return releaseAfterFailure("clEnqueueReadBuffer failed", error);
    size_t chromaRegion[3] = {w / 2, h / 2, 1};
    error = clEnqueueReadImage(m_queue, images[1], CL_TRUE, origin, chromaRegion, 0, 0, m_staging.data(), 0, nullptr, nullptr);
    if (error != CL_SUCCESS) return releaseAfterFailure("clEnqueueReadBuffer failed", error);
    // Exactly (w/2) x (h/2) samples: the host's U and V buffers hold no more than that.
    const size_t samples = (w / 2) * (h / 2);
    const uint8_t* staging = m_staging.data();
    // De-interleaves the staging pairs: with w = 4, h = 2 there are 2 samples, and bytes U0 V0 U1
    // V1 give u = {U0, U1} and v = {V0, V1}.
    for (size_t i = 0; i < samples; ++i) {
        u[i] = staging[2 * i];
        v[i] = staging[2 * i + 1];
    }
    clFinish(m_queue);
    error = entry.release(m_queue, 2, images, 0, nullptr, nullptr);
    if (error != CL_SUCCESS) return Fail("clEnqueueReleaseDX9MediaSurfacesKHR failed", error, 8);
    return 0;
}

// Each released image is set to null and the lists are emptied, so a second call, such as the
// destructor's after an explicit Close, finds nothing left to release. Images and queue go before
// the context they were made in.
void COpenclDX::Close() {
    for (ImagePair& pair : m_images)
        for (cl_mem& image : pair.plane)
            if (image) {
                clReleaseMemObject(image);
                image = nullptr;
            }
    m_images.clear();
    m_staging.clear();
    if (m_queue) clReleaseCommandQueue(m_queue);
    m_queue = nullptr;
    if (m_context) clReleaseContext(m_context);
    m_context = nullptr;
}

}  // namespace vidrak
