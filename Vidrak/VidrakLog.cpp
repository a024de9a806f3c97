#include "VidrakLog.h"

#include <dlfcn.h>
#include <libgen.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "ostrylog.h"

namespace vidrak {

namespace {

// Bound once when the library is loaded and cleared when it is unloaded.
void* g_module = nullptr;
LogFunction g_log = nullptr;
ostrylog_valist_fn g_logValist = nullptr;

// The log library is taken from the host executable's folder by its absolute path only, never
// through the search path.
__attribute__((constructor)) void BindLogLibrary() {
    char exe[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0) return;
    exe[length] = '\0';
    std::string path = std::string(dirname(exe)) + "/libostrylog.so";
    g_module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!g_module) return;
    g_log = reinterpret_cast<LogFunction>(dlsym(g_module, "ostrylog"));
    g_logValist = reinterpret_cast<ostrylog_valist_fn>(dlsym(g_module, "ostrylog_valist"));
    VIDRAK_LOG(kLogError, "Vidrak", "DllMain", "-------------------start------------------");
}

__attribute__((destructor)) void UnbindLogLibrary() {
    g_log = nullptr;
    g_logValist = nullptr;
    if (g_module) dlclose(g_module);
    g_module = nullptr;
}

}  // namespace

const char* GetErrorName(int32_t code) {
    switch (code) {
    case 1: return "VIDRAK_ILLEGAL_PARAM";
    case 2: return "VIDRAK_NO_MEMORY";
    case 3: return "VIDRAK_NO_ADAPTER";
    case 4: return "VIDRAK_NOT_SUPPORT";
    case 5: return "VIDRAK_ERR_RAW_VIDEO";
    case 6: return "VIDRAK_ERR_DECODE";
    case 7: return "VIDRAK_ERR_DISPLAY";
    case 8: return "VIDRAK_ERR_YUV_TRANSFORM";
    default: return "unknown error code";
    }
}

LogFunction BoundLog() { return g_log; }

}  // namespace vidrak
