// The DXVA2 device manager and the video decoder service it hands out.
#include <cstdlib>
#include <cstring>

#include "RefCounted.h"
#include "SoftState.h"
#include "SoftSurface.h"
#include "SoftVideoDecoder.h"

namespace d3d9soft {

namespace {

// Copies a list into malloc'd memory, which the caller frees with CoTaskMemFree. An empty list
// still gets room for one element, so a null result means the allocation failed.
template <class T>
T* CopyOut(const std::vector<T>& items) {
    auto* out = static_cast<T*>(std::malloc(sizeof(T) * (items.empty() ? 1 : items.size())));
    if (out && !items.empty()) std::memcpy(out, items.data(), sizeof(T) * items.size());
    return out;
}

class SoftDecoderService final : public RefCounted<IDirectXVideoDecoderService> {
public:
    HRESULT GetDecoderDeviceGuids(UINT* count, GUID** guids) override {
        if (HRESULT hr = InjectedFailure("GetDecoderDeviceGuids")) return hr;
        if (!count || !guids) return E_INVALIDARG;
        // The count and the copy are taken under one lock, so they agree even if a test changes
        // the profiles at the same time.
        std::lock_guard guard(State().lock);
        *count = UINT(State().profiles.size());
        *guids = CopyOut(State().profiles);
        return *guids ? S_OK : E_OUTOFMEMORY;
    }

    // Offers NV12 as the only format for any profile the service reports.
    HRESULT GetDecoderRenderTargets(const GUID& guid, UINT* count, D3DFORMAT** formats) override {
        if (!count || !formats || !Offered(guid)) return E_INVALIDARG;
        *count = 1;
        *formats = CopyOut(std::vector<D3DFORMAT>{D3DFMT_NV12});
        return *formats ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT GetDecoderConfigurations(const GUID& guid, const DXVA2_VideoDesc* desc, void*, UINT* count,
                                     DXVA2_ConfigPictureDecode** configs) override {
        if (HRESULT hr = InjectedFailure("GetDecoderConfigurations")) return hr;
        // Offered takes the state lock itself, so it must run before the guard below; std::mutex
        // cannot be locked twice by one thread.
        if (!desc || !count || !configs || !Offered(guid)) return E_INVALIDARG;
        std::lock_guard guard(State().lock);
        *count = UINT(State().configs.size());
        *configs = CopyOut(State().configs);
        return *configs ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT CreateSurface(UINT width, UINT height, UINT backBuffers, D3DFORMAT format, UINT pool, DWORD, DWORD type,
                          IDirect3DSurface9** surfaces, HANDLE* sharedHandle) override {
        if (HRESULT hr = InjectedFailure("CreateSurface")) return hr;
        {
            std::lock_guard guard(State().lock);
            // Countdown to an injected out-of-memory: 0 turns it off, 1 fails this call, and 2
            // lets this call through and fails the next. It runs before the argument checks, so
            // invalid calls count too.
            int& left = State().surfaceCallsUntilOutOfMemory;
            if (left > 0 && --left == 0) return D3DERR_OUTOFVIDEOMEMORY;
        }
        if (!surfaces || width == 0 || height == 0 || pool != D3DPOOL_DEFAULT || type != DXVA2_VideoDecoderRenderTarget)
            return D3DERR_INVALIDCALL;
        // One shared handle names one surface: a call that makes several cannot share them.
        if (sharedHandle && backBuffers > 0) return D3DERR_INVALIDCALL;
        if (format != D3DFMT_NV12) return D3DERR_NOTAVAILABLE;
        // Creates backBuffers + 1 surfaces, so the array must have room for that many; each starts
        // with one reference, owned by the caller.
        for (UINT i = 0; i <= backBuffers; ++i) surfaces[i] = new SoftSurface(width, height, format);
        // As with offscreen surfaces, the shared handle is the surface pointer.
        if (sharedHandle) *sharedHandle = surfaces[0];
        return S_OK;
    }

    HRESULT CreateVideoDecoder(const GUID& guid, const DXVA2_VideoDesc* desc, const DXVA2_ConfigPictureDecode* config,
                               IDirect3DSurface9** surfaces, UINT count, IDirectXVideoDecoder** decoder) override {
        if (HRESULT hr = InjectedFailure("CreateVideoDecoder")) return hr;
        if (!desc || !config || !surfaces || count == 0 || !decoder || !Offered(guid)) return E_INVALIDARG;
        // Only NV12 output and raw bitstream kinds 1 and 2 are accepted, whatever configurations a
        // test has set.
        if (desc->Format != D3DFMT_NV12 || (config->ConfigBitstreamRaw != 1 && config->ConfigBitstreamRaw != 2))
            return E_INVALIDARG;
        std::vector<SoftSurface*> targets;
        for (UINT i = 0; i < count; ++i) {
            auto* surface = dynamic_cast<SoftSurface*>(surfaces[i]);
            if (!surface) return E_INVALIDARG;
            targets.push_back(surface);
        }
        // A null from Create is reported as out of memory.
        auto* created = SoftVideoDecoder::Create(*desc, config->ConfigBitstreamRaw, targets);
        if (!created) return E_OUTOFMEMORY;
        *decoder = created;
        return S_OK;
    }

private:
    // Takes the state lock, so callers must not already hold it.
    static bool Offered(const GUID& guid) {
        std::lock_guard guard(State().lock);
        for (const GUID& profile : State().profiles)
            if (profile == guid) return true;
        return false;
    }
};

class SoftDeviceManager final : public RefCounted<IDirect3DDeviceManager9> {
public:
    explicit SoftDeviceManager(UINT token) : m_token(token) {}
    // Gives back the reference that ResetDevice took.
    ~SoftDeviceManager() override {
        if (m_device) m_device->Release();
    }

    HRESULT ResetDevice(IDirect3DDevice9Ex* device, UINT resetToken) override {
        if (HRESULT hr = InjectedFailure("ResetDevice")) return hr;
        if (!device || resetToken != m_token) return E_INVALIDARG;
        // Calling AddRef before Release keeps the device alive when the same device is set again.
        device->AddRef();
        if (m_device) m_device->Release();
        m_device = device;
        return S_OK;
    }

    HRESULT OpenDeviceHandle(HANDLE* handle) override {
        if (HRESULT hr = InjectedFailure("OpenDeviceHandle")) return hr;
        if (!handle || !m_device) return E_INVALIDARG;
        *handle = reinterpret_cast<HANDLE>(uintptr_t(++m_openHandles));
        return S_OK;
    }

    HRESULT CloseDeviceHandle(HANDLE handle) override {
        if (!handle) return E_INVALIDARG;
        return S_OK;
    }

    HRESULT GetVideoService(HANDLE handle, const GUID& riid, void** service) override {
        if (HRESULT hr = InjectedFailure("GetVideoService")) return hr;
        // Any non-null handle is accepted, and each call builds a new service owned by the caller.
        if (!handle || !service) return E_INVALIDARG;
        if (!(riid == IID_IDirectXVideoDecoderService)) return E_NOINTERFACE;
        *service = static_cast<IDirectXVideoDecoderService*>(new SoftDecoderService);
        return S_OK;
    }

private:
    UINT m_token;
    IDirect3DDevice9Ex* m_device = nullptr;
    uint32_t m_openHandles = 0;
};

}  // namespace

}  // namespace d3d9soft

extern "C" HRESULT DXVA2CreateDirect3DDeviceManager9(UINT* resetToken, IDirect3DDeviceManager9** manager) {
    // Unlike the other entry points, this one checks its arguments before the injected failure.
    if (!resetToken || !manager) return E_INVALIDARG;
    if (HRESULT hr = d3d9soft::InjectedFailure("DXVA2CreateDirect3DDeviceManager9")) return hr;
    // Each manager gets its own token from this counter, and its ResetDevice accepts only that
    // token.
    static std::atomic<UINT> tokens{0x5000};
    *resetToken = ++tokens;
    *manager = new d3d9soft::SoftDeviceManager(*resetToken);
    return S_OK;
}
