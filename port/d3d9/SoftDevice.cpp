#include "SoftDevice.h"

#include <new>

#include "SoftState.h"

namespace d3d9soft {

SoftDevice::SoftDevice(UINT adapter, HWND window, UINT backBufferWidth, UINT backBufferHeight,
                       std::unique_ptr<X11Window> target)
    : m_adapter(adapter), m_window(window), m_backBuffer(new SoftSurface(backBufferWidth, backBufferHeight, D3DFMT_NV12)),
      m_target(std::move(target)) {}

// Gives back the reference taken by the constructor's new.
SoftDevice::~SoftDevice() { m_backBuffer->Release(); }

HRESULT SoftDevice::BeginScene() {
    if (HRESULT hr = InjectedFailure("BeginScene")) return hr;
    // BeginScene and EndScene must alternate: a second BeginScene, or an EndScene with no scene
    // open, is refused.
    if (m_inScene) return D3DERR_INVALIDCALL;
    m_inScene = true;
    return S_OK;
}

HRESULT SoftDevice::EndScene() {
    if (HRESULT hr = InjectedFailure("EndScene")) return hr;
    if (!m_inScene) return D3DERR_INVALIDCALL;
    m_inScene = false;
    return S_OK;
}

HRESULT SoftDevice::GetBackBuffer(UINT swapChain, UINT index, UINT type, IDirect3DSurface9** surface) {
    if (HRESULT hr = InjectedFailure("GetBackBuffer")) return hr;
    if (swapChain != 0 || index != 0 || type != D3DBACKBUFFER_TYPE_MONO || !surface) return D3DERR_INVALIDCALL;
    // The caller gets its own reference and must release it.
    m_backBuffer->AddRef();
    *surface = m_backBuffer;
    return S_OK;
}

// The rectangles and filter are ignored: the whole source is scaled onto the whole destination.
HRESULT SoftDevice::StretchRect(IDirect3DSurface9* source, const RECT*, IDirect3DSurface9* dest, const RECT*, UINT) {
    if (HRESULT hr = InjectedFailure("StretchRect")) return hr;
    // Surfaces from other implementations fail the cast and are refused.
    auto* from = dynamic_cast<SoftSurface*>(source);
    auto* to = dynamic_cast<SoftSurface*>(dest);
    if (!from || !to) return D3DERR_INVALIDCALL;
    to->StretchFrom(*from);
    return S_OK;
}

HRESULT SoftDevice::Present(const RECT*, const RECT*, HWND window, const void*) {
    if (HRESULT hr = InjectedFailure("Present")) return hr;
    HWND target = window ? window : m_window;
    // A device made without a host window has nowhere to draw.
    if (target == 0 || target == GetShellWindow()) return S_OK;
    try {
        std::unique_ptr<X11Window> other;
        X11Window* into = m_target.get();
        // A window other than the device's own, or a device made without a target, gets a
        // temporary X11Window for this call only.
        if (target != m_window || !into) {
            other = std::make_unique<X11Window>(target);
            into = other.get();
        }
        // Holding the content lock keeps a StretchRect into the back buffer on another thread from
        // changing it while it is shown.
        std::lock_guard guard(m_backBuffer->ContentLock());
        return into->Show({m_backBuffer->Luma(), m_backBuffer->Chroma(), m_backBuffer->Pitch(), m_backBuffer->Width(),
                           m_backBuffer->Height()});
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT SoftDevice::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, UINT pool,
                                                IDirect3DSurface9** surface, HANDLE* sharedHandle) {
    if (HRESULT hr = InjectedFailure("CreateOffscreenPlainSurface")) return hr;
    if (!surface || width == 0 || height == 0 || pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
    if (format != D3DFMT_NV12) return D3DERR_NOTAVAILABLE;
    auto* created = new SoftSurface(width, height, format);
    *surface = created;
    // The shared handle is the surface pointer itself, and the caller holds the only reference.
    if (sharedHandle) *sharedHandle = created;
    ++State().offscreenSurfaces;
    return S_OK;
}

}  // namespace d3d9soft
