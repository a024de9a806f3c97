// Start-up, clean-up, version, last error and log set-up exports.
#include "exports/LastError.h"
#include "core/Manager.h"
#include "quenbry/quenbry.h"

namespace {
// The manager is built while the library loads, as the host expects of it.
[[maybe_unused]] CManager& g_managerAtLoad = GetManager();
}  // namespace

extern "C" {

QB_API QB_BOOL QB_Startup(int32_t nThreadNum) {
    const int32_t result = GetManager().Startup(nThreadNum);
    if (result == 0) return 1;
    SetSdkLastError(result);
    return 0;
}

QB_API int32_t QB_Cleanup(void) { return GetManager().Cleanup(); }

QB_API uint32_t QB_GetSDKVersion(void) { return kSdkVersion; }

QB_API int32_t QB_GetLastError(void) { return GetSdkLastError(); }

QB_API QB_BOOL QB_LogOpen(const QB_LogOpenParam* pParam) { return GetManager().LogOpen(pParam) == 0 ? 1 : 0; }

QB_API QB_BOOL QB_LogClose(void) { return GetManager().LogClose() == 0 ? 1 : 0; }

}  // extern "C"
