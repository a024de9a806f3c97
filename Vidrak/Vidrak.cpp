// The five exported functions. No exception leaves them: an allocation that fails anywhere behind
// one becomes that function's result for a failed step, as any other failure of the step would.
#include <memory>
#include <new>

#include "Dxva2.h"
#include "PictureLimits.h"
#include "VidrakLog.h"
#include "vidrak/vidrak.h"

using vidrak::CDxva2;
using vidrak::GetErrorName;
using vidrak::kLogError;

namespace {

// Source name on every log line written from this file.
constexpr const char* kSource = "Vidrak";

// Logs the code's name and returns the code unchanged, so each failing path reads return
// LogError(...).
int32_t LogError(const char* function, int32_t code) {
    VIDRAK_LOG(kLogError, kSource, function, "err is %s\n", GetErrorName(code));
    return code;
}

int32_t IllegalParam(const char* function) { return LogError(function, VIDRAK_ILLEGAL_PARAM); }

}  // namespace

// Any nonzero result and any exception both come back as VIDRAK_NOT_SUPPORT, logged; otherwise 0.
extern "C" VIDRAK_API int32_t VIDRAK_TestOpenCL(void) {
    int error = 0;
    try {
        error = CDxva2::TestOpenCL();
    } catch (...) {
        error = VIDRAK_NOT_SUPPORT;
    }
    return error != 0 ? LogError("VIDRAK_TestOpenCL", VIDRAK_NOT_SUPPORT) : 0;
}

extern "C" VIDRAK_API int32_t VIDRAK_Create(const CVidrakCreateParam* param, VIDRAK_HANDLE* handle) {
    static constexpr const char* kFunction = "VIDRAK_Create";
    // A window of 0 is accepted; any other value must be a live window. PictureSizeFits bounds the
    // size: 1920 x 1080 is 120 x 68 = 8,160 macroblocks and passes.
    if (!param || !handle || param->codec != VIDRAK_CODEC_H264 || param->mode != 0 ||
        (param->window != 0 && !IsWindow(param->window)) || !vidrak::PictureSizeFits(param->width, param->height))
        return IllegalParam(kFunction);
    try {
        // Nothrow new reports allocation failure as null; the unique_ptr deletes the context on
        // every early return or throw until release hands it to *handle, which stays untouched on
        // failure.
        std::unique_ptr<CDxva2> context(new (std::nothrow) CDxva2);
        if (!context) return LogError(kFunction, VIDRAK_NO_MEMORY);
        // On an error the context's destructor tears down what was built.
        if (int32_t error = context->Create(*param)) return error;
        *handle = context.release();
    } catch (const std::bad_alloc&) {
        return LogError(kFunction, VIDRAK_NO_MEMORY);
    } catch (...) {
        return LogError(kFunction, VIDRAK_NOT_SUPPORT);
    }
    VIDRAK_LOG(kLogError, kSource, kFunction, "VIDRAK_Create handle=%p\n", *handle);
    return 0;
}

extern "C" VIDRAK_API int32_t VIDRAK_DecodeFrame(VIDRAK_HANDLE handle, const CVidrakFrameIn* in, CVidrakFrameOut* out) {
    if (!handle || !in || !in->y || !in->u || !in->v || !out) return IllegalParam("VIDRAK_DecodeFrame");
    // A failed step is logged and not reported: the output record tells the host.
    try {
        static_cast<CDxva2*>(handle)->DecodeFrame(*in, *out);
    } catch (const std::bad_alloc&) {
        LogError("VIDRAK_DecodeFrame", VIDRAK_NO_MEMORY);
    } catch (...) {
        LogError("VIDRAK_DecodeFrame", VIDRAK_ERR_DECODE);
    }
    return 0;
}

extern "C" VIDRAK_API int32_t VIDRAK_Refresh(VIDRAK_HANDLE handle) {
    if (!handle) return IllegalParam("VIDRAK_Refresh");
    try {
        // An exception here is logged as VIDRAK_ERR_DISPLAY; the caller still gets 0.
        static_cast<CDxva2*>(handle)->Refresh();
    } catch (const std::bad_alloc&) {
        LogError("VIDRAK_Refresh", VIDRAK_NO_MEMORY);
    } catch (...) {
        LogError("VIDRAK_Refresh", VIDRAK_ERR_DISPLAY);
    }
    return 0;
}

extern "C" VIDRAK_API int32_t VIDRAK_Destroy(VIDRAK_HANDLE handle) {
    if (!handle) return IllegalParam("VIDRAK_Destroy");
    VIDRAK_LOG(kLogError, kSource, "VIDRAK_Destroy", "HWACCEL_Destroy handle=%p\n", handle);
    // Destroy runs before the delete; the handle is invalid once this returns.
    auto* context = static_cast<CDxva2*>(handle);
    context->Destroy();
    delete context;
    return 0;
}
