// The five exported functions.
#include <new>

#include "Dxva2.h"
#include "VidrakLog.h"
#include "vidrak/vidrak.h"

using vidrak::CDxva2;
using vidrak::GetErrorName;
using vidrak::kLogError;

namespace {

constexpr const char* kSource = "Vidrak";

int32_t IllegalParam(const char* function) {
    VIDRAK_LOG(kLogError, kSource, function, "err is %s\n", GetErrorName(VIDRAK_ILLEGAL_PARAM));
    return VIDRAK_ILLEGAL_PARAM;
}

}  // namespace

extern "C" VIDRAK_API int32_t VIDRAK_TestOpenCL(void) {
    if (CDxva2::TestOpenCL() != 0) {
        VIDRAK_LOG(kLogError, kSource, "VIDRAK_TestOpenCL", "err is %s\n", GetErrorName(VIDRAK_NOT_SUPPORT));
        return VIDRAK_NOT_SUPPORT;
    }
    return 0;
}

extern "C" VIDRAK_API int32_t VIDRAK_Create(const CVidrakCreateParam* param, VIDRAK_HANDLE* handle) {
    static constexpr const char* kFunction = "VIDRAK_Create";
    if (!param || !handle || param->codec != VIDRAK_CODEC_H264 || param->mode != 0 ||
        (param->window != 0 && !IsWindow(param->window)))
        return IllegalParam(kFunction);
    auto* context = new (std::nothrow) CDxva2;
    if (!context) {
        VIDRAK_LOG(kLogError, kSource, kFunction, "err is %s\n", GetErrorName(VIDRAK_NO_MEMORY));
        return VIDRAK_NO_MEMORY;
    }
    if (int32_t error = context->Create(*param)) {
        context->Destroy();
        delete context;
        return error;
    }
    *handle = context;
    VIDRAK_LOG(kLogError, kSource, kFunction, "VIDRAK_Create handle=%p\n", static_cast<void*>(context));
    return 0;
}

extern "C" VIDRAK_API int32_t VIDRAK_DecodeFrame(VIDRAK_HANDLE handle, const CVidrakFrameIn* in, CVidrakFrameOut* out) {
    if (!handle || !in || !in->y || !in->u || !in->v || !out) return IllegalParam("VIDRAK_DecodeFrame");
    static_cast<CDxva2*>(handle)->DecodeFrame(*in, *out);
    return 0;
}

extern "C" VIDRAK_API int32_t VIDRAK_Refresh(VIDRAK_HANDLE handle) {
    if (!handle) return IllegalParam("VIDRAK_Refresh");
    static_cast<CDxva2*>(handle)->Refresh();
    return 0;
}

extern "C" VIDRAK_API int32_t VIDRAK_Destroy(VIDRAK_HANDLE handle) {
    if (!handle) return IllegalParam("VIDRAK_Destroy");
    VIDRAK_LOG(kLogError, kSource, "VIDRAK_Destroy", "HWACCEL_Destroy handle=%p\n", handle);
    auto* context = static_cast<CDxva2*>(handle);
    context->Destroy();
    delete context;
    return 0;
}
