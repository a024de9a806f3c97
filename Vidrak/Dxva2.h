// The decoder context behind one handle: Direct3D device, DXVA2 decoder and its two surfaces,
// the parser, the picture submission and, in copy-back mode, the OpenCL read-back.
#pragma once

#include <memory>

#include "DXVADecoderH264.h"
#include "H264Parser.h"
#include "OpenclDX.h"
#include "vidrak/vidrak.h"

namespace vidrak {

// Copying is deleted; the class holds raw interface pointers and handles beside unique_ptr
// members.
class CDxva2 {
public:
    CDxva2();
    ~CDxva2();
    CDxva2(const CDxva2&) = delete;
    CDxva2& operator=(const CDxva2&) = delete;

    int Create(const CVidrakCreateParam& param);
    int DecodeFrame(const CVidrakFrameIn& in, CVidrakFrameOut& out);
    int Refresh();
    void Destroy();
    static int TestOpenCL();
    int GetDecodeData(const CVidrakFrameIn& in, CVidrakFrameOut& out, uint32_t imageIndex);

    // For tests: the mode and placement this context ended up with.
    bool OffscreenCopy() const { return m_offscreenCopy; }
    int32_t AdapterIndex() const { return m_adapterIndex; }
    uint32_t SurfaceCount() const { return m_surfaceCount; }
    // Bounds-checked against m_surfaceCount, so any index at or past the count gives nullptr
    // instead of reading beyond m_surfaces.
    IDirect3DSurface9* Surface(uint32_t i) const { return i < m_surfaceCount ? m_surfaces[i] : nullptr; }
    const COpenclDX* OpenCL() const { return m_opencl.get(); }

private:
    int D3dCreateDeviceEx(HWND window);
    int D3dCreateDeviceManager();
    int D3dCreateVideoService();
    int CreateDXVA2Decoder(int32_t width, int32_t height);
    int DxFindVideoServiceConversion(GUID* profile, D3DFORMAT* format);
    int DXGetDecoderConfiguration(const GUID& profile, const DXVA2_VideoDesc& desc);
    int CreateSurfaces(int32_t width, int32_t height, D3DFORMAT format);
    int OCLCreate(cl_platform_id platform, int32_t width, int32_t height);
    void DestroyDXVA2Decoder();
    int Failed(const char* function, const char* step, HRESULT hr, int result);
    int Supported(const std::vector<SliceUnit>& slices) const;

    // An array of m_surfaceCount surface pointers; Surface() reads it only below that count.
    IDirect3DSurface9** m_surfaces = nullptr;
    uint32_t m_surfaceCount = 0;
    UINT m_resetToken = 0;
    IDirect3DDeviceManager9* m_deviceManager = nullptr;
    IDirect3DDevice9Ex* m_device = nullptr;
    IDirectXVideoDecoderService* m_decoderService = nullptr;
    HANDLE m_deviceHandle = nullptr;
    IDirectXVideoDecoder* m_videoDecoder = nullptr;
    // Keeps its sequence and picture parameter sets from one Parse call to the next, so later
    // access units may carry slices only.
    CH264Parser m_parser;
    std::unique_ptr<CDXVADecoder> m_filler;
    DXVA2_ConfigPictureDecode m_config{};
    int32_t m_width = 0;
    int32_t m_height = 0;
    // OpenCL() hands out the raw pointer, so callers get nullptr while this is empty.
    std::unique_ptr<COpenclDX> m_opencl;
    HANDLE* m_sharedHandles = nullptr;
    IDirect3DSurface9* m_offscreen = nullptr;
    bool m_offscreenCopy = false;
    bool m_display = false;
    // Starts at -1; AdapterIndex() reports whatever value it holds.
    int32_t m_adapterIndex = -1;
};

}  // namespace vidrak
