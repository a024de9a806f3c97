// OpenCL with the DX9 media-sharing extension, over a real OpenCL platform (PoCL here).
//
// The platforms and GPUs a program discovers through the functions below stand for the adapters
// of the software Direct3D topology: one platform per adapter vendor, one GPU per adapter, each
// backed by the real OpenCL device. Contexts, queues and images are real; an image made from a
// surface is laid over the surface's memory, so that it shows what was decoded into the surface
// without a copy. Everything not declared here is called on OpenCL directly.
#pragma once

// The Direct3D types come first: the extension header names them.
#include "d3d9soft.h"

#ifndef CL_TARGET_OPENCL_VERSION
#define CL_TARGET_OPENCL_VERSION 120
#endif
#include <CL/cl.h>
#include <CL/cl_dx9_media_sharing.h>

#define OCLDX9_API __attribute__((visibility("default")))

// What a Direct3D surface is shared by; the system header defines it only where Direct3D exists.
struct cl_dx9_surface_info_khr {
    IDirect3DSurface9* resource;
    HANDLE shared_handle;
};

// Discovery and creation calls that see the adapter topology.
namespace cldx9 {
OCLDX9_API cl_int clGetPlatformIDs(cl_uint entries, cl_platform_id* platforms, cl_uint* count);
OCLDX9_API cl_int clGetPlatformInfo(cl_platform_id platform, cl_platform_info name, size_t size, void* value, size_t* returned);
OCLDX9_API cl_int clGetDeviceIDs(cl_platform_id platform, cl_device_type type, cl_uint entries, cl_device_id* devices,
                                 cl_uint* count);
OCLDX9_API cl_int clGetDeviceInfo(cl_device_id device, cl_device_info name, size_t size, void* value, size_t* returned);
OCLDX9_API cl_int clReleaseDevice(cl_device_id device);
OCLDX9_API void* clGetExtensionFunctionAddressForPlatform(cl_platform_id platform, const char* name);
OCLDX9_API cl_context clCreateContext(const cl_context_properties* properties, cl_uint count, const cl_device_id* devices,
                                      void(CL_CALLBACK* notify)(const char*, const void*, size_t, void*), void* user,
                                      cl_int* error);
OCLDX9_API cl_command_queue clCreateCommandQueue(cl_context context, cl_device_id device,
                                                 cl_command_queue_properties properties, cl_int* error);
}  // namespace cldx9

// What a test can set and observe.
namespace ocldx9 {
// The platforms offer no sharing entry points.
OCLDX9_API void SetEntryPointsMissing(bool missing);
// Context creation fails.
OCLDX9_API void SetContextCreationFails(bool fails);
// In each later acquire, the object at this position in the call's list fails (-1: none); the
// objects before it stay acquired.
OCLDX9_API void FailAcquireAt(int position);
OCLDX9_API int EntryPointFetches();
OCLDX9_API int AcquiredImages();
OCLDX9_API void ResetAll();
}  // namespace ocldx9
