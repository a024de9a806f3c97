// What a test can set and observe in the software Direct3D/DXVA2: the adapter topology, faults
// and what the decoder was given. Process-wide, guarded by one lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "d3d9soft.h"

namespace d3d9soft {

struct AdapterDesc {
    std::string description;
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    // Whether the adapter's OpenCL device offers surface sharing.
    bool clSharing = true;
};

// One software adapter unless a test sets another topology.
D3D9SOFT_API void SetTopology(const std::vector<AdapterDesc>& adapters);
D3D9SOFT_API std::vector<AdapterDesc> Topology();
D3D9SOFT_API AdapterDesc DefaultAdapter();

// Decoder capabilities the service reports (defaults: the H.264 VLD profile without film grain;
// configurations with raw bitstreams of kind 1 and 2, neither encrypted).
D3D9SOFT_API void SetDecoderProfiles(const std::vector<GUID>& profiles);
D3D9SOFT_API void SetDecoderConfigurations(const std::vector<DXVA2_ConfigPictureDecode>& configs);

// Faults. The next `count` BeginFrame calls answer E_PENDING.
D3D9SOFT_API void SetBusyBeginFrames(int count);
// The n-th CreateSurface call from now (1 = the next one) fails with out of video memory.
D3D9SOFT_API void SetOutOfVideoMemoryAtSurfaceCall(int n);
// Every later call of the named method fails with `result` (an empty name clears it).
D3D9SOFT_API void FailCall(const std::string& method, HRESULT result = E_FAIL);
// Back to the defaults: topology, capabilities, faults, counters and recordings.
D3D9SOFT_API void ResetAll();

// Counters.
D3D9SOFT_API int BeginFrameCalls();
D3D9SOFT_API int OffscreenSurfacesCreated();
D3D9SOFT_API int LiveSurfaces();

// What Execute received, one record per executed frame, while recording is on.
struct RecordedBuffer {
    DXVA2_DecodeBufferDesc desc{};
    std::vector<uint8_t> bytes;
};
struct D3D9SOFT_API RecordedFrame {
    int targetIndex = -1;
    std::vector<RecordedBuffer> buffers;
    const RecordedBuffer* Find(UINT type) const;
};
D3D9SOFT_API void SetRecording(bool on);
D3D9SOFT_API std::vector<RecordedFrame> TakeRecordedFrames();

}  // namespace d3d9soft

namespace d3d9soft {
// The adapter a device was created on, or -1 for a device that is not the stand-in's.
D3D9SOFT_API int AdapterOfDevice(IDirect3DDevice9Ex* device);
}  // namespace d3d9soft
