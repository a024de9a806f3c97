// Direct3D 9Ex and DXVA2 as the decoder library uses them, done in software: surfaces live in host
// memory as NV12 with a pitch, adapters come from a topology (one software adapter unless a test
// sets another), and the video decoder rebuilds the parameter sets from the submitted buffers and
// decodes with libavcodec into the target surface, so a wrong submission shows as a wrong picture.
#pragma once

#include <cstddef>
#include <cstdint>

#define D3D9SOFT_API __attribute__((visibility("default")))

using HRESULT = int32_t;
using UINT = uint32_t;
using DWORD = uint32_t;
using BOOL = int32_t;
using HANDLE = void*;
using HWND = uintptr_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_PENDING = static_cast<HRESULT>(0x8000000Au);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
inline bool FAILED(HRESULT hr) { return hr < 0; }
inline bool SUCCEEDED(HRESULT hr) { return hr >= 0; }

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
inline bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}

constexpr uint32_t MakeFourCC(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}
using D3DFORMAT = uint32_t;
constexpr D3DFORMAT D3DFMT_UNKNOWN = 0;
constexpr D3DFORMAT D3DFMT_X8R8G8B8 = 22;
constexpr D3DFORMAT D3DFMT_NV12 = MakeFourCC('N', 'V', '1', '2');
constexpr D3DFORMAT D3DFMT_YV12 = MakeFourCC('Y', 'V', '1', '2');

constexpr UINT D3D_SDK_VERSION = 32;
constexpr UINT D3DDEVTYPE_HAL = 1;
constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr DWORD D3DCREATE_MULTITHREADED = 0x4;
constexpr UINT D3DSWAPEFFECT_DISCARD = 1;
constexpr DWORD D3DPRESENTFLAG_VIDEO = 0x10;
constexpr UINT D3DPOOL_DEFAULT = 0;
constexpr UINT D3DBACKBUFFER_TYPE_MONO = 0;
constexpr UINT D3DTEXF_NONE = 0;
constexpr DWORD DXVA2_VideoDecoderRenderTarget = 0;

struct RECT {
    int32_t left, top, right, bottom;
};

struct D3DDISPLAYMODE {
    UINT Width;
    UINT Height;
    UINT RefreshRate;
    D3DFORMAT Format;
};

struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    UINT MultiSampleType;
    DWORD MultiSampleQuality;
    UINT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT PresentationInterval;
};

struct D3DADAPTER_IDENTIFIER9 {
    char Driver[512];
    char Description[512];
    char DeviceName[32];
    uint64_t DriverVersion;
    DWORD VendorId;
    DWORD DeviceId;
    DWORD SubSysId;
    DWORD Revision;
    GUID DeviceIdentifier;
    DWORD WHQLLevel;
};

struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    UINT Width;
    UINT Height;
};

struct D3DLOCKED_RECT {
    int32_t Pitch;
    void* pBits;
};

// Reference counting as the interfaces the decoder holds expect: the last Release frees.
class D3D9SOFT_API IUnknownSoft {
public:
    virtual ~IUnknownSoft() = default;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
};

class D3D9SOFT_API IDirect3DSurface9 : public IUnknownSoft {
public:
    virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
    // Y plane of Height rows, then the interleaved UV plane of Height/2 rows, both at Pitch.
    virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect() = 0;
};

class D3D9SOFT_API IDirect3DDevice9Ex : public IUnknownSoft {
public:
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT GetBackBuffer(UINT swapChain, UINT index, UINT type, IDirect3DSurface9** surface) = 0;
    virtual HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                                const RECT* destRect, UINT filter) = 0;
    virtual HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND window, const void* dirtyRegion) = 0;
    virtual HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, UINT pool,
                                                IDirect3DSurface9** surface, HANDLE* sharedHandle) = 0;
};

class D3D9SOFT_API IDirect3D9Ex : public IUnknownSoft {
public:
    virtual UINT GetAdapterCount() = 0;
    virtual HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) = 0;
    virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) = 0;
    virtual HRESULT CreateDeviceEx(UINT adapter, UINT deviceType, HWND focusWindow, DWORD behaviorFlags,
                                   D3DPRESENT_PARAMETERS* presentParameters, void* fullscreenDisplayMode,
                                   IDirect3DDevice9Ex** device) = 0;
};

#include "dxva2soft.h"

extern "C" {
D3D9SOFT_API HRESULT Direct3DCreate9Ex(UINT sdkVersion, IDirect3D9Ex** out);
D3D9SOFT_API HRESULT DXVA2CreateDirect3DDeviceManager9(UINT* resetToken, IDirect3DDeviceManager9** manager);
D3D9SOFT_API void CoTaskMemFree(void* memory);
// A window handle is an X11 window id on the display that DISPLAY names; 1 while that window exists.
D3D9SOFT_API BOOL IsWindow(HWND window);
D3D9SOFT_API HWND GetShellWindow();
}
