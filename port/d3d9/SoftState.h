// Internal: the process-wide state behind SoftControl.h.
#pragma once

#include <atomic>
#include <map>
#include <mutex>

#include "SoftControl.h"

namespace d3d9soft {

struct SoftState {
    std::mutex lock;
    std::vector<AdapterDesc> adapters;
    std::vector<GUID> profiles;
    std::vector<DXVA2_ConfigPictureDecode> configs;
    int busyBeginFrames = 0;
    int surfaceCallsUntilOutOfMemory = 0;
    std::map<std::string, HRESULT> failingCalls;
    bool recording = false;
    std::vector<RecordedFrame> recorded;
    std::atomic<int> beginFrameCalls{0};
    std::atomic<int> offscreenSurfaces{0};
    std::atomic<int> liveSurfaces{0};
};

SoftState& State();
// The injected failure of a method, or S_OK.
HRESULT InjectedFailure(const char* method);

}  // namespace d3d9soft
