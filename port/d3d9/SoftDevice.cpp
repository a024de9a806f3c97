#include "SoftDevice.h"

#include "SoftState.h"

namespace d3d9soft {

SoftDevice::SoftDevice(UINT adapter, HWND window, UINT backBufferWidth, UINT backBufferHeight)
    : m_adapter(adapter), m_window(window), m_backBuffer(new SoftSurface(backBufferWidth, backBufferHeight, D3DFMT_NV12)) {}

SoftDevice::~SoftDevice() { m_backBuffer->Release(); }

HRESULT SoftDevice::BeginScene() {
    if (HRESULT hr = InjectedFailure("BeginScene")) return hr;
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
    m_backBuffer->AddRef();
    *surface = m_backBuffer;
    return S_OK;
}

HRESULT SoftDevice::StretchRect(IDirect3DSurface9* source, const RECT*, IDirect3DSurface9* dest, const RECT*, UINT) {
    if (HRESULT hr = InjectedFailure("StretchRect")) return hr;
    auto* from = dynamic_cast<SoftSurface*>(source);
    auto* to = dynamic_cast<SoftSurface*>(dest);
    if (!from || !to) return D3DERR_INVALIDCALL;
    to->StretchFrom(*from);
    return S_OK;
}

HRESULT SoftDevice::Present(const RECT*, const RECT*, HWND window, const void*) {
    if (HRESULT hr = InjectedFailure("Present")) return hr;
    HWND target = window ? window : m_window;
    SoftState& state = State();
    std::lock_guard guard(state.lock);
    auto found = state.windows.find(target);
    if (found == state.windows.end()) return target == GetShellWindow() ? S_OK : D3DERR_INVALIDCALL;
    ++found->second.presents;
    return S_OK;
}

HRESULT SoftDevice::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, UINT pool,
                                                IDirect3DSurface9** surface, HANDLE* sharedHandle) {
    if (HRESULT hr = InjectedFailure("CreateOffscreenPlainSurface")) return hr;
    if (!surface || width == 0 || height == 0 || pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
    if (format != D3DFMT_NV12) return D3DERR_NOTAVAILABLE;
    auto* created = new SoftSurface(width, height, format);
    *surface = created;
    if (sharedHandle) *sharedHandle = created;
    ++State().offscreenSurfaces;
    return S_OK;
}

}  // namespace d3d9soft
