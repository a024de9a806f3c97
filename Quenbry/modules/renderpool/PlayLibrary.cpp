/*
 * Loads the play library once per process from the folder that holds this code and binds each of
 * its entry points to a member pointer by name. OwnFolder finds that folder from the address of
 * one of its own functions, and ThePlayLibrary builds the single shared instance on its first
 * call. The constructor stops at the first step that fails, so a missing folder or library leaves
 * every pointer null.
 */
#include "modules/renderpool/PlayLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "SdkLog.h"

namespace {

// dlsym answers null for a name the library lacks, so that pointer stays null and the renders'
// pointer checks catch it.
template <class F>
void Bind(void* handle, const char* name, F& pointer) {
    pointer = reinterpret_cast<F>(dlsym(handle, name));
}

// The folder of the code that holds this function: the shared library, or the executable
// that links the SDK statically.
std::string OwnFolder() {
    Dl_info info{};
    // dladdr names the file loaded to hold the given address; without a name the folder is empty
    // and nothing is loaded.
    if (dladdr(reinterpret_cast<void*>(&OwnFolder), &info) == 0 || info.dli_fname == nullptr) return {};
    std::string path = info.dli_fname;
    // A bare name with no slash gives no folder, so the running executable's own path is read
    // instead; readlink writes no terminating null, hence the explicit length.
    if (path.find('/') == std::string::npos) {
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0) return {};
        path.assign(self, static_cast<size_t>(n));
    }
    // Everything before the last slash: "/opt/x/libsdk.so" gives "/opt/x".
    return path.substr(0, path.rfind('/'));
}

}  // namespace

CPlayLibrary::CPlayLibrary(const std::string& folder) {
    if (folder.empty()) return;
    const std::string path = folder + "/libostryplay.so";
    // RTLD_NOW resolves every symbol at once, so a library with unresolvable symbols fails here
    // rather than at a later call; RTLD_LOCAL keeps its symbols out of other libraries' lookups.
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) return;
    Bind(m_handle, "PLAY_SetStreamOpenMode", SetStreamOpenMode);
    Bind(m_handle, "PLAY_OpenStream", OpenStream);
    Bind(m_handle, "PLAY_SetDisplayCallBack", SetDisplayCallBack);
    Bind(m_handle, "PLAY_CloseStream", CloseStream);
    Bind(m_handle, "PLAY_SetAudioCallBack", SetAudioCallBack);
    Bind(m_handle, "PLAY_Play", Play);
    Bind(m_handle, "PLAY_PlaySoundShare", PlaySoundShare);
    Bind(m_handle, "PLAY_SetDemuxCallBack", SetDemuxCallBack);
    Bind(m_handle, "PLAY_Stop", Stop);
    Bind(m_handle, "PLAY_StopSoundShare", StopSoundShare);
    Bind(m_handle, "PLAY_SetVolume", SetVolume);
    Bind(m_handle, "PLAY_GetCurrentFrameRate", GetCurrentFrameRate);
    Bind(m_handle, "PLAY_ChangeRate", ChangeRate);
    Bind(m_handle, "PLAY_Slow", Slow);
    Bind(m_handle, "PLAY_Fast", Fast);
    Bind(m_handle, "PLAY_Pause", Pause);
    Bind(m_handle, "PLAY_OneByOne", OneByOne);
    Bind(m_handle, "PLAY_CatchPic", CatchPic);
    Bind(m_handle, "PLAY_InputData", InputData);
    Bind(m_handle, "PLAY_AdjustFluency", AdjustFluency);
    Bind(m_handle, "PLAY_ResetBuffer", ResetBuffer);
    Bind(m_handle, "PLAY_ResetSourceBuffer", ResetSourceBuffer);
    Bind(m_handle, "PLAY_GetSourceBufferRemain", GetSourceBufferRemain);
    Bind(m_handle, "PLAY_GetBufferValue", GetBufferValue);
    Bind(m_handle, "PLAY_QueryInfo", QueryInfo);
    Bind(m_handle, "PLAY_OpenAudioRecord", OpenAudioRecord);
    Bind(m_handle, "PLAY_CloseAudioRecord", CloseAudioRecord);
    Bind(m_handle, "PLAY_RigisterDrawFun", RigisterDrawFun);
    Bind(m_handle, "PLAY_SetColor", SetColor);
    Bind(m_handle, "PLAY_GetColor", GetColor);
    Bind(m_handle, "PLAY_SetDecodeCallBack", SetDecodeCallBack);
}

CPlayLibrary::~CPlayLibrary() {
    // Kept loaded: its threads may still be finishing when the process ends.
}

const CPlayLibrary& ThePlayLibrary() {
    // A function-local static is built once, even when several threads make the first call
    // together.
    static const CPlayLibrary library(OwnFolder());
    return library;
}
