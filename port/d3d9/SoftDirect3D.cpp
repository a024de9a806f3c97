// The Direct3D 9Ex object: adapters from the topology and devices on them.
#include <cstdio>
#include <cstring>
#include <memory>

#include "RefCounted.h"
#include "SoftDevice.h"
#include "SoftState.h"

namespace d3d9soft {

namespace {

class SoftDirect3D final : public RefCounted<IDirect3D9Ex> {
public:
    // Copies the topology when created, so a later SetTopology only affects objects created after
    // it.
    SoftDirect3D() : m_adapters(Topology()) {}

    UINT GetAdapterCount() override { return UINT(m_adapters.size()); }

    HRESULT GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* identifier) override {
        if (adapter >= m_adapters.size() || !identifier) return D3DERR_INVALIDCALL;
        // Zeroing first leaves every unset field empty, and snprintf cuts a long description to
        // fit. Device names count from 1, so adapter 0 is named DISPLAY1.
        std::memset(identifier, 0, sizeof *identifier);
        const AdapterDesc& desc = m_adapters[adapter];
        std::snprintf(identifier->Description, sizeof identifier->Description, "%s", desc.description.c_str());
        std::snprintf(identifier->Driver, sizeof identifier->Driver, "%s", "software");
        std::snprintf(identifier->DeviceName, sizeof identifier->DeviceName, "\\\\.\\DISPLAY%u", adapter + 1);
        identifier->VendorId = desc.vendorId;
        identifier->DeviceId = desc.deviceId;
        return S_OK;
    }

    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
        if (adapter >= m_adapters.size() || !mode) return D3DERR_INVALIDCALL;
        *mode = {1920, 1080, 60, D3DFMT_X8R8G8B8};
        return S_OK;
    }

    HRESULT CreateDeviceEx(UINT adapter, UINT deviceType, HWND focusWindow, DWORD, D3DPRESENT_PARAMETERS* parameters,
                           void*, IDirect3DDevice9Ex** device) override {
        if (HRESULT hr = InjectedFailure("CreateDeviceEx")) return hr;
        // Only windowed hardware devices on an existing adapter are created.
        if (adapter >= m_adapters.size() || deviceType != D3DDEVTYPE_HAL || !parameters || !device || !parameters->Windowed)
            return D3DERR_INVALIDCALL;
        // The device window falls back to the focus window; 0 or the shell window means there is
        // no host window and no target.
        HWND window = parameters->hDeviceWindow ? parameters->hDeviceWindow : focusWindow;
        // A windowed device's back buffer takes the window's size when none is given.
        UINT width = parameters->BackBufferWidth, height = parameters->BackBufferHeight;
        std::unique_ptr<X11Window> target;
        if (window != 0 && window != GetShellWindow()) {
            target = std::make_unique<X11Window>(window);
            uint32_t windowWidth = 0, windowHeight = 0;
            // Creation fails when the window's size cannot be read.
            if (!target->Size(&windowWidth, &windowHeight)) return D3DERR_INVALIDCALL;
            if (width == 0) width = windowWidth;
            if (height == 0) height = windowHeight;
        }
        *device = new SoftDevice(adapter, window, width ? width : 1, height ? height : 1, std::move(target));
        return S_OK;
    }

private:
    std::vector<AdapterDesc> m_adapters;
};

}  // namespace

D3D9SOFT_API int AdapterOfDevice(IDirect3DDevice9Ex* device) {
    // Devices from other implementations fail the cast and report -1.
    auto* soft = dynamic_cast<SoftDevice*>(device);
    return soft ? int(soft->Adapter()) : -1;
}

}  // namespace d3d9soft

extern "C" HRESULT Direct3DCreate9Ex(UINT sdkVersion, IDirect3D9Ex** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (HRESULT hr = d3d9soft::InjectedFailure("Direct3DCreate9Ex")) return hr;
    // The injected failure is checked before the version, so a test can fail this call even with
    // the right version.
    if (sdkVersion != D3D_SDK_VERSION) return D3DERR_NOTAVAILABLE;
    *out = new d3d9soft::SoftDirect3D;
    return S_OK;
}
