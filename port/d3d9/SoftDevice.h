// Internal: a Direct3D 9Ex device on one adapter of the topology.
#pragma once

#include <memory>

#include "RefCounted.h"
#include "SoftSurface.h"
#include "X11Window.h"

namespace d3d9soft {

class SoftDevice final : public RefCounted<IDirect3DDevice9Ex> {
public:
    // `target` draws into `window`; none for a device without a host window.
    SoftDevice(UINT adapter, HWND window, UINT backBufferWidth, UINT backBufferHeight, std::unique_ptr<X11Window> target);
    ~SoftDevice() override;

    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT GetBackBuffer(UINT swapChain, UINT index, UINT type, IDirect3DSurface9** surface) override;
    HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                        const RECT* destRect, UINT filter) override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND window, const void* dirtyRegion) override;
    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, UINT pool,
                                        IDirect3DSurface9** surface, HANDLE* sharedHandle) override;

    UINT Adapter() const { return m_adapter; }

private:
    UINT m_adapter;
    HWND m_window;
    SoftSurface* m_backBuffer;
    std::unique_ptr<X11Window> m_target;
    bool m_inScene = false;
};

}  // namespace d3d9soft
