// The process-wide list of graphics adapters a copy-back decoder can run on: a Direct3D 9Ex
// adapter whose OpenCL GPU (of an Intel or AMD platform) can share its surfaces. Built once,
// then each new copy-back decoder is placed by picture size and the decoders already placed.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "Singleton.h"
#include "opencl_dx9.h"

namespace vidrak {

struct AdapterCtx {
    int32_t adapterIndex = -1;  // Direct3D adapter; -1 until matched
    int32_t curThread = 0;      // copy-back decoders placed on it
    uint32_t vendorId = 0;
    int32_t platformType = 0;  // 0 Intel, 1 AMD
    cl_platform_id platform = nullptr;
    cl_device_id device = nullptr;
};

class CAdapterMgr : public Singleton<CAdapterMgr> {
public:
    // 0 when a qualifying OpenCL device exists, 1 when none, 2 or 4 on an early failure.
    int TestOCLPlatform();
    // 0 when at least one entry got a Direct3D adapter, 1 when none, 3 or 4 on an early failure.
    int AddAdapter();
    // 0 with the chosen entry's adapter index and platform, or 3.
    int SelectAdapter(uint32_t width, uint32_t height, int32_t* adapterIndex, cl_platform_id* platform);
    // Whether the adapter needs the offscreen-copy path.
    bool CheckSpecialAdapter(int32_t adapterIndex);
    // A copy-back decoder on the adapter is gone.
    void GiveBack(int32_t adapterIndex);

    std::vector<AdapterCtx> Adapters();

private:
    void AdjustAdapter();
    void MatchAdapter(IDirect3D9Ex* d3d, UINT adapter);

    std::recursive_mutex m_lock;
    std::vector<AdapterCtx> m_listAdapterCtx;
    std::atomic<int> m_platformResult{-1};
    std::atomic<int> m_adapterResult{-1};
};

// Creates a Direct3D 9Ex device on an adapter the way every decoder does.
HRESULT CreateDecoderDevice(IDirect3D9Ex* d3d, UINT adapter, HWND window, IDirect3DDevice9Ex** device);

}  // namespace vidrak
