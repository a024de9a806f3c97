/*
 * Sets up DXVA2 hardware decoding of H.264 on a Direct3D 9Ex device and decodes one picture per
 * DecodeFrame call. Create runs its steps in a fixed order, each using what the one before made:
 * adapter choice, device, device manager, decoder service, profile and configuration, surfaces and
 * decoder, then the OpenCL side and the H.264 buffer filler. With a window the picture is
 * stretched onto the back buffer and presented. Without one it goes to OpenCL, directly or through
 * a single offscreen copy, and is converted into the caller's Y, U and V planes. Destroy releases
 * everything in reverse and gives the adapter back.
 */
#include "Dxva2.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "AdapterMgr.h"
#include "VidrakLog.h"

namespace vidrak {

namespace {

constexpr const char* kSource = "Dxva2";
// One surface holds the picture being decoded and the other holds its reference.
constexpr uint32_t kSurfaceCount = 2;

// H.264 profiles in the order they are tried.
const GUID* const kH264Profiles[] = {&DXVA2_ModeH264_F, &DXVA2_ModeH264_E, &DXVA2_ModeH264_VLD_Vendor};

// Releases the object if there is one and nulls the pointer, so a second call on the same pointer
// does nothing.
template <class T>
void ReleaseInto(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

// What a call handed over stays owned while the code that uses it may throw (an allocation).
struct ReleaseObject {
    void operator()(IUnknownSoft* object) const { object->Release(); }
};
struct FreeTaskMemory {
    void operator()(void* memory) const { CoTaskMemFree(memory); }
};

}  // namespace

CDxva2::CDxva2() = default;

CDxva2::~CDxva2() { Destroy(); }

// Prints and logs the step with the HRESULT as a signed decimal, then returns result so callers
// can fail in one statement.
int CDxva2::Failed(const char* function, const char* step, HRESULT hr, int result) {
    std::printf("%s, errcode=%d\n", step, int(hr));
    VIDRAK_LOG(kLogError, kSource, function, "%s, errcode=%d\n", step, int(hr));
    return result;
}

// Without a window, CAdapterMgr picks an adapter for the picture size, and CheckSpecialAdapter may
// require the offscreen copy. With a window, adapter 0 is used and no OpenCL side is made. The
// filler is made only for H.264; another codec returns 1 and leaves no filler.
int CDxva2::Create(const CVidrakCreateParam& param) {
    static constexpr const char* kFunction = "CDxva2::Create";
    auto fail = [&](int code) {
        VIDRAK_LOG(kLogError, kSource, kFunction, "err is %s\n", GetErrorName(code));
        return code;
    };
    m_display = param.window != 0;
    cl_platform_id platform = nullptr;
    if (m_display) {
        m_adapterIndex = 0;
    } else {
        CAdapterMgr& adapters = CAdapterMgr::Instance();
        if (int error = adapters.TestOCLPlatform()) return fail(error);
        if (int error = adapters.AddAdapter()) return fail(error);
        if (int error = adapters.SelectAdapter(param.width, param.height, &m_adapterIndex, &platform)) return fail(error);
        m_offscreenCopy = adapters.CheckSpecialAdapter(m_adapterIndex);
    }
    // A failing step returns its code and leaves what was made to Destroy, which the destructor
    // calls.
    if (int error = D3dCreateDeviceEx(param.window)) return fail(error);
    if (int error = D3dCreateDeviceManager()) return fail(error);
    if (int error = D3dCreateVideoService()) return fail(error);
    if (int error = CreateDXVA2Decoder(int32_t(param.width), int32_t(param.height))) return fail(error);
    if (!m_display)
        if (int error = OCLCreate(platform, m_width, m_height)) return fail(error);
    if (param.codec != VIDRAK_CODEC_H264) return fail(1);
    m_filler = std::make_unique<CDXVADecoderH264>();
    return 0;
}

// Creates the Direct3D 9Ex object only to make the device on m_adapterIndex, then releases it
// whether or not the device was made; the unique_ptr also releases it if the call throws. A
// success code with no object counts as failure 4.
int CDxva2::D3dCreateDeviceEx(HWND window) {
    static constexpr const char* kFunction = "CDxva2::D3dCreateDeviceEx";
    IDirect3D9Ex* d3d = nullptr;
    HRESULT hr = Direct3DCreate9Ex(D3D_SDK_VERSION, &d3d);
    if (!d3d && SUCCEEDED(hr)) {
        VIDRAK_LOG(kLogError, kSource, kFunction, "err is %s\n", GetErrorName(4));
        return 4;
    }
    if (FAILED(hr)) return Failed(kFunction, "CreateDeviceEx failed", hr, 4);
    std::unique_ptr<IDirect3D9Ex, ReleaseObject> direct3d(d3d);
    hr = CreateDecoderDevice(d3d, UINT(m_adapterIndex), window, &m_device);
    direct3d.reset();
    if (FAILED(hr)) return Failed(kFunction, "CreateDeviceEx failed", hr, 4);
    return 0;
}

// Binds m_device to a new device manager under m_resetToken, so it must follow device creation.
int CDxva2::D3dCreateDeviceManager() {
    static constexpr const char* kFunction = "CDxva2::D3dCreateDeviceManager";
    HRESULT hr = DXVA2CreateDirect3DDeviceManager9(&m_resetToken, &m_deviceManager);
    if (FAILED(hr)) return Failed(kFunction, "DXVA2CreateDirect3DDeviceManager9 failed", hr, 4);
    hr = m_deviceManager->ResetDevice(m_device, m_resetToken);
    if (FAILED(hr)) return Failed(kFunction, "ResetDevice failed", hr, 4);
    return 0;
}

// Opens a handle on the manager's device and asks for the decoder service through it; a failed
// open nulls the handle so Destroy does not close it.
int CDxva2::D3dCreateVideoService() {
    static constexpr const char* kFunction = "CDxva2::D3dCreateVideoService";
    HRESULT hr = m_deviceManager->OpenDeviceHandle(&m_deviceHandle);
    if (FAILED(hr)) {
        m_deviceHandle = nullptr;
        return Failed(kFunction, "OpenDeviceHandle failed", hr, 4);
    }
    void* service = nullptr;
    hr = m_deviceManager->GetVideoService(m_deviceHandle, IID_IDirectXVideoDecoderService, &service);
    if (FAILED(hr)) return Failed(kFunction, "GetVideoService failed", hr, 4);
    m_decoderService = static_cast<IDirectXVideoDecoderService*>(service);
    return 0;
}

// Walks kH264Profiles in order and takes the first one the service both lists and can decode into
// NV12 or YV12, using the first such format in the service's own list. Both arrays the service
// returns are freed with CoTaskMemFree by their unique_ptrs on every path.
int CDxva2::DxFindVideoServiceConversion(GUID* profile, D3DFORMAT* format) {
    UINT count = 0;
    GUID* guids = nullptr;
    HRESULT hr = m_decoderService->GetDecoderDeviceGuids(&count, &guids);
    if (FAILED(hr)) {
        std::printf("Failed to retrieve decoder device GUIDs\n");
        return Failed("CDxva2::CreateDXVA2Decoder", "DxFindVideoServiceConversion failed", hr, 4);
    }
    std::unique_ptr<GUID, FreeTaskMemory> ownedGuids(guids);
    bool found = false;
    for (const GUID* wanted : kH264Profiles) {
        bool listed = false;
        for (UINT i = 0; i < count && !listed; ++i) listed = guids[i] == *wanted;
        if (!listed) continue;
        UINT formats = 0;
        D3DFORMAT* list = nullptr;
        if (FAILED(m_decoderService->GetDecoderRenderTargets(*wanted, &formats, &list))) continue;
        std::unique_ptr<D3DFORMAT, FreeTaskMemory> ownedList(list);
        for (UINT i = 0; i < formats; ++i)
            if (list[i] == D3DFMT_NV12 || list[i] == D3DFMT_YV12) {
                *profile = *wanted;
                *format = list[i];
                found = true;
                break;
            }
        if (found) break;
    }
    // Nothing can be decoded without a profile: stop here rather than at a later step.
    return found ? 0 : Failed("CDxva2::CreateDXVA2Decoder", "DxFindVideoServiceConversion failed", E_FAIL, 4);
}

// Keeps the best configuration with ConfigBitstreamRaw 1 or 2, where no encryption adds 16: raw 2
// unencrypted scores 18, raw 1 unencrypted 17 and raw 2 encrypted 2. On a tie the earlier one
// stays, and a best of zero means none qualified.
int CDxva2::DXGetDecoderConfiguration(const GUID& profile, const DXVA2_VideoDesc& desc) {
    UINT count = 0;
    DXVA2_ConfigPictureDecode* configs = nullptr;
    HRESULT hr = m_decoderService->GetDecoderConfigurations(profile, &desc, nullptr, &count, &configs);
    if (FAILED(hr)) {
        std::printf("Unable to retrieve decoder configurations, hr = %d\n", int(hr));
        return Failed("CDxva2::CreateDXVA2Decoder", "DXGetDecoderConfiguration failed", hr, 4);
    }
    UINT best = 0;
    for (UINT i = 0; i < count; ++i) {
        UINT raw = configs[i].ConfigBitstreamRaw;
        if (raw != 1 && raw != 2) continue;
        UINT score = raw + (configs[i].guidConfigBitstreamEncryption == DXVA_NoEncrypt ? 16 : 0);
        if (score > best) {
            best = score;
            m_config = configs[i];
        }
    }
    CoTaskMemFree(configs);
    if (best == 0) {
        std::printf("No valid decoder configuration available\n");
        return Failed("CDxva2::CreateDXVA2Decoder", "DXGetDecoderConfiguration failed", E_FAIL, 4);
    }
    return 0;
}

// With a window, one CreateSurface call makes the whole set at the picture size, since it creates
// its back buffer count plus one. Without a window, each surface is made separately at width and
// height rounded up to 16, so 1080 becomes 1088, each with a shared handle for OpenCL.
int CDxva2::CreateSurfaces(int32_t width, int32_t height, D3DFORMAT format) {
    static constexpr const char* kFunction = "CDxva2::CreateDXVA2Decoder";
    if (m_display) {
        HRESULT hr = m_decoderService->CreateSurface(UINT(width), UINT(height), m_surfaceCount - 1, format, D3DPOOL_DEFAULT,
                                                     0, DXVA2_VideoDecoderRenderTarget, m_surfaces, nullptr);
        return FAILED(hr) ? Failed(kFunction, "CreateSurface failed", hr, 4) : 0;
    }
    const UINT alignedWidth = (UINT(width) + 15) & ~15u, alignedHeight = (UINT(height) + 15) & ~15u;
    for (uint32_t i = 0; i < m_surfaceCount; ++i) {
        HRESULT hr = m_decoderService->CreateSurface(alignedWidth, alignedHeight, 0, format, D3DPOOL_DEFAULT, 0,
                                                     DXVA2_VideoDecoderRenderTarget, &m_surfaces[i], &m_sharedHandles[i]);
        if (SUCCEEDED(hr)) continue;
        std::printf("Failed to CreateSurface, hr = %x, change another way\n", unsigned(hr));
        VIDRAK_LOG(kLogWarning, kSource, kFunction, "Failed to CreateSurface, hr = %x, change another way\n", unsigned(hr));
        // Lack of video memory switches to the offscreen copy: the surfaces made so far are
        // released and the whole set is made again without shared handles. Any other failure stops
        // the loop with later surfaces left null, which CreateDXVA2Decoder then rejects.
        if (hr == D3DERR_OUTOFVIDEOMEMORY) {
            m_offscreenCopy = true;
            for (uint32_t j = 0; j < m_surfaceCount; ++j) {
                ReleaseInto(m_surfaces[j]);
                m_sharedHandles[j] = nullptr;
            }
            hr = m_decoderService->CreateSurface(alignedWidth, alignedHeight, m_surfaceCount - 1, format, D3DPOOL_DEFAULT, 0,
                                                 DXVA2_VideoDecoderRenderTarget, m_surfaces, nullptr);
            if (FAILED(hr)) return Failed(kFunction, "CreateSurface failed", hr, 4);
        }
        break;
    }
    // The offscreen copy is one plain surface whose shared handle goes into slot 0, the slot
    // OpenCL reads along with it.
    if (m_offscreenCopy) {
        HRESULT hr = m_device->CreateOffscreenPlainSurface(alignedWidth, alignedHeight, format, D3DPOOL_DEFAULT, &m_offscreen,
                                                           &m_sharedHandles[0]);
        if (FAILED(hr)) return Failed(kFunction, "CreateOffscreenPlainSurface failed", hr, 4);
    }
    return 0;
}

// The profile and format found first fix the description used for the configuration, the surfaces
// and the decoder. The arrays come from calloc, so slots never filled stay null, and a failed
// allocation returns 2.
int CDxva2::CreateDXVA2Decoder(int32_t width, int32_t height) {
    static constexpr const char* kFunction = "CDxva2::CreateDXVA2Decoder";
    GUID profile{};
    D3DFORMAT format = D3DFMT_UNKNOWN;
    if (int error = DxFindVideoServiceConversion(&profile, &format)) return error;
    DXVA2_VideoDesc desc{};
    desc.SampleWidth = UINT(width);
    desc.SampleHeight = UINT(height);
    desc.Format = format;
    if (int error = DXGetDecoderConfiguration(profile, desc)) return error;
    m_surfaceCount = kSurfaceCount;
    m_surfaces = static_cast<IDirect3DSurface9**>(std::calloc(m_surfaceCount, sizeof *m_surfaces));
    m_sharedHandles = static_cast<HANDLE*>(std::calloc(m_surfaceCount, sizeof *m_sharedHandles));
    if (!m_surfaces || !m_sharedHandles) return 2;
    m_width = width;
    m_height = height;
    if (int error = CreateSurfaces(width, height, format)) return error;
    // A surface that could not be made (other than for lack of video memory) leaves the
    // decoder without it: the decoder cannot be created on an incomplete set.
    for (uint32_t i = 0; i < m_surfaceCount; ++i)
        if (!m_surfaces[i]) return Failed(kFunction, "CreateVideoDecoder failed", E_INVALIDARG, 4);
    HRESULT hr = m_decoderService->CreateVideoDecoder(profile, &desc, &m_config, m_surfaces, m_surfaceCount, &m_videoDecoder);
    if (FAILED(hr)) return Failed(kFunction, "CreateVideoDecoder failed", hr, 4);
    return 0;
}

// Does nothing when the OpenCL side already exists. Otherwise OpenCL gets either the single
// offscreen surface or all decoder surfaces, together with the shared handles.
int CDxva2::OCLCreate(cl_platform_id platform, int32_t width, int32_t height) {
    if (m_opencl) return 0;
    m_opencl = std::make_unique<COpenclDX>();
    IDirect3DSurface9** shared = m_offscreenCopy ? &m_offscreen : m_surfaces;
    uint32_t count = m_offscreenCopy ? 1 : m_surfaceCount;
    return m_opencl->Open(shared, count, platform, m_device, m_sharedHandles, width, height);
}

// Any unsupported case returns 5, the same code DecodeFrame uses for input it cannot parse;
// slice_type 1 is a B slice.
int CDxva2::Supported(const std::vector<SliceUnit>& slices) const {
    // Two surfaces hold the picture being decoded and one reference: a stream that needs more
    // references, or B, field or slice-group pictures, would decode to wrong pictures.
    if (m_parser.Sps().max_num_ref_frames > m_surfaceCount - 1 || m_parser.Pps().num_slice_groups_minus1 > 0) return 5;
    for (const SliceUnit& slice : slices)
        if (slice.header.slice_type == 1 || slice.header.field_pic_flag) return 5;
    return 0;
}

// Parses one access unit, checks it and submits it as one picture: BeginPicture with the first
// slice, AddSlice for each slice in order, then EndPicture, which also writes the chosen surface
// into source. It returns 5 for bad or unsupported input, 6 for a failed submission and 7 for a
// failed display step.
int CDxva2::DecodeFrame(const CVidrakFrameIn& in, CVidrakFrameOut& out) {
    static constexpr const char* kFunction = "CDxva2::DecodeFrame";
    auto fail = [&](int code) {
        VIDRAK_LOG(kLogError, kSource, kFunction, "err is %s\n", GetErrorName(code));
        return code;
    };
    if (in.length <= 0 || m_parser.Parse(in.data, size_t(in.length)) < 0) return fail(5);
    const std::vector<SliceUnit>& slices = m_parser.Slices();
    if (int error = Supported(slices)) return fail(error);
    // source starts on the first slice; the loop repoints nal and slice to each slice in turn, so
    // EndPicture sees the last one.
    PictureSource source{&slices[0].nal, &m_parser.Sps(), &m_parser.Pps(), &slices[0].header, nullptr, -1};
    DecodeTarget target{m_videoDecoder, &m_config, m_surfaceCount, m_surfaces};
    if (m_filler->BeginPicture(source, target) < 0) return fail(6);
    for (const SliceUnit& slice : slices) {
        source.nal = &slice.nal;
        source.slice = &slice.header;
        if (m_filler->AddSlice(source, target) < 0) return fail(6);
    }
    if (m_filler->EndPicture(source, target) < 0) return fail(6);

    // With a window, the decoded surface is stretched onto the back buffer and presented, and out
    // is left unchanged.
    if (m_display) {
        HRESULT hr = m_device->BeginScene();
        if (FAILED(hr)) return Failed(kFunction, "BeginScene failed", hr, 7);
        IDirect3DSurface9* backBuffer = nullptr;
        hr = m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
        if (FAILED(hr)) return Failed(kFunction, "GetBackBuffer failed", hr, 7);
        hr = m_device->StretchRect(source.target, nullptr, backBuffer, nullptr, D3DTEXF_NONE);
        backBuffer->Release();
        if (FAILED(hr)) return Failed(kFunction, "StretchRect failed", hr, 7);
        hr = m_device->EndScene();
        if (FAILED(hr)) return Failed(kFunction, "EndScene failed", hr, 7);
        hr = m_device->Present(nullptr, nullptr, 0, nullptr);
        if (FAILED(hr)) return Failed(kFunction, "Present failed", hr, 7);
        return 0;
    }
    uint32_t imageIndex = uint32_t(source.targetIndex);
    // OpenCL was given only the offscreen surface, so after copying into it the image index is 0.
    if (m_offscreenCopy) {
        m_device->StretchRect(source.target, nullptr, m_offscreen, nullptr, D3DTEXF_NONE);
        imageIndex = 0;
    }
    if (int error = GetDecodeData(in, out, imageIndex)) return fail(error);
    return 0;
}

// Without an OpenCL side there is nothing to convert, and out is untouched. Otherwise the picture
// is converted into the caller's in.y, in.u and in.v, and out points at those planes as tightly
// packed 4:2:0. For 1920 by 1080 the chroma planes are 960 by 540, with pitches equal to their
// widths.
int CDxva2::GetDecodeData(const CVidrakFrameIn& in, CVidrakFrameOut& out, uint32_t imageIndex) {
    if (!m_opencl) return 0;
    if (int error = m_opencl->Transform(in.y, in.u, in.v, imageIndex, m_width, m_height)) {
        VIDRAK_LOG(kLogError, kSource, "CDxva2::GetDecodeData", "err is %s\n", GetErrorName(error));
        return error;
    }
    const int32_t w = m_width, h = m_height;
    out.planes[0] = in.y;
    out.planes[1] = in.u;
    out.planes[2] = in.v;
    out.widths[0] = w;
    out.widths[1] = out.widths[2] = w / 2;
    out.heights[0] = h;
    out.heights[1] = out.heights[2] = h / 2;
    out.pitches[0] = w;
    out.pitches[1] = out.pitches[2] = w / 2;
    out.ready = 1;
    return 0;
}

// In window mode this presents the back buffer again; without a window or a device it does
// nothing.
int CDxva2::Refresh() {
    if (!m_display || !m_device) return 0;
    HRESULT hr = m_device->Present(nullptr, nullptr, 0, nullptr);
    if (FAILED(hr)) return Failed("CDxva2::Refresh", "Present failed", hr, 7);
    return 0;
}

// Surfaces are released only while their array exists and before it is freed; the decoder is
// released last.
void CDxva2::DestroyDXVA2Decoder() {
    for (uint32_t i = 0; m_surfaces && i < m_surfaceCount; ++i) ReleaseInto(m_surfaces[i]);
    std::free(m_surfaces);
    m_surfaces = nullptr;
    std::free(m_sharedHandles);
    m_sharedHandles = nullptr;
    ReleaseInto(m_offscreen);
    m_surfaceCount = 0;
    ReleaseInto(m_videoDecoder);
}

// Tears down in reverse of Create: the filler and OpenCL go before the surfaces they use, the
// device handle before the manager that opened it, and the device last. Every pointer is nulled,
// so a later call, such as the destructor's after an explicit one, does no more.
void CDxva2::Destroy() {
    m_filler.reset();
    m_opencl.reset();
    DestroyDXVA2Decoder();
    if (m_deviceHandle && m_deviceManager) m_deviceManager->CloseDeviceHandle(m_deviceHandle);
    m_deviceHandle = nullptr;
    ReleaseInto(m_decoderService);
    ReleaseInto(m_deviceManager);
    ReleaseInto(m_device);
    // Only an adapter picked in windowless mode is given back to CAdapterMgr, and -1 then marks it
    // as given back.
    if (!m_display && m_adapterIndex != -1) {
        CAdapterMgr::Instance().GiveBack(m_adapterIndex);
        m_adapterIndex = -1;
    }
}

// Runs the first two windowless Create steps, the OpenCL platform check and adapter registration,
// without picking an adapter; the first error is logged and returned.
int CDxva2::TestOpenCL() {
    CAdapterMgr& adapters = CAdapterMgr::Instance();
    int error = adapters.TestOCLPlatform();
    if (!error) error = adapters.AddAdapter();
    if (error) VIDRAK_LOG(kLogError, kSource, "CDxva2::TestOpenCL", "err is %s\n", GetErrorName(error));
    return error;
}

}  // namespace vidrak
