/*
 * Adapts the host's size-prefixed records to calls on a render. The render answers nonzero on
 * success, which becomes 0, and its 0 becomes the operation's error code.
 */
#include "modules/renderpool/RenderRecordOperations.h"

#include <cstddef>
#include <cstring>

#include "modules/renderpool/VideoRender.h"
#include "quenbry/quenbry.h"

namespace {

uint32_t SizeOf(const void* record) {
    uint32_t size = 0;
    // The first four bytes are the record's dwSize; memcpy reads them whatever the record's
    // alignment.
    std::memcpy(&size, record, sizeof size);
    return size;
}

}  // namespace

int32_t RenderCapturePicture(CVideoRender* render, const void* record) {
    if (render == nullptr) return QB_ERROR_CREATE_FAILED;
    const auto* r = static_cast<const QB_CapturePictureParam*>(record);
    // The path is used only when dwSize covers all of szPath; a shorter record passes null, which
    // the render answers with 0, so the capture fails.
    const char* path = SizeOf(record) >= offsetof(QB_CapturePictureParam, szPath) + sizeof(r->szPath) ? r->szPath : nullptr;
    return render->CapturePicture(path) == 0 ? QB_ERROR_CAPTURE_FAILED : 0;
}

int32_t RenderSetVolume(CVideoRender* render, int32_t percent) {
    if (render == nullptr) return QB_ERROR_CREATE_FAILED;
    return render->SetVolume(percent) == 0 ? QB_ERROR_SET_VOLUME_FAILED : 0;
}

int32_t RenderSetVideoEffect(CVideoRender* render, const void* record) {
    if (render == nullptr) return QB_ERROR_CREATE_FAILED;
    QB_VideoEffect c{};
    // A record shorter than the whole effect leaves every value 0, and those zeros are still
    // applied.
    if (SizeOf(record) >= sizeof c) std::memcpy(&c, record, sizeof c);
    return render->SetColor(c.byBrightness, c.byContrast, c.bySaturation, c.byHue) == 0
               ? QB_ERROR_SET_VIDEO_EFFECT_FAILED
               : 0;
}

int32_t RenderGetVideoEffect(CVideoRender* render, void* record) {
    if (render == nullptr) return QB_ERROR_CREATE_FAILED;
    auto* c = static_cast<QB_VideoEffect*>(record);
    // The render's answer counts: a refused query is no success.
    return render->GetColor(&c->byBrightness, &c->byContrast, &c->bySaturation, &c->byHue) == 0
               ? QB_ERROR_SET_VIDEO_EFFECT_FAILED
               : 0;
}
