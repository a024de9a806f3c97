// Copies a decoded picture from a shared NV12 surface into the host's I420 planes: luma straight
// into the Y buffer, chroma through a staging buffer split into U and V on the processor.
#pragma once

#include <vector>

#include "opencl_dx9.h"

namespace vidrak {

class COpenclDX {
public:
    COpenclDX() = default;
    virtual ~COpenclDX();
    COpenclDX(const COpenclDX&) = delete;
    COpenclDX& operator=(const COpenclDX&) = delete;

    // 0, 4, or -1 when the context cannot be created.
    int Open(IDirect3DSurface9** surfaces, uint32_t count, cl_platform_id platform, IDirect3DDevice9Ex* device,
             HANDLE* sharedHandles, int32_t width, int32_t height);
    // 0 or 8.
    int Transform(uint8_t* y, uint8_t* u, uint8_t* v, uint32_t imageIndex, int32_t width, int32_t height);
    void Close();

    uint32_t ImagePairs() const { return uint32_t(m_images.size()); }

private:
    struct ImagePair {
        cl_mem plane[2] = {nullptr, nullptr};
    };
    int Fail(const char* step, cl_int error, int result);

    cl_platform_id m_platform = nullptr;
    cl_device_id m_device = nullptr;
    cl_context m_context = nullptr;
    cl_command_queue m_queue = nullptr;
    std::vector<uint8_t> m_staging;
    std::vector<ImagePair> m_images;
};

}  // namespace vidrak
