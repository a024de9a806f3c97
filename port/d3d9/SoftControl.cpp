#include "SoftState.h"
#include "X11Window.h"

namespace d3d9soft {

namespace {

// A configuration with no encryption of any kind and the given raw bitstream kind.
DXVA2_ConfigPictureDecode RawConfig(UINT raw) {
    DXVA2_ConfigPictureDecode config{};
    config.guidConfigBitstreamEncryption = DXVA_NoEncrypt;
    config.guidConfigMBcontrolEncryption = DXVA_NoEncrypt;
    config.guidConfigResidDiffEncryption = DXVA_NoEncrypt;
    config.ConfigBitstreamRaw = raw;
    return config;
}

// liveSurfaces is left as it is, because it follows surfaces that still exist.
void SetDefaults(SoftState& state) {
    state.adapters = {DefaultAdapter()};
    state.profiles = {DXVA2_ModeH264_E};
    state.configs = {RawConfig(1), RawConfig(2)};
    state.busyBeginFrames = 0;
    state.surfaceCallsUntilOutOfMemory = 0;
    state.failingCalls.clear();
    state.recording = false;
    state.recorded.clear();
    state.beginFrameCalls = 0;
    state.offscreenSurfaces = 0;
}

}  // namespace

SoftState& State() {
    // The lambda runs once, even when first calls happen at the same time, and the pointer is
    // never deleted.
    static SoftState* state = [] {
        auto* created = new SoftState;  // lives for the process: objects may outlive static destruction
        SetDefaults(*created);
        return created;
    }();
    return *state;
}

// S_OK is zero, so callers write if (HRESULT hr = InjectedFailure(...)) return hr; and carry on
// when no failure is set for the name.
HRESULT InjectedFailure(const char* method) {
    SoftState& state = State();
    std::lock_guard guard(state.lock);
    auto found = state.failingCalls.find(method);
    return found == state.failingCalls.end() ? S_OK : found->second;
}

AdapterDesc DefaultAdapter() {
    return {"Software video adapter", 0x8086, 0x0001, true};
}

void SetTopology(const std::vector<AdapterDesc>& adapters) {
    std::lock_guard guard(State().lock);
    State().adapters = adapters;
}

std::vector<AdapterDesc> Topology() {
    std::lock_guard guard(State().lock);
    return State().adapters;
}

void SetDecoderProfiles(const std::vector<GUID>& profiles) {
    std::lock_guard guard(State().lock);
    State().profiles = profiles;
}

void SetDecoderConfigurations(const std::vector<DXVA2_ConfigPictureDecode>& configs) {
    std::lock_guard guard(State().lock);
    State().configs = configs;
}

void SetBusyBeginFrames(int count) {
    std::lock_guard guard(State().lock);
    State().busyBeginFrames = count;
}

void SetOutOfVideoMemoryAtSurfaceCall(int n) {
    std::lock_guard guard(State().lock);
    State().surfaceCallsUntilOutOfMemory = n;
}

void FailCall(const std::string& method, HRESULT result) {
    std::lock_guard guard(State().lock);
    // An empty name clears every injected failure, not just one.
    if (method.empty())
        State().failingCalls.clear();
    else
        State().failingCalls[method] = result;
}

void ResetAll() {
    std::lock_guard guard(State().lock);
    SetDefaults(State());
}

// Atomic counters, read without taking the lock.
int BeginFrameCalls() { return State().beginFrameCalls; }
int OffscreenSurfacesCreated() { return State().offscreenSurfaces; }
int LiveSurfaces() { return State().liveSurfaces; }

void SetRecording(bool on) {
    std::lock_guard guard(State().lock);
    State().recording = on;
}

std::vector<RecordedFrame> TakeRecordedFrames() {
    std::lock_guard guard(State().lock);
    std::vector<RecordedFrame> frames;
    // The swap hands the frames over and leaves the stored list empty, so each frame is taken
    // once.
    frames.swap(State().recorded);
    return frames;
}

// The first buffer of that type, or null when none was recorded.
const RecordedBuffer* RecordedFrame::Find(UINT type) const {
    for (const RecordedBuffer& buffer : buffers)
        if (buffer.desc.CompressedBufferType == type) return &buffer;
    return nullptr;
}

}  // namespace d3d9soft

using namespace d3d9soft;

extern "C" BOOL IsWindow(HWND window) { return X11WindowExists(window) ? 1 : 0; }

// Handle 1 is the value that devices treat as having no host window.
extern "C" HWND GetShellWindow() { return 1; }

// Pairs with the malloc in the decoder service's list copies.
extern "C" void CoTaskMemFree(void* memory) { free(memory); }
